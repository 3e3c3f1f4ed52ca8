#include "fiscal/mdfe/ws/mensagens_mdfe.h"

#include <variant>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace mdfe {

using TNo = const dfe::TRUViXmlNode*;

namespace {

TNo FilhoMensagensMdfe(TNo pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}
std::string TextoMensagensMdfe(TNo pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(FilhoMensagensMdfe(pai, nome), dfe::tcStr));
}
int InteiroMensagensMdfe(TNo pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(FilhoMensagensMdfe(pai, nome), dfe::tcInt));
}
rtl::TDateTime DataHoraMensagensMdfe(TNo pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(FilhoMensagensMdfe(pai, nome), dfe::tcDatHor));
}
std::string Versao(TNo no) { return dfe::ObterConteudoAtributo(no->Attributes().Items("versao")); }

std::string Abertura(const char* elemento, const std::string& versao) {
  return std::string("<") + elemento + " " + kAtributoNamespaceMDFe + " versao=\"" + versao + "\">";
}

}  // namespace

std::string TConsSitMDFe::GerarXML() const {
  return Abertura("consSitMDFe", Versao) + "<tpAmb>" + dfe::TipoAmbienteToStr(tpAmb) +
         "</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + chMDFe + "</chMDFe></consSitMDFe>";
}

std::string TConsSitMDFe::ObterNomeArquivo() const {
  return dfe::ChaveSemPrefixo(chMDFe) + "-ped-sit.xml";
}

std::string TConsMDFeNaoEnc::GerarXML() const {
  const std::string doc = rtl::UpperCase(rtl::OnlyAlphaNum(CNPJCPF));
  const char* tag = doc.size() == 14 ? "CNPJ" : "CPF";
  return Abertura("consMDFeNaoEnc", Versao) + "<tpAmb>" + dfe::TipoAmbienteToStr(tpAmb) +
         "</tpAmb><xServ>CONSULTAR NÃO ENCERRADOS</xServ><" + tag + ">" + doc + "</" + tag +
         "></consMDFeNaoEnc>";
}

TRetConsSitMDFe::TRetConsSitMDFe(const std::string& versaoServico)
    : protMDFe(versaoServico, kAtributoNamespaceMDFe, "mdfeProc", "MDFe") {}

bool TRetConsSitMDFe::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(XmlRetorno);
    TNo raiz = documento.Root();
    if (raiz == nullptr) return false;
    versao = Versao(raiz);
    verAplic = TextoMensagensMdfe(raiz, "verAplic");
    tpAmb = dfe::StrToTipoAmbiente(TextoMensagensMdfe(raiz, "tpAmb"));
    cUF = InteiroMensagensMdfe(raiz, "cUF");
    cStat = InteiroMensagensMdfe(raiz, "cStat");
    xMotivo = TextoMensagensMdfe(raiz, "xMotivo");
    chMDFe = TextoMensagensMdfe(raiz, "chMDFe");
    if (cStat == 100 || cStat == 101 || cStat == 132) {
      if (TNo prot = FilhoMensagensMdfe(raiz, "protMDFe")) {
        XMLprotMDFe = prot->OuterXml();
        if (TNo inf = FilhoMensagensMdfe(prot, "infProt")) {
          protMDFe.tpAmb = dfe::StrToTipoAmbiente(TextoMensagensMdfe(inf, "tpAmb"));
          protMDFe.verAplic = TextoMensagensMdfe(inf, "verAplic");
          protMDFe.chDFe = TextoMensagensMdfe(inf, "chMDFe");
          protMDFe.dhRecbto = DataHoraMensagensMdfe(inf, "dhRecbto");
          protMDFe.nProt = TextoMensagensMdfe(inf, "nProt");
          protMDFe.digVal = TextoMensagensMdfe(inf, "digVal");
          protMDFe.cStat = InteiroMensagensMdfe(inf, "cStat");
          protMDFe.xMotivo = TextoMensagensMdfe(inf, "xMotivo");
          if (TNo fisco = FilhoMensagensMdfe(inf, "infFisco")) {
            protMDFe.cMsg = InteiroMensagensMdfe(fisco, "cMsg");
            protMDFe.xMsg = TextoMensagensMdfe(fisco, "xMsg");
          }
        }
        if (TNo infra = FilhoMensagensMdfe(prot, "procInfraSA")) {
          procInfraSA.nProtDTe = TextoMensagensMdfe(infra, "nProtDTe");
          procInfraSA.dhProt = DataHoraMensagensMdfe(infra, "dhProt");
        }
      }
    }
    procEventoMDFe.Clear();
    for (TNo ev : raiz->Childrens().FindAllAnyNs("procEventoMDFe")) {
      TRetEventoMDFe& r = procEventoMDFe.New().RetEventoMDFe;
      r.XmlRetorno = ev->OuterXml();
      r.XML = r.XmlRetorno;
      r.LerXml();
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

bool TRetConsMDFeNaoEnc::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(XmlRetorno);
    TNo raiz = documento.Root();
    if (raiz == nullptr) return true;
    versao = Versao(raiz);
    verAplic = TextoMensagensMdfe(raiz, "verAplic");
    tpAmb = dfe::StrToTipoAmbiente(TextoMensagensMdfe(raiz, "tpAmb"));
    cUF = InteiroMensagensMdfe(raiz, "cUF");
    cStat = InteiroMensagensMdfe(raiz, "cStat");
    xMotivo = TextoMensagensMdfe(raiz, "xMotivo");
    InfMDFe.Clear();
    for (TNo inf : raiz->Childrens().FindAll("infMDFe")) {
      TRetInfMDFeCollectionItem& item = InfMDFe.New();
      item.chMDFe = TextoMensagensMdfe(inf, "chMDFe");
      item.nProt = TextoMensagensMdfe(inf, "nProt");
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

}  // namespace mdfe
