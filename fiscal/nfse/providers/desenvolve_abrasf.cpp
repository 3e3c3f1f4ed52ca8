#include "fiscal/nfse/providers/desenvolve_abrasf.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesDesenvolve[] = {
    {tmRecepcionar, "enviarLoteRpsEnvio", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "enviarLoteRpsSincronoEnvio", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "gerarNfseEnvio", "", "GerarNfseResposta"},
    {tmConsultarLote, "consultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "consultarNfseRpsEnvio", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "cancelarNfseEnvio", "", "CancelarNfseResposta"},
};

}  // namespace

void TNFSeW_Desenvolve203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrAliquota = 1;
  NrOcorrCodigoCNAE = 1;
}

TRUViNFSeXWebserviceDesenvolve203::TRUViNFSeXWebserviceDesenvolve203(TRUViNFSeX& owner,
                                                                     TMetodo metodo,
                                                                     const std::string& url,
                                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesDesenvolve,
                                 lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceDesenvolve203::Pedido(const TOperacaoMembro& o,
                                                      const std::string& aCabecalho,
                                                      const std::string& aMSG) {
  return PedidoCabecalhoDados("tns:" + std::string(o.op), "", "xml", aCabecalho, aMSG,
                              cgEscapada);
}

std::string TRUViNFSeXWebserviceDesenvolve203::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceDesenvolve203::Namespaces() {
  return {"xmlns:tns=\"" + nameSpace_ + "\""};
}

TListaTextos TRUViNFSeXWebserviceDesenvolve203::Tags(const TOperacaoMembro& o) {
  return {"return", o.resposta};
}

void TRUViNFSeProviderDesenvolve203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaNFSe = false;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = g.ServicosDisponibilizados.ConsultarServicoPrestado =
      g.ServicosDisponibilizados.ConsultarServicoTomado = g.ServicosDisponibilizados.SubstituirNfse =
          false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDesenvolve203, TNFSeW_Desenvolve203, TNFSeR_Desenvolve203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDesenvolve203::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceDesenvolve203>(Owner(), metodo, url,
                                                             NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
