#include "fiscal/nfe/ws/cons_reci_dfe.h"

#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : FVersao(std::move(AVersao)),
      FNameSpace(std::move(ANameSpace)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

std::string TConsReciDFe::GerarXML() const {
  return "<consReci" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" +
         mensagens_ws::Escapar(FVersao, "versao") + "\">" +
         mensagens_ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) +
         mensagens_ws::Elemento("nRec", nRec) + "</consReci" + FtagGrupoMsg + ">";
}

std::string TConsReciDFe::ObterNomeArquivo() const {
  return rtl::OnlyNumber(nRec) + "-ped-rec.xml";
}

}  // namespace nfe
