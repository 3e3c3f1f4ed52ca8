#include "fiscal/nfe/ws/cons_sit.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

std::string TConsSitNFe::GerarXML() const {
  return "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
         mensagens_ws::Escapar(Versao, "versao") + "\">" +
         mensagens_ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) +
         "<xServ>CONSULTAR</xServ>" + mensagens_ws::Elemento("chNFe", chNFe) + "</consSitNFe>";
}

std::string TConsSitNFe::ObterNomeArquivo() const {
  return dfe::ChaveSemPrefixo(chNFe) + "-ped-sit.xml";
}

}  // namespace nfe
