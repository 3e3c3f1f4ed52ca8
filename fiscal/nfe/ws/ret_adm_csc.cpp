#include "fiscal/nfe/ws/ret_adm_csc.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

namespace ws = mensagens_ws;

bool TRetAdmCSCNFCe::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retAdmCscNFCe"});
    versao = ws::Atributo(&raiz, "versao");
    tpAmb = ws::Ambiente(&raiz);
    bool ok = false;
    indOP = StrToIndOperacao(ok, ws::Texto(&raiz, "indOp"));
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    dadosCsc.Clear();
    for (const dfe::TRUViXmlNode* dados : raiz.Childrens().FindAllAnyNs("dadosCsc")) {
      TRetdadosCscCollectionItem& item = dadosCsc.New();
      item.idCsc = ws::Inteiro(dados, "idCsc");
      item.codigoCsc = ws::Texto(dados, "codigoCsc");
    }
  });
}

}  // namespace nfe
