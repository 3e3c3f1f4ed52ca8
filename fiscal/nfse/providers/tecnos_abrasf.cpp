#include "fiscal/nfse/providers/tecnos_abrasf.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

namespace {

constexpr const char* kNamespaceAsmx = "http://tempuri.org/";

// The eight services and their answer elements.
constexpr TOperacaoMembro kOpsTecnos[] = {
    {tmRecepcionar, "mRecepcaoLoteRPS", "", "RecepcaoLoteRPSResposta"},
    {tmRecepcionarSincrono, "mEnvioLoteRPSSincronoComRetornoLista", "",
     "EnviarLoteRpsSincronoComDadosResposta"},
    {tmConsultarLote, "mConsultaLoteRPS", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "mConsultaNFSePorFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "mConsultaNFSePorRPS", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "mConsultaNFSeServicosPrestados", "",
     "ConsultarNfseServicoPrestadosResposta"},
    {tmConsultarNFSeServicoTomado, "mConsultaNFSeServicosTomadosIntermediados", "",
     "ConsultaNFSeServicosTomadosIntermediadosResposta"},
    {tmCancelarNFSe, "mCancelamentoNFSe", "", "CancelarNfseResposta"},
};

// The operation element in the ASMX namespace holding the escaped message in "remessa"; the
// action is that namespace followed by the operation; the answer under "<operation>Result".
class TClienteTecnos : public TRUViNFSeXWebserviceMembro {
public:
  TClienteTecnos(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsTecnos,
                                   lpUTF8 | lpEntidades | lpSemDeclaracao),
        ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    return "<" + std::string(o.op) + " xmlns=\"" + ns_ + "\"><remessa>" + EscaparCarga(aMSG) +
           "</remessa></" + o.op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override { return ns_ + o.op; }
  TListaTextos Namespaces() override { return {}; }
  TListaTextos Tags(const TOperacaoMembro& o) override {
    // The system names this one result in the singular.
    if (o.metodo == tmConsultarNFSeServicoPrestado)
      return {"mConsultaNFSeServicoPrestadosResult", o.resposta};
    return {std::string(o.op) + "Result", o.resposta};
  }
  std::string TratarXmlRetornado(const std::string& aXML) override {
    std::string xml = TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML);
    xml = rtl::StringReplace(xml, "EnviarLoteRpsSincronoResposta",
                             "EnviarLoteRpsSincronoComDadosResposta", rtl::rfReplaceAll);
    return rtl::StringReplace(xml, " xsi:nil=\"true\"", "", rtl::rfReplaceAll);
  }

private:
  std::string ns_;
};

constexpr std::string_view kTextosRegimeTecnos[] = {"0", "1", "2", "3", "4", "5", "6"};
constexpr std::string_view kDescricoesRegimeTecnos[] = {
    "0 - Nenhum",
    "1 - Microempresa municipal",
    "2 - Estimativa",
    "3 - Sociedade de profissionais",
    "4 - Cooperativa",
    "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"};
constexpr TnfseRegimeEspecialTributacao kValoresRegimeTecnos[] = {
    retNenhum,      retMicroempresaMunicipal,     retEstimativa,
    retSociedadeProfissionais, retCooperativa, retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP};

constexpr std::string_view kTextosRetencaoTecnos[] = {"1", "2", "3"};
constexpr std::string_view kDescricoesRetencaoTecnos[] = {"1 - Nenhum", "2 - Tomador",
                                                          "3 - Intermediário"};
constexpr TnfseResponsavelRetencao kValoresRetencaoTecnos[] = {rtNenhum, rtTomador,
                                                               rtIntermediario};

// The digits of `numero` left-filled with zeros to `tamanho`; a longer one keeps its start.
std::string DigitosComZeros(const std::string& numero, std::size_t tamanho) {
  std::string d = rtl::OnlyNumber(numero);
  if (d.size() >= tamanho) return d.substr(0, tamanho);
  return std::string(tamanho - d.size(), '0') + d;
}

// A company name as the system takes it: no accents, and a blank for each character outside
// printable ASCII but line feed, carriage return and backspace.
std::string NomeImprimivel(const std::string& nome) {
  std::string s = rtl::RemoveAccents(nome);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 || u > 126) && u != '\n' && u != '\r' && u != '\b') c = ' ';
  }
  return s;
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_Tecnos201::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = FormatoCompetencia = tcDatHor;
  FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  FormatoAliq = tcDe2;
  GerarTagServicos = false;
  NrOcorrInscEstTomador_1 = 0;
  for (int* o : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss, &NrOcorrValorIr,
                 &NrOcorrValorCsll, &NrOcorrValorIss, &NrOcorrAliquota, &NrOcorrValorDeducoes,
                 &NrOcorrOutrasRet, &NrOcorrBaseCalcCRS, &NrOcorrIrrfInd, &NrOcorrDescIncond,
                 &NrOcorrDescCond, &NrOcorrTipoNota, &NrOcorrSiglaUF, &NrOcorrIdCidade,
                 &NrOcorrEspDoc, &NrOcorrSerieTal, &NrOcorrFormaPag, &NrOcorrNumParcelas,
                 &NrOcorrCodigoPaisServico, &NrOcorrCodigoPaisTomador, &NrOcorrComplTomador,
                 &NrOcorrNaturezaOperacao, &NrOcorrRespRetencao, &NrOcorrRazaoSocialPrest,
                 &NrOcorrPercCargaTrib, &NrOcorrValorCargaTrib, &NrOcorrPercCargaTribMun,
                 &NrOcorrValorCargaTribMun, &NrOcorrPercCargaTribEst, &NrOcorrValorCargaTribEst,
                 &NrOcorrOutrasInformacoes, &NrOcorrRegimeEspecialTributacao,
                 &NrOcorrRazaoSocialInterm, &NrOcorrInscEstInter, &NrOcorrInscMunTomador})
    *o = 1;
}

void TNFSeW_Tecnos201::DefinirIDDeclaracao() {
  TNFSe& n = NFSe();
  n.InfID.ID = "1" + rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj) +
               DigitosComZeros(n.IdentificacaoRps.Numero, 16);
}

std::string TNFSeW_Tecnos201::ObterNameSpace() { return kABRASFv2Namespace; }

TNoXml TNFSeW_Tecnos201::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = CriarElemento("tcDeclaracaoPrestacaoServico");
  Anexar(*e, GerarInfDeclaracaoTecnos());
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarInfDeclaracaoTecnos() {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  DefinirIDDeclaracao();
  const std::string& identificador = p.GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) e->SetAttribute(identificador, n.InfID.ID);

  Campo(*e, tcStr, "#4", "Id", 1, 15, NrOcorrID < 0 ? -1 : 1, n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  Anexar(*e, GerarListaServicos());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, 1, n.Competencia);
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Campo(*e, tcDatHor, "#4", "DataFatoGerador", 10, 10, 0, n.DataFatoGerador);
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarImovel(n.IBSCBS.imovel));
  Anexar(*e, GerarConstrucaoCivil());
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 1,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "NaturezaOperacao", 1, 3, 1, NaturezaOperacaoToStr(n.NaturezaOperacao),
        "Indicador de Natureza de Operação");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
        p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, 1, p.SimNaoToStr(n.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  // The state pair before the municipal one.
  CampoGeral(*e, "PercentualCargaTributaria", 5, 1, n.PercentualCargaTributaria);
  CampoGeral(*e, "ValorCargaTributaria", 15, 1, n.ValorCargaTributaria);
  CampoGeral(*e, "PercentualCargaTributariaEstadual", 5, 1, n.PercentualCargaTributariaEstadual);
  CampoGeral(*e, "ValorCargaTributariaEstadual", 15, 1, n.ValorCargaTributariaEstadual);
  CampoGeral(*e, "PercentualCargaTributariaMunicipal", 5, 1,
             n.PercentualCargaTributariaMunicipal);
  CampoGeral(*e, "ValorCargaTributariaMunicipal", 15, 1, n.ValorCargaTributariaMunicipal);
  CampoComQuebras(*e, "#9", "OutrasInformacoes", 0, 255, 1, n.OutrasInformacoes,
                  "Outras Informações");
  Campo(*e, tcInt, "#9", "TipoNota", 1, 3, 0, n.TipoNota);
  Campo(*e, tcStr, "#9", "SiglaUF", 2, 2, 1, n.SiglaUF);
  Campo(*e, tcStr, "#9", "IdCidade", 7, 7, 1,
        n.Prestador.Endereco.CodigoMunicipio.empty() ? n.Servico.CodigoMunicipio
                                                     : n.Prestador.Endereco.CodigoMunicipio,
        "Código IBGE do município");
  Campo(*e, tcInt, "#9", "EspecieDocumento", 1, 3, 0, n.EspecieDocumento);
  Campo(*e, tcInt, "#9", "SerieTalonario", 1, 3, 0, n.SerieTalonario);
  Campo(*e, tcInt, "#9", "FormaPagamento", 1, 3, 1, n.FormaPagamento);
  Campo(*e, tcInt, "#9", "NumeroParcelas", 1, 3, 1, n.NumeroParcelas);
  const TValores& v = n.Servico.Valores;
  Campo(*e, tcStr, "#9", "CodigoSituacaoTributariaPisCofins", 2, 2, 1, CSTToStr(v.tribFed.CST));
  Campo(*e, tcStr, "#9", "TipoRetencaoPisCofins", 1, 1, 1,
        tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  Campo(*e, tcStr, "#9", "TipoEnteGovervamental", 1, 1, 1, TipoEnteGovToStr(n.IBSCBS.tpEnteGov));
  Campo(*e, tcStr, "#9", "TipoOperacao", 1, 1, 1, tpOperGovNFSeToStr(n.IBSCBS.tpOper));
  Campo(*e, tcStr, "#9", "IndicadorDestinatarioServico", 1, 1, 1, indDestToStr(n.IBSCBS.indDest));
  if (!n.IBSCBS.dest.xNome.empty()) Anexar(*e, GerarDestinatario(n.IBSCBS.dest));
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarRps() {
  TNoXml e = TNFSeW_ABRASFv2::GerarRps();
  // The base leaves out an empty replaced RPS; the system takes one in every RPS.
  if (NFSe().RpsSubstituido.Numero.empty()) Anexar(*e, GerarRpsSubstituido());
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  TNoXml e = CriarElemento("RpsSubstituido");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero),
        "Numero do RPS Substituido");
  Campo(*e, tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido");
  Campo(*e, tcStr, "#3", "Tipo", 1, 1, 1, Provider().TipoRPSToStr(r.Tipo),
        "Tipo do RPS Substituido");
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarValores() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const Tvalorestrib& ibs = n.IBSCBS.valores;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("tcDadosServico");
  TNoXml valores = TNFSeW_ABRASFv2::GerarValores();
  Campo(*valores, tcDe2, "#1", "IbsMunicipal", 1, 5, 1, ibs.IbsMunicipal);
  Campo(*valores, tcDe2, "#1", "ValorIbsMunicipal", 1, 15, 1, ibs.ValorIbsMunicipal);
  Campo(*valores, tcDe2, "#1", "IbsEstadual", 1, 5, 1, ibs.IbsEstadual);
  Campo(*valores, tcDe2, "#1", "ValorIbsEstadual", 1, 15, 1, ibs.ValorIbsEstadual);
  Campo(*valores, tcDe2, "#1", "Cbs", 1, 5, 1, ibs.Cbs);
  Campo(*valores, tcDe2, "#1", "ValorCbs", 1, 15, 1, ibs.ValorCbs);
  Anexar(*e, std::move(valores));
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
        "Indicador de ISS Retido");
  Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 5, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 7, 1, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcInt, "#34", "CodigoPais", 4, 4, NrOcorrCodigoPaisServico, s.CodigoPais,
        "Código do País");
  // A country left at 0 is Brazil, as for the taker.
  if (s.CodigoPais > 0 && s.CodigoPais != 1058)
    Campo(*e, tcInt, "#34", "CodigoPaisPrestacao", 4, 4, 1, s.CodigoPais, "Código do País");
  Campo(*e, tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, p.ExigibilidadeISSToStr(s.ExigibilidadeISS),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, tcInt, "#36", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#37", "NumeroProcesso", 1, 30, 1, s.NumeroProcesso, "Número do Processo");
  Campo(*e, tcStr, "#37", "xPed", 1, 999, 0, s.xPed);
  Campo(*e, tcStr, "#37", "nItemPed", 1, 999, 0, s.nItemPed);
  Campo(*e, tcStr, "#37", "CodigoNBS", 1, 30, 0, s.CodigoNBS);
  Campo(*e, tcStr, "#37", "CodigoServicoNacional", 1, 30, 0, s.CodigoServicoNacional);
  Campo(*e, tcStr, "#37", "IndicadorConsumidorFinal", 1, 1, 0, indFinalToStr(n.IBSCBS.indFinal));
  Campo(*e, tcStr, "#37", "IndicadorOperacao", 6, 6, 0, n.IBSCBS.cIndOp);
  Anexar(*e, GerarComercioExterior());
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarComercioExterior() {
  const TComExterior& c = NFSe().Servico.comExt;
  if (c.tpMoeda <= 0) return nullptr;
  TNoXml e = CriarElemento("ComercioExterior");
  Campo(*e, tcStr, "#1", "ModoPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
  Campo(*e, tcStr, "#1", "VinculoPrestacao", 1, 1, 1, vincPrestToStr(c.vincPrest));
  Campo(*e, tcInt, "#1", "TipoMoeda", 3, 3, 1, c.tpMoeda);
  Campo(*e, tcDe2, "#1", "ValorServicoMoeda", 1, 15, 1, c.vServMoeda);
  Campo(*e, tcStr, "#1", "MecanismoApoioPrestador", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
  Campo(*e, tcStr, "#1", "MecanismoApoioTomador", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
  Campo(*e, tcStr, "#1", "MovimentacaoTemporariaBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
  Campo(*e, tcStr, "#1", "NumeroDeclaracaoImportacao", 1, 12, 0, c.nDI);
  Campo(*e, tcStr, "#1", "NumeroRegistroExportacao", 1, 12, 0, c.nRE);
  Campo(*e, tcInt, "#1", "EnviarMdic", 1, 1, 1, c.mdic);
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarEnderecoTomador() {
  const TEndereco& a = NFSe().Tomador.Endereco;
  if (a.Endereco.empty() && a.Numero.empty() && a.Bairro.empty() && a.CodigoMunicipio.empty() &&
      a.UF.empty() && a.CEP.empty())
    return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, 1, a.Endereco, "Endereço");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 1, a.Numero, "Número");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, 0, a.Complemento, "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 1, a.Bairro, "Bairro");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 1, rtl::OnlyNumber(a.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 2, 2, 1, a.UF, "Sigla da UF");
  Campo(*e, tcInt, "#34", "CodigoPais", 4, 4, 1, a.CodigoPais, "Código do País");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 1, rtl::OnlyNumber(a.CEP), "CEP");
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  TNoXml e = CriarElemento(TagIntermediario);
  Anexar(*e, GerarIdentificacaoIntermediario());
  Campo(*e, tcStr, "#48", "RazaoSocial", 1, 115, NrOcorrRazaoSocialInterm, i.RazaoSocial,
        "Razão social ou Nome");
  Campo(*e, tcStr, "#49", "CodigoMunicipio", 7, 7, NrOcorrCodigoMunicInterm, i.CodigoMunicipio,
        "Código IBGE do município");
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarIdentificacaoIntermediario() {
  const TIdentificacao& id = NFSe().Intermediario.Identificacao;
  TNoXml e = CriarElemento("IdentificacaoIntermediario");
  Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#50", "InscricaoMunicipal", 1, 15, 1, id.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarImovel(const TDadosimovel& imovel) {
  const TenderImovel& a = imovel.ender;
  if (imovel.cCIB.empty() && a.CEP.empty() && a.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("Imovel");
  if (!a.CEP.empty()) {
    Campo(*e, tcStr, "#1", "end_exterior", 1, 1, 0, std::string("0"));
    Campo(*e, tcStr, "#1", "inscImobFisc", 1, 30, 0, imovel.inscImobFisc);
    Campo(*e, tcStr, "#1", "cib", 1, 8, 0, imovel.cCIB);
    Campo(*e, tcStr, "#1", "cep", 8, 8, 0, a.CEP);
    Campo(*e, tcStr, "#1", "logradouro", 1, 255, 0, a.xLgr);
    Campo(*e, tcStr, "#1", "numero", 1, 60, 0, a.nro);
    Campo(*e, tcStr, "#1", "complemento", 1, 156, 0, a.xCpl);
    Campo(*e, tcStr, "#1", "bairro", 1, 60, 0, a.xBairro);
  }
  if (!a.endExt.cEndPost.empty()) {
    Campo(*e, tcStr, "#1", "end_exterior", 1, 1, 1, std::string("1"));
    Campo(*e, tcStr, "#1", "codigo_pais", 1, 11, 0, CodigoPaisToSiglaPais(a.endExt.cPais));
    Campo(*e, tcStr, "#1", "codigo_postal_exterior", 1, 11, 0, a.endExt.cEndPost);
    Campo(*e, tcStr, "#1", "cidade_exterior", 1, 60, 0, a.endExt.xCidade);
    Campo(*e, tcStr, "#1", "estado_exterior", 1, 60, 0, a.endExt.xEstProvReg);
  }
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarDestinatario(const TDadosdaPessoa& d) {
  TNoXml e = CriarElemento("Destinatario");
  const bool nacional = !d.CNPJCPF.empty();
  Anexar(*e, nacional ? GerarEnderecoNacionalDestinatario(d.ender)
                      : GerarEnderecoExteriorDestinatario(d.ender));
  Anexar(*e, GerarCPFCNPJ(d.CNPJCPF));
  Campo(*e, tcStr, "#1", "exterior", 4, 5, 1, std::string(nacional ? "false" : "true"));
  Campo(*e, tcStr, "#1", "motivoNaoNif", 1, 1, 1, NaoNIFToStr(d.cNaoNIF));
  Campo(*e, tcStr, "#1", "nome", 1, 300, 1, d.xNome);
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, d.fone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, d.email);
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarEnderecoNacionalDestinatario(const Tender& a) {
  TNoXml e = CriarElemento("endereco");
  Campo(*e, tcInt, "#1", "codigo_municipio", 7, 7, 0, a.endNac.cMun);
  Campo(*e, tcStr, "#1", "cep", 8, 8, 1, a.endNac.CEP);
  Campo(*e, tcStr, "#1", "endereco", 1, 255, 1, a.xLgr);
  Campo(*e, tcStr, "#1", "numero", 1, 60, 1, a.nro);
  Campo(*e, tcStr, "#1", "complemento", 1, 156, 0, a.xCpl);
  Campo(*e, tcStr, "#1", "bairro", 1, 60, 1, a.xBairro);
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarEnderecoExteriorDestinatario(const Tender& a) {
  TNoXml e = CriarElemento("endereco");
  Campo(*e, tcInt, "#1", "codigo_municipio", 7, 7, 0, a.endNac.cMun);
  Campo(*e, tcStr, "#1", "cep", 8, 8, 1, a.endNac.CEP);
  Campo(*e, tcStr, "#1", "codigo_pais", 1, 11, 1, CodigoPaisToSiglaPais(a.endExt.cPais));
  Campo(*e, tcStr, "#1", "codigo_postal_exterior", 1, 11, 1, a.endExt.cEndPost);
  Campo(*e, tcStr, "#1", "cidade_exterior", 1, 60, 1, a.endExt.xCidade);
  Campo(*e, tcStr, "#1", "estado_exterior", 1, 60, 1, a.endExt.xEstProvReg);
  Campo(*e, tcStr, "#1", "endereco", 1, 255, 1, a.xLgr);
  Campo(*e, tcStr, "#1", "numero", 1, 60, 1, a.nro);
  Campo(*e, tcStr, "#1", "complemento", 1, 156, 0, a.xCpl);
  Campo(*e, tcStr, "#1", "bairro", 1, 60, 1, a.xBairro);
  return e;
}

TNoXml TNFSeW_Tecnos201::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (rtl::Trim(c.LocalConstrucao).empty() && rtl::Trim(c.CodigoObra).empty() &&
      rtl::Trim(c.Art).empty())
    return nullptr;
  const TEndereco& a = c.Endereco;
  TNoXml e = CriarElemento("ConstrucaoCivil");
  Campo(*e, tcStr, "#51", "LocalConstrucao", 1, 50, 0, c.LocalConstrucao);
  Campo(*e, tcStr, "#51", "CodigoObra", 1, 15, 0, c.CodigoObra, "Código da Obra");
  Campo(*e, tcStr, "#52", "Art", 1, 15, 0, c.Art, "Arte");
  Campo(*e, tcStr, "#52", "ReformaCivil", 1, 15, 0, Provider().SimNaoToStr(c.ReformaCivil));
  Campo(*e, tcInt, "#52", "Cib", 1, 50, 0, c.Cib);
  Campo(*e, tcStr, "#52", "EstadoObra", 1, 2, 0, a.UF);
  Campo(*e, tcStr, "#52", "CidadeObra", 1, 7, 0, a.CodigoMunicipio);
  Campo(*e, tcStr, "#52", "EnderecoObra", 1, 125, 0, a.Endereco);
  // The number's and the CEP's digits: a CEP read as a number would lose its leading zero.
  Campo(*e, tcStr, "#52", "NumeroObra", 1, 10, 0, rtl::OnlyNumber(a.Numero));
  Campo(*e, tcStr, "#52", "BairroObra", 1, 60, 0, a.Bairro);
  Campo(*e, tcStr, "#52", "CepObra", 1, 8, 0, rtl::OnlyNumber(a.CEP));
  Campo(*e, tcStr, "#52", "ComplementoObra", 1, 60, 0, a.Complemento);
  return e;
}

std::string TNFSeW_Tecnos201::TipoEnteGovToStr(dfe::TtpEnteGov t) {
  switch (t) {
    case dfe::tcgNenhum: return "0";
    case dfe::tcgUniao: return "1";
    case dfe::tcgEstados: return "2";
    case dfe::tcgDistritoFederal: return "3";
    case dfe::tcgMunicipios: return "4";
    default: return {};
  }
}

// ---- Reader ------------------------------------------------------------------------------------

bool TNFSeR_Tecnos201::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* nfse = Filho(Filho(&raiz, "tcCompNfse"), "Nfse");
  if (nfse == nullptr) nfse = Filho(&raiz, "Nfse");
  LerInfNfse(nfse != nullptr ? nfse : &raiz);
  LerNfseCancelamento(Filho(&raiz, "NfseCancelamento"));
  LerNfseSubstituicao(&raiz);
  LerCampoLink();
  TNFSe& n = NFSe();
  n.OptanteSimplesNacional = n.OptanteSimplesNacional == snSim ? snNao : snSim;
  return true;
}

void TNFSeR_Tecnos201::LerConstrucaoCivil(const TRUViXmlNode* no) {
  const TRUViXmlNode* c = Filho(no, "ConstrucaoCivil");
  if (c == nullptr) return;
  TDadosConstrucaoCivil& cc = NFSe().ConstrucaoCivil;
  bool ok = false;
  cc.LocalConstrucao = Texto(c, "LocalConstrucao");
  cc.CodigoObra = Texto(c, "CodigoObra");
  cc.Art = Texto(c, "Art");
  cc.ReformaCivil = Provider().StrToSimNao(ok, Texto(c, "ReformaCivil"));
  cc.Cib = rtl::StrToIntDef(Texto(c, "Cib"), 0);
  TEndereco& a = cc.Endereco;
  a.UF = Texto(c, "EstadoObra");
  a.CodigoMunicipio = Texto(c, "CidadeObra");
  a.Endereco = Texto(c, "EnderecoObra");
  a.Numero = Texto(c, "NumeroObra");
  a.Bairro = Texto(c, "BairroObra");
  a.CEP = Texto(c, "CepObra");
  a.Complemento = Texto(c, "ComplementoObra");
}

void TNFSeR_Tecnos201::LerIniIBSCBSDPS(const rtl::TMemIniFile& ini, TIBSCBSDPS& ibscbs) {
  LerIniIBSCBSValores(ini, ibscbs.valores);
}

void TNFSeR_Tecnos201::LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& v) {
  LerIniValoresReforma(ini, v);
}

void TNFSeR_Tecnos201::LerIniConstrucaoCivil(const rtl::TMemIniFile& ini) {
  const std::string s = "ConstrucaoCivil";
  if (!ini.SectionExists(s)) return;
  TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  bool ok = false;
  c.LocalConstrucao = ini.ReadString(s, "LocalConstrucao", "");
  c.CodigoObra = ini.ReadString(s, "CodigoObra", "");
  c.Art = ini.ReadString(s, "Art", "");
  c.ReformaCivil = Provider().StrToSimNao(ok, ini.ReadString(s, "ReformaCivil", ""));
  c.Cib = ini.ReadInteger(s, "Cib", 0);
  TEndereco& a = c.Endereco;
  a.UF = ini.ReadString(s, "UF", "");
  a.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  a.Endereco = ini.ReadString(s, "Logradouro", "");
  a.Numero = ini.ReadString(s, "Numero", "0");
  a.Bairro = ini.ReadString(s, "Bairro", "");
  a.CEP = ini.ReadString(s, "CEP", "");
  a.Complemento = ini.ReadString(s, "Complemento", "");
}

void TNFSeR_Tecnos201::LerIniServico(const rtl::TMemIniFile& ini) {
  const std::string s = "Servico";
  if (!ini.SectionExists(s)) return;
  TDadosServico& sv = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  const auto texto = [&](const char* chave, std::string& campo) {
    campo = ini.ReadString(s, chave, campo);
  };
  const std::string retencao =
      ini.ReadString(s, "ResponsavelRetencao", p.ResponsavelRetencaoToStr(sv.ResponsavelRetencao));
  sv.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, retencao);
  texto("ItemListaServico", sv.ItemListaServico);
  texto("xItemListaServico", sv.xItemListaServico);
  texto("CodigoCnae", sv.CodigoCnae);
  texto("CodigoTributacaoMunicipio", sv.CodigoTributacaoMunicipio);
  texto("xCodigoTributacaoMunicipio", sv.xCodigoTributacaoMunicipio);
  texto("Discriminacao", sv.Discriminacao);
  texto("CodigoMunicipio", sv.CodigoMunicipio);
  sv.CodigoPais = ini.ReadInteger(s, "CodigoPais", sv.CodigoPais);
  const std::string exigibilidade =
      ini.ReadString(s, "ExigibilidadeISS", p.ExigibilidadeISSToStr(sv.ExigibilidadeISS));
  sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, exigibilidade);
  sv.MunicipioIncidencia = ini.ReadInteger(s, "MunicipioIncidencia", sv.MunicipioIncidencia);
  texto("xMunicipioIncidencia", sv.xMunicipioIncidencia);
  texto("NumeroProcesso", sv.NumeroProcesso);
  texto("xPed", sv.xPed);
  texto("nItemPed", sv.nItemPed);
  texto("CodigoNBS", sv.CodigoNBS);
  texto("CodigoServicoNacional", sv.CodigoServicoNacional);
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderTecnos201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.CancPreencherMotivo = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  g.ServicosDisponibilizados.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.RpsGerarNFSe = a.CancelarNFSe = true;

  ConfigWebServices().VersaoDados = "20.01";
  ConfigWebServices().VersaoAtrib = "20.01";

  TConfigMsgDados& m = ConfigMsgDados();
  // The RPS is signed inside its wrapper. The lot's pair names here the message's root, and
  // the lot goes unsigned: it keeps the base's.
  m.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = "tcDeclaracaoPrestacaoServico";
  m.ConsultarNFSeServicoTomado.DocElemento = "ConsultarNfseServicosTomadosIntermediadosEnvio";
  // Built as the pattern builds it; the client never sends a header.
  m.DadosCabecalho = MontarCabecalho(kABRASFv2Namespace);

  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.ConsultarLote = "ConsultarLoteRpsEnvio.xsd";
  s.ConsultarNFSeRps = "ConsultarNfseRpsEnvio.xsd";
  s.ConsultarNFSePorFaixa = "ConsultarNfseFaixaEnvio.xsd";
  s.ConsultarNFSeServicoPrestado = "ConsultarNfseServicoPrestadoEnvio.xsd";
  s.ConsultarNFSeServicoTomado = "ConsultarNfseServicosTomadosIntermediadosEnvio.xsd";
  s.CancelarNFSe = "CancelarNfseEnvio.xsd";
  s.GerarNFSe = "GeracaoNFSe.xsd";
  s.RecepcionarSincrono = "EnviarLoteRpsSincronoEnvio.xsd";
  s.SubstituirNFSe = "SubstituicaoNFSe.xsd";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTecnos201, TNFSeW_Tecnos201, TNFSeR_Tecnos201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTecnos201::CriarClienteWebService(
    TMetodo metodo) {
  std::string ns = NameSpaceDoINI(*this, false);
  if (ns.empty()) ns = kNamespaceAsmx;
  return std::make_unique<TClienteTecnos>(Owner(), metodo, ObterURLServico(metodo), ns);
}

std::string TRUViNFSeProviderTecnos201::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& cnpj = Owner().Configuracoes().Geral().Emitente().CNPJ;
  return " " + ConfigGeral().Identificador + "=\"1" +
         rtl::IntToStr(rtl::YearOf(rtl::Now())) + rtl::UpperCase(rtl::OnlyAlphaNum(cnpj)) +
         DigitosComZeros(aNumeroLote, 16) + "\"";
}

std::string TRUViNFSeProviderTecnos201::MontarIdCancelamento(const std::string& a,
                                                             const std::string&,
                                                             const std::string& c) {
  return " " + ConfigGeral().Identificador + "=\"" + a + DigitosComZeros(c, 9) + "\"";
}

std::string TRUViNFSeProviderTecnos201::ComRazaoSocial(const std::string& mensagem) {
  // Without a municipal registration the name still goes inside Prestador, at its end.
  std::size_t p = mensagem.find("<InscricaoMunicipal>");
  if (p == std::string::npos) p = mensagem.find("</Prestador>");
  if (p == std::string::npos) return mensagem;
  const std::string nome =
      NomeImprimivel(Owner().Configuracoes().Geral().Emitente().RazSocial);
  std::string s = mensagem;
  s.insert(p, "<RazaoSocial>" + EscaparValorXml(nome) + "</RazaoSocial>");
  return s;
}

void TRUViNFSeProviderTecnos201::AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  r.ArquivoEnvio = ComRazaoSocial(r.ArquivoEnvio);
  TRUViNFSeProviderABRASFv2::AssinarConsultaLoteRps(r);
}

void TRUViNFSeProviderTecnos201::AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  r.ArquivoEnvio = ComRazaoSocial(r.ArquivoEnvio);
  TRUViNFSeProviderABRASFv2::AssinarConsultaNFSeporRps(r);
}

void TRUViNFSeProviderTecnos201::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const int municipio = Owner().Configuracoes().Geral().CodigoMunicipio();
  const std::string ident =
      ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
      PrestadorCpfCnpj(p2) + ElementoXml(p2 + "CodigoMunicipio", std::to_string(municipio)) +
      p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + ">" +
                   ElementoXml(p2 + "IdentificacaoNfse", ident) +
                   ElementoXml(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
                   p.Motivo + "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
                   "CancelarNfseEnvio>";
}

void TRUViNFSeProviderTecnos201::GerarMsgDadosConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string raiz = "ConsultarNfseServicosTomadosIntermediadosEnvio";
  r.ArquivoEnvio = "<" + p1 + raiz + p.NameSpace + ">" +
                   ElementoXml(p1 + "Consulente", PrestadorCpfCnpj(p.Prefixo2)) + p.Xml +
                   ElementoXml(p1 + "Pagina", std::to_string(r.InfConsultaNFSe.Pagina)) + "</" +
                   p1 + raiz + ">";
}

void TRUViNFSeProviderTecnos201::LerMensagensRetorno(const TRUViXmlNode* e,
                                                     TNFSeWebserviceResponse& r,
                                                     const std::string& lista,
                                                     const std::string& mensagem) {
  if (e == nullptr) return;
  const auto itens = [&](const TRUViXmlNode* l) {
    std::vector<TRUViXmlNode*> v = Filhos(l, mensagem);
    if (v.empty()) v.push_back(const_cast<TRUViXmlNode*>(l));
    return v;
  };
  const TRUViXmlNode* l = Filho(e, lista);
  if (l == nullptr) l = Filho(e, "ListaMensagemRetornoLote");
  if (l == nullptr) l = Filho(e, "MensagemRetorno");
  if (l != nullptr)
    for (const TRUViXmlNode* i : itens(l)) {
      const std::string codigo = Texto(i, "Codigo");
      const std::string msg = Texto(i, "Mensagem");
      if (msg.empty()) continue;
      if (codigo == "A0000")
        AdicionarAlerta(r, codigo, msg, Texto(i, "Correcao"));
      else
        AdicionarErro(r, codigo, msg, Texto(i, "Correcao"));
    }
  if (const TRUViXmlNode* a = Filho(e, "ListaMensagemAlertaRetorno"))
    for (const TRUViXmlNode* i : itens(a))
      if (!Texto(i, "Mensagem").empty())
        AdicionarAlerta(r, Texto(i, "Codigo"), Texto(i, "Mensagem"), Texto(i, "Correcao"));
}

void TRUViNFSeProviderTecnos201::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const std::vector<TRUViXmlNode*> comps =
        LerInicioEmissao(*this, raiz, r, FpFormatoDataRecebimento);
    TNotasFiscais& notas = Owner().NotasFiscais();
    int posicao = 0;
    for (const TRUViXmlNode* comp : comps) {
      ++posicao;
      const auto faltando = [&](const char* elemento) {
        ErroCompNfseIncompleta(r, elemento, posicao);
      };
      const TRUViXmlNode* tc = Filho(comp, "tcCompNfse");
      if (tc == nullptr) { faltando("tcCompNfse"); continue; }
      const TRUViXmlNode* nfse = Filho(tc, "Nfse");
      if (nfse == nullptr) { faltando("Nfse"); continue; }
      const TRUViXmlNode* inf = Filho(nfse, "InfNfse");
      if (inf == nullptr) { faltando("InfNfse"); continue; }
      const TRUViXmlNode* decl = Filho(inf, "DeclaracaoPrestacaoServico");
      if (decl == nullptr) { faltando("DeclaracaoPrestacaoServico"); continue; }
      const TRUViXmlNode* infDecl = Filho(decl, "InfDeclaracaoPrestacaoServico");
      if (infDecl == nullptr) { faltando("InfDeclaracaoPrestacaoServico"); continue; }
      std::string numeroRps, serieRps;
      if (const TRUViXmlNode* rps = Filho(infDecl, "Rps")) {
        const TRUViXmlNode* ident = Filho(rps, "IdentificacaoRps");
        if (ident == nullptr) { faltando("IdentificacaoRps"); continue; }
        numeroRps = Texto(ident, "Numero");
        serieRps = Texto(ident, "Serie");
      }
      r.NumeroNota = Texto(inf, "Numero");
      r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      resumo.NumeroRps = numeroRps;
      resumo.SerieRps = serieRps;
      resumo.NomeArq = CarregarESalvar(nota, *comp).NomeArq;
    }
  });
}

std::string TRUViNFSeProviderTecnos201::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRegimeTecnos, kValoresRegimeTecnos);
}
TnfseRegimeEspecialTributacao TRUViNFSeProviderTecnos201::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRegimeTecnos, kValoresRegimeTecnos);
}
std::string TRUViNFSeProviderTecnos201::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kDescricoesRegimeTecnos, kValoresRegimeTecnos);
}
std::string TRUViNFSeProviderTecnos201::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRetencaoTecnos, kValoresRetencaoTecnos);
}
TnfseResponsavelRetencao TRUViNFSeProviderTecnos201::StrToResponsavelRetencao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRetencaoTecnos, kValoresRetencaoTecnos);
}
std::string TRUViNFSeProviderTecnos201::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  return dfe::ValorEnumeradoToStr(t, kDescricoesRetencaoTecnos, kValoresRetencaoTecnos);
}

}  // namespace nfse
