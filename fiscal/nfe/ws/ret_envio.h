// The reader of the reply to a lot submission (retEnvi + suffix: retEnviNFe) with its
// receipt, shared by NF-e, CT-e and MDF-e. Set XmlRetorno and call LerXml. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"

namespace nfe {

struct TInfRec {
  std::string nRec;
  rtl::TDateTime dhRecbto = 0;
  int tMed = 0;  // seconds
};

class TretEnvDFe {
public:
  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  int cStat = 0;
  int cUF = 0;
  std::string verAplic;
  std::string xMotivo;
  TInfRec infRec;  // filled only when the reply has infRec
  std::string XmlRetorno;

  // Reads versao, tpAmb, cUF, verAplic, cStat, xMotivo, then infRec. False, with the reason
  // in MsgErro, for an empty or ill-formed text, a root that is not retEnvi*, a tpAmb other
  // than "1"/"2", a missing or non-numeric cStat or a bad date; what was read stays.
  bool LerXml();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe
