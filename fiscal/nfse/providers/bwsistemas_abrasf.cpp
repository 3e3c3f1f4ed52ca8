#include "fiscal/nfse/providers/bwsistemas_abrasf.h"

#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesBWSistemas[] = {
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

constexpr std::string_view kTextosRegimeBW[] = {"0", "1", "2", "3", "4", "5", "6"};
constexpr TnfseRegimeEspecialTributacao kValoresRegimeBW[] = {
    retNenhum,      retMicroempresaMunicipal,     retEstimativa,
    retSociedadeProfissionais, retCooperativa, retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP};

// The credential block, the values escaped.
std::string CredenciaisBWSistemas(const TEmitenteConfNFSe& e) {
  return "<Credenciais><UserName>" + EscaparValorXml(e.WSUser) + "</UserName><Password>" +
         EscaparValorXml(e.WSSenha) + "</Password></Credenciais>";
}

}  // namespace

void TNFSeW_BWSistemas200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorCsll = NrOcorrOutrasRet = NrOcorrValorIss = NrOcorrAliquota = 1;
  NrOcorrDescIncond = NrOcorrDescCond = NrOcorrValorIr = NrOcorrRegimeEspecialTributacao = 1;
}

TNoXml TNFSeW_BWSistemas200::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  if (!GerarTagServicos) return e;
  const std::string cst = CSTPisNFSeToStr(s.Valores.CSTPis);
  Campo(*e, dfe::tcStr, "#39", "CodSitTribPisCofins", 1, 2, 1, cst);
  Campo(*e, dfe::tcStr, "#40", "TipoRetPisCofins", 1, 1, 1,
        tpRetPisCofinsToStr(s.Valores.tpRetPisCofins));
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE,
        rtl::OnlyNumber(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNBS, s.CodigoNBS);
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#34", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_1,
        rtl::OnlyNumber(s.CodigoMunicipio), "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  if (NrOcorrExigibilidadeISS >= 0)
    Campo(*e, dfe::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
          NrOcorrExigibilidadeISS, rtl::StrToIntDef(p.ExigibilidadeISSToStr(s.ExigibilidadeISS), 0),
          "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid,
        s.MunicipioIncidencia, "Municipio de Incidencia");
  Campo(*e, dfe::tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
        "Número do Processo");
  return e;
}

TRUViNFSeXWebserviceBWSistemas200::TRUViNFSeXWebserviceBWSistemas200(TRUViNFSeX& owner,
                                                                     TMetodo metodo,
                                                                     const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesBWSistemas, lpEntidades) {}

std::string TRUViNFSeXWebserviceBWSistemas200::DadosUsuario() const {
  return CredenciaisBWSistemas(Owner().Configuracoes().Geral().Emitente());
}

std::string TRUViNFSeXWebserviceBWSistemas200::Pedido(const TOperacaoMembro& o,
                                                      const std::string&,
                                                      const std::string& aMSG) {
  switch (o.metodo) {
    case tmGerar: return aMSG;
    case tmConsultarNFSePorFaixa: return DadosUsuario() + aMSG;
    case tmConsultarNFSePorRps:
      return DadosUsuario() + ElementoXml("ConsultarNfseRpsEnvio", aMSG);
    case tmCancelarNFSe: return ElementoXml("CancelarNfseEnvio", DadosUsuario() + aMSG);
    default: return ElementoXml("SubstituirNfseEnvio", DadosUsuario() + aMSG);
  }
}

std::string TRUViNFSeXWebserviceBWSistemas200::Acao(const TOperacaoMembro& o) {
  return "/" + std::string(o.op);
}

TListaTextos TRUViNFSeXWebserviceBWSistemas200::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceBWSistemas200::Tags(const TOperacaoMembro& o) {
  return {o.resposta};
}

void TRUViNFSeProviderBWSistemas200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = false;
  s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarRps = true;
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = false;
  ConfigWebServices().VersaoDados = "2.00";
  ConfigWebServices().VersaoAtrib = "2.00";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;
  g.ElementosSecretos = {"Password"};
}

QV_NFSE_FABRICAS(TRUViNFSeProviderBWSistemas200, TNFSeW_BWSistemas200, TNFSeR_BWSistemas200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBWSistemas200::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceBWSistemas200>(Owner(), metodo,
                                                             URLObrigatoria(metodo));
}

void TRUViNFSeProviderBWSistemas200::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + ">" +
                   CredenciaisBWSistemas(Owner().Configuracoes().Geral().Emitente()) + p.Xml +
                   "</" + raiz + ">";
}

void TRUViNFSeProviderBWSistemas200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                              TNFSeParamsResponse& p) {
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
      PrestadorCpfCnpj(p2) + ElementoXml(p2 + "CodigoMunicipio", std::to_string(c.CodMunicipio)) +
      p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p2 + "Pedido><" + p2 + "InfPedidoCancelamento" + p.IdAttr +
                   p.NameSpace2 + ">" + ElementoXml(p2 + "IdentificacaoNfse", ident) +
                   ElementoXml(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
                   p.Motivo + "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido>";
}

std::string TRUViNFSeProviderBWSistemas200::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRegimeBW, kValoresRegimeBW);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderBWSistemas200::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRegimeBW, kValoresRegimeBW);
}

}  // namespace nfse
