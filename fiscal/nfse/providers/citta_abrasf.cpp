#include "fiscal/nfse/providers/citta_abrasf.h"

#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

struct TRaizCitta {
  TMetodo metodo;
  const char* de;
  const char* para;
};

constexpr TRaizCitta kRaizesCitta[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "nfse:RecepcionarLoteRpsEnvio"},
    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "nfse:RecepcionarLoteRpsSincronoEnvio"},
    {tmGerar, "GerarNfseEnvio", "nfse:GerarNfseEnvio"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "nfse:ConsultarLoteRpsEnvio"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "nfse:ConsultarNfseRpsEnvio"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "nfse:ConsultarNfsePorFaixaEnvio"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio",
     "nfse:ConsultarNfseServicoPrestadoEnvio"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio",
     "nfse:ConsultarNfseServicoTomadoEnvio"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "nfse:CancelarNfseEnvio"},
    {tmSubstituirNFSe, "SubstituirNfseEnvio", "nfse:SubstituirNfseEnvio"},
};

constexpr std::string_view kTextosSituacaoCitta[] = {"1", "0", "2", ""};
constexpr TnfseSituacaoTributaria kValoresSituacaoCitta[] = {stRetencao, stNormal,
                                                             stSubstituicao, stNenhum};

}  // namespace

void TNFSeW_Citta203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  GerarIDRps = true;
}

TRUViNFSeXWebserviceCitta203::TRUViNFSeXWebserviceCitta203(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2, 0) {}

std::string TRUViNFSeXWebserviceCitta203::Pedido(const TOperacaoMembro&, const std::string&,
                                                 const std::string& aMSG) {
  return aMSG;
}

std::string TRUViNFSeXWebserviceCitta203::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceCitta203::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceCitta203::Tags(const TOperacaoMembro&) { return {}; }

void TRUViNFSeProviderCitta203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderCitta203, TNFSeW_Citta203, TNFSeR_Citta203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCitta203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceCitta203>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderCitta203::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  if (r.Erros.Count() > 0) return;
  std::string s = rtl::StringReplace(
      r.ArquivoEnvio, " xmlns=\"" + std::string(kABRASFv2Namespace) + "\"", "", rtl::rfReplaceAll);
  for (const TRaizCitta& k : kRaizesCitta) {
    if (k.metodo != metodo) continue;
    s = rtl::StringReplace(s, "<" + std::string(k.de), "<" + std::string(k.para),
                           rtl::rfReplaceAll);
    s = rtl::StringReplace(s, "</" + std::string(k.de), "</" + std::string(k.para),
                           rtl::rfReplaceAll);
  }
  if (metodo == tmRecepcionar || metodo == tmRecepcionarSincrono) {
    s = rtl::StringReplace(s, "<Rps><InfDecla", "<rps><InfDecla", rtl::rfReplaceAll);
    s = rtl::StringReplace(s, "Servico></Rps>", "Servico></rps>", rtl::rfReplaceAll);
  }
  r.ArquivoEnvio = s;
}

TnfseSituacaoTributaria TRUViNFSeProviderCitta203::StrToSituacaoTributaria(bool& ok,
                                                                          const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosSituacaoCitta, kValoresSituacaoCitta);
}

}  // namespace nfse
