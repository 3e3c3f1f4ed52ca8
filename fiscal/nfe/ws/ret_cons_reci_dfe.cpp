#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

namespace ws = mensagens_ws;

TRetConsReciDFe::TRetConsReciDFe(std::string AtagGrupoMsg)
    : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TRetConsReciDFe::LerXML() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retConsReci"});
    versao = ws::Atributo(&raiz, "versao");
    tpAmb = ws::Ambiente(&raiz);
    verAplic = ws::Texto(&raiz, "verAplic");
    nRec = ws::Texto(&raiz, "nRec");
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    cUF = ws::Inteiro(&raiz, "cUF");
    cMsg = ws::Inteiro(&raiz, "cMsg");
    xMsg = ws::Texto(&raiz, "xMsg");

    ProtDFe.Clear();
    for (const dfe::TRUViXmlNode* prot : raiz.Childrens().FindAllAnyNs("prot" + FtagGrupoMsg)) {
      TProtDFeCollectionItem& item = ProtDFe.New();
      item.XMLprotDFe = prot->OuterXml();
      const dfe::TRUViXmlNode* inf = ws::Filho(prot, "infProt");
      if (inf == nullptr) continue;
      item.Id = ws::Atributo(inf, "Id");
      item.tpAmb = ws::Ambiente(inf);
      item.verAplic = ws::Texto(inf, "verAplic");
      item.chDFe = ws::Texto(inf, "ch" + FtagGrupoMsg);
      item.dhRecbto = ws::DataHora(inf, "dhRecbto");
      item.nProt = ws::Texto(inf, "nProt");
      item.digVal = ws::Texto(inf, "digVal");
      item.cStat = ws::Inteiro(inf, "cStat");
      item.xMotivo = ws::Texto(inf, "xMotivo");
      item.cMSg = ws::Inteiro(inf, "cMsg");
      item.xMsg = ws::Texto(inf, "xMsg");
    }
  });
}

}  // namespace nfe
