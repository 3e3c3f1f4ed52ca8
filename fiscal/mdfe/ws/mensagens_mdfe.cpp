#include "fiscal/mdfe/ws/mensagens_mdfe.h"

#include <variant>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace mdfe {

using TNo = const dfe::TRUViXmlNode*;

namespace {

TNo Filho(TNo pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}
std::string Texto(TNo pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcStr));
}
int Inteiro(TNo pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcInt));
}
rtl::TDateTime DataHora(TNo pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcDatHor));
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
    verAplic = Texto(raiz, "verAplic");
    tpAmb = dfe::StrToTipoAmbiente(Texto(raiz, "tpAmb"));
    cUF = Inteiro(raiz, "cUF");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    chMDFe = Texto(raiz, "chMDFe");
    if (cStat == 100 || cStat == 101 || cStat == 132) {
      if (TNo prot = Filho(raiz, "protMDFe")) {
        XMLprotMDFe = prot->OuterXml();
        if (TNo inf = Filho(prot, "infProt")) {
          protMDFe.tpAmb = dfe::StrToTipoAmbiente(Texto(inf, "tpAmb"));
          protMDFe.verAplic = Texto(inf, "verAplic");
          protMDFe.chDFe = Texto(inf, "chMDFe");
          protMDFe.dhRecbto = DataHora(inf, "dhRecbto");
          protMDFe.nProt = Texto(inf, "nProt");
          protMDFe.digVal = Texto(inf, "digVal");
          protMDFe.cStat = Inteiro(inf, "cStat");
          protMDFe.xMotivo = Texto(inf, "xMotivo");
          if (TNo fisco = Filho(inf, "infFisco")) {
            protMDFe.cMsg = Inteiro(fisco, "cMsg");
            protMDFe.xMsg = Texto(fisco, "xMsg");
          }
        }
        if (TNo infra = Filho(prot, "procInfraSA")) {
          procInfraSA.nProtDTe = Texto(infra, "nProtDTe");
          procInfraSA.dhProt = DataHora(infra, "dhProt");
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
    verAplic = Texto(raiz, "verAplic");
    tpAmb = dfe::StrToTipoAmbiente(Texto(raiz, "tpAmb"));
    cUF = Inteiro(raiz, "cUF");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    InfMDFe.Clear();
    for (TNo inf : raiz->Childrens().FindAll("infMDFe")) {
      TRetInfMDFeCollectionItem& item = InfMDFe.New();
      item.chMDFe = Texto(inf, "chMDFe");
      item.nProt = Texto(inf, "nProt");
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

}  // namespace mdfe
