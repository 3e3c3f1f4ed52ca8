#include "fiscal/nfe/ws/ret_cons_cad.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws = mensagens_ws;

namespace {

// Registries drop the leading zeros of some documents.
std::string Completar(const std::string& documento, int tamanho) {
  const int falta = tamanho - static_cast<int>(documento.size());
  return documento.empty() || falta <= 0 ? documento : std::string(falta, '0') + documento;
}

}  // namespace

bool TRetConsCad::LerXML() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retConsCad"});
    versao = ws::Atributo(&raiz, "versao");
    const dfe::TRUViXmlNode* inf = ws::Filho(&raiz, "infCons");
    if (inf == nullptr) ws::Falhar("Elemento infCons não encontrado no retorno");
    CNPJ = Completar(ws::Texto(inf, "CNPJ"), 14);
    CPF = Completar(ws::Texto(inf, "CPF"), 11);
    verAplic = ws::Texto(inf, "verAplic");
    cStat = ws::CStat(inf);
    xMotivo = ws::Texto(inf, "xMotivo");
    UF = ws::Texto(inf, "UF");
    IE = ws::Texto(inf, "IE");
    dhCons = ws::DataHora(inf, "dhCons");
    cUF = ws::Inteiro(inf, "cUF");

    InfCad.Clear();
    for (const dfe::TRUViXmlNode* cad : inf->Childrens().FindAllAnyNs("infCad")) {
      TInfCadCollectionItem& item = InfCad.New();
      item.CNPJ = Completar(ws::Texto(cad, "CNPJ"), 14);
      item.CPF = Completar(ws::Texto(cad, "CPF"), 11);
      item.IE = ws::Texto(cad, "IE");
      item.UF = ws::Texto(cad, "UF");
      item.cSit = ws::Inteiro(cad, "cSit");
      item.indCredNFe = ws::Inteiro(cad, "indCredNFe");
      item.indCredCTe = ws::Inteiro(cad, "indCredCTe");
      item.xNome = ws::Texto(cad, "xNome");
      item.xFant = ws::Texto(cad, "xFant");
      item.xRegApur = ws::Texto(cad, "xRegApur");
      item.CNAE = ws::Inteiro(cad, "CNAE");
      item.dIniAtiv = ws::Data(cad, "dIniAtiv");
      item.dUltSit = ws::Data(cad, "dUltSit");
      item.dBaixa = ws::Data(cad, "dBaixa");
      item.IEUnica = ws::Texto(cad, "IEUnica");
      item.IEAtual = ws::Texto(cad, "IEAtual");
      if (const dfe::TRUViXmlNode* ender = ws::Filho(cad, "ender")) {
        item.xLgr = ws::Texto(ender, "xLgr");
        item.nro = ws::Texto(ender, "nro");
        item.xCpl = ws::Texto(ender, "xCpl");
        item.xBairro = ws::Texto(ender, "xBairro");
        item.cMun = ws::Inteiro(ender, "cMun");
        item.xMun = ws::Texto(ender, "xMun");
        item.CEP = ws::Texto(ender, "CEP");
      }
    }
  });
}

}  // namespace nfe
