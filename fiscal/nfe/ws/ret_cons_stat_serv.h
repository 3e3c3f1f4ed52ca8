// The reader of the service-status reply (retConsStatServ), shared by NF-e, CT-e and MDF-e.
// Set XmlRetorno and call LerXml; the values stay until the next reading, which overwrites
// them field by field. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"

namespace nfe {

class TRetConsStatServ {
public:
  // AtagGrupoMsg is kept for the caller; reading does not use it.
  explicit TRetConsStatServ(std::string AtagGrupoMsg = "");

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  rtl::TDateTime dhRecbto = 0;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string verAplic;
  int tMed = 0;                  // average answer time announced, in seconds
  rtl::TDateTime dhRetorno = 0;  // when the service is expected back; 0 when absent
  std::string xObs;
  std::string XmlRetorno;

  const std::string& tagGrupoMsg() const { return FtagGrupoMsg; }

  // Reads XmlRetorno in the order versao, tpAmb, verAplic, cStat, xMotivo, cUF, dhRecbto,
  // tMed, dhRetorno, xObs. False, with the reason in MsgErro, for an empty or ill-formed
  // text, a root that is not retConsStatServ*, a tpAmb other than "1"/"2", a missing or
  // non-numeric cStat or a bad date; what was read before the failure stays.
  bool LerXml();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one

private:
  std::string FtagGrupoMsg;
};

}  // namespace nfe
