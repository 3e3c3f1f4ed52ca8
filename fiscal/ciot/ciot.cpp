#include "fiscal/ciot/ciot.h"

#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/ciot/ciot_exception.h"
#include "fiscal/ciot/contratos.h"
#include "fiscal/ciot/recursos_ciot.h"
#include "fiscal/ciot/ws/ciot_web_services.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace ciot {

namespace {

constexpr const char* kModelo = "CIOT";
constexpr const char* kUF = "XX";

}  // namespace

TRUViCIOT::TRUViCIOT()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosCIOT();
        return std::make_unique<TConfiguracoesCIOT>(&owner);
      }) {
  contratos_ = std::make_unique<TContratos>(*this);
  webServices_ = std::make_unique<TWebServices>(*this, *contratos_);
}

TRUViCIOT::~TRUViCIOT() {
  webServices_.reset();
  contratos_.reset();
}

TConfiguracoesCIOT& TRUViCIOT::Configuracoes() {
  return static_cast<TConfiguracoesCIOT&>(dfe::TRUViDFe::Configuracoes());
}

const TConfiguracoesCIOT& TRUViCIOT::Configuracoes() const {
  return static_cast<const TConfiguracoesCIOT&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViCIOT::SetStatus(TStatusRUViCIOT novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

bool TRUViCIOT::Enviar(const std::string& nomePDF) {
  if (contratos_->Count() <= 0) GerarException("ERRO: Nenhum CIOT adicionado");
  if (contratos_->Count() > 1)
    GerarException("ERRO: Conjunto de CIOT transmitidos (máximo de 1 CIOT) excedido. "
                   "Quantidade atual: " +
                   std::to_string(contratos_->Count()));
  // Refused before anything is prepared or sent: these integrators have no service here.
  switch (Configuracoes().Geral().Integradora()) {
    case iRepom:
      throw ERUViCIOTException("Envio de CIOT não disponível para a integradora REPOM.");
    case iNone:
      throw ERUViCIOTException("Envio de CIOT não disponível: nenhuma integradora configurada.");
    default:
      break;
  }
  contratos_->Assinar();
  return webServices_->Envia(nomePDF);
}

void TRUViCIOT::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                            const rtl::TStringList* anexos, rtl::TStream* stream,
                            const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                            const rtl::TStringList* sBCC) {
  SetStatus(stCIOTEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, stream, nomeArq,
                               sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stCIOTIdle);
    throw;
  }
  SetStatus(stCIOTIdle);
}

void TRUViCIOT::LerServicoDeParams(TLayOutCIOT layout, double& versao, std::string& url) {
  versao = VersaoCIOTToDbl(Configuracoes().Geral().VersaoDF());
  url.clear();
  dfe::TRUViDFe::LerServicoDeParams(kModelo, kUF, Configuracoes().WebServices().Ambiente(),
                                    LayOutCIOTToServico(layout), versao, url);
}

std::string TRUViCIOT::LerVersaoDeParams(TLayOutCIOT layout) {
  const double v = dfe::TRUViDFe::LerVersaoDeParams(
      kModelo, kUF, Configuracoes().WebServices().Ambiente(), LayOutCIOTToServico(layout),
      VersaoCIOTToInt(Configuracoes().Geral().VersaoDF()));
  return rtl::FormatFloat("0.00", v, rtl::TFormatSettings::Invariant());
}

std::string TRUViCIOT::LerChaveDeParams(const std::string& chave) {
  return LerURLDeParams(kModelo, kUF, Configuracoes().WebServices().Ambiente(), chave, 0);
}

}  // namespace ciot
