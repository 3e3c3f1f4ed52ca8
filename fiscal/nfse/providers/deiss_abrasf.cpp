#include "fiscal/nfse/providers/deiss_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"

namespace nfse {

void TNFSeW_DeISS203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrValTotTrib = NrOcorrDescCond = NrOcorrDescIncond = NrOcorrValorDeducoes =
      NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorIr = NrOcorrValorCsll =
          NrOcorrValorInss = NrOcorrOutrasRet = NrOcorrCodigoPaisTomador = 1;
}

bool TNFSeW_DeISS203::GerarXml() {
  const TNFSe& n = NFSe();
  const bool localSemRetencao =
      n.Servico.Valores.IssRetido != stRetencao &&
      n.Prestador.Endereco.CodigoMunicipio == std::to_string(n.Servico.MunicipioIncidencia);
  if (localSemRetencao) NrOcorrValorIss = -1;
  else NrOcorrValorIss = n.Tomador.TomadorSubstitutoTributario == snNao ? 1 : -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TRUViNFSeXWebserviceDeISS203::TRUViNFSeXWebserviceDeISS203(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace,
                                                           const std::string& soapAction)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpUTF8 | lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace),
      soapAction_(soapAction) {}

std::string TRUViNFSeXWebserviceDeISS203::Pedido(const TOperacaoMembro& o,
                                                 const std::string& aCabecalho,
                                                 const std::string& aMSG) {
  return PedidoCabecalhoDados("tns:" + std::string(o.op) + "Request", "nfseCabecMsg",
                              "nfseDadosMsg", aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceDeISS203::Acao(const TOperacaoMembro& o) {
  return soapAction_ + o.op;
}

TListaTextos TRUViNFSeXWebserviceDeISS203::Namespaces() { return {Namespace()}; }

void TRUViNFSeProviderDeISS203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDeISS203, TNFSeW_DeISS203, TNFSeR_DeISS203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDeISS203::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TWebserviceInfo& w = ConfigGeral().Ambiente == dfe::taProducao
                                 ? ConfigWebServices().Producao
                                 : ConfigWebServices().Homologacao;
  return std::make_unique<TRUViNFSeXWebserviceDeISS203>(
      Owner(), metodo, url, NameSpaceObrigatorio(*this, false), w.SoapAction);
}

}  // namespace nfse
