// The service groups of the version 2 RPS: "Servico" with its values, and the forms of a
// few providers (the item list of Elotech, the per-item services and the value summary of
// fintelISS and SystemPro).
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v2.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using detail::TProvedores;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosWAbrasfV2Servico(const std::string& s) { return rtl::OnlyNumber(s); }

// The groups the value rows are written for.
constexpr TProvedores kGrupoA{proCoplan,          proVirtual, proPronimv2, proABase, proVersaTecnologia,
                              proIPM,             proDeISS,   proSigCorp,  proAdm};
constexpr TProvedores kGrupoP{proISSe, proProdata, proVitoria, proSystemPro, proNEAInformatica};
constexpr TProvedores kGrupoI{proSaatri, proISSDigital, proISSe,           pro4R, proFiorilli,
                              proLink3,  proSystemPro,  proNEAInformatica, proSH3};
constexpr TProvedores kGrupoN{proGoiania,    proProdata,    proSigep,   proCenti,
                              proiiBrasilv2, proSimplISSv2, proMegaSoft};

constexpr TProvedores kDeducoesSempre{proCoplan, proVirtual, proPronimv2, proABase,
                                      proVersaTecnologia, proIPM, proDeISS, proSigCorp, proAdm,
                                      ProTecnos, proSimplISSv2};
constexpr TProvedores kRetencoesSempre{
    proCoplan, proVirtual, proPronimv2, proABase, proVersaTecnologia, proIPM, proDeISS,
    proSigCorp, proAdm, ProTecnos, proISSe, proProdata, proVitoria, proSystemPro,
    proNEAInformatica, proSimplISSv2, proMegaSoft};
constexpr TProvedores kValorIssTardio{proVirtual, proPronimv2, proABase, proVersaTecnologia,
                                      proSimplISSv2, proAdm};

constexpr TProvedores kAliquotaDe2Opcional{
    proDigifred,  proCoplan,       proVitoria,      ProTecnos,     proSisPMJP, proNEAInformatica,
    proNotaInteligente, proFriburgo, proSmarAPDABRASF, proISSJoinville, proELv2, proGiss,
    proDeISS,     proTcheInfov2,   proCenti,        proRLZ,        proSigCorp, proiiBrasilv2,
    proSiapSistemas, proSmarAPDv23, proAbacov2};
constexpr TProvedores kAliquotaDe2Sempre{proProdata, proEReceita, proABase,     proSafeWeb,
                                         proIPM,     proDesenvolve, proSimplISSv2};
constexpr TProvedores kAliquotaDe4Sempre{proSaatri, proISSDigital, proISSe,
                                         pro4R,     proVirtual,    proLink3,
                                         proSystemPro, proVersaTecnologia, proSH3, proAdm};

constexpr TProvedores kDescontosSempre{proCoplan, proVirtual, ProTecnos, proPronimv2, proABase,
                                       proVersaTecnologia, proDeISS, proSigCorp, proSimplISSv2,
                                       proAdm};
constexpr TProvedores kDescontosOpcionais{
    proSaatri, proGoiania, proISSDigital, proISSe, pro4R, proFiorilli, proPVH, proLink3,
    proVitoria, proSystemPro, proNEAInformatica, proNotaInteligente, proSH3, proSIAPNet};

constexpr TProvedores kSemIssRetido{proGoiania, proSigep};
constexpr TProvedores kSemResponsavel{proGoiania, proSigep, proElotech, proMegaSoft};
constexpr TProvedores kResponsavelSempre{proProdata, proVirtual, ProTecnos,
                                         proVersaTecnologia, proIPM, proAdm};
constexpr TProvedores kItemSoDigitos{proVirtual, proSisPMJP, proBethav2};
constexpr TProvedores kItemSemZeroInicial{proVitoria, proISSJoinville};
constexpr TProvedores kSemItemNemCnae{proGoiania, proElotech, proMegaSoft};
constexpr TProvedores kCnaeSempre{proVersaTecnologia, proDesenvolve, proAdm};
constexpr TProvedores kTributacaoSempre{proGoiania, proVirtual, proVersaTecnologia, proAdm};
constexpr TProvedores kTributacaoComoGravada{proSIAPNet, proSimplISSv2};
constexpr TProvedores kPaisSempre{proVirtual, proVersaTecnologia, proSimplISSv2, proAdm};
constexpr TProvedores kSemPais{proDigifred, proSigep, proMegaSoft, proSiapSistemas};
constexpr TProvedores kSemExigibilidade{proGoiania, proSigep, proiiBrasilv2, proMegaSoft};
constexpr TProvedores kIncidenciaSempre{proProdata, proVirtual};

}  // namespace

void TNFSeW_ABRASFv2::GerarServicoValores() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const bool tecnos = Provedor == ProTecnos;
  const bool grupoA = Em(kGrupoA);

  g.wGrupo("Servico");
  if (tecnos) g.wGrupo("tcDadosServico");
  g.wGrupo("Valores");
  if (tecnos) {
    g.wCampo(tcDe2, "#13", "BaseCalculoCRS", 1, 15, 1, 0, "Valor do Serviço");
    g.wCampo(tcDe2, "#13", "IrrfIndenizacao", 1, 15, 1, 0, "Valor do Serviço");
  }
  g.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  g.wCampo(tcDe2, "#14", "ValorDeducoes", 1, 15, Em(kDeducoesSempre) ? 1 : 0, v.ValorDeducoes,
           "Valor das deduções para ISSQN");
  const int retencoes = Em(kRetencoesSempre) ? 1 : 0;
  g.wCampo(tcDe2, "#15", "ValorPis", 1, 15, retencoes, v.ValorPis, "Valor do PIS");
  g.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, retencoes, v.ValorCofins, "Valor do COFINS");
  g.wCampo(tcDe2, "#17", "ValorInss", 1, 15, retencoes, v.ValorInss, "Valor do INSS");
  g.wCampo(tcDe2, "#18", "ValorIr", 1, 15, retencoes, v.ValorIr, "Valor do IR");
  g.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, retencoes, v.ValorCsll, "Valor do CSLL");
  if (grupoA || tecnos)
    g.wCampo(tcDe2, "#23", "OutrasRetencoes", 1, 15, 1, v.OutrasRetencoes,
             "Valor de Outras Retenções");
  else if (Provedor != proSimplISSv2 && Provedor != proMegaSoft)
    g.wCampo(tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, v.OutrasRetencoes,
             "Valor de Outras Retenções");
  if (tecnos || Em(kGrupoI))
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  else if (!grupoA && !Em(kGrupoN))
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 0, v.ValorIss, "Valor do Imposto sobre Serviço");
  if (Provedor == proSimplISSv2)
    g.wCampo(tcDe2, "#23", "OutrasRetencoes", 1, 15, 1, v.OutrasRetencoes,
             "Valor de Outras Retenções");
  if (Provedor == proSimplISSv2 || Provedor == proDeISS)
    g.wCampo(tcDe2, "#22", "ValTotTributos", 1, 15, 1, v.ValorTotalTributos);
  if (Em(kValorIssTardio))
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  else if (Provedor == proCoplan || Provedor == proDeISS)
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 0, v.ValorIss, "Valor do Imposto sobre Serviço");

  const bool simples = n.OptanteSimplesNacional == snSim;
  if (Em(kAliquotaDe2Opcional))
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 0, v.Aliquota, "Alíquota");
  else if (Em(kAliquotaDe2Sempre))
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 1, v.Aliquota, "Alíquota");
  else if (Em(kAliquotaDe4Sempre))
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 1, v.Aliquota, "Alíquota");
  else if (Provedor == proGoiania)
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, simples ? 0 : 1, v.Aliquota, "Alíquota");
  else if (Provedor == proModernizacaoPublica)
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, simples ? 0 : 1, v.Aliquota, "Alíquota");
  else if (Provedor == proPronimv2)
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, simples ? 1 : 0, v.Aliquota, "Alíquota");
  else
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 0, v.Aliquota, "Alíquota");

  if (Em(kDescontosSempre) || Em(kDescontosOpcionais)) {
    const int occ = Em(kDescontosSempre) ? 1 : 0;
    g.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, occ, v.DescontoIncondicionado,
             "Valor Desconto Incondicionado");
    g.wCampo(tcDe2, "#28", "DescontoCondicionado", 1, 15, occ, v.DescontoCondicionado,
             "Valor Desconto Condicionado");
  } else if (Provedor == proCenti) {
    g.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado,
             "Valor Desconto Incondicionado");
  } else if (Provedor == proProdata || Provedor == proMegaSoft) {
    g.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 1, v.DescontoIncondicionado,
             "Valor Desconto Incondicionado");
  } else {
    // The others write the two the other way round, with the identifiers in place.
    g.wCampo(tcDe2, "#27", "DescontoCondicionado", 1, 15, 0, v.DescontoCondicionado,
             "Valor Desconto Condicionado");
    g.wCampo(tcDe2, "#28", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado,
             "Valor Desconto Incondicionado");
  }
  g.wGrupo("/Valores");

  if (!Em(kSemIssRetido))
    g.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaToStr(v.IssRetido, Provedor),
             "Indicador de ISS Retido");
  if ((v.IssRetido != stNormal && !Em(kSemResponsavel)) || Em(kResponsavelSempre))
    g.wCampo(tcStr, "#21", "ResponsavelRetencao", 1, 1, 1,
             ResponsavelRetencaoToStr(s.ResponsavelRetencao),
             "Indicador de Responsável pela Retenção");

  const char* kItem = "Lista Prestação de Serviços";
  if (Em(kItemSoDigitos)) {
    g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 0, DigitosWAbrasfV2Servico(s.ItemListaServico), kItem);
  } else if (Em(kItemSemZeroInicial)) {
    const std::string& item = s.ItemListaServico;
    g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 0,
             !item.empty() && item[0] == '0' ? rtl::Copy(item, 2, 4) : item, kItem);
  } else if (Provedor == proNotaInteligente) {
    g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico, kItem);
  } else if (!Em(kSemItemNemCnae)) {
    g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 0, s.ItemListaServico, kItem);
  }

  const char* kCnae = "Classificação Nacional de Atividades Econômicas";
  if (Em(kCnaeSempre))
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 1, DigitosWAbrasfV2Servico(s.CodigoCnae), kCnae);
  else if (!Em(kSemItemNemCnae))
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, DigitosWAbrasfV2Servico(s.CodigoCnae), kCnae);

  const char* kTributacao = "Codigo de tributação pelo ISSQN do municipio";
  if (Em(kTributacaoSempre))
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1,
             DigitosWAbrasfV2Servico(s.CodigoTributacaoMunicipio), kTributacao);
  else if (Em(kTributacaoComoGravada))
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
             kTributacao);
  else if (Provedor != proElotech && Provedor != proMegaSoft)
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
             DigitosWAbrasfV2Servico(s.CodigoTributacaoMunicipio), kTributacao);

  const std::string discriminacao =
      rtl::StringReplace(s.Discriminacao, ";", QuebradeLinha, rtl::rfReplaceAll);
  const char* kDiscriminacao = "Discriminação do Serviço";
  const bool megasoft = Provedor == proMegaSoft;
  if (!megasoft)
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, kDiscriminacao);
  g.wCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, DigitosWAbrasfV2Servico(s.CodigoMunicipio),
           "Código do Município");
  if (megasoft) {
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
             kTributacao);
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, kDiscriminacao);
  }

  if (Em(kPaisSempre))
    g.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 1, s.CodigoPais, "Código do País");
  else if (Provedor == proAbacov2 ? s.ExigibilidadeISS == exiExportacao : !Em(kSemPais))
    g.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");

  const char* kExigibilidade = "Indicador da Exigibilidade do ISS";
  if (Provedor == proSigep)
    g.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 2, 1,
             "0" + ExigibilidadeISSToStr(s.ExigibilidadeISS), kExigibilidade);
  else if (!Em(kSemExigibilidade))
    g.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, ExigibilidadeISSToStr(s.ExigibilidadeISS),
             kExigibilidade);

  if (Em(kIncidenciaSempre))
    g.wCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, 1, s.MunicipioIncidencia,
             "Municipio de Incidencia");
  else if (!Em(kSemExigibilidade))
    g.wCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
             "Municipio de Incidencia");
  g.wCampo(tcStr, "#37", "NumeroProcesso", 1, 30, tecnos ? 1 : 0, s.NumeroProcesso,
           "Número do Processo");

  if (tecnos) g.wGrupo("/tcDadosServico");
  if (Provedor == proElotech) GerarListaItensServico();
  g.wGrupo("/Servico");
}

void TNFSeW_ABRASFv2::GerarListaItensServico() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  g.wGrupo("ListaItensServico");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    g.wGrupo("ItemServico");
    g.wCampo(tcStr, "", "ItemListaServico", 1, 6, 1, item.ItemListaServico);
    g.wCampo(tcStr, "", "CodigoCnae", 1, 7, 0, s.CodigoCnae);
    g.wCampo(tcStr, "", "Descricao", 1, 20, 0, item.Descricao);
    g.wCampo(tcStr, "", "Tributavel", 1, 1, 0, SimNaoToStr(item.Tributavel));
    g.wCampo(tcDe2, "", "Quantidade", 0, 17, 0, item.Quantidade);
    g.wCampo(tcDe2, "", "ValorUnitario", 0, 17, 0, item.ValorUnitario);
    g.wCampo(tcDe2, "", "ValorDesconto", 0, 17, 1, item.DescontoCondicionado);
    g.wCampo(tcDe2, "", "ValorLiquido", 0, 17, 1, item.ValorTotal);
    g.wGrupo("/ItemServico");
  }
  g.wGrupo("/ListaItensServico");
}

void TNFSeW_ABRASFv2::GerarListaServicos() {
  dfe::TGerador& g = Gerador();
  const TDadosServico& s = NFSe->Servico;
  const bool systemPro = Provedor == proSystemPro;
  if (!systemPro) g.wGrupo("ListaServicos");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    g.wGrupo("Servico");
    g.wGrupo("Valores");
    g.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, item.ValorServicos, "Valor do Serviço");
    g.wCampo(tcDe2, "#14", "ValorDeducoes", 1, 15, 1, item.ValorDeducoes,
             "Valor das deduções para ISSQN");
    g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 1, item.ValorIss, "Valor do Imposto sobre Serviço");
    if (systemPro) {
      g.wCampo(tcDe2, "", "ValorTTS", 1, 15, 0, item.ValorTaxaTurismo);
      g.wCampo(tcDe2, "", "QuantDiarias", 1, 15, 0, item.QuantidadeDiaria);
    }
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 1, item.Aliquota, "Alíquota");
    g.wCampo(tcDe2, "#24", "BaseCalculo", 1, 15, 1, item.BaseCalculo,
             "Valor da Base de Cálculo do ISSQN");
    if (systemPro) {
      g.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, item.DescontoIncondicionado,
               "Valor Desconto Incondicionado");
      g.wCampo(tcDe2, "#28", "DescontoCondicionado", 1, 15, 0, item.DescontoCondicionado,
               "Valor Desconto Condicionado");
      g.wCampo(tcDe2, "#15", "ValorPis", 1, 15, 1, item.ValorPis, "Valor do PIS");
      g.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, 1, item.ValorCofins, "Valor do COFINS");
      g.wCampo(tcDe2, "#17", "ValorInss", 1, 15, 1, item.ValorInss, "Valor do INSS");
      g.wCampo(tcDe2, "#18", "ValorIr", 1, 15, 1, item.ValorIr, "Valor do IR");
      g.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, 1, item.ValorCsll, "Valor do CSLL");
    }
    g.wGrupo("/Valores");
    g.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1,
             SituacaoTributariaToStr(s.Valores.IssRetido, proNenhum), "Indicador de ISS Retido");
    g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico,
             "Lista Prestação de Serviços");
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, DigitosWAbrasfV2Servico(s.CodigoCnae),
             "Classificação Nacional de Atividades Econômicas");
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
             DigitosWAbrasfV2Servico(s.CodigoTributacaoMunicipio), "Codigo de tributação pelo ISSQN do municipio");
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1,
             rtl::StringReplace(item.Discriminacao, ";", QuebradeLinha, rtl::rfReplaceAll),
             "Discriminação do Serviço");
    g.wCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, DigitosWAbrasfV2Servico(s.CodigoMunicipio),
             "Código do Município");
    g.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");
    g.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, ExigibilidadeISSToStr(s.ExigibilidadeISS),
             "Indicador da Exigibilidade do ISS");
    g.wCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
             "Municipio de Incidencia");
    g.wCampo(tcStr, "#37", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
    if (systemPro && s.Valores.IssRetido != stNormal)
      g.wCampo(tcStr, "#21", "ResponsavelRetencao", 1, 1, 1,
               ResponsavelRetencaoToStr(s.ResponsavelRetencao),
               "Indicador de Responsável pela Retenção");
    g.wGrupo("/Servico");
  }
  if (!systemPro) g.wGrupo("/ListaServicos");
}

void TNFSeW_ABRASFv2::GerarValoresServico() {
  dfe::TGerador& g = Gerador();
  const TValores& v = NFSe->Servico.Valores;
  g.wGrupo("ValoresServico");
  g.wCampo(tcDe2, "#15", "ValorPis", 1, 15, 1, v.ValorPis, "Valor do PIS");
  g.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, 1, v.ValorCofins, "Valor do COFINS");
  g.wCampo(tcDe2, "#17", "ValorInss", 1, 15, 1, v.ValorInss, "Valor do INSS");
  g.wCampo(tcDe2, "#18", "ValorIr", 1, 15, 1, v.ValorIr, "Valor do IR");
  g.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, 1, v.ValorCsll, "Valor do CSLL");
  g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  g.wCampo(tcDe2, "#13", "ValorLiquidoNfse", 1, 15, 1, v.ValorLiquidoNfse,
           "Valor Liquido da NFS-e");
  g.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  g.wGrupo("/ValoresServico");
}

}  // namespace nfse_legacy
