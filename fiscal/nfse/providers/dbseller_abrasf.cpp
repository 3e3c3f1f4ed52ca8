#include "fiscal/nfse/providers/dbseller_abrasf.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

constexpr TOperacaoMembro kOperacoesDBSeller[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

// An empty answer element: "return" alone.
constexpr TOperacaoMembro kOperacoesDBSeller204[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", ""},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", ""},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", ""},
};

struct TCodigoDeducao {
  TtpDedRed tipo;
  const char* codigo;
};
constexpr TCodigoDeducao kDeducoesDBSeller[] = {
    {drMateriais, "1"},          {drSubEmpreitada, "2"},      {drServicos, "3"},
    {drProducaoExt, "4"},        {drAlimentacao, "5"},        {drReembolso, "6"},
    {drRepasseConsorciado, "7"}, {drRepassePlanoSaude, "8"},  {drOutrasDeducoes, "99"},
};

constexpr const char* kMunicipioExterior = "9999999";

// ErroWebServiceResposta's message as one error; false when the node has none.
void LerErroDBSeller(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* erro = abrasf::Filho(e, "ErroWebServiceResposta");
  if (erro == nullptr) return;
  const std::string msg = abrasf::Texto(erro, "MensagemErro");
  if (!msg.empty()) abrasf::AdicionarErro(r, abrasf::Texto(erro, "CodigoErro"), msg, "");
}

}  // namespace

std::string NamespaceDBSeller(const std::string& url, bool producao) {
  const std::size_t esquema = url.find("//");
  const std::size_t barra = url.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  const std::string base = barra == std::string::npos ? url : url.substr(0, barra + 1);
  return "xmlns:e=\"" + base + "/webservice/index/" + (producao ? "producao" : "homologacao") +
         "\"";
}

// ---- Client ----------------------------------------------------------------------------------

TRUViNFSeXWebserviceDBSellerBase::TRUViNFSeXWebserviceDBSellerBase(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
    std::span<const TOperacaoMembro> operacoes, const std::string& nameSpace, TCarga carga)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, operacoes,
                                 lpEntidades | lpSemDeclaracao | lpSemPrefixos),
      nameSpace_(nameSpace),
      carga_(carga) {}

std::string TRUViNFSeXWebserviceDBSellerBase::Pedido(const TOperacaoMembro& o,
                                                     const std::string& aCabecalho,
                                                     const std::string& aMSG) {
  return PedidoCabecalhoDados("e:" + std::string(o.op), "", "xml", aCabecalho, aMSG, carga_);
}

std::string TRUViNFSeXWebserviceDBSellerBase::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceDBSellerBase::Namespaces() { return {nameSpace_}; }

TListaTextos TRUViNFSeXWebserviceDBSellerBase::Tags(const TOperacaoMembro& o) {
  if (*o.resposta == '\0') return {"return"};
  return {"return", o.resposta};
}

TRUViNFSeXWebserviceDBSeller::TRUViNFSeXWebserviceDBSeller(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url, bool producao)
    : TRUViNFSeXWebserviceDBSellerBase(owner, metodo, url, kOperacoesDBSeller,
                                       NamespaceDBSeller(url, producao), cgCDATA) {}

TRUViNFSeXWebserviceDBSeller204::TRUViNFSeXWebserviceDBSeller204(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url,
                                                                 const std::string& nameSpace)
    : TRUViNFSeXWebserviceDBSellerBase(owner, metodo, url, kOperacoesDBSeller204,
                                       "xmlns:e=\"" + nameSpace + "\"", cgEscapada) {}

// ---- 1.00 and Contass ------------------------------------------------------------------------

void TNFSeW_DBSeller::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrRegimeEspecialTributacao = -1;
}

void TRUViNFSeProviderDBSeller::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador.clear();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
}

void TRUViNFSeProviderDBSeller::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& lista,
                                                    const std::string& mensagem) {
  if (abrasf::Filho(e, lista) != nullptr)
    return TRUViNFSeProviderABRASFv1::LerMensagensRetorno(e, r, lista, mensagem);
  LerErroDBSeller(e, r);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDBSeller, TNFSeW_DBSeller, TNFSeR_DBSeller)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDBSeller::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDBSeller>(
      Owner(), metodo, URLObrigatoria(metodo), ConfigGeral().Ambiente == dfe::taProducao);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderContass, TNFSeW_Contass, TNFSeR_Contass)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderContass::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceContass>(
      Owner(), metodo, URLObrigatoria(metodo), ConfigGeral().Ambiente == dfe::taProducao);
}

// ---- 2.04 provider ---------------------------------------------------------------------------

void TRUViNFSeProviderDBSeller204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ModoEnvio = meLoteAssincrono;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigAssinar().LoteRps = true;
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDBSeller204, TNFSeW_DBSeller204, TNFSeR_DBSeller204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDBSeller204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceDBSeller204>(Owner(), metodo, url,
                                                           NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderDBSeller204::PrestadorDBSeller(const TNFSeParamsResponse& p) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return ElementoXml(p.Prefixo + "Prestador",
                     ElementoXml(p.Prefixo2 + "Cnpj", rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) +
                         MontarTagInscricaoMunicipal(e.InscMun, p.Prefixo2));
}

void TRUViNFSeProviderDBSeller204::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  const std::string& p2 = p.Prefixo2;
  r.ArquivoEnvio = "<" + raiz + ">" +
                   ElementoXml(p.Prefixo + "IdentificacaoRps",
                               ElementoXml(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
                                   ElementoXml(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
                                   ElementoXml(p2 + "Tipo", EscaparValorXml(r.TipoRps))) +
                   PrestadorDBSeller(p) + "</" + raiz + ">";
}

void TRUViNFSeProviderDBSeller204::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                                TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" + PrestadorDBSeller(p) +
      ElementoXml(p.Prefixo + "Protocolo", EscaparValorXml(r.Protocolo)) +
      (ConfigMsgDados().UsarNumLoteConsLote
           ? ElementoXml(p.Prefixo + "NumeroLote", EscaparValorXml(r.NumeroLote))
           : "") +
      "</" + raiz + ">";
}

void TRUViNFSeProviderDBSeller204::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string raiz = p.Prefixo + "ConsultarNfseServicoPrestadoEnvio";
  const std::string prestador = ElementoXml(
      p.Prefixo + "Prestador",
      ElementoXml(p.Prefixo2 + "CpfCnpj", MontarTagCpfCnpj(e.CNPJ, p.Prefixo2)) +
          MontarTagInscricaoMunicipal(e.InscMun, p.Prefixo2));
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" +
                   ElementoXml("ConsultarNfseEnvio", prestador + p.Xml) + "</" + raiz + ">";
}

void TRUViNFSeProviderDBSeller204::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                       TNFSeWebserviceResponse& r,
                                                       const std::string& lista,
                                                       const std::string& mensagem) {
  if (abrasf::Filho(e, lista) != nullptr)
    return TRUViNFSeProviderABRASFv2::LerMensagensRetorno(e, r, lista, mensagem);
  LerErroDBSeller(e, r);
}

std::string TRUViNFSeProviderDBSeller204::tpDedRedToStr(TtpDedRed t) {
  for (const TCodigoDeducao& d : kDeducoesDBSeller)
    if (d.tipo == t) return d.codigo;
  return "";
}

TtpDedRed TRUViNFSeProviderDBSeller204::StrTotpDedRed(bool& ok, const std::string& s) {
  const std::string t = rtl::UpperCase(rtl::Trim(s));
  for (const TCodigoDeducao& d : kDeducoesDBSeller)
    if (t == d.codigo) {
      ok = true;
      return d.tipo;
    }
  ok = false;
  return drMateriais;
}

// ---- 2.04 writer -----------------------------------------------------------------------------

void TNFSeW_DBSeller204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  TagTomador = "TomadorServico";
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrCodigoPaisServico = NrOcorrInformacoesComplemetares = 0;
  NrOcorrValorDeducoes = NrOcorrValorIss = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond =
      NrOcorrOutrasRet = NrOcorrValTotTrib = NrOcorrValorPis = NrOcorrValorCofins =
          NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  GerarAtividadeEventoAposIncentivoFiscal = true;
}

TNoXml TNFSeW_DBSeller204::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  if (e) Anexar(*e, GerarDeducoes());
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  if (!GerarTagServicos) return e;
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNBS, s.CodigoNBS);
  std::string indOp = rtl::Trim(n.IBSCBS.cIndOp);
  if (indOp.empty()) indOp = s.INDOP;
  Campo(*e, tcStr, "#32", "cIndOp", 6, 6, 1, indOp);
  std::string classTrib = rtl::Trim(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  if (classTrib.empty()) classTrib = s.cClassTrib;
  Campo(*e, tcStr, "#32", "cClassTrib", 6, 6, 1, classTrib);
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#34", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2,
        rtl::OnlyNumber(s.CodigoMunicipio), "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  if (NrOcorrExigibilidadeISS >= 0)
    Campo(*e, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
          NrOcorrExigibilidadeISS, rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
          "Indicador da Exigibilidade do ISS");
  Campo(*e, tcInt, "#36", "IdentifNaoExigibilidade", 1, 4, 1,
        rtl::StrToIntDef(rtl::Trim(s.IdentifNaoExigibilidade), 0),
        "Indicador da não Exigibilidade do ISS");
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
        "Número do Processo");
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* id, const char* tag, int oc, double x, const char* desc) {
    Campo(*e, tcDe2, id, tag, 1, 15, oc, x, desc);
  };
  std::string cst;
  std::string retencao;
  if (v.CSTPis != cstPisVazio) {
    cst = CSTPisNFSeToStr(v.CSTPis);
    retencao = tpRetPisCofinsToStr(v.tpRetPisCofins);
  } else if (v.tribFed.CST != cstVazio) {
    cst = CSTToStr(v.tribFed.CST);
    retencao = tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins);
  }
  valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  valor("#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes,
        "Valor das deduções para ISSQN");
  valor("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  valor("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  valor("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  valor("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  valor("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  if (!cst.empty()) {
    Campo(*e, tcStr, "#19", "CSTPisCofins", 2, 2, 1, cst);
    Campo(*e, tcStr, "#19", "TpRetPisCofins", 1, 1, 1, retencao);
  }
  valor("#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes,
        "Valor de Outras Retenções");
  valor("#23", "ValTotTributos", NrOcorrValTotTrib, v.ValorTotalTributos, "");
  valor("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota,
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  valor("#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  valor("#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  valor("#28", "vReceb", 0, v.ValorRecebido, "");
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarIntermediarioServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarIntermediarioServico();
  if (!e) return e;
  const TDadosIntermediario& i = NFSe().Intermediario;
  const TEndereco& end = i.Endereco;
  Campo(*e, tcStr, "#50", "Cep", 1, 8, 0, end.CEP);
  if (i.CodigoMunicipio != kMunicipioExterior) {
    Campo(*e, tcStr, "#50", "xLgr", 1, 255, 0, end.Endereco);
    Campo(*e, tcStr, "#50", "nro", 1, 60, 0, end.Numero);
    Campo(*e, tcStr, "#50", "xCpl", 1, 156, 0, end.Complemento);
    Campo(*e, tcStr, "#50", "xBairro", 1, 60, 0, end.Bairro);
  } else {
    Campo(*e, tcStr, "#50", "NIF", 1, 40, 0, i.Identificacao.Nif);
    Campo(*e, tcInt, "#50", "cPais", 1, 4, 0, end.CodigoPais);
    Campo(*e, tcStr, "#50", "cEndPost", 1, 11, 0, end.CEP);
    Campo(*e, tcStr, "#50", "xCidade", 1, 60, 0, end.xMunicipio);
    Campo(*e, tcStr, "#50", "xEstProvReg", 1, 60, 0, end.UF);
  }
  Campo(*e, tcStr, "#50", "fone", 6, 20, 0, i.Contato.Telefone);
  Campo(*e, tcStr, "#50", "email", 1, 80, 0, i.Contato.Email);
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarEvento() {
  const TEvento& ev = NFSe().Servico.Evento;
  if (rtl::Trim(ev.xNome).empty() && rtl::Trim(ev.idAtvEvt).empty()) return nullptr;
  TNoXml e = CriarElemento("Evento");
  if (!ev.xNome.empty()) Campo(*e, tcStr, "#51", "DescricaoEvento", 1, 255, 1, ev.xNome);
  else Campo(*e, tcStr, "#51", "IdentificacaoEvento", 1, 255, 1, ev.idAtvEvt);
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarEnderecoExteriorTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  TNoXml e = CriarElemento("EnderecoExterior");
  Campo(*e, tcStr, "#39", "CodigoPais", 2, 2, 0, CodigoPaisToSiglaPais(end.CodigoPais));
  Campo(*e, tcStr, "#39", "cEndPost", 1, 11, 0, end.CEP);
  Campo(*e, tcStr, "#39", "xCidade", 1, 60, 0, end.xMunicipio);
  Campo(*e, tcStr, "#39", "xEstProvReg", 1, 60, 0, end.UF);
  Campo(*e, tcStr, "#39", "xLgr", 1, 255, 0, end.Endereco);
  Campo(*e, tcStr, "#39", "nro", 1, 60, 0, end.Numero);
  Campo(*e, tcStr, "#39", "xBairro", 1, 60, 0, end.Bairro);
  return e;
}

TNosXml TNFSeW_DBSeller204::GerarDeducoes() {
  const TDocDeducaoCollection& docs = NFSe().Servico.Valores.DocDeducao;
  TNosXml nos;
  for (int i = 0; i < docs.Count(); ++i) {
    const TDocDeducaoCollectionItem& d = docs.Items(i);
    TNoXml e = CriarElemento("Deducao");
    Campo(*e, tcStr, "#60", "TipoDeducao", 1, 2, 0, Provider().tpDedRedToStr(d.tpDedRed));
    Campo(*e, tcStr, "#61", "DescricaoDeducao", 1, 150, 0, d.xDescOutDed);
    Anexar(*e, GerarIdentificacaoDocumentoDeducao(i));
    Anexar(*e, GerarDadosFornecedor(i));
    nos.push_back(std::move(e));
  }
  return nos;
}

TNoXml TNFSeW_DBSeller204::GerarIdentificacaoDocumentoDeducao(int i) {
  const TDocDeducaoCollectionItem& d = NFSe().Servico.Valores.DocDeducao.Items(i);
  TNoXml e = CriarElemento("IdentificacaoDocumentoDeducao");
  if (!d.NFSeMun.cMunNFSeMun.empty()) Anexar(*e, GerarIdentificacaoNfseDeducao(i));
  else if (!d.chNFe.empty()) Anexar(*e, GerarIdentificacaoNfeDeducao(i));
  else Anexar(*e, GerarOutroDocumentoDeducao(i));
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarIdentificacaoNfseDeducao(int i) {
  const TNFSeMun& m = NFSe().Servico.Valores.DocDeducao.Items(i).NFSeMun;
  TNoXml e = CriarElemento("IdentificacaoNfse");
  Campo(*e, tcInt, "#62", "CodigoMunicipioGerador", 1, 7, 1, m.cMunNFSeMun);
  Campo(*e, tcInt, "#63", "NumeroNfse", 1, 15, 1, m.nNFSeMun);
  Campo(*e, tcStr, "#64", "CodigoVerificacao", 1, 9, 0, m.cVerifNFSeMun);
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarIdentificacaoNfeDeducao(int i) {
  const TDocDeducaoCollectionItem& d = NFSe().Servico.Valores.DocDeducao.Items(i);
  TNoXml e = CriarElemento("IdentificacaoNfe");
  Campo(*e, tcInt, "#65", "NumeroNfe", 1, 9, 1, d.nDocFisc);
  Campo(*e, tcStr, "#66", "UfNfe", 2, 2, 1, dfe::CodigoUFToUF(dfe::UFDaChave(d.chNFe)));
  // The 44-digit key as text: as an integer it would not convert and be left out.
  Campo(*e, tcStr, "#67", "ChaveAcessoNfe", 44, 44, 0, rtl::OnlyNumber(d.chNFe));
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarOutroDocumentoDeducao(int i) {
  TNoXml e = CriarElemento("OutroDocumento");
  Campo(*e, tcStr, "#68", "IdentificacaoDocumento", 1, 255, 1,
        NFSe().Servico.Valores.DocDeducao.Items(i).nDoc);
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarDadosFornecedor(int i) {
  const TInfoPessoa& f = NFSe().Servico.Valores.DocDeducao.Items(i).fornec;
  TNoXml e = CriarElemento("DadosFornecedor");
  if (!f.Identificacao.Nif.empty()) Anexar(*e, GerarFornecedorExterior(i));
  else Anexar(*e, GerarIdentificacaoFornecedor(i));
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarFornecedorExterior(int i) {
  const TInfoPessoa& f = NFSe().Servico.Valores.DocDeducao.Items(i).fornec;
  TNoXml e = CriarElemento("FornecedorExterior");
  Campo(*e, tcStr, "#69", "NifFornecedor", 1, 40, 0, f.Identificacao.Nif);
  Campo(*e, tcStr, "#70", "CodigoPais", 1, 4, 1, std::to_string(f.Endereco.CodigoPais));
  return e;
}

TNoXml TNFSeW_DBSeller204::GerarIdentificacaoFornecedor(int i) {
  const TInfoPessoa& f = NFSe().Servico.Valores.DocDeducao.Items(i).fornec;
  TNoXml e = CriarElemento("IdentificacaoFornecedor");
  Anexar(*e, GerarCPFCNPJ(f.Identificacao.CpfCnpj));
  return e;
}

}  // namespace nfse
