#include "fiscal/nfe/ws/ret_cons_stat_serv.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

namespace ws = mensagens_ws;

TRetConsStatServ::TRetConsStatServ(std::string AtagGrupoMsg)
    : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TRetConsStatServ::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retConsStatServ"});
    versao = ws::Atributo(&raiz, "versao");
    tpAmb = ws::Ambiente(&raiz);
    verAplic = ws::Texto(&raiz, "verAplic");
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    cUF = ws::Inteiro(&raiz, "cUF");
    dhRecbto = ws::DataHora(&raiz, "dhRecbto");
    tMed = ws::Inteiro(&raiz, "tMed");
    dhRetorno = ws::DataHora(&raiz, "dhRetorno");
    xObs = ws::Texto(&raiz, "xObs");
  });
}

}  // namespace nfe
