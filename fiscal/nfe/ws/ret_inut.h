// The reader of the number-range voiding reply (retInutNFe), also inside the stored
// processed voiding (procInutNFe). Set XmlRetorno and call LerXml. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"

namespace nfe {

class TRetInutNFe {
public:
  std::string versao;
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;  // CNPJ, or CPF when the reply carries that
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string XmlRetorno;

  // versao from the root; then infInut, taken from the root's retInutNFe child when there is
  // one (a procInutNFe), otherwise from the root: Id, tpAmb, verAplic, cStat, xMotivo, cUF,
  // ano, CNPJ/CPF, mod, serie, nNFIni, nNFFin, dhRecbto, nProt, xJust. A bare inutNFe (a
  // stored request) reads its own infInut, with cStat 0. False, with the reason in MsgErro,
  // for an empty or ill-formed text, no infInut, a tpAmb other than "1"/"2", a reply without
  // a numeric cStat or a bad date; what was read stays.
  bool LerXml();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe
