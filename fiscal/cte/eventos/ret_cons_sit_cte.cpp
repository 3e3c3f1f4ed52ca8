#include "fiscal/cte/eventos/ret_cons_sit_cte.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/eventos/eventos_internal.h"
#include "fiscal/cte/proc_cte.h"  // kNamespaceCTe

namespace cte {

using eventos::Filho;
using eventos::Inteiro;
using eventos::Texto;
using TNo = const dfe::TRUViXmlNode*;

namespace {

dfe::TRUViTipoAmbiente AmbienteRetConsSit(const std::string& texto) {
  bool ok = false;
  return dfe::StrToTpAmb(ok, texto);
}

bool Entre(int cStat, std::initializer_list<int> lista) {
  for (int c : lista)
    if (c == cStat) return true;
  return false;
}

}  // namespace

TRetConsSitCTe::TRetConsSitCTe(const std::string& versao)
    : protCTe(versao, std::string("xmlns=\"") + kNamespaceCTe + "\"", "cteProc", "CTe") {}

TRetConsSitCTe::~TRetConsSitCTe() = default;

bool TRetConsSitCTe::LerXml() {
  erro_.clear();
  if (XmlRetorno.empty()) {
    erro_ = "Nenhum XML de retorno da consulta informado";
    return false;
  }
  try {
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(XmlRetorno);
    TNo raiz = documento.Root();
    versao = dfe::ObterConteudoAtributo(raiz->Attributes().Items("versao"));
    verAplic = Texto(raiz, "verAplic");
    tpAmb = AmbienteRetConsSit(Texto(raiz, "tpAmb"));
    cUF = Inteiro(raiz, "cUF");
    nRec = Texto(raiz, "nRec");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    dhRecbto = eventos::Data(raiz, "dhRecbto", dfe::tcDatHor);
    chCTe = Texto(raiz, "chCTe");

    if (Entre(cStat, {100, 101, 104, 150, 151, 155})) {
      if (TNo prot = Filho(raiz, "protCTe")) {
        XMLprotCTe = prot->OuterXml();
        if (TNo inf = Filho(prot, "infProt")) {
          protCTe.tpAmb = dfe::StrToTipoAmbiente(Texto(inf, "tpAmb"));
          protCTe.verAplic = Texto(inf, "verAplic");
          protCTe.chDFe = Texto(inf, "chCTe");
          protCTe.dhRecbto = eventos::Data(inf, "dhRecbto", dfe::tcDatHor);
          protCTe.nProt = Texto(inf, "nProt");
          protCTe.digVal = Texto(inf, "digVal");
          protCTe.cStat = Inteiro(inf, "cStat");
          protCTe.xMotivo = Texto(inf, "xMotivo");
          if (TNo fisco = Filho(inf, "infFisco")) {
            protCTe.cMsg = Inteiro(fisco, "cMsg");
            protCTe.xMsg = Texto(fisco, "xMsg");
          }
        }
      }
    }

    retCancCTe.cStat = 0;
    if (Entre(cStat, {101, 151, 155})) {
      // The layouts carry infCanc inside retCancCTe; a root-level one is read too.
      TNo canc = Filho(raiz, "infCanc");
      if (canc == nullptr) canc = Filho(Filho(raiz, "retCancCTe"), "infCanc");
      if (canc != nullptr) {
        retCancCTe.tpAmb = AmbienteRetConsSit(Texto(canc, "tpAmb"));
        retCancCTe.verAplic = Texto(canc, "verAplic");
        retCancCTe.cStat = Inteiro(canc, "cStat");
        retCancCTe.xMotivo = Texto(canc, "xMotivo");
        retCancCTe.cUF = Inteiro(canc, "cUF");
        retCancCTe.chCTe = Texto(canc, "chCTe");
        retCancCTe.dhRecbto = eventos::Data(canc, "dhRecbto", dfe::tcDatHor);
        retCancCTe.nProt = Texto(canc, "nProt");
      }
    }

    procEventoCTe_ = std::make_unique<TRetEventoCTeCollection>();
    for (TNo proc : raiz->Childrens().FindAllAnyNs("procEventoCTe")) {
      TRetEventoCTe& ret = procEventoCTe_->New().RetEventoCTe;
      ret.XmlRetorno = proc->OuterXml();
      ret.XML = ret.XmlRetorno;
      ret.LerXml();  // an event that cannot be read keeps what it read; the others go on
    }
    return true;
  } catch (const rtl::Exception& e) {
    erro_ = e.Message;
    return false;
  }
}

}  // namespace cte
