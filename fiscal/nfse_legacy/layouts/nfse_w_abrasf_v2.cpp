// The frame of the version 2 RPS: root, identifier, declaration and its own rows, the RPS
// identification, competence, construction work and rooms.
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v2.h"

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using detail::AtributoXml;
using detail::TProvedores;
using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosWAbrasfV2(const std::string& s) { return rtl::OnlyNumber(s); }

// The national model's namespace, written into the declaration by the providers that want
// it there.
constexpr const char* kNameSpaceABRASF = "http://www.abrasf.org.br/nfse.xsd";

// W5 step 1.
constexpr TProvedores kDefTiposDoServico{
    proDigifred, proSaatri,  proGoiania,         proISSDigital,      pro4R,    proGovDigital,
    proFiorilli, proCoplan,  proProdata,         proVirtual,         proPVH,   proLink3,
    proVitoria,  ProTecnos,  proSisPMJP,         proSystemPro,       proNEAInformatica,
    proNotaInteligente,      proABase,           proSH3,             proSIAPNet, proAdm};
constexpr TProvedores kRaizSemAtributo{proNotaInteligente, proPronimv2, proIPM,
                                       proTiplanv2,        proElotech,  proiiBrasilv2};

// The document identifier (InfID.ID); N is the RPS number's digits, S its series.
constexpr TProvedores kIdRpsNS{proDigifred, proISSe,    proFiorilli,       proPVH,
                               proMitra,    proSisPMJP, proNEAInformatica};
constexpr TProvedores kIdRpsMaiusculoN{proGovDigital, proABase, proSiam};
constexpr TProvedores kIdRpsN{proBethav2, proSIAPNet, proMegaSoft};
constexpr TProvedores kIdVazio{proVirtual, proPronimv2, proSigep};

// The identifying attribute of the declaration.
constexpr TProvedores kDeclaracaoComId{
    proWebISSv2,        proDigifred,  proISSe,        proGovDigital,     proFiorilli,
    proCoplan,          proPVH,       proVitoria,     proMitra,          proSisPMJP,
    proSystemPro,       proEReceita,  proNEAInformatica, proNotaInteligente, proABase,
    proBethav2,         proActconv204, proSIAPNet,    proBelford,        proISSJoinville,
    proDesenvolve,      proMegaSoft,  proModernizacaoPublica, proSiapSistemas, proAbacov2};
constexpr TProvedores kDeclaracaoComIdDoPrestador{proSaatri, proSiam};
constexpr TProvedores kDeclaracaoIdMinusculo{proSmarAPDABRASF, proSmarAPDv23};
constexpr TProvedores kDeclaracaoIdDec{proDeISS, proRLZ, proSigCorp, proSimplISSv2};

// The identifying attribute of the RPS group inside the declaration.
constexpr TProvedores kRpsSemAtributo{
    proDigifred, proISSe,     proGovDigital,      proFiorilli, proCoplan,   proPVH,
    proVitoria,  proMitra,    ProTecnos,          proSisPMJP,  proSystemPro, proEReceita,
    proNEAInformatica,        proNotaInteligente, proPronimv2, proABase,    proBethav2,
    proSigep,    proSIAPNet,  proIPM,             proTiplanv2, proDesenvolve, proCenti,
    proElotech,  proMegaSoft, proSiapSistemas,    proAbacov2};

// DataEmissao of the RPS as a date, mandatory.
constexpr TProvedores kDataEmissaoData{
    proWebISSv2,    proSaatri,      proISSDigital,   proISSe,        proGovDigital,
    proFiorilli,    proCoplan,      proProdata,      proVirtual,     proPVH,
    proVitoria,     proMitra,       proSisPMJP,      proSystemPro,   proEReceita,
    proNEAInformatica, proNotaInteligente, proPronimv2, proABase,    proVersaTecnologia,
    proSiam,        proBethav2,     proActconv2,     proFriburgo,    proSmarAPDABRASF,
    proActconv201,  proActconv204,  proSH3,          proSIAPNet,     proIPM,
    proBelford,     proISSJoinville, proAsten,       proELv2,        proTiplanv2,
    proGiss,        proDeISS,       proTcheInfov2,   proDataSmart,   proDesenvolve,
    proRLZ,         proSigCorp,     proElotech,      proiiBrasilv2,  proSimplISSv2,
    proModernizacaoPublica, proFuturize, proAEG,     proSiapSistemas, proAdm,
    proSmarAPDv23,  proAbacov2};
constexpr TProvedores kSemSerieNemTipo{proSigep, proMegaSoft};

// Competence given as text: mandatory date; date and time optional; text of 10.
constexpr TProvedores kCompetenciaData{
    proWebISSv2,    proGovDigital,  proNotaInteligente, proPronimv2,   proABase,
    proVersaTecnologia, proBethav2, proFriburgo,     proSmarAPDABRASF, proActconv202,
    proActconv204,  proSH3,         proSIAPNet,      proBelford,       proISSJoinville,
    proAsten,       proELv2,        proTiplanv2,     proGiss,          proDeISS,
    proTcheInfov2,  proDataSmart,   proDesenvolve,   proRLZ,           proSigCorp,
    proElotech,     proiiBrasilv2,  proSimplISSv2,   proModernizacaoPublica, proFuturize,
    proSiapSistemas, proAdm,        proSmarAPDv23,   proAbacov2};
constexpr TProvedores kCompetenciaDataHora{proDigifred, ProTecnos, proCenti};
constexpr TProvedores kCompetenciaTexto10{proISSDigital, proVirtual,   proPVH,      proMitra,
                                          proSisPMJP,    proSystemPro, proEReceita,
                                          proNEAInformatica};
constexpr TProvedores kSemCompetencia{proGoiania, proSigep, proMegaSoft};
// Competence taken from the emission: optional date and time.
constexpr TProvedores kCompetenciaEmissaoDataHora{proDigifred, pro4R,     ProTecnos,
                                                  proActconv2, proSafeWeb, proCenti};

constexpr TProvedores kSemRegimeEspecial{proSigep, proiiBrasilv2, proMegaSoft, proSiapSistemas};
constexpr TProvedores kSemOptanteSimples{proGoiania, ProTecnos,     proSigep, proElotech,
                                         proiiBrasilv2, proMegaSoft, proAdm};
constexpr TProvedores kSemIncentivoFiscal{proGoiania,    ProTecnos,   proSigep,
                                          proiiBrasilv2, proMegaSoft, proAdm};
constexpr TProvedores kComInformacoesComplementares{proSmarAPDABRASF, proActconv204,
                                                    proISSJoinville,  proELv2, proSmarAPDv23};

// A competence text as a date: the locale's form, or the layout's own (yyyy-mm-dd, which is
// how a read RPS keeps it); anything else raises the locale conversion's error.
rtl::TDateTime DataDaCompetencia(const std::string& texto) {
  rtl::TDateTime dt = 0;
  if (rtl::TryStrToDateTime(texto, dt, rtl::DefaultFormatSettings())) return dt;
  if (rtl::TryISO8601ToDate(texto, dt)) return dt;
  return rtl::StrToDateTime(texto, rtl::DefaultFormatSettings());
}

}  // namespace

std::string TNFSeW_ABRASFv2::ObterNomeArquivo() { return DigitosWAbrasfV2(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_ABRASFv2::FintelForaDoPadrao() const {
  return Provedor == profintelISS && NFSe->Servico.CodigoMunicipio != "3136702";
}

bool TNFSeW_ABRASFv2::GerarXml() {
  TNFSe& n = *NFSe;
  dfe::TGerador& g = Gerador();
  IniciarGeracao();
  MontarAtributo(Em(kDefTiposDoServico));
  if ((Provedor == proISSDigital || Provedor == proNotaInteligente) && !n.NumeroLote.empty())
    Atributo = detail::AtributoXml("Id", n.IdentificacaoRps.Numero);

  g.SetPrefixo("");
  if (Provedor == proIPM) g.wGrupo("GerarNfseEnvio");
  g.wGrupo(Em(kRaizSemAtributo) ? "Rps" : "Rps" + Atributo);

  const std::string numero = DigitosWAbrasfV2(n.IdentificacaoRps.Numero);
  const std::string& serie = n.IdentificacaoRps.Serie;
  std::string& id = n.InfID.ID;
  if (Em(kIdRpsNS))
    id = "rps" + numero + serie;
  else if (Provedor == proSaatri)
    id = "RPS" + numero + serie + TipoRPSToStr(n.IdentificacaoRps.Tipo);
  else if (Provedor == proISSDigital)
    id = DigitosWAbrasfV2(n.Prestador.Cnpj) + DigitosWAbrasfV2(n.Prestador.InscricaoMunicipal) +
         DigitosWAbrasfV2(n.NumeroLote) + numero;
  else if (Em(kIdRpsMaiusculoN))
    id = "Rps" + numero;
  else if (Em(kIdRpsN))
    id = "rps" + numero;
  else if (Em(kIdVazio))
    id.clear();
  else if (Provedor == ProTecnos)
    id = "1" + DigitosWAbrasfV2(n.Prestador.Cnpj) +
         dfe::FormatarInteiroComZeros(rtl::StrToInt64Def(n.IdentificacaoRps.Numero, 1), 16);
  else if (Provedor == proNotaInteligente)
    id = numero;
  else
    id = numero + serie;

  // Whole amounts without decimals for Pronim only; set at every generation so that a
  // writer kept for another provider writes decimals again.
  g.Opcoes().SuprimirDecimais = Provedor == proPronimv2;

  g.SetPrefixo(Prefixo4);
  GerarXML_ABRASF_v2();
  g.SetPrefixo("");
  g.wGrupo("/Rps");
  if (Provedor == proIPM) g.wGrupo("/GerarNfseEnvio");
  return ConcluirGeracao();
}

void TNFSeW_ABRASFv2::GerarXML_ABRASF_v2() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const std::string& id = n.InfID.ID;

  std::string declaracao = "InfDeclaracaoPrestacaoServico";
  if (Em(kDeclaracaoComId))
    declaracao += AtributoXml(Identificador, id);
  else if (Provedor == proiiBrasilv2)
    declaracao += AtributoXml(Identificador, n.Servico.CodigoMunicipio == "3550704" ? DigitosWAbrasfV2(id) : id);
  else if (Em(kDeclaracaoComIdDoPrestador))
    declaracao += AtributoXml(Identificador, "Declaracao_" + DigitosWAbrasfV2(n.Prestador.Cnpj));
  else if (Provedor == proISSDigital || Provedor == ProTecnos)
    declaracao += AtributoXml(Identificador, id) + AtributoXml("xmlns", kNameSpaceABRASF);
  else if (Provedor == proVirtual)
    declaracao += AtributoXml(Identificador, "");
  else if (Em(kDeclaracaoIdMinusculo))
    declaracao += AtributoXml(Identificador, "declaracao_" + id);
  else if (Provedor == proIPM)
    declaracao += AtributoXml("xmlns", kNameSpaceABRASF) + AtributoXml(Identificador, "RPS_" + id);
  else if (Provedor == proTiplanv2)
    declaracao += AtributoXml("xmlns", kNameSpaceABRASF) + AtributoXml(Identificador, id);
  else if (Em(kDeclaracaoIdDec))
    declaracao += AtributoXml(Identificador, "dec" + id);

  if (Provedor == ProTecnos) g.wGrupo("tcDeclaracaoPrestacaoServico");
  g.wGrupo(declaracao);
  if (Provedor == proSiapSistemas) g.wCampo(tcStr, "#", "Id", 1, 15, 1, id);

  if (n.IdentificacaoRps.Tipo != trNone) {
    std::string rps = "Rps";
    if (Em(kRpsSemAtributo)) {
      // no attribute
    } else if (Provedor == proISSDigital) {
      rps += AtributoXml(Identificador, DigitosWAbrasfV2(n.NumeroLote) + DigitosWAbrasfV2(n.IdentificacaoRps.Numero));
    } else if (Provedor == proSaatri || Provedor == proSiam) {
      rps += AtributoXml(Identificador, id);
    } else if (Provedor == proVirtual) {
      rps += AtributoXml(Identificador, "");
    } else {
      rps += AtributoXml(Identificador, "rps" + id);
    }
    g.wGrupo(rps);
    GerarIdentificacaoRPS();

    const std::string& municipio = n.Servico.CodigoMunicipio;
    if (Em(kDataEmissaoData))
      g.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 1, n.DataEmissao, "Data de emissão");
    else if (Provedor == profintelISS || Provedor == proActconv202) {
      const bool dataHora = Provedor == profintelISS ? municipio != "3136702"
                                                     : municipio == "3101508";
      if (dataHora)
        g.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 0, n.DataEmissao, "Data de emissão");
      else
        g.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 0, n.DataEmissao, "Data de emissão");
    } else {
      g.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data de emissão");
    }
    if (Provedor == proSigep)
      g.wCampo(tcStr, "#9", "Status", 1, 2, 1, "CO", "Indicador de Status");
    else if (Provedor != proMegaSoft)
      g.wCampo(tcStr, "#9", "Status", 1, 1, 1, StatusRPSToStr(n.Status), "Indicador de Status");
    abrasf::GerarRPSSubstituido(g, n.RpsSubstituido);
    g.wGrupo("/Rps");
  }

  if (FintelForaDoPadrao()) {
    GerarListaServicos();
    if (!n.Competencia.empty())
      g.wCampo(tcStr, "#4", "Competencia", 10, 19, 1, n.Competencia, "Data de emissão");
    else
      g.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 1, n.DataEmissao, "Data de emissão");
  } else {
    GerarCompetencia();
    if (Provedor == proSystemPro)
      GerarListaServicos();
    else
      GerarServicoValores();
  }

  GerarPrestador();
  GerarTomador();
  GerarIntermediarioServico();
  // Tecnos writes the group even without a work.
  if (!n.ConstrucaoCivil.CodigoObra.empty() || Provedor == ProTecnos)
    abrasf::GerarConstrucaoCivil(g, n.ConstrucaoCivil, "ConstrucaoCivil");
  GerarDeclaracao();
  if (Provedor == proiiBrasilv2) GerarQuartos();

  g.wGrupo("/InfDeclaracaoPrestacaoServico");
  if (Provedor == ProTecnos) g.wGrupo("/tcDeclaracaoPrestacaoServico");
}

void TNFSeW_ABRASFv2::GerarIdentificacaoRPS() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  g.wGrupo("IdentificacaoRps");
  g.wCampo(tcStr, "#1", "Numero", 1, 15, 1, DigitosWAbrasfV2(rps.Numero), "Numero do RPS");
  if (!Em(kSemSerieNemTipo))
    g.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  if (Provedor == proSigep)
    g.wCampo(tcStr, "#3", "Tipo", 1, 2, 1, "R1", "Tipo do RPS");
  else if (!Em(kSemSerieNemTipo))
    g.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(rps.Tipo), "Tipo do RPS");
  g.wGrupo("/IdentificacaoRps");
}

void TNFSeW_ABRASFv2::GerarCompetencia() {
  if (Em(kSemCompetencia)) return;
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const char* kDescricao = "Data de emissão";
  const std::string& texto = n.Competencia;

  if (texto.empty()) {
    if (Provedor == profintelISS)
      g.wCampo(tcDat, "#4", "Competencia", 10, 10, 0, n.DataEmissao, kDescricao);
    else if (Em(kCompetenciaEmissaoDataHora))
      g.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 0, n.DataEmissao, kDescricao);
    else
      g.wCampo(tcDat, "#4", "Competencia", 10, 10, 1, n.DataEmissao, kDescricao);
    return;
  }
  if (Em(kCompetenciaData))
    g.wCampo(tcDat, "#4", "Competencia", 10, 10, 1, DataDaCompetencia(texto), kDescricao);
  else if (Provedor == profintelISS)
    g.wCampo(tcDat, "#4", "Competencia", 10, 10, 0, DataDaCompetencia(texto), kDescricao);
  else if (Em(kCompetenciaDataHora))
    g.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 0, DataDaCompetencia(texto), kDescricao);
  else if (Em(kCompetenciaTexto10))
    g.wCampo(tcStr, "#4", "Competencia", 10, 10, 1, texto, kDescricao);
  else
    g.wCampo(tcStr, "#4", "Competencia", 19, 19, 1, texto, kDescricao);
}

void TNFSeW_ABRASFv2::GerarDeclaracao() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const bool tecnos = Provedor == ProTecnos;
  const bool adm = Provedor == proAdm;
  const bool brasil3550704 =
      Provedor == proiiBrasilv2 && n.Servico.CodigoMunicipio == "3550704";

  if (adm)
    g.wCampo(tcStr, "#5", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao),
             "Indicador de Natureza de Operação");
  if (n.RegimeEspecialTributacao != retNenhum && !Em(kSemRegimeEspecial))
    g.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
             RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
             "Regime Especial de Tributação do ISSQN");
  if (tecnos) {
    g.wCampo(tcStr, "#7", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao),
             "Indicador de Natureza de Operação");
    g.wCampo(tcStr, "#8", "OptanteSimplesNacional", 1, 1, 1,
             SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
    g.wCampo(tcStr, "#9", "IncentivoFiscal", 1, 1, 1, SimNaoToStr(n.IncentivadorCultural),
             "Indicador de Incentivo Fiscal");
    g.wCampo(tcDe2, "#9", "PercentualCargaTributaria", 1, 5, 1, n.PercentualCargaTributaria);
    g.wCampo(tcDe2, "#9", "ValorCargaTributaria", 1, 15, 1, n.ValorCargaTributaria);
    g.wCampo(tcDe2, "#9", "PercentualCargaTributariaMunicipal", 1, 5, 1,
             n.PercentualCargaTributariaMunicipal);
    g.wCampo(tcDe2, "#9", "ValorCargaTributariaMunicipal", 1, 15, 1,
             n.ValorCargaTributariaMunicipal);
    g.wCampo(tcDe2, "#9", "PercentualCargaTributariaEstadual", 1, 5, 1,
             n.PercentualCargaTributariaEstadual);
    g.wCampo(tcDe2, "#9", "ValorCargaTributariaEstadual", 1, 15, 1,
             n.ValorCargaTributariaEstadual);
  }
  if (brasil3550704) {
    g.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0, "1",
             "Regime Especial de Tributação do ISSQN");
    g.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, "1",
             "Indicador do Optante pelo Simples Nacional");
  }
  if (adm) {
    // This provider's yes is "0".
    g.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
             n.OptanteSimplesNacional == snSim ? "0" : "1",
             "Indicador do Optante pelo Simples Nacional");
    g.wCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, 1,
             n.IncentivadorCultural == snSim ? "0" : "1", "Indicador de Incentivo Fiscal");
  }
  if (!Em(kSemOptanteSimples))
    g.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
             SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  if (!Em(kSemIncentivoFiscal))
    g.wCampo(tcStr, "#8", "IncentivoFiscal", 1, 1, 1, SimNaoToStr(n.IncentivadorCultural),
             "Indicador de Incentivo Fiscal");
  if (tecnos)
    g.wCampo(tcStr, "#9", "OutrasInformacoes", 0, 255, 0, n.OutrasInformacoes,
             "Outras Informações");
  if (Em(kComInformacoesComplementares))
    g.wCampo(tcStr, "#9", "InformacoesComplementares", 0, 2000, 0, n.InformacoesComplementares,
             "Outras Informações");
  if (FintelForaDoPadrao()) GerarValoresServico();
  if (Provedor == proISSDigital)
    g.wCampo(tcStr, "#9", "Producao", 1, 1, 1, SimNaoToStr(n.Producao),
             "Identificação do Ambiente");
  if (tecnos) {
    g.wCampo(tcStr, "#1", "TipoNota", 1, 1, 1, "1", "Identificação do Ambiente");
    g.wCampo(tcStr, "#44", "SiglaUF", 2, 2, 0, n.PrestadorServico.Endereco.UF, "Sigla da UF");
    g.wCampo(tcStr, "#4", "IdCidade", 7, 7, 1, n.PrestadorServico.Endereco.CodigoMunicipio,
             "Código do Município");
    g.wCampo(tcStr, "#1", "EspecieDocumento", 1, 1, 1, "0", "Identificação do Ambiente");
    g.wCampo(tcStr, "#1", "SerieTalonario", 1, 1, 1, "0", "Identificação do Ambiente");
    g.wCampo(tcStr, "#1", "FormaPagamento", 1, 1, 1, "0", "Identificação do Ambiente");
    g.wCampo(tcStr, "#1", "NumeroParcelas", 1, 1, 1, "0", "Identificação do Ambiente");
  }
}

void TNFSeW_ABRASFv2::GerarQuartos() {
  const TQuartoCollection& quartos = NFSe->Quartos;
  if (quartos.Count() == 0) return;
  dfe::TGerador& g = Gerador();
  g.wGrupo("Quartos");
  for (int i = 0; i < quartos.Count(); ++i) {
    const TQuartoCollectionItem& q = quartos.Items(i);
    g.wGrupo("Quarto");
    g.wCampo(tcInt, "#1", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
             "Codigo Interno do Quarto");
    g.wCampo(tcInt, "#1", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Identificação do Ambiente");
    g.wCampo(tcDat, "#1", "CheckIn", 10, 10, 1, q.CheckIn, "Quantidade de Hospedes");
    g.wCampo(tcInt, "#1", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias");
    g.wCampo(tcDe2, "#1", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria");
    g.wGrupo("/Quarto");
  }
  g.wGrupo("/Quartos");
}

}  // namespace nfse_legacy
