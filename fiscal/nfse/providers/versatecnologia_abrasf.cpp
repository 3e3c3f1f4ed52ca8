#include "fiscal/nfse/providers/versatecnologia_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcInt;
using dfe::tcStr;

// Any other negative occurrence is -1, any value above 1 is 0.
int OcTaxVersa(int ocorrencias) {
  return ocorrencias < 0 ? -1 : (ocorrencias > 1 ? 0 : ocorrencias);
}

bool GrupoIBSCBSTaxVersa(const IRUViNFSeXProvider& p) {
  return const_cast<IRUViNFSeXProvider&>(p).GetConfigGeral().Params.TemParametro(
      "GerarGrupoIBSCBS");
}

const TWebserviceInfo& AmbienteTaxVersa(TRUViNFSeXProvider& p) {
  return p.ConfigGeral().Ambiente == dfe::taHomologacao ? p.ConfigWebServices().Homologacao
                                                         : p.ConfigWebServices().Producao;
}

// 2.01 and 2.02: the header in the environment's WSDL namespace, the messages in the
// production message namespace, one schema of the version.
void ConfigurarVersa20x(TRUViNFSeProviderABRASFv2& p, const char* dados, const char* atrib,
                        const char* schema) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = dados;
  ws.VersaoAtrib = atrib;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(AmbienteTaxVersa(p).NameSpace);
  // Without the setting the ABRASF namespace stays; the client then refuses, naming the key.
  if (!ws.Producao.XMLNameSpace.empty()) p.DefinirTodosNameSpaces(ws.Producao.XMLNameSpace);
  p.DefinirTodosSchemas(schema);
}

}  // namespace

// ---- Writers -----------------------------------------------------------------------------------

void TNFSeW_VersaTecnologia200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoPaisServico = 1;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = NrOcorrOutrasRet = 1;
  NrOcorrDescIncond = NrOcorrDescCond = NrOcorrRespRetencao = NrOcorrRazaoSocialInterm = 1;
}

void TNFSeW_VersaTecnologia201::DefinirOpcoes() {
  TNFSeW_VersaTecnologia200::DefinirOpcoes();
  TagTomador = "TomadorServico";
  NrOcorrRespRetencao = 0;
  NrOcorrValorDeducoes = 1;
}

TNoXml TNFSeW_VersaTecnologia201::GerarValores() {
  TValores& v = NFSe().Servico.Valores;
  if (v.ValorIss == 0 && v.ValorIssRetido > 0) v.ValorIss = v.ValorIssRetido;
  return TNFSeW_VersaTecnologia200::GerarValores();
}

void TNFSeW_VersaTecnologia202::DefinirOpcoes() {
  TNFSeW_VersaTecnologia200::DefinirOpcoes();
  TagTomador = "Tomador";
}

template <class Base>
void TNFSeW_TaxVersa204<Base>::DefinirOpcoes() {
  Base::DefinirOpcoes();
  this->TagTomador = "TomadorServico";
  this->GerarTagNifTomador = this->GerarEnderecoExterior = true;
  this->NrOcorrNumProcesso = 0;
  this->NrOcorrValTotTrib = 1;
  this->NrOcorrCodigoPaisServico = -1;
  this->FormatoAliq = dfe::tcDe4;
  this->DivAliq100 = false;
}

template <class Base>
TNoXml TNFSeW_TaxVersa204<Base>::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = Base::GerarInfDeclaracaoPrestacaoServico();
  const TIBSCBSDPS& g = this->NFSe().IBSCBS;
  if (GrupoIBSCBSTaxVersa(this->Provider()) && RpsTemIBSCBS(g))
    this->Anexar(*e, this->GerarIBSCBS(g));
  return e;
}

template <class Base>
TNoXml TNFSeW_TaxVersa204<Base>::GerarServico() {
  const TNFSe& n = this->NFSe();
  const TDadosServico& s = n.Servico;
  IRUViNFSeXProvider& p = this->Provider();
  TNoXml e = this->CriarElemento("Servico");
  this->Anexar(*e, this->GerarValores());
  if (!this->GerarTagServicos) return e;
  this->Campo(*e, tcStr, "#20", "IssRetido", 1, 1, OcTaxVersa(this->NrOcorrIssRetido),
              p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  this->Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, OcTaxVersa(this->NrOcorrRespRetencao),
              p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
              "Indicador de Responsável pela Retenção");
  this->Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, OcTaxVersa(this->NrOcorrItemListaServico),
              this->FormatarItemServico(s.ItemListaServico, this->FormatoItemListaServico),
              "Código do Item da Lista Prestação de Serviços");
  this->Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, OcTaxVersa(this->NrOcorrCodigoCNAE),
              rtl::OnlyNumber(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  this->Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20,
              OcTaxVersa(this->NrOcorrCodTribMun_1), s.CodigoTributacaoMunicipio,
              "Codigo de tributação pelo ISSQN do municipio");
  this->Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, OcTaxVersa(this->NrOcorrCodigoNBS), s.CodigoNBS,
              "Código IBGE do município");
  this->CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000,
                        OcTaxVersa(this->NrOcorrDiscriminacao_1), s.Discriminacao,
                        "Discriminação do Serviço");
  this->Campo(*e, tcStr, "#34", "CodigoMunicipio", 1, 7, OcTaxVersa(this->NrOcorrCodigoMunic_1),
              rtl::OnlyNumber(s.CodigoMunicipio), "Código IBGE do município");
  if (OcTaxVersa(this->NrOcorrCodigoPaisServico) >= 0)
    this->Anexar(*e, this->GerarCodigoPaisServico());
  const std::string exigibilidade = "Indicador da Exigibilidade do ISS";
  if (OcTaxVersa(this->NrOcorrExigibilidadeISS) >= 0)
    this->Campo(*e, tcInt, "#36", "ExigibilidadeISS", this->NrMinExigISS, this->NrMaxExigISS,
                OcTaxVersa(this->NrOcorrExigibilidadeISS),
                rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)), exigibilidade);
  this->Campo(*e, tcInt, "#37", "IdentifNaoExigibilidade", 1, 4, 1,
              rtl::StrToIntDef(rtl::Trim(s.IdentifNaoExigibilidade), 0),
              rtl::StringReplace(exigibilidade, " da ", " da não ", rtl::rfReplaceAll));
  this->CampoComQuebras(*e, "#9", "OutrasInformacoes", 0, 255,
                        OcTaxVersa(this->NrOcorrOutrasInformacoes_2), n.OutrasInformacoes,
                        "Outras Informações");
  this->Campo(*e, tcInt, "#38", "MunicipioIncidencia", 7, 7, OcTaxVersa(this->NrOcorrMunIncid),
              s.MunicipioIncidencia, "Municipio de Incidencia");
  this->Campo(*e, tcStr, "#39", "NumeroProcesso", 1, 30, OcTaxVersa(this->NrOcorrNumProcesso),
              s.NumeroProcesso, "Número do Processo");
  this->Campo(*e, tcStr, "#40", "InfAdicional", 1, 255, OcTaxVersa(this->NrOcorrInfAdicional),
              s.InfAdicional, "Informação Adicional");
  this->Anexar(*e, this->GerarListaItensServico());
  return e;
}

template class TNFSeW_TaxVersa204<TNFSeW_ABRASFv2>;
template class TNFSeW_TaxVersa204<TNFSeW_VersaTecnologia200>;

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceVersaTecnologia200::TRUViNFSeXWebserviceVersaTecnologia200(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& nameSpace,
    const std::string& prefixoAcao)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace),
      prefixoAcao_(prefixoAcao) {}

std::string TRUViNFSeXWebserviceVersaTecnologia200::Pedido(const TOperacaoMembro& o,
                                                           const std::string& aCabecalho,
                                                           const std::string& aMSG) {
  return PedidoPadraoABRASF2("ns1", o.op, aCabecalho, aMSG);
}

std::string TRUViNFSeXWebserviceVersaTecnologia200::Acao(const TOperacaoMembro& o) {
  return prefixoAcao_ + o.Acao();
}

TListaTextos TRUViNFSeXWebserviceVersaTecnologia200::Namespaces() {
  return {"xmlns:ns1=\"" + EscaparValorXml(nameSpace_) + "\""};
}

// ---- Shared provider steps ---------------------------------------------------------------------

void ConfigurarAssinaturaTaxVersa(TRUViNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

void ConfigurarTaxVersa204(TRUViNFSeProviderABRASFv2& p, bool mensagensDoAmbiente) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "204";
  p.ConfigAssinar().CancelarNFSe = false;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  const bool reforma = GrupoIBSCBSTaxVersa(p);
  const std::string n = reforma ? kABRASFv2Namespace : AmbienteTaxVersa(p).XMLNameSpace;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(n);
  if (reforma) {
    p.DefinirTodosNameSpaces(n);
    p.DefinirTodosSchemas("nfse.xsd");
    return;
  }
  const std::string mensagens = mensagensDoAmbiente ? n : ws.Producao.XMLNameSpace;
  // Without the setting the ABRASF namespace stays; the client then refuses, naming the key.
  if (!mensagens.empty()) p.DefinirTodosNameSpaces(mensagens);
  p.DefinirTodosSchemas("nfse_v204.xsd");
}

void CancelamentoTaxVersa(TRUViNFSeProviderABRASFv2& p, TNFSeCancelaNFSeResponse& r,
                          TNFSeParamsResponse& params, bool comId) {
  TNFSeParamsResponse q = params;
  if (!comId) q.IdAttr.clear();
  q.NameSpace2.clear();
  // The request's municipality is kept for the caller; the message names the component's.
  const int pedida = r.InfCancelamento.CodMunicipio;
  r.InfCancelamento.CodMunicipio = rtl::StrToIntDef(p.ConfigGeral().CodIBGE, 0);
  p.TRUViNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(r, q);
  r.InfCancelamento.CodMunicipio = pedida;
}

std::string PastaSchemasTaxVersa(TRUViNFSeProviderABRASFv2& p, bool ibge) {
  const std::string base = p.TRUViNFSeProviderABRASFv2::GetSchemaPath();
  return ibge ? base + p.ConfigGeral().CodIBGE : rtl::ExcludeTrailingPathDelimiter(base);
}

std::unique_ptr<TRUViNFSeXWebservice> ClienteTaxVersa(TRUViNFSeProviderABRASFv2& p,
                                                      TRUViNFSeX& owner, TMetodo metodo,
                                                      TMensagensTaxVersa mensagens) {
  const std::string url = p.URLObrigatoria(metodo);
  const std::string ns = NameSpaceObrigatorio(p, false);
  // The messages went out in the INI's message namespace, which no default could stand for.
  if (mensagens == mtvAmbiente && !GrupoIBSCBSTaxVersa(p)) NameSpaceObrigatorio(p, true);
  if (mensagens == mtvProducao && !GrupoIBSCBSTaxVersa(p) &&
      p.ConfigWebServices().Producao.XMLNameSpace.empty())
    throw ERUViNFSeException(
        "Namespace do provedor não informado: chave ProXMLNameSpace do INI de serviços");
  return std::make_unique<TRUViNFSeXWebserviceVersaTecnologia200>(owner, metodo, url, ns,
                                                                  AmbienteTaxVersa(p).SoapAction);
}

std::string ResponsavelRetencaoTaxVersa(TnfseResponsavelRetencao t) {
  switch (t) {
    case rtTomador: return "1";
    case rtPrestador: return "2";
    default: return "";
  }
}

TnfseResponsavelRetencao StrToResponsavelRetencaoTaxVersa(bool& ok, const std::string& s) {
  ok = true;
  if (s == "1") return rtTomador;
  if (s == "2") return rtPrestador;
  if (s.empty()) return rtNenhum;
  ok = false;
  return rtTomador;
}

std::string ResponsavelRetencaoDescricaoTaxVersa(TnfseResponsavelRetencao t) {
  switch (t) {
    case rtTomador: return "1 - Tomador";
    case rtPrestador: return "2 - Prestador";
    default: return "";
  }
}

// ---- Providers ---------------------------------------------------------------------------------

void TRUViNFSeProviderVersaTecnologia200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigurarAssinaturaTaxVersa(*this);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderVersaTecnologia200, TNFSeW_VersaTecnologia200,
                 TNFSeR_VersaTecnologia200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderVersaTecnologia200::CriarClienteWebService(
    TMetodo metodo) {
  const bool propria = ConfigWebServices().VersaoDados != "2.00";
  return ClienteTaxVersa(*this, Owner(), metodo, propria ? mtvProducao : mtvABRASF);
}

void TRUViNFSeProviderVersaTecnologia201::DefinirConfiguracao() {
  TRUViNFSeProviderVersaTecnologia200::DefinirConfiguracao();
  ConfigurarVersa20x(*this, "2.01", "201", "nfse_v201.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderVersaTecnologia201, TNFSeW_VersaTecnologia201,
                 TNFSeR_VersaTecnologia201)

void TRUViNFSeProviderVersaTecnologia201::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
  CancelamentoTaxVersa(*this, r, p, true);
}

std::string TRUViNFSeProviderVersaTecnologia201::GetSchemaPath() {
  return PastaSchemasTaxVersa(*this, true);
}

void TRUViNFSeProviderVersaTecnologia202::DefinirConfiguracao() {
  TRUViNFSeProviderVersaTecnologia200::DefinirConfiguracao();
  ConfigurarVersa20x(*this, "2.02", "202", "nfse_v202.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderVersaTecnologia202, TNFSeW_VersaTecnologia202,
                 TNFSeR_VersaTecnologia202)

std::string TRUViNFSeProviderVersaTecnologia202::GetSchemaPath() {
  return PastaSchemasTaxVersa(*this, true);
}

void TRUViNFSeProviderVersaTecnologia204::DefinirConfiguracao() {
  TRUViNFSeProviderVersaTecnologia200::DefinirConfiguracao();
  ConfigurarTaxVersa204(*this, false);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderVersaTecnologia204, TNFSeW_VersaTecnologia204,
                 TNFSeR_VersaTecnologia204)

void TRUViNFSeProviderVersaTecnologia204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
  CancelamentoTaxVersa(*this, r, p, false);
}

std::string TRUViNFSeProviderVersaTecnologia204::GetSchemaPath() {
  return PastaSchemasTaxVersa(*this, !GrupoIBSCBSTaxVersa(*this));
}

}  // namespace nfse
