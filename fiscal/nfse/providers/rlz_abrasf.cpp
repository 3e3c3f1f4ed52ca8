#include "fiscal/nfse/providers/rlz_abrasf.h"

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"

namespace nfse {

void TNFSeW_RLZ203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq =
      Provider().GetConfigGeral().Params.TemParametro("Aliquota4Casas") ? dfe::tcDe4 : dfe::tcDe2;
}

TRUViNFSeXWebserviceRLZ203::TRUViNFSeXWebserviceRLZ203(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceRLZ203::Pedido(const TOperacaoMembro& o,
                                               const std::string& aCabecalho,
                                               const std::string& aMSG) {
  return PedidoCabecalhoDados("nfse:" + std::string(o.op) + "Request", "nfseCabecMsg",
                              "nfseDadosMsg", EscaparValorXml(aCabecalho), EscaparValorXml(aMSG),
                              cgCrua);
}

std::string TRUViNFSeXWebserviceRLZ203::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.Acao();
}

TListaTextos TRUViNFSeXWebserviceRLZ203::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

void TRUViNFSeProviderRLZ203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(ConfigMsgDados().XmlRps.xmlns);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderRLZ203, TNFSeW_RLZ203, TNFSeR_RLZ203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderRLZ203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceRLZ203>(Owner(), metodo, URLObrigatoria(metodo));
}

}  // namespace nfse
