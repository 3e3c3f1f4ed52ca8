#include "fiscal/nfe/ws/ret_envio.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

namespace ws = mensagens_ws;

bool TretEnvDFe::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retEnvi"});
    versao = ws::Atributo(&raiz, "versao");
    tpAmb = ws::Ambiente(&raiz);
    cUF = ws::Inteiro(&raiz, "cUF");
    verAplic = ws::Texto(&raiz, "verAplic");
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    if (const dfe::TRUViXmlNode* rec = ws::Filho(&raiz, "infRec")) {
      infRec.nRec = ws::Texto(rec, "nRec");
      infRec.dhRecbto = ws::DataHora(rec, "dhRecbto");
      infRec.tMed = ws::Inteiro(rec, "tMed");
    }
  });
}

}  // namespace nfe
