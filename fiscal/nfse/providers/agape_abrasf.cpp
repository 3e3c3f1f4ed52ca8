#include "fiscal/nfse/providers/agape_abrasf.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesAgape[] = {
    {tmRecepcionarSincrono, "EnviarLoteRpsSincrono", "", ""},
    {tmGerar, "GerarNfse", "", ""},
    {tmConsultarLote, "ConsultarLoteRps", "", ""},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", ""},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", ""},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", ""},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", ""},
    {tmCancelarNFSe, "CancelarNfse", "", ""},
    {tmSubstituirNFSe, "SubstituirNfse", "", ""},
};

}  // namespace

void TNFSeW_Agape200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

TRUViNFSeXWebserviceAgape200::TRUViNFSeXWebserviceAgape200(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesAgape, lpEntidades),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceAgape200::Pedido(const TOperacaoMembro& o, const std::string&,
                                                 const std::string& aMSG) {
  return ElementoXml("web:" + std::string(o.op), aMSG);
}

std::string TRUViNFSeXWebserviceAgape200::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceAgape200::Namespaces() {
  return {"xmlns:web=\"" + nameSpace_ + "\""};
}

TListaTextos TRUViNFSeXWebserviceAgape200::Tags(const TOperacaoMembro&) { return {"return"}; }

void TRUViNFSeProviderAgape200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAgape200, TNFSeW_Agape200, TNFSeR_Agape200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAgape200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceAgape200>(Owner(), metodo, url,
                                                        NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
