#include "fiscal/nfse/providers/etherium_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/variantes_abrasf_internal.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kDotNetEtherium = "http://tempuri.org/";

// 2.03: operation, (unused), second answer tag. The synchronous and range answers are named
// after their operation: the clean-up renames the synchronous one to match.
constexpr TOperacaoMembro kOperacoesEtherium203[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "RecepcionarLoteRpsSincrono"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfsePorFaixa"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

}  // namespace

void TNFSeW_Etherium203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoItemListaServico = filsComFormatacao;
  FormatoAliq = dfe::tcDe2;
}

void TNFSeW_Etherium204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCepTomador = 1;
  NrOcorrAliquota = 1;
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrCodigoNBS = -1;
  TagTomador = "TomadorServico";
}

TNoXml TNFSeW_Etherium204::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  Anexar(*e, GerarXmlIBSCBSNFSe());
  return e;
}

TNoXml TNFSeW_Etherium204::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarServico();
  Campo(*e, dfe::tcStr, "#32", "cNBS", 1, 9, 1, NFSe().Servico.CodigoNBS);
  return e;
}

// ---- 2.03 ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceEtherium203::TRUViNFSeXWebserviceEtherium203(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesEtherium203,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceEtherium203::Pedido(const TOperacaoMembro& o,
                                                    const std::string& aCabecalho,
                                                    const std::string& aMSG) {
  return PedidoCabecalhoDados(o.op, "nfseCabecMsg", "nfseDadosMsg", EscaparValorXml(aCabecalho),
                              EscaparValorXml(aMSG), cgCrua);
}

std::string TRUViNFSeXWebserviceEtherium203::Acao(const TOperacaoMembro& o) {
  return std::string(kDotNetEtherium) + o.op;
}

TListaTextos TRUViNFSeXWebserviceEtherium203::Namespaces() {
  return {"xmlns=\"" + std::string(kDotNetEtherium) + "\""};
}

TListaTextos TRUViNFSeXWebserviceEtherium203::Tags(const TOperacaoMembro& o) {
  return {std::string(o.op) + "Result", o.resposta};
}

std::string TRUViNFSeXWebserviceEtherium203::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML);
  if (s.find("RecepcionarLoteRpsSincronoResult") == std::string::npos) return s;
  return rtl::StringReplace(s, "EnviarLoteRpsResposta", "RecepcionarLoteRpsSincrono",
                            rtl::rfReplaceAll);
}

void TRUViNFSeProviderEtherium203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TRUViNFSeXServicosDispobilizados& sd = ConfigGeral().ServicosDisponibilizados;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(kDotNetEtherium);
  FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = dfe::tcDatUSA;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderEtherium203, TNFSeW_Etherium203, TNFSeR_Etherium203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEtherium203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceEtherium203>(Owner(), metodo,
                                                           URLObrigatoria(metodo));
}

// ---- 2.04 ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceEtherium204::TRUViNFSeXWebserviceEtherium204(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url,
                                                                 const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2Faixa,
                                 lpEntidades | lpSemDeclaracao | lpQuebras),
      url_(nameSpace) {}

std::string TRUViNFSeXWebserviceEtherium204::Pedido(const TOperacaoMembro& o, const std::string&,
                                                    const std::string& aMSG) {
  return PedidoCabecalhoDados("ws:" + std::string(o.op), "", "xml", "", EscaparValorXml(aMSG),
                              cgCrua);
}

std::string TRUViNFSeXWebserviceEtherium204::Acao(const TOperacaoMembro& o) {
  return MontarSoapAction() + o.op;
}

TListaTextos TRUViNFSeXWebserviceEtherium204::Namespaces() { return {MontarNameSpace()}; }

TListaTextos TRUViNFSeXWebserviceEtherium204::Tags(const TOperacaoMembro& o) {
  return {std::string(o.op) + "Result", o.resposta};
}

void TRUViNFSeProviderEtherium204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(kABRASFv2Namespace);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderEtherium204, TNFSeW_Etherium204, TNFSeR_Etherium204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEtherium204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceEtherium204>(Owner(), metodo, url,
                                                           NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
