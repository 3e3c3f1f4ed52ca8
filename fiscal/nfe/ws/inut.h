// The number-range voiding request (inutNFe): built for the voiding service, which signs
// infInut before sending, and read back from a stored request or processed voiding
// (procInutNFe) so the component can print it. Owns its reply record and signature. Not
// thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfe/ws/ret_inut.h"

namespace nfe {

class TinutNFe {
public:
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  int cUF = 0;       // IBGE state code
  int ano = 0;       // year, two or four digits
  std::string CNPJ;  // issuer's CNPJ, or CPF (state 51 only)
  int modelo = 0;    // 55 or 65
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string xJust;
  // Id of infInut: "ID" + cUF(2) + year(2) + issuer(14) + modelo(2) + serie(3) + nNFIni(9)
  // + nNFFin(9). Built by GerarXML, or read back.
  std::string ID;
  std::string Versao;
  TRetInutNFe RetInutNFe;
  dfe::TSignature signature;
  std::string XML;  // the last text read back

  // Builds ID, stores an ano above 2000 reduced by 2000, and returns the request on one
  // line: infInut (tpAmb, xServ "INUTILIZAR", cUF, ano as the two digits of the Id, the
  // issuer as CNPJ, or as CPF for an 11-character CPF in state 51, mod, serie, nNFIni,
  // nNFFin, xJust escaped), then the signature block when signature.URI is set (a voiding
  // read back with its signature). The issuer is the letters and digits of CNPJ,
  // upper-cased, "000" put before a CPF of state 51. A field that does not fit its width
  // in the Id (a negative number, more digits than the width, a year outside 0..9999, an
  // issuer other than 14 characters) raises dfe::ERUViDFeException and changes nothing.
  std::string GerarXML();
  // ID from its first pair of digits on + "-ped-inu.xml".
  std::string ObterNomeArquivo() const;

  // The file's bytes (a UTF-8 byte-order mark skipped; text that is not UTF-8 read as
  // Windows-1252) through LerXMLFromString. A file that cannot be read raises
  // rtl::EFOpenError.
  bool LerXML(const std::string& CaminhoArquivo);
  // Reads a stored inutNFe or procInutNFe: the request fields from infInut (and Versao from
  // a procInutNFe wrapper), the signature, then RetInutNFe from the reply part (from the
  // request's own infInut for a bare inutNFe; xJust from the request when the reply has
  // none). False, with the reason in MsgErro, when the text is not well-formed or a
  // conversion fails; what was read before stays.
  bool LerXMLFromString(const std::string& AXML);
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe
