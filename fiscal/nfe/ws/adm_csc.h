// The NFC-e security-code administration request (admCscNFCe): consult, create or revoke
// the taxpayer's CSC. A plain value; any thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"

namespace nfe {

class TAdmCSCNFCe {
public:
  std::string Versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  TpcnIndOperacao indOP = ioConsultaCSC;
  std::string raizCNPJ;   // the first eight digits of the CNPJ
  int idCsc = 0;          // written with six digits, only to revoke
  std::string codigoCsc;  // only to revoke

  // The request on one line, no declaration: tpAmb, indOp, raizCNPJ and, only for
  // ioRevogaCSC, dadosCsc with idCsc and codigoCsc. Raises dfe::ERUViDFeException for an
  // idCsc of revocation outside 0..999999 and for a control character in a text.
  std::string GerarXML() const;
  // The local time as yyyymmddhhnnss + "-ped-csc.xml".
  std::string ObterNomeArquivo() const;
};

}  // namespace nfe
