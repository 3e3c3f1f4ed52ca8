#include "fiscal/nfse/providers/adpm_abrasf.h"

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"

namespace nfse {

void TNFSeW_ADPM203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
}

TRUViNFSeXWebserviceADPM203::TRUViNFSeXWebserviceADPM203(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceADPM203::Pedido(const TOperacaoMembro& o,
                                                const std::string& aCabecalho,
                                                const std::string& aMSG) {
  return PedidoCabecalhoDados("nfse:" + std::string(o.op) + "Request", "nfseCabecMsg",
                              "nfseDadosMsg", aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceADPM203::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceADPM203::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

void TRUViNFSeProviderADPM203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseAuthorizationHeader = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderADPM203, TNFSeW_ADPM203, TNFSeR_ADPM203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderADPM203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceADPM203>(Owner(), metodo, URLObrigatoria(metodo));
}

}  // namespace nfse
