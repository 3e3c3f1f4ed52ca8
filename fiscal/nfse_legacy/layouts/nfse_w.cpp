#include "fiscal/nfse_legacy/layouts/nfse_w.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v1.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v2.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_agili.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_assessorpublico.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_conam.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_egoverneiss.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_el.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_equiplano.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_geisweb.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_giap.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_governa.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_infisc.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_ipm.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_issdsf.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_lencois.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_sigiss.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_smarapd.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_sp.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_webfisco.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

const char* detail::NomeLayout(TLayOutXML layout) {
  static constexpr const char* kNomes[] = {
      "None",   "ABRASFv1", "ABRASFv2",        "EGoverneISS", "EL",       "Equiplano",
      "Infisc", "ISSDSF",   "Governa",         "SP",          "CONAM",    "Agili",
      "SMARAPD", "IPM",     "Giap",            "AssessorPublico", "SigIss", "Elotech",
      "WebFisco", "Lencois", "Siat",           "GeisWeb"};
  static_assert(std::size(kNomes) == loGeisWeb + 1);
  const int i = static_cast<int>(layout);
  return i >= 0 && i <= loGeisWeb ? kNomes[i] : "?";
}

std::string detail::AtributoXml(const std::string& nome, const std::string& valor) {
  if (rtl::Trim(nome).empty()) return {};
  return " " + rtl::Trim(nome) + "=\"" + EscaparXml(valor) + "\"";
}

std::string detail::EscaparTexto(const std::string& texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += c;
    }
  }
  return s;
}

// --- TNFSeWClass ------------------------------------------------------------------------

TNFSeWClass::TNFSeWClass(TNFSeW& facade)
    : facade_(facade), gerador_(std::make_unique<dfe::TGerador>()) {
  gerador_->SetIgnorarTagNivel("|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|");
}

TNFSeWClass::~TNFSeWClass() = default;

std::string TNFSeWClass::ObterNomeArquivo() {
  throw dfe::ERUViDFeException(ClassName() + ".ObterNomeArquivo, não implementado");
}

bool TNFSeWClass::GerarXml() {
  throw dfe::ERUViDFeException(ClassName() + ".GerarXml, não implementado");
}

bool TNFSeWClass::Em(const detail::TProvedores& provedores) const {
  return provedores.Contem(Provedor);
}

void TNFSeWClass::IniciarGeracao() {
  gerador_->ListaDeAlertas().Clear();
  gerador_->SetArquivoFormatoXML("");
  gerador_->Opcoes().QuebraLinha = QuebradeLinha;
}

void TNFSeWClass::MontarAtributo(bool defTiposDoServico) {
  if (defTiposDoServico) DefTipos = ServicoEnviar;
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty()) DefTipos = "/" + DefTipos;
  const std::string valor = detail::EscaparXml(URL + DefTipos);
  if (!rtl::Trim(Prefixo4).empty()) {
    std::string prefixo = Prefixo4;
    if (const std::size_t p = prefixo.find(':'); p != std::string::npos) prefixo.erase(p, 1);
    Atributo = " xmlns:" + prefixo + "=\"" + valor + "\"";
  } else {
    Atributo = " xmlns=\"" + valor + "\"";
  }
}

bool TNFSeWClass::ConcluirGeracao() {
  gerador_->gtAjustarRegistros(NFSe->InfID.ID);
  return gerador_->ListaDeAlertas().Count() == 0;
}

void TNFSeWClass::CampoSigiloso(const std::string& id, const std::string& tag, int min, int max,
                                int ocorrencias, const std::string& valor,
                                const std::string& descricao, const std::string& atributo) {
  rtl::TStringList& alertas = gerador_->ListaDeAlertas();
  const int antes = alertas.Count();
  gerador_->wCampo(dfe::tcStr, id, tag, min, max, ocorrencias, valor, descricao, true, atributo);
  if (valor.empty()) return;
  // The size alerts quote the value between brackets.
  for (int i = antes; i < alertas.Count(); ++i)
    alertas.Set(i, rtl::StringReplace(alertas[i], "[" + valor + "]", "[****]", rtl::rfReplaceAll));
}

std::unique_ptr<TNFSeWClass> CriarEscritorLayout(TLayOutXML layout, TNFSeW& facade) {
  switch (layout) {
    case loNone:
    case loElotech: return std::make_unique<TNFSeWClass>(facade);
    case loABRASFv1: return std::make_unique<TNFSeW_ABRASFv1>(facade);
    case loABRASFv2: return std::make_unique<TNFSeW_ABRASFv2>(facade);
    case loInfisc: return std::make_unique<TNFSeW_Infisc>(facade);
    case loAgili: return std::make_unique<TNFSeW_Agili>(facade);
    case loGoverna: return std::make_unique<TNFSeW_Governa>(facade);
    case loISSDSF: return std::make_unique<TNFSeW_ISSDSF>(facade);
    case loSiat: return std::make_unique<TNFSeW_Siat>(facade);
    case loSP: return std::make_unique<TNFSeW_SP>(facade);
    case loGeisWeb: return std::make_unique<TNFSeW_GeisWeb>(facade);
    case loLencois: return std::make_unique<TNFSeW_Lencois>(facade);
    case loEGoverneISS: return std::make_unique<TNFSeW_EGoverneISS>(facade);
    case loWebFisco: return std::make_unique<TNFSeW_WebFisco>(facade);
    case loSigIss: return std::make_unique<TNFSeW_SigISS>(facade);
    case loGiap: return std::make_unique<TNFSeW_Giap>(facade);
    case loAssessorPublico: return std::make_unique<TNFSeW_AssesorPublico>(facade);
    case loCONAM: return std::make_unique<TNFSeW_CONAM>(facade);
    case loEL: return std::make_unique<TNFSeW_EL>(facade);
    case loSMARAPD: return std::make_unique<TNFSeW_SMARAPD>(facade);
    case loEquiplano: return std::make_unique<TNFSeW_Equiplano>(facade);
    case loIPM: return std::make_unique<TNFSeW_IPM>(facade);
    default: return std::make_unique<TNFSeWClass>(facade);
  }
}

// --- TNFSeW -----------------------------------------------------------------------------

TNFSeW::TNFSeW(TNFSe& nfse, TCriarEscritorNFSe criar)
    : nfse_(nfse), criar_(criar ? std::move(criar) : TCriarEscritorNFSe(CriarEscritorLayout)) {
  Clear();
}

TNFSeW::~TNFSeW() = default;

void TNFSeW::Clear() {
  layOutXML_ = loNone;
  escritor_.reset();
  escritor_ = std::make_unique<TNFSeWClass>(*this);
  escritor_->NFSe = &nfse_;
}

void TNFSeW::SetLayOutXML(TLayOutXML valor) {
  if (valor == layOutXML_) return;
  std::unique_ptr<TNFSeWClass> novo = criar_(valor, *this);
  if (!novo) novo = std::make_unique<TNFSeWClass>(*this);
  novo->NFSe = &nfse_;
  escritor_ = std::move(novo);
  layOutXML_ = valor;
}

bool TNFSeW::GerarXml() { return escritor_->GerarXml(); }

}  // namespace nfse_legacy
