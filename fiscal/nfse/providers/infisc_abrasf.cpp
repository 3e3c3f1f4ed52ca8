#include "fiscal/nfse/providers/infisc_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/providers/variantes_abrasf_internal.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

void AssinarConsultasInfisc(TConfigAssinar& a) {
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
}

}  // namespace

void TNFSeW_Infisc201::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoPaisTomador = 1;
  GerarNSRps = false;
}

void TNFSeW_Infisc201::DefinirIDDeclaracao() {
  TNFSe& n = NFSe();
  n.InfID.ID = "rps" + n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie;
}

void TNFSeW_Infisc203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrCodigoPaisTomador = 1;
  GerarNSRps = true;
}

TRUViNFSeXWebserviceInfisc201::TRUViNFSeXWebserviceInfisc201(TRUViNFSeX& owner, TMetodo metodo,
                                                             const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2Faixa,
                                 lpEntidades | lpSemDeclaracao | lpQuebras) {}

std::string TRUViNFSeXWebserviceInfisc201::Pedido(const TOperacaoMembro& o,
                                                  const std::string& aCabecalho,
                                                  const std::string& aMSG) {
  return PedidoCabecalhoDados(o.op, "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG, cgCrua);
}

std::string TRUViNFSeXWebserviceInfisc201::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceInfisc201::Namespaces() {
  return {"xmlns=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceInfisc201::Tags(const TOperacaoMembro& o) {
  return {o.resposta};
}

// The entities decoded before the declaration goes (the base's order is kept by the flags),
// then the vendor's three known faults mended.
std::string TRUViNFSeXWebserviceInfisc201::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML);
  s = rtl::StringReplace(s, "<Signature>)", "[Signature])", rtl::rfReplaceAll);
  for (const char* r : {"ConsultarNfseFaixa", "ConsultarNfseServicoTomado"}) {
    const std::string resposta = std::string(r) + "Resposta";
    const std::string response = std::string(r) + "Response";
    s = rtl::StringReplace(s, "<" + resposta + "></" + response + ">",
                           "</" + resposta + "></" + response + ">", rtl::rfReplaceAll);
  }
  return s;
}

void TRUViNFSeProviderInfisc201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  AssinarConsultasInfisc(ConfigAssinar());
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "2.01";
  DefinirTodosNameSpaces("");
  ConfigMsgDados().DadosCabecalho =
      "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderInfisc201, TNFSeW_Infisc201, TNFSeR_Infisc201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderInfisc201::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceInfisc201>(Owner(), metodo,
                                                         URLObrigatoria(metodo));
}

void TRUViNFSeProviderInfisc203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().CancPreencherSerieNfse = true;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  AssinarConsultasInfisc(ConfigAssinar());
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  DefinirTodosNameSpaces(kABRASFServicoNamespace);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderInfisc203, TNFSeW_Infisc203, TNFSeR_Infisc203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderInfisc203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceInfisc203>(Owner(), metodo,
                                                         URLObrigatoria(metodo));
}

}  // namespace nfse
