#include "fiscal/nfse/providers/dsf_abrasf.h"

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/variantes_abrasf_internal.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The ABRASF 2 namespace as DSF 1.00 writes it inside its messages: one slash after "http:".
constexpr const char* kABRASFv2UmaBarra = "http:/www.abrasf.org.br/nfse.xsd";

constexpr TOperacaoMembro kOperacoesDSF[] = {
    {tmRecepcionar, "RecepcionarLoteRpsV3", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRpsV3", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsV3", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRpsV3", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfseV3", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfseV3", "", "CancelarNfseResposta"},
};

}  // namespace

// ---- 1.00 ------------------------------------------------------------------------------------

void TNFSeW_DSF::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr =
      NrOcorrValorCsll = NrOcorrValorIss = 1;
}

TRUViNFSeXWebserviceDSF::TRUViNFSeXWebserviceDSF(TRUViNFSeX& owner, TMetodo metodo,
                                                 const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesDSF, lpUTF8) {}

std::string TRUViNFSeXWebserviceDSF::AlterarNameSpace(const std::string& mensagem) {
  return rtl::StringReplace(mensagem, kABRASFv2Namespace, kABRASFv2UmaBarra, rtl::rfReplaceAll);
}

std::string TRUViNFSeXWebserviceDSF::Pedido(const TOperacaoMembro& o,
                                            const std::string& aCabecalho,
                                            const std::string& aMSG) {
  return PedidoCabecalhoDados("nfse:" + std::string(o.op), "arg0", "arg1", aCabecalho,
                              AlterarNameSpace(aMSG), cgCDATA);
}

std::string TRUViNFSeXWebserviceDSF::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceDSF::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFv2Namespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceDSF::Tags(const TOperacaoMembro& o) {
  return {"return", o.resposta};
}

std::string TRUViNFSeXWebserviceDSF::TratarXmlRetornado(const std::string& aXML) {
  // The declaration the escaped answer carried goes once it is markup.
  return RemoverDeclaracaoXML(
      DecodificarEntidadesXml(TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML)));
}

void TRUViNFSeProviderDSF::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" +
                                    std::string(kABRASFv2UmaBarra) +
                                    "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDSF, TNFSeW_DSF, TNFSeR_DSF)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDSF::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDSF>(Owner(), metodo, URLObrigatoria(metodo));
}

// ---- 2.00 and 2.03 ---------------------------------------------------------------------------

void TNFSeW_DSF200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  GerarNSRps = false;
}

TRUViNFSeXWebserviceDSF200::TRUViNFSeXWebserviceDSF200(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url, unsigned limpeza)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2Faixa, limpeza) {}

std::string TRUViNFSeXWebserviceDSF200::Pedido(const TOperacaoMembro& o, const std::string&,
                                               const std::string& aMSG) {
  return ElementoXml("nfse:" + std::string(o.op), aMSG);
}

std::string TRUViNFSeXWebserviceDSF200::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceDSF200::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceDSF200::Tags(const TOperacaoMembro& o) { return {o.resposta}; }

TRUViNFSeXWebserviceDSF203::TRUViNFSeXWebserviceDSF203(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url)
    : TRUViNFSeXWebserviceDSF200(owner, metodo, url,
                                 lpUTF8 | lpEntidades | lpEspacos | lpQuebras) {}

void TRUViNFSeProviderDSF200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDSF200, TNFSeW_DSF200, TNFSeR_DSF200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDSF200::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDSF200>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderDSF200::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  const std::string declaracao = " xmlns=\"" + std::string(kABRASFv2Namespace) + "\"";
  if (const std::size_t i = r.ArquivoEnvio.find(declaracao); i != std::string::npos)
    r.ArquivoEnvio.erase(i, declaracao.size());
}

void TRUViNFSeProviderDSF203::DefinirConfiguracao() {
  TRUViNFSeProviderDSF200::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado =
      a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  DefinirTodosNameSpaces("");
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDSF203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDSF203>(Owner(), metodo, URLObrigatoria(metodo));
}

}  // namespace nfse
