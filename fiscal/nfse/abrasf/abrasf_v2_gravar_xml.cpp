#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// Any other negative occurrence is -1, any value above 1 is 0.
int Oc(int ocorrencias) { return ocorrencias < 0 ? -1 : (ocorrencias > 1 ? 0 : ocorrencias); }

}  // namespace

bool TNFSeW_ABRASFv2::GerarXml() {
  ListaDeAlertas().Clear();
  switch (VersaoNFSe) {
    case ve203:
      // The foreign address stays as the provider's options set it.
      GerarTagNifTomador = true;
      NrOcorrCodigoMunicInterm = 1;
      break;
    case ve204:
      GerarTagNifTomador = true;
      GerarEnderecoExterior = true;
      NrOcorrCodigoMunicInterm = 1;
      break;
    default:
      GerarTagNifTomador = false;
      GerarEnderecoExterior = false;
      NrOcorrCodigoMunicInterm = -1;
      break;
  }

  Document().Clear();
  TNoXml raiz = CriarElemento("Rps");
  const std::string& ns = Provider().GetConfigMsgDados().XmlRps.xmlns;
  if (GerarNSRps && !ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  if (FormatoDiscriminacao != fdNenhum) GerarDiscriminacao();
  Anexar(*Document().Root(), GerarInfDeclaracaoPrestacaoServico());
  return true;
}

void TNFSeW_ABRASFv2::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  FormatoEmissao = tcDat;
  FormatoCompetencia = tcDat;

  NrOcorrID = -1;
  NrOcorrCompetencia = 1;
  NrOcorrRegimeEspecialTributacao = 0;
  NrOcorrNaturezaOperacao = -1;
  NrOcorrOptanteSimplesNacional = 1;
  NrOcorrIncentCultural = 1;
  NrOcorrPercCargaTrib = -1;
  NrOcorrValorCargaTrib = -1;
  NrOcorrPercCargaTribMun = -1;
  NrOcorrValorCargaTribMun = -1;
  NrOcorrPercCargaTribEst = -1;
  NrOcorrValorCargaTribEst = -1;
  NrOcorrOutrasInformacoes = -1;
  NrOcorrInformacoesComplemetares = -1;
  NrOcorrTipoNota = -1;
  NrOcorrSiglaUF = -1;
  NrOcorrIdCidade = -1;
  NrOcorrEspDoc = -1;
  NrOcorrSerieTal = -1;
  NrOcorrFormaPag = -1;
  NrOcorrNumParcelas = -1;
  NrOcorrProducao = -1;
  NrOcorrDataPagamento = -1;
  NrOcorrSerieRPS = 1;
  NrOcorrTipoRPS = 1;

  NrOcorrIssRetido = 1;
  NrOcorrRespRetencao = 0;
  NrOcorrCodigoCNAE = 0;
  NrOcorrCodTribMun_1 = 0;
  NrOcorrCodigoNBS = 0;
  NrOcorrDiscriminacao_1 = 1;
  NrOcorrCodigoMunic_1 = 1;
  NrOcorrCodTribMun_2 = -1;
  NrOcorrCodigoServicoNacional = 0;
  NrOcorrDiscriminacao_2 = -1;
  NrOcorrCodigoMunic_2 = -1;
  NrOcorrCodigoPaisServico = 0;
  NrOcorrExigibilidadeISS = 1;
  NrOcorrOutrasInformacoes_2 = -1;
  NrOcorrTpImunidade = -1;
  NrOcorrMunIncid = 0;
  NrOcorrNumProcesso = 0;
  NrOcorrInfAdicional = -1;

  NrOcorrBaseCalcCRS = -1;
  NrOcorrIrrfInd = -1;
  NrOcorrValorDeducoes = 0;
  NrOcorrAliquotaPis = -1;
  NrOcorrRetidoPis = -1;
  NrOcorrAliquotaCofins = -1;
  NrOcorrRetidoCofins = -1;
  NrOcorrAliquotaInss = -1;
  NrOcorrRetidoInss = -1;
  NrOcorrValorInss = 0;
  NrOcorrAliquotaIr = -1;
  NrOcorrRetidoIr = -1;
  NrOcorrAliquotaCsll = -1;
  NrOcorrRetidoCsll = -1;
  NrOcorrAliquotaCpp = -1;
  NrOcorrRetidoCpp = -1;
  NrOcorrValorCpp = -1;
  NrOcorrOutrasRet = 0;
  NrOcorrValTotTrib = -1;
  NrOcorrValorIss = 0;
  NrOcorrValorTTS = -1;
  NrOcorrQuantDiarias = -1;
  NrOcorrAliquota = 0;
  NrOcorrDescIncond = 0;
  NrOcorrDescCond = 0;
  NrOcorrValorTotalRecebido = -1;

  NrOcorrRazaoSocialPrest = -1;
  NrOcorrToken = -1;
  NrOcorrSenha = -1;
  NrOcorrFraseSecreta = -1;

  NrOcorrInscMunTomador = 0;
  NrOcorrInscEstTomador_1 = -1;
  NrOcorrInscEstTomador_2 = -1;
  NrOcorrAtualizaTomador = -1;
  NrOcorrTomadorExterior = -1;
  NrOcorrEndereco = 0;
  NrOcorrTipoLogradouro = -1;
  NrOcorrLogradouro = -1;
  NrOcorrCepTomador_2 = -1;
  NrOcorrCidadeNome = -1;
  NrOcorrUFTomador = 0;
  NrOcorrCodigoPaisTomador = 0;
  NrOcorrCepTomador = 0;
  NrOcorrDDD = -1;
  NrOcorrTipoTelefone = -1;

  NrOcorrInscEstInter = 0;
  NrOcorrRazaoSocialInterm = 0;
  NrOcorrCodigoMunicInterm = -1;

  GerarTagServicos = true;
  GerarIDDeclaracao = true;
  GerarTagRps = true;
  GerarTagNifTomador = false;
  GerarEnderecoExterior = false;
  TagTomador = "Tomador";
  TagIntermediario = "Intermediario";
  GerarAtividadeEventoAposConstrucaoCivil = false;
  GerarAtividadeEventoAposIncentivoFiscal = false;
}

std::string TNFSeW_ABRASFv2::ObterNameSpace() { return {}; }

void TNFSeW_ABRASFv2::CampoSecreto(dfe::TRUViXmlNode& pai, const std::string& id,
                                   const std::string& tag, int ocorrencias,
                                   const std::string& valor, const std::string& descricao) {
  const int antes = ListaDeAlertas().Count();
  Campo(pai, tcStr, id, tag, 1, 255, Oc(ocorrencias), valor, descricao);
  // The field writer quotes the value of a field out of bounds; a credential stays unquoted.
  for (int i = antes; i < ListaDeAlertas().Count() && !valor.empty(); ++i)
    ListaDeAlertas().Set(i, rtl::StringReplace(ListaDeAlertas()[i], "[" + rtl::Trim(valor) + "]",
                                               "[***]", rtl::rfReplaceAll));
}

void TNFSeW_ABRASFv2::CampoGeral(dfe::TRUViXmlNode& pai, const std::string& tag, int max,
                                 int ocorrencias, double valor) {
  Campo(pai, tcStr, "#9", tag, 1, max, Oc(ocorrencias),
        rtl::FloatToStr(valor, rtl::DefaultFormatSettings()));
}

// ---- Declaration ----------------------------------------------------------------------------

TNoXml TNFSeW_ABRASFv2::IniciarInfDeclaracaoPrestacaoServico() {
  DefinirIDDeclaracao();
  TNFSe& n = NFSe();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  const std::string& identificador = Provider().GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) e->SetAttribute(identificador, n.InfID.ID);
  Campo(*e, tcStr, "#4", "Id", 1, 15, Oc(NrOcorrID), n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = IniciarInfDeclaracaoPrestacaoServico();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  Anexar(*e, GerarListaServicos());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, Oc(NrOcorrCompetencia), n.Competencia);
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarConstrucaoCivil());
  if (GerarAtividadeEventoAposConstrucaoCivil) Anexar(*e, GerarEvento());
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, Oc(NrOcorrRegimeEspecialTributacao),
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "NaturezaOperacao", 1, 3, Oc(NrOcorrNaturezaOperacao),
        NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, Oc(NrOcorrOptanteSimplesNacional),
        p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, Oc(NrOcorrIncentCultural),
        p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural");
  if (GerarAtividadeEventoAposIncentivoFiscal) Anexar(*e, GerarEvento());
  CampoGeral(*e, "PercentualCargaTributaria", 5, NrOcorrPercCargaTrib, n.PercentualCargaTributaria);
  CampoGeral(*e, "ValorCargaTributaria", 15, NrOcorrValorCargaTrib, n.ValorCargaTributaria);
  CampoGeral(*e, "PercentualCargaTributariaMunicipal", 5, NrOcorrPercCargaTribMun,
             n.PercentualCargaTributariaMunicipal);
  CampoGeral(*e, "ValorCargaTributariaMunicipal", 15, NrOcorrValorCargaTribMun,
             n.ValorCargaTributariaMunicipal);
  CampoGeral(*e, "PercentualCargaTributariaEstadual", 5, NrOcorrPercCargaTribEst,
             n.PercentualCargaTributariaEstadual);
  CampoGeral(*e, "ValorCargaTributariaEstadual", 15, NrOcorrValorCargaTribEst,
             n.ValorCargaTributariaEstadual);
  CampoComQuebras(*e, "#9", "OutrasInformacoes", 0, 255, Oc(NrOcorrOutrasInformacoes),
                  n.OutrasInformacoes, "Outras Informações");
  CampoComQuebras(*e, "#9", "InformacoesComplementares", 0, 2000,
                  Oc(NrOcorrInformacoesComplemetares), n.InformacoesComplementares);
  Campo(*e, tcInt, "#9", "TipoNota", 1, 3, Oc(NrOcorrTipoNota), n.TipoNota);
  Campo(*e, tcStr, "#9", "SiglaUF", 2, 2, Oc(NrOcorrSiglaUF), n.SiglaUF);
  Campo(*e, tcStr, "#9", "IdCidade", 7, 7, Oc(NrOcorrIdCidade),
        n.Prestador.Endereco.CodigoMunicipio.empty() ? n.Servico.CodigoMunicipio
                                                     : n.Prestador.Endereco.CodigoMunicipio,
        "Código IBGE do município");
  Campo(*e, tcInt, "#9", "EspecieDocumento", 1, 3, Oc(NrOcorrEspDoc), n.EspecieDocumento);
  Campo(*e, tcInt, "#9", "SerieTalonario", 1, 3, Oc(NrOcorrSerieTal), n.SerieTalonario);
  Campo(*e, tcInt, "#9", "FormaPagamento", 1, 3, Oc(NrOcorrFormaPag), n.FormaPagamento);
  Campo(*e, tcInt, "#9", "NumeroParcelas", 1, 3, Oc(NrOcorrNumParcelas), n.NumeroParcelas);
  Campo(*e, tcStr, "#9", "Producao", 1, 1, Oc(NrOcorrProducao), p.SimNaoToStr(n.Producao),
        "Identificação do Ambiente");
  Campo(*e, tcDat, "#9", "DataPagamento", 10, 10, Oc(NrOcorrDataPagamento), n.DataPagamento);
  Anexar(*e, GerarValoresServico());
  Anexar(*e, GerarQuartos());
  return e;
}

// ---- RPS ------------------------------------------------------------------------------------

TNoXml TNFSeW_ABRASFv2::GerarRps() {
  DefinirIDRps();
  TNFSe& n = NFSe();
  TNoXml e = CriarElemento("Rps");
  const std::string& identificador = Provider().GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDRps) e->SetAttribute(identificador, n.InfID.ID);
  Anexar(*e, GerarIdentificacaoRps());
  if (n.DataEmissaoRps == 0) n.DataEmissaoRps = n.DataEmissao;
  Campo(*e, FormatoEmissao, "#4", "DataEmissao", 10, 10, 1, n.DataEmissaoRps,
        "Data e Hora de Emissão");
  Anexar(*e, GerarStatusRps());
  if (!n.RpsSubstituido.Numero.empty()) Anexar(*e, GerarRpsSubstituido());
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarIdentificacaoRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  TNoXml e = CriarElemento("IdentificacaoRps");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS");
  Campo(*e, tcStr, "#2", "Serie", 1, 5, Oc(NrOcorrSerieRPS), r.Serie, "Serie do RPS");
  Anexar(*e, GerarTipoRps());
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarTipoRps() {
  return EscreverCampo(tcStr, "#3", "Tipo", 1, 1, Oc(NrOcorrTipoRPS),
                       Provider().TipoRPSToStr(NFSe().IdentificacaoRps.Tipo), "Tipo do RPS");
}

TNoXml TNFSeW_ABRASFv2::GerarStatusRps() {
  return EscreverCampo(tcStr, "#9", "Status", 1, 1, 1, Provider().StatusRPSToStr(NFSe().StatusRps),
                       "Indicador de Status");
}

TNoXml TNFSeW_ABRASFv2::GerarRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  TNoXml e = CriarElemento("RpsSubstituido");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS Substituido");
  Campo(*e, tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido");
  Campo(*e, tcStr, "#3", "Tipo", 1, 1, 1, Provider().TipoRPSToStr(r.Tipo),
        "Tipo do RPS Substituido");
  return e;
}

// ---- Service --------------------------------------------------------------------------------

TNoXml TNFSeW_ABRASFv2::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  if (!GerarTagServicos) return e;

  const std::string municipio = rtl::OnlyNumber(s.CodigoMunicipio);
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, Oc(NrOcorrIssRetido),
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, Oc(NrOcorrRespRetencao),
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, Oc(NrOcorrItemListaServico),
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, Oc(NrOcorrCodigoCNAE), rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, Oc(NrOcorrCodTribMun_1),
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, Oc(NrOcorrCodigoNBS), s.CodigoNBS);
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, Oc(NrOcorrDiscriminacao_1),
                  s.Discriminacao, "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, Oc(NrOcorrCodigoMunic_1), municipio,
        "Código IBGE do município");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, Oc(NrOcorrCodTribMun_2),
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, tcStr, "#31", "CodigoServicoNacional", 1, 20, Oc(NrOcorrCodigoServicoNacional),
        s.CodigoServicoNacional);
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, Oc(NrOcorrDiscriminacao_2),
                  s.Discriminacao, "Discriminação do Serviço");
  Campo(*e, tcStr, "#34", "CodigoMunicipio", 1, 7, Oc(NrOcorrCodigoMunic_2), municipio,
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  if (Oc(NrOcorrExigibilidadeISS) >= 0)
    Campo(*e, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
          Oc(NrOcorrExigibilidadeISS), rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
          "Indicador da Exigibilidade do ISS");
  CampoComQuebras(*e, "#9", "OutrasInformacoes", 0, 255, Oc(NrOcorrOutrasInformacoes_2),
                  n.OutrasInformacoes, "Outras Informações");
  Campo(*e, tcStr, "#40", "TpImunidade", 1, 1, Oc(NrOcorrTpImunidade),
        tpImunidadeToStr(s.Valores.tribMun.tpImunidade));
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, Oc(NrOcorrMunIncid), s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "NumeroProcesso", 1, 30, Oc(NrOcorrNumProcesso), s.NumeroProcesso,
        "Número do Processo");
  Campo(*e, tcStr, "#39", "InfAdicional", 1, 255, Oc(NrOcorrInfAdicional), s.InfAdicional,
        "Informação Adicional");
  Anexar(*e, GerarListaItensServico());
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarCodigoPaisServico() {
  return EscreverCampo(tcInt, "#35", "CodigoPais", 4, 4, Oc(NrOcorrCodigoPaisServico),
                       NFSe().Servico.CodigoPais, "Código do País");
}

TNoXml TNFSeW_ABRASFv2::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* id, const char* tag, int oc, double x, const char* desc) {
    Campo(*e, tcDe2, id, tag, 1, 15, Oc(oc), x, desc);
  };
  const auto aliquota = [&](const char* tag, int oc, double x) {
    Campo(*e, FormatoAliq, "#15", tag, 1, 5, Oc(oc), x, "Alíquota");
  };
  const auto retido = [&](const char* tag, int oc, TnfseSimNao x, const char* desc) {
    Campo(*e, tcStr, "#15", tag, 1, 1, Oc(oc), p.SimNaoToStr(x), desc);
  };
  valor("#13", "BaseCalculoCRS", NrOcorrBaseCalcCRS, v.BaseCalculo, "");
  valor("#13", "IrrfIndenizacao", NrOcorrIrrfInd, v.IrrfIndenizacao, "");
  valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  valor("#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes,
        "Valor das deduções para ISSQN");
  aliquota("AliquotaPis", NrOcorrAliquotaPis, v.AliquotaPis);
  retido("RetidoPis", NrOcorrRetidoPis, v.RetidoPis, "Valor do PIS");
  valor("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  aliquota("AliquotaCofins", NrOcorrAliquotaCofins, v.AliquotaCofins);
  retido("RetidoCofins", NrOcorrRetidoCofins, v.RetidoCofins, "");
  valor("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  aliquota("AliquotaInss", NrOcorrAliquotaInss, v.AliquotaInss);
  retido("RetidoInss", NrOcorrRetidoInss, v.RetidoInss, "");
  valor("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  aliquota("AliquotaIr", NrOcorrAliquotaIr, v.AliquotaIr);
  retido("RetidoIr", NrOcorrRetidoIr, v.RetidoIr, "");
  valor("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  aliquota("AliquotaCsll", NrOcorrAliquotaCsll, v.AliquotaCsll);
  retido("RetidoCsll", NrOcorrRetidoCsll, v.RetidoCsll, "");
  valor("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  aliquota("AliquotaCpp", NrOcorrAliquotaCpp, v.AliquotaCpp);
  retido("RetidoCpp", NrOcorrRetidoCpp, v.RetidoCpp, "");
  valor("#19", "ValorCpp", NrOcorrValorCpp, v.ValorCpp, "");
  valor("#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes,
        "Valor de Outras Retenções");
  valor("#23", "ValTotTributos", NrOcorrValTotTrib, v.ValorTotalTributos, "");
  valor("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
  valor("#21", "ValorTTS", NrOcorrValorTTS, v.ValorTaxaTurismo, "Valor Taxa Turismo");
  valor("#21", "QuantDiarias", NrOcorrQuantDiarias, v.QtdeDiaria, "Quantidade Diaria");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, Oc(NrOcorrAliquota),
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  valor("#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  valor("#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  return e;
}

// ---- Parties --------------------------------------------------------------------------------

TNoXml TNFSeW_ABRASFv2::GerarPrestador() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("Prestador");
  Anexar(*e, GerarCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(*e, tcStr, "#48", "RazaoSocial", 1, 115, Oc(NrOcorrRazaoSocialPrest), n.Prestador.RazaoSocial,
        "Razão social ou Nome");
  Campo(*e, tcStr, "#35", "InscricaoMunicipal", 1, 15, 0,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "Inscrição Municipal");
  CampoSecreto(*e, "#35", "Token", NrOcorrToken, ChaveAutoriz, "Chave de segurança");
  CampoSecreto(*e, "#36", "Senha", NrOcorrSenha, Senha, "Senha");
  CampoSecreto(*e, "#37", "FraseSecreta", NrOcorrFraseSecreta, FraseSecreta, "Frase Secreta");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  IRUViNFSeXProvider& p = Provider();
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return nullptr;
  TNoXml e = CriarElemento(TagTomador);
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty())
    Anexar(*e, GerarIdentificacaoTomador());
  if (GerarTagNifTomador && t.Endereco.UF == "EX" && !t.IdentificacaoTomador.Nif.empty())
    Campo(*e, tcStr, "#38", "NifTomador", 1, 40, 1, t.IdentificacaoTomador.Nif);
  Campo(*e, tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  // A country left at 0 is Brazil: only a taker with a foreign country set goes abroad.
  const bool exterior = t.Endereco.CodigoPais > 0 && t.Endereco.CodigoPais != 1058;
  if (GerarEnderecoExterior && exterior)
    Anexar(*e, GerarEnderecoExteriorTomador());
  else
    Anexar(*e, GerarEnderecoTomador());
  Anexar(*e, GerarContatoTomador());
  Campo(*e, tcStr, "#38", "InscricaoEstadual", 1, 20, Oc(NrOcorrInscEstTomador_2),
        t.IdentificacaoTomador.InscricaoEstadual, "Inscrição Estadual");
  Campo(*e, tcStr, "#", "AtualizaTomador", 1, 1, Oc(NrOcorrAtualizaTomador),
        p.SimNaoToStr(t.AtualizaTomador), "****");
  Campo(*e, tcStr, "#", "TomadorExterior", 1, 1, Oc(NrOcorrTomadorExterior),
        p.SimNaoToStr(t.TomadorExterior), "****");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarIdentificacaoTomador() {
  const TIdentificacao& id = NFSe().Tomador.IdentificacaoTomador;
  TNoXml e = CriarElemento("IdentificacaoTomador");
  if (!id.CpfCnpj.empty()) Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#37", "InscricaoMunicipal", 1, 15, Oc(NrOcorrInscMunTomador),
        id.InscricaoMunicipal, "Inscrição Municipal");
  Campo(*e, tcStr, "#38", "InscricaoEstadual", 1, 20, Oc(NrOcorrInscEstTomador_1),
        id.InscricaoEstadual, "Inscrição Estadual");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarEnderecoTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty() && end.Numero.empty() && end.Bairro.empty() &&
      end.CodigoMunicipio.empty() && end.UF.empty() && end.CEP.empty())
    return nullptr;
  const std::string codigo = rtl::OnlyNumber(end.CodigoMunicipio);
  const std::string cep = rtl::OnlyNumber(end.CEP);
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, Oc(NrOcorrEndereco), end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#39", "TipoLogradouro", 1, 50, Oc(NrOcorrTipoLogradouro), end.TipoLogradouro,
        "Logradouro");
  Campo(*e, tcStr, "#39", "Logradouro", 1, 125, Oc(NrOcorrLogradouro), end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 0, end.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, Oc(NrOcorrComplTomador), end.Complemento,
        "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 0, end.Bairro, "Bairro");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, Oc(NrOcorrCepTomador_2), cep, "CEP");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 0, codigo, "Código IBGE do município");
  if (Oc(NrOcorrCidadeNome) >= 0) {
    std::string uf;
    Campo(*e, tcStr, "#46", "CidadeNome", 1, 50, Oc(NrOcorrCidadeNome),
          ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf));
  }
  Campo(*e, tcStr, "#44", "Uf", 2, 2, Oc(NrOcorrUFTomador), end.UF, "Sigla da UF");
  Anexar(*e, GerarCodigoPaisEndereco());
  Campo(*e, tcStr, "#45", "Cep", 8, 8, Oc(NrOcorrCepTomador), cep, "CEP");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarCodigoPaisEndereco() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (rtl::OnlyNumber(end.CodigoMunicipio) != "9999999" && NrOcorrCodigoPaisTomador != 1)
    return nullptr;
  return EscreverCampo(tcInt, "#44", "CodigoPais", 4, 4, Oc(NrOcorrCodigoPaisTomador),
                       end.CodigoPais, "Código do País");
}

TNoXml TNFSeW_ABRASFv2::GerarEnderecoExteriorTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty()) return nullptr;
  TNoXml e = CriarElemento("EnderecoExterior");
  Anexar(*e, GerarCodigoPaisEnderecoExterior());
  Campo(*e, tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, end.Endereco, "Logradouro");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarCodigoPaisEnderecoExterior() {
  return EscreverCampo(tcInt, "#38", "CodigoPais", 4, 4, 0, NFSe().Tomador.Endereco.CodigoPais,
                       "Código do País");
}

TNoXml TNFSeW_ABRASFv2::GerarContatoTomador() {
  const TContato& c = NFSe().Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNoXml e = CriarElemento("Contato");
  Campo(*e, tcStr, "#46", "Telefone", 1, 11, Oc(NrOcorrFoneTomador), rtl::OnlyNumber(c.Telefone),
        "Telefone");
  Campo(*e, tcStr, "#47", "Ddd", 1, 3, Oc(NrOcorrDDD), c.DDD, "DDD");
  Campo(*e, tcStr, "#48", "TipoTelefone", 1, 2, Oc(NrOcorrTipoTelefone), c.TipoTelefone,
        "Tipo Telefone");
  Campo(*e, tcStr, "#47", "Email", 1, 80, Oc(NrOcorrEmailTomador), c.Email, "Endereço de E-mail");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNoXml e = CriarElemento(TagIntermediario);
  Anexar(*e, GerarIdentificacaoIntermediario());
  Campo(*e, tcStr, "#48", "RazaoSocial", 1, 115, Oc(NrOcorrRazaoSocialInterm), i.RazaoSocial,
        "Razão social ou Nome");
  Campo(*e, tcStr, "#49", "CodigoMunicipio", 7, 7, Oc(NrOcorrCodigoMunicInterm), i.CodigoMunicipio,
        "Código IBGE do município");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarIdentificacaoIntermediario() {
  const TIdentificacao& id = NFSe().Intermediario.Identificacao;
  if (id.CpfCnpj.empty()) return nullptr;
  TNoXml e = CriarElemento("IdentificacaoIntermediario");
  Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#50", "InscricaoMunicipal", 1, 15, Oc(NrOcorrInscEstInter), id.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_ABRASFv2::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Art.empty()) return nullptr;
  TNoXml e = CriarElemento("ConstrucaoCivil");
  Campo(*e, tcStr, "#51", "CodigoObra", 1, 15, c.CodigoObra.empty() ? 0 : 1, c.CodigoObra,
        "Código da Obra");
  Campo(*e, tcStr, "#52", "Art", 1, 15, c.CodigoObra.empty() ? 1 : 0, c.Art, "Arte");
  return e;
}

// ---- Hooks ----------------------------------------------------------------------------------

TNoXml TNFSeW_ABRASFv2::GerarEvento() { return nullptr; }
TNoXml TNFSeW_ABRASFv2::GerarGrupoEnderecoNacional() { return nullptr; }
TNoXml TNFSeW_ABRASFv2::GerarGrupoEnderecoExterior() { return nullptr; }
TNoXml TNFSeW_ABRASFv2::GerarListaServicos() { return nullptr; }
TNosXml TNFSeW_ABRASFv2::GerarValoresItens() { return {}; }
TNoXml TNFSeW_ABRASFv2::GerarValoresServico() { return nullptr; }
TNoXml TNFSeW_ABRASFv2::GerarListaItensServico() { return nullptr; }
TNosXml TNFSeW_ABRASFv2::GerarItemServico() { return {}; }
TNoXml TNFSeW_ABRASFv2::GerarQuartos() { return nullptr; }
TNosXml TNFSeW_ABRASFv2::GerarQuarto() { return {}; }

}  // namespace nfse
