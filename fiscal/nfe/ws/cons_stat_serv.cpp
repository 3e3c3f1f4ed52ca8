#include "fiscal/nfe/ws/cons_stat_serv.h"

#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace nfe {

TConsStatServ::TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                             bool AGerarcUF)
    : FVersao(std::move(AVersao)),
      FNameSpace(std::move(ANameSpace)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FGerarcUF(AGerarcUF) {}

std::string TConsStatServ::GerarXML() const {
  std::string xml = "<consStatServ" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" +
                    mensagens_ws::Escapar(FVersao, "versao") + "\">" +
                    mensagens_ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb));
  if (FGerarcUF) xml += mensagens_ws::Elemento("cUF", rtl::IntToStr(cUF));
  return xml + "<xServ>STATUS</xServ></consStatServ" + FtagGrupoMsg + ">";
}

std::string TConsStatServ::ObterNomeArquivo() const {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-ped-sta.xml";
}

}  // namespace nfe
