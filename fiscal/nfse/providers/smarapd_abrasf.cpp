#include "fiscal/nfse/providers/smarapd_abrasf.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// 2.03 answers both NFS-e queries of services provided and taken with ConsultarNfseResposta.
std::array<TOperacaoMembro, 10> OperacoesSmarAPD203() {
  std::array<TOperacaoMembro, 10> t{};
  std::copy(std::begin(kOperacoesABRASFv2), std::end(kOperacoesABRASFv2), t.begin());
  for (TOperacaoMembro& o : t)
    if (o.metodo == tmConsultarNFSeServicoPrestado || o.metodo == tmConsultarNFSeServicoTomado)
      o.resposta = "ConsultarNfseResposta";
  return t;
}

const std::array<TOperacaoMembro, 10> kOperacoesSmarAPD203 = OperacoesSmarAPD203();

constexpr unsigned kLimpezaSmarAPD = lpQuebras | lpEntidades | lpSemDeclaracao | lpEspacos;

}  // namespace

void TNFSeW_SmarAPD203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrValTotTrib = 0;
  NrOcorrAliquota = 1;
  NrOcorrCodigoPaisServico = -1;
}

void TNFSeW_SmarAPD204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrValTotTrib = 0;
  NrOcorrCodigoPaisServico = -1;
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrInformacoesComplemetares = 0;
  TagTomador = "TomadorServico";
}

// ---- Client ----------------------------------------------------------------------------------

TRUViNFSeXWebserviceSmarAPD203::TRUViNFSeXWebserviceSmarAPD203(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url)
    : TRUViNFSeXWebserviceSmarAPD203(owner, metodo, url, kOperacoesSmarAPD203, true) {}

TRUViNFSeXWebserviceSmarAPD203::TRUViNFSeXWebserviceSmarAPD203(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
    std::span<const TOperacaoMembro> operacoes, bool cdata)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, operacoes, kLimpezaSmarAPD), cdata_(cdata) {}

std::string TRUViNFSeXWebserviceSmarAPD203::Pedido(const TOperacaoMembro& o,
                                                   const std::string& aCabecalho,
                                                   const std::string& aMSG) {
  std::string op = o.op;
  if (cdata_) {
    op[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(op[0])));
    return PedidoCabecalhoDados("nfse:" + op, "", "xml", "", aMSG, cgCDATA);
  }
  return PedidoCabecalhoDados("nfse:" + op + "Request", "nfseCabecMsg", "nfseDadosMsg",
                              EscaparValorXml(aCabecalho), EscaparValorXml(aMSG), cgCrua);
}

std::string TRUViNFSeXWebserviceSmarAPD203::Acao(const TOperacaoMembro& o) {
  return cdata_ ? std::string() : std::string(kABRASFServicoNamespace) + "/" + o.Acao();
}

TListaTextos TRUViNFSeXWebserviceSmarAPD203::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceSmarAPD203::Tags(const TOperacaoMembro& o) {
  return {cdata_ ? "return" : "outputXML", o.resposta};
}

TRUViNFSeXWebserviceSmarAPD204::TRUViNFSeXWebserviceSmarAPD204(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url,
                                                               int subVersao)
    : TRUViNFSeXWebserviceSmarAPD203(owner, metodo, url, kOperacoesABRASFv2, subVersao == 1) {}

// ---- Providers -------------------------------------------------------------------------------

void TRUViNFSeProviderSmarAPD203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = false;
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSmarAPD203, TNFSeW_SmarAPD203, TNFSeR_SmarAPD203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSmarAPD203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSmarAPD203>(Owner(), metodo,
                                                          URLObrigatoria(metodo));
}

void TRUViNFSeProviderSmarAPD204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  subVersao_ = rtl::StrToIntDef(rtl::Trim(ConfigGeral().Params.ValorParametro("SubVersao")), 0);
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.IncluirURI = subVersao_ == 0;
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSmarAPD204, TNFSeW_SmarAPD204, TNFSeR_SmarAPD204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSmarAPD204::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSmarAPD204>(Owner(), metodo,
                                                          URLObrigatoria(metodo), subVersao_);
}

}  // namespace nfse
