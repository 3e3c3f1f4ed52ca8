#include "fiscal/nfse/providers/digifred_abrasf.h"

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"

namespace nfse {

void TNFSeW_Digifred200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = dfe::tcDatHor;
  FormatoCompetencia = dfe::tcDatHor;
  FormatoAliq = dfe::tcDe2;
  NrOcorrCodigoPaisServico = -1;
}

TRUViNFSeXWebserviceDigifred200::TRUViNFSeXWebserviceDigifred200(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceDigifred200::Pedido(const TOperacaoMembro& o,
                                                    const std::string& aCabecalho,
                                                    const std::string& aMSG) {
  return PedidoCabecalhoDados("ns2:" + std::string(o.op) + "Request", "nfseCabecMsg",
                              "nfseDadosMsg", aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceDigifred200::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceDigifred200::Namespaces() {
  return {"xmlns:ns2=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

void TRUViNFSeProviderDigifred200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDigifred200, TNFSeW_Digifred200, TNFSeR_Digifred200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDigifred200::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDigifred200>(Owner(), metodo,
                                                           URLObrigatoria(metodo));
}

}  // namespace nfse
