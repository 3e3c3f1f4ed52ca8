#include "fiscal/nfe/ws/ret_cons_sit.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

namespace ws = mensagens_ws;

TRetConsSitNFe::TRetConsSitNFe(const std::string& Versao)
    : protNFe(Versao, "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe") {}

bool TRetConsSitNFe::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retConsSitNFe", "retEnviNFe"});
    versao = ws::Atributo(&raiz, "versao");
    verAplic = ws::Texto(&raiz, "verAplic");
    tpAmb = ws::Ambiente(&raiz);
    cUF = ws::Inteiro(&raiz, "cUF");
    nRec = ws::Texto(&raiz, "nRec");
    // A lot reply (retEnviNFe 103) carries its receipt inside infRec.
    if (nRec.empty()) nRec = ws::Texto(ws::Filho(&raiz, "infRec"), "nRec");
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    dhRecbto = ws::DataHora(&raiz, "dhRecbto");
    chNfe = ws::Texto(&raiz, "chNFe");

    // Authorised (100, 150), cancelled (101, 151, 155) or a processed synchronous lot (104).
    const bool comProtocolo = cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 ||
                              cStat == 151 || cStat == 155;
    const bool cancelada = cStat == 101 || cStat == 151 || cStat == 155;
    if (const dfe::TRUViXmlNode* prot = ws::Filho(&raiz, "protNFe"); prot && comProtocolo) {
      XMLprotNFe = prot->OuterXml();
      if (const dfe::TRUViXmlNode* inf = ws::Filho(prot, "infProt")) {
        protNFe.tpAmb = ws::Ambiente(inf);
        protNFe.verAplic = ws::Texto(inf, "verAplic");
        protNFe.chDFe = ws::Texto(inf, "chNFe");
        protNFe.dhRecbto = ws::DataHora(inf, "dhRecbto");
        protNFe.nProt = ws::Texto(inf, "nProt");
        protNFe.digVal = ws::Texto(inf, "digVal");
        protNFe.cStat = ws::Inteiro(inf, "cStat");
        protNFe.xMotivo = ws::Texto(inf, "xMotivo");
        protNFe.cMsg = ws::Inteiro(inf, "cMsg");
        protNFe.xMsg = ws::Texto(inf, "xMsg");
      }
    }

    retCancNFe.cStat = 0;
    if (const dfe::TRUViXmlNode* inf = ws::Filho(ws::Filho(&raiz, "retCancNFe"), "infCanc");
        inf && cancelada) {
      retCancNFe.tpAmb = ws::Ambiente(inf);
      retCancNFe.verAplic = ws::Texto(inf, "verAplic");
      retCancNFe.cStat = ws::Inteiro(inf, "cStat");
      retCancNFe.xMotivo = ws::Texto(inf, "xMotivo");
      retCancNFe.cUF = ws::Inteiro(inf, "cUF");
      retCancNFe.chNFE = ws::Texto(inf, "chNFe");
      retCancNFe.dhRecbto = ws::DataHora(inf, "dhRecbto");
      retCancNFe.nProt = ws::Texto(inf, "nProt");
    }

    procEventoNFe.Clear();
    for (const dfe::TRUViXmlNode* proc : raiz.Childrens().FindAllAnyNs("procEventoNFe")) {
      TRetEventoNFe& evento = procEventoNFe.New().RetEventoNFe;
      evento.XmlRetorno = proc->OuterXml();
      evento.XML = evento.XmlRetorno;
      evento.LerXml();  // its failure stays in evento.MsgErro
    }
  });
}

}  // namespace nfe
