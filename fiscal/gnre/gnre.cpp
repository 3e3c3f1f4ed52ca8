#include "fiscal/gnre/gnre.h"

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/gnre_exception.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/recursos_gnre.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace gnre {

namespace {

constexpr const char* kModelo = "GNRE";
constexpr int kMaximoGuiasLote = 50;

}  // namespace

// --- Guide printer base -------------------------------------------------------------------

TRUViGNREGuiaClass::TRUViGNREGuiaClass() = default;

TRUViGNREGuiaClass::~TRUViGNREGuiaClass() {
  // The component is told by the base's destructor (it watches this printer).
  gnre_ = nullptr;
}

void TRUViGNREGuiaClass::SetRUViGNRE(TRUViGNRE* componente) {
  if (componente == gnre_) return;
  TRUViGNRE* antigo = gnre_;
  gnre_ = componente;
  if (antigo != nullptr && antigo->GNREGuia() == this) antigo->SetGNREGuia(nullptr);
  if (componente != nullptr && componente->GNREGuia() != this) componente->SetGNREGuia(this);
}

std::string TRUViGNREGuiaClass::PathPDF() const {
  std::string pasta = rtl::Trim(pathPDF_);
  if (pasta.empty()) pasta = rtl::IncludeTrailingPathDelimiter(rtl::ProgramPath()) + "pdf";
  if (!rtl::DirectoryExists(pasta) && !rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  return rtl::IncludeTrailingPathDelimiter(pasta);
}

void TRUViGNREGuiaClass::SetPathPDF(const std::string& valor) {
  const std::string v = rtl::Trim(valor);
  pathPDF_ = v.empty() ? v : rtl::IncludeTrailingPathDelimiter(v);
}

void TRUViGNREGuiaClass::ImprimirGuia(const TGNRERetorno*) { throw rtl::Exception("Imprimir"); }
void TRUViGNREGuiaClass::ImprimirGuiaPDF(const TGNRERetorno*) {
  throw rtl::Exception("ImprimirPDF");
}

// --- Component ----------------------------------------------------------------------------

TRUViGNRE::TRUViGNRE()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosGNRE();
        return std::make_unique<TConfiguracoesGNRE>(&owner);
      }) {
  SSL().SetNameSpaceURI(kNamespaceGNRE);
  guias_ = std::make_unique<TGuias>(*this);
  webServices_ = std::make_unique<TWebServices>(*this);
  guiasRetorno_ = std::make_unique<TGuiasRetorno>(*this);
}

TRUViGNRE::~TRUViGNRE() {
  SetGNREGuia(nullptr);
  guias_.reset();
  webServices_.reset();
  guiasRetorno_.reset();
}

TConfiguracoesGNRE& TRUViGNRE::Configuracoes() {
  return static_cast<TConfiguracoesGNRE&>(dfe::TRUViDFe::Configuracoes());
}
const TConfiguracoesGNRE& TRUViGNRE::Configuracoes() const {
  return static_cast<const TConfiguracoesGNRE&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViGNRE::SetStatus(TStatusRUViGNRE novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

void TRUViGNRE::SetGNREGuia(TRUViGNREGuiaClass* valor) {
  if (valor == gnreGuia_) return;
  TRUViGNREGuiaClass* antigo = gnreGuia_;
  gnreGuia_ = valor;
  if (antigo != nullptr) {
    RemoveFreeNotification(*antigo);
    if (antigo->RUViGNRE() == this) antigo->SetRUViGNRE(nullptr);
  }
  if (valor != nullptr) {
    FreeNotification(*valor);
    valor->SetRUViGNRE(this);
  }
}

void TRUViGNRE::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  // The printer's own destructor has run: only its address may be compared.
  if (gnreGuia_ != nullptr &&
      removido == static_cast<const dfe::TDFeComponenteVinculado*>(gnreGuia_))
    gnreGuia_ = nullptr;
}

std::string TRUViGNRE::GetNomeModeloDFe() const { return kModelo; }
std::string TRUViGNRE::GetNameSpaceURI() const { return kNamespaceGNRE; }

std::string TRUViGNRE::NomeServicoToNomeSchema(const std::string& nomeServico) const {
  bool ok = false;
  const TLayOutGNRE layout = ServicoToLayOutGNRE(ok, nomeServico);
  return ok ? SchemaGNREToStr(LayOutGNREToSchema(layout)) : "";
}

std::string TRUViGNRE::GerarNomeArqSchema(TLayOutGNRE layOut, double versao) {
  const std::string nome = NomeServicoToNomeSchema(LayOutGNREToServico(layOut));
  if (nome.empty()) return "";
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

TSchemaGNRE TRUViGNRE::IdentificaSchema(const std::string& xml) {
  return xml.find("<infGNRE") != std::string::npos ? schGNRE : schErro;
}

bool TRUViGNRE::CstatConfirmada(int v) { return v == 100 || v == 150; }
bool TRUViGNRE::CstatProcessado(int v) {
  return v == 100 || v == 110 || v == 150 || v == 301 || v == 302 || v == 303;
}

std::string TRUViGNRE::LerVersaoDeParams(TLayOutGNRE layOut) {
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  const double versao = dfe::TRUViDFe::LerVersaoDeParams(
      kModelo, ws.UF(), ws.Ambiente(), LayOutGNREToServico(layOut),
      VersaoGNREToDbl(Configuracoes().Geral().VersaoDF()));
  return rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant());
}

void TRUViGNRE::LerServicoDeParams(TLayOutGNRE layOut, double& versao, std::string& url) {
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  versao = VersaoGNREToDbl(Configuracoes().Geral().VersaoDF());
  url.clear();
  dfe::TRUViDFe::LerServicoDeParams(kModelo, ws.UF(), ws.Ambiente(), LayOutGNREToServico(layOut),
                                    versao, url);
}

bool TRUViGNRE::Enviar(bool imprimir) {
  guias_->GerarGNRE();
  if (guias_->Count() <= 0) GerarException("ERRO: Nenhuma GNRE adicionada ao Lote");
  if (guias_->Count() > kMaximoGuiasLote)
    GerarException(
        "ERRO: Conjunto de GNRE transmitidas (máximo de 50 GNRE) excedido. Quantidade atual: " +
        rtl::IntToStr(guias_->Count()));
  const bool ok = webServices_->Envia();
  // The returned guides are the component's list: printed once, not once per sent guide.
  if (imprimir && gnreGuia_ != nullptr && guiasRetorno_->Count() > 0) gnreGuia_->ImprimirGuia();
  return ok;
}

bool TRUViGNRE::ConsultarResultadoLote(const std::string& numRecibo) {
  return webServices_->ConsultaResultadoLote(numRecibo);
}

void TRUViGNRE::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                            const rtl::TStringList* anexos, rtl::TStream* streamGNRE,
                            const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                            const rtl::TStringList* sBCC) {
  SetStatus(stGNREEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamGNRE, nomeArq,
                               sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stGNREIdle);
    throw;
  }
  SetStatus(stGNREIdle);
}

}  // namespace gnre
