#include "fiscal/nfse/providers/coplan_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// OP, request element R, answer element E; R' is R with "request" as "response".
constexpr TOperacaoMembro kOperacoesCoplan[] = {
    {tmRecepcionar, "RECEPCIONARLOTERPS", "Recepcionarloterps", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincrono",
     "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GERARNFSE", "Gerarnfse", "GerarNfseResposta"},
    {tmConsultarLote, "CONSULTARLOTERPS", "Consultarloterps", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "Consultarnfseporfaixa",
     "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "CONSULTARNFSEPORRPS", "Consultarnfseporrps",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO",
     "Consultarnfseservicoprestado", "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomado",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CANCELARNFSE", "Cancelarnfse", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SUBSTITUIRNFSE", "Substituirnfse", "SubstituirNfseResposta"},
};

constexpr const char* kGrupoCoplan = "nfse_web_service";
constexpr const char* kAcaoCoplan = "Tributarioaction/ANFSE_WEB_SERVICE.";

}  // namespace

void TNFSeW_Coplan201::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  FormatoItemListaServico = filsSemFormatacao;
  NrOcorrInscEstTomador_1 = 0;
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll =
      NrOcorrValorIss = NrOcorrDescCond = NrOcorrDescIncond = 1;
}

bool TNFSeW_Coplan201::GerarXml() {
  NrOcorrRespRetencao = NFSe().Servico.Valores.IssRetido == stNormal ? -1 : 0;
  return TNFSeW_ABRASFv2::GerarXml();
}

TRUViNFSeXWebserviceCoplan201::TRUViNFSeXWebserviceCoplan201(TRUViNFSeX& owner, TMetodo metodo,
                                                             const std::string& url, bool producao)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesCoplan, 0), producao_(producao) {}

std::string TRUViNFSeXWebserviceCoplan201::Namespace() const {
  return std::string("xmlns:trib1=\"") +
         (producao_ ? "Tributario_PRODUCAO_FULL" : "TributarioGx16New") + "\"";
}

std::string TRUViNFSeXWebserviceCoplan201::Pedido(const TOperacaoMembro& o,
                                                  const std::string& aCabecalho,
                                                  const std::string& aMSG) {
  const std::string grupo = "trib:" + std::string(kGrupoCoplan) + "." + o.op;
  const std::string r = "trib:" + std::string(o.acao) + "request";
  return "<" + grupo + "><" + r + ">" + ElementoXml("trib1:nfseCabecMsg", SecaoCDATA(aCabecalho)) +
         ElementoXml("trib1:nfseDadosMsg", SecaoCDATA(aMSG)) + "</" + r + "></" + grupo + ">";
}

std::string TRUViNFSeXWebserviceCoplan201::Acao(const TOperacaoMembro& o) {
  return std::string(kAcaoCoplan) + o.op;
}

TListaTextos TRUViNFSeXWebserviceCoplan201::Namespaces() {
  return {"xmlns:trib=\"Tributario\"", Namespace()};
}

TListaTextos TRUViNFSeXWebserviceCoplan201::Tags(const TOperacaoMembro& o) {
  return {std::string(o.acao) + "response", "outputXML", o.resposta};
}

std::string TRUViNFSeXWebserviceCoplan201::TratarXmlRetornado(const std::string& aXML) {
  std::string s = RemoverDeclaracaoXML(ConteudoDoElementoBody(aXML));
  return dfe::NormalizarQuebrasLinha(dfe::RemoverCDATA(s));
}

void TRUViNFSeProviderCoplan201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderCoplan201, TNFSeW_Coplan201, TNFSeR_Coplan201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCoplan201::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceCoplan201>(
      Owner(), metodo, url, ConfigGeral().Ambiente == dfe::taProducao);
}

}  // namespace nfse
