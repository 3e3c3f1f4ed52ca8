#include "fiscal/nfse/providers/ereceita_abrasf.h"

#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"

namespace nfse {

namespace {

// eReceita names the range query "ConsultarNfseFaixa" and offers neither party query.
constexpr TOperacaoMembro kOperacoeseReceita[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

}  // namespace

void TNFSeW_eReceita202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrAliquota = 1;
  FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
}

TRUViNFSeXWebserviceeReceita202::TRUViNFSeXWebserviceeReceita202(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url,
                                                                 const std::string& nameSpace,
                                                                 const std::string& soapAction)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoeseReceita,
                                 lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace),
      soapAction_(soapAction) {}

std::string TRUViNFSeXWebserviceeReceita202::Pedido(const TOperacaoMembro& o,
                                                    const std::string& aCabecalho,
                                                    const std::string& aMSG) {
  return PedidoCabecalhoDados("nfs:" + std::string(o.op) + "Request", "nfs:nfseCabecMsg",
                              "nfs:nfseDadosMsg", EscaparValorXml(aCabecalho),
                              EscaparValorXml(aMSG), cgCrua);
}

std::string TRUViNFSeXWebserviceeReceita202::Acao(const TOperacaoMembro& o) {
  return soapAction_ + o.op;
}

TListaTextos TRUViNFSeXWebserviceeReceita202::Namespaces() { return {MontarNameSpace()}; }

void TRUViNFSeProvidereReceita202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  TRUViNFSeXServicosDispobilizados& sd = ConfigGeral().ServicosDisponibilizados;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(kABRASFv2Namespace);
}

QV_NFSE_FABRICAS(TRUViNFSeProvidereReceita202, TNFSeW_eReceita202, TNFSeR_eReceita202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProvidereReceita202::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TWebserviceInfo& w = ConfigGeral().Ambiente == dfe::taProducao
                                 ? ConfigWebServices().Producao
                                 : ConfigWebServices().Homologacao;
  // The action base names the vendor's host, as the namespace does: never a default.
  if (w.SoapAction.empty())
    throw ERUViNFSeException(std::string("Ação SOAP do provedor não informada: chave ") +
                             (ConfigGeral().Ambiente == dfe::taProducao ? "Pro" : "Hom") +
                             "SoapAction do INI de serviços");
  return std::make_unique<TRUViNFSeXWebserviceeReceita202>(
      Owner(), metodo, url, NameSpaceObrigatorio(*this, false), w.SoapAction);
}

}  // namespace nfse
