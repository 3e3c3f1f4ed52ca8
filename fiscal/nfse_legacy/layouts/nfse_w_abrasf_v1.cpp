#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v1.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using detail::TProvedores;
using dfe::tcDatHor;
using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosWAbrasfV1(const std::string& s) { return rtl::OnlyNumber(s); }

// W5 step 1.
constexpr TProvedores kDefTiposDoServicoWAbrasfV1{proProdemge, proBHISS,      proNatal,
                                         proPronim,   proNFSeBrasil, proTinus};
constexpr TProvedores kRaizSemAtributoWAbrasfV1{proBetha, proNFSeBrasil};
constexpr TProvedores kIdRpsMaisNumero{proRecife, proSalvador, proSmarAPDv1};
constexpr TProvedores kSemRegimeEspecialWAbrasfV1{proPublica, proDBSeller};
constexpr TProvedores kComOutrasInformacoes{proBetha, proSimplISS, proFISSLex};
// The money fields these always write; the others leave them out when zero.
constexpr TProvedores kValoresSempre{proISSNet, proGINFES, proRecife,    proThema,
                                     proPronim, proNFSeBrasil, proDSFSJC};
// ValorIssRetido after ValorLiquidoNfse instead of after ValorIss.
constexpr TProvedores kIssRetidoAposLiquido{proBetha, proGovBR, proPronim};
constexpr TProvedores kOutrasRetencoesSempre{proPronim, proNFSeBrasil};
constexpr TProvedores kBaseCalculoSempre{proNatal, proPronim};
constexpr TProvedores kAliquotaSempre{proISSNet,         proWebISS, proGovBR,
                                      proPronim,         proMetropolisWeb, proDSFSJC};
constexpr TProvedores kAliquotaFracao{proAbaco, proRJ, proPublica, proBHISS};
constexpr TProvedores kItemSoDigitosWAbrasfV1{proISSNet, proWebISS,  proAbaco,
                                     proBetha,  proRecife, proIssCuritiba};
constexpr TProvedores kCpfCnpjPrestador{proISSNet, proActcon};
constexpr TProvedores kIdentificacaoTomadorSempre{proISSNet, proSimplISS, proFISSLex, proPronim,
                                                  proLexsom};
constexpr TProvedores kInscricaoEstadualTomador{proBetha, proSimplISS, proFISSLex};

// The municipality whose description goes out untreated.
constexpr const char* kMunicipioDiscriminacaoBruta = "3304557";

}  // namespace

std::string TNFSeW_ABRASFv1::ObterNomeArquivo() { return DigitosWAbrasfV1(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_ABRASFv1::GerarXml() {
  IniciarGeracao();
  if (Em(kDefTiposDoServicoWAbrasfV1)) DefTipos = ServicoEnviar;
  if (Provedor == proWebISS) DefTipos.clear();
  MontarAtributo(false);

  dfe::TGerador& g = Gerador();
  g.SetPrefixo("");
  g.wGrupo(Em(kRaizSemAtributoWAbrasfV1) ? "Rps" : "Rps" + Atributo);

  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  NFSe->InfID.ID = Em(kIdRpsMaisNumero) ? "rps" + DigitosWAbrasfV1(rps.Numero)
                                        : DigitosWAbrasfV1(rps.Numero) + rps.Serie;

  g.SetPrefixo(Prefixo4);
  GerarXML_ABRASF_v1();
  g.SetPrefixo("");
  g.wGrupo("/Rps");
  return ConcluirGeracao();
}

void TNFSeW_ABRASFv1::GerarXML_ABRASF_v1() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;

  std::string abertura = "InfRps";
  if (!Identificador.empty())
    abertura += detail::AtributoXml(Identificador, Provedor == proNFSeBrasil
                                                    ? n.IdentificacaoRps.Numero
                                                    : n.InfID.ID);
  g.wGrupo(abertura);

  GerarIdentificacaoRPS();
  g.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data de emissão");
  g.wCampo(tcStr, "#5", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao),
           "Indicador de Natureza de Operação");
  if (n.RegimeEspecialTributacao != retNenhum && !Em(kSemRegimeEspecialWAbrasfV1))
    g.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
             RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
             "Regime Especial de Tributação do ISSQN");
  if (Provedor != proNFSeBrasil) {
    g.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
             SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
    g.wCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, 1, SimNaoToStr(n.IncentivadorCultural),
             "Indicador de Incentivador Cultural");
  }
  g.wCampo(tcStr, "#9", "Status", 1, 1, 1, StatusRPSToStr(n.Status), "Indicador de Status");
  if (Em(kComOutrasInformacoes))
    g.wCampo(tcStr, "#11", "OutrasInformacoes", 1, 255, 0, n.OutrasInformacoes,
             "Outras Informações");

  abrasf::GerarRPSSubstituido(g, n.RpsSubstituido);
  GerarServicoValores();
  GerarPrestador();
  GerarTomador();
  GerarIntermediarioServico();
  if (!n.ConstrucaoCivil.CodigoObra.empty())
    abrasf::GerarConstrucaoCivil(g, n.ConstrucaoCivil, "ContrucaoCivil");
  if (Provedor == proBetha) GerarCondicaoPagamento();
  if (Provedor == proPublica) GerarCondicaoPagamentoPublica();

  g.wGrupo("/InfRps");
}

void TNFSeW_ABRASFv1::GerarIdentificacaoRPS() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  g.wGrupo("IdentificacaoRps");
  g.wCampo(tcStr, "#1", "Numero", 1, 15, 1, DigitosWAbrasfV1(rps.Numero), "Numero do RPS");
  g.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  g.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(rps.Tipo), "Tipo do RPS");
  g.wGrupo("/IdentificacaoRps");
}

void TNFSeW_ABRASFv1::GerarServicoValores() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const bool brasil = Provedor == proNFSeBrasil;
  const int sempre = Em(kValoresSempre) ? 1 : 0;

  g.wGrupo("Servico");
  g.wGrupo("Valores");
  g.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  g.wCampo(tcDe2, "#14", "ValorDeducoes", 1, 15, sempre, v.ValorDeducoes,
           "Valor das deduções para ISSQN");
  if (Provedor == proRecife)
    g.wCampo(tcDe2, "#14", "ValorTotalRecebido", 1, 15, 1, v.ValorTotalRecebido,
             "Valor Total Recebido");
  g.wCampo(tcDe2, "#15", "ValorPis", 1, 15, sempre, v.ValorPis, "Valor do PIS");
  g.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, sempre, v.ValorCofins, "Valor do COFINS");
  g.wCampo(tcDe2, "#17", "ValorInss", 1, 15, sempre, v.ValorInss, "Valor do INSS");
  g.wCampo(tcDe2, "#18", "ValorIr", 1, 15, sempre, v.ValorIr, "Valor do IR");
  g.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, sempre, v.ValorCsll, "Valor do CSLL");
  g.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaToStr(v.IssRetido, proNenhum),
           "Indicador de ISS Retido");
  g.wCampo(tcDe2, "#21", "ValorIss", 1, 15, sempre, v.ValorIss,
           "Valor do Imposto sobre Serviço");
  const bool retidoAposLiquido = Em(kIssRetidoAposLiquido);
  if (!retidoAposLiquido && !brasil)
    g.wCampo(tcDe2, "#22", "ValorIssRetido", 1, 15, 0, v.ValorIssRetido, "Valor Retenção ISS");
  g.wCampo(tcDe2, "#23", "OutrasRetencoes", 1, 15, Em(kOutrasRetencoesSempre) ? 1 : 0,
           v.OutrasRetencoes, "Valor de Outras Retenções");
  if (!brasil)
    g.wCampo(tcDe2, "#24", "BaseCalculo", 1, 15, Em(kBaseCalculoSempre) ? 1 : 0, v.BaseCalculo,
             "Valor da Base de Cálculo do ISSQN");

  // The rate is a percentage (5 for 5 %); some write it as a fraction.
  const double aliquota = v.Aliquota;
  const bool simples = n.OptanteSimplesNacional == snSim;
  if (Em(kAliquotaSempre))
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 1, aliquota, "Alíquota");
  else if (Provedor == proGINFES)
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, simples ? 1 : 0, aliquota / 100, "Alíquota");
  else if (Em(kAliquotaFracao))
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 0, aliquota / 100, "Alíquota");
  else if (Provedor == proRecife)
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, simples ? 0 : 1, aliquota, "Alíquota");
  else if (Provedor == proThema)
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 1, aliquota / 100, "Alíquota");
  else if (brasil)
    g.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 1, aliquota, "Alíquota");
  else
    g.wCampo(tcDe4, "#25", "Aliquota", 1, 5, 0, aliquota, "Alíquota");

  if (!brasil)
    g.wCampo(tcDe2, "#26", "ValorLiquidoNfse", 1, 15, 0, v.ValorLiquidoNfse,
             "Valor Liquido da NFS-e");
  if (retidoAposLiquido)
    g.wCampo(tcDe2, "#22", "ValorIssRetido", 1, 15, 0, v.ValorIssRetido, "Valor Retenção ISS");
  g.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, brasil ? 1 : 0,
           v.DescontoIncondicionado, "Valor Desconto Incondicionado");
  g.wCampo(tcDe2, "#28", "DescontoCondicionado", 1, 15, brasil ? 1 : 0, v.DescontoCondicionado,
           "Valor Desconto Condicionado");
  g.wGrupo("/Valores");

  if (!brasil) {
    if (Em(kItemSoDigitosWAbrasfV1)) {
      g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, DigitosWAbrasfV1(s.ItemListaServico),
               "Lista Prestação de Serviços");
    } else if (Provedor == proSimplISS) {
      const std::string& item = s.ItemListaServico;
      g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1,
               !item.empty() && item[0] == '0' ? item.substr(1) : item);
    } else {
      g.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico,
               "Lista Prestação de Serviços");
    }
  }
  if (brasil) {
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
             "Codigo de tributação pelo ISSQN do municipio");
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 1, DigitosWAbrasfV1(s.CodigoCnae),
             "Classificação Nacional de Atividades Econômicas");
  } else if (Provedor != proPublica) {
    g.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, DigitosWAbrasfV1(s.CodigoCnae),
             "Classificação Nacional de Atividades Econômicas");
    g.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
             "Codigo de tributação pelo ISSQN do municipio");
  }

  const std::string discriminacao =
      rtl::StringReplace(s.Discriminacao, ";", QuebradeLinha, rtl::rfReplaceAll);
  if (n.PrestadorServico.Endereco.CodigoMunicipio == kMunicipioDiscriminacaoBruta)
    // Without the text treatment (accents and line breaks kept), but still escaped so that
    // the document stays XML.
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, detail::EscaparTexto(discriminacao),
             "Discriminação do Serviço", false);
  else
    g.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao,
             "Discriminação do Serviço");
  if (Provedor == proPublica)
    g.wCampo(tcStr, "", "InformacoesComplementares", 1, 255, 0, n.OutrasInformacoes);
  g.wCampo(tcStr, "#33", Provedor == proISSNet ? "MunicipioPrestacaoServico" : "CodigoMunicipio",
           1, 7, 1, DigitosWAbrasfV1(s.CodigoMunicipio), "Código do Município");

  if (Provedor == proSimplISS) {
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
      g.wGrupo("ItensServico");
      g.wCampo(tcStr, "#33a", "Descricao", 1, 100, 1, item.Descricao, "Descrição do serviço");
      g.wCampo(tcDe2, "#33b", "Quantidade", 1, 15, 1, item.Quantidade, "Quantidade");
      g.wCampo(tcDe4, "#33c", "ValorUnitario", 1, 15, 1, item.ValorUnitario, "Valor Unitário");
      g.wGrupo("/ItensServico");
    }
    if (s.ItemServico.Count() > 10)
      g.wAlerta("#33a", "ItensServico",
                "Número de ocorrências maior que o máximo permitido - Máximo 10",
                "Quantidade de Itens na lista");
  }
  g.wGrupo("/Servico");
}

void TNFSeW_ABRASFv1::GerarPrestador() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoPrestador& p = NFSe->Prestador;
  g.wGrupo("Prestador");
  if (Em(kCpfCnpjPrestador))
    abrasf::GerarCpfCnpj(g, "#34", p.Cnpj);
  else
    g.wCampo(tcStr, "#34", "Cnpj", 14, 14, 1, DigitosWAbrasfV1(p.Cnpj), "CNPJ(MF)");
  g.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal,
           "Inscrição Municipal");
  g.wGrupo("/Prestador");
}

void TNFSeW_ABRASFv1::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const TIdentificacaoTomador& id = t.IdentificacaoTomador;
  const TEndereco& e = t.Endereco;

  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && e.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    g.wCampo(tcStr, "#", "Tomador", 0, 1, 1, "");
    return;
  }

  g.wGrupo("Tomador");
  const bool semIdentificacao =
      e.UF == "EX" ||
      (id.CpfCnpj.empty() && id.InscricaoMunicipal.empty() && id.InscricaoEstadual.empty());
  if (!semIdentificacao || Em(kIdentificacaoTomadorSempre)) {
    g.wGrupo("IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) abrasf::GerarCpfCnpj(g, "#36", id.CpfCnpj);
    g.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
             "Inscrição Municipal");
    if (Em(kInscricaoEstadualTomador))
      g.wCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, 0, id.InscricaoEstadual,
               "Inscrição Estadual");
    g.wGrupo("/IdentificacaoTomador");
  }

  g.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome");
  if (!e.Endereco.empty() || !e.Numero.empty() || !e.Bairro.empty() ||
      !e.CodigoMunicipio.empty() || !e.UF.empty() || !e.CEP.empty()) {
    const bool issnet = Provedor == proISSNet;
    g.wGrupo("Endereco");
    g.wCampo(tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
    g.wCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número");
    g.wCampo(tcStr, "#41", "Complemento", 1, 60, Provedor == proNFSeBrasil ? 1 : 0, e.Complemento,
             "Complemento (Endereço)");
    g.wCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
    g.wCampo(tcStr, "#43", issnet ? "Cidade" : "CodigoMunicipio", 7, 7, 0,
             DigitosWAbrasfV1(e.CodigoMunicipio), "Código do Município");
    g.wCampo(tcStr, "#44", issnet ? "Estado" : "Uf", 2, 2, 0, e.UF, "Sigla da UF");
    g.wCampo(tcStr, "#45", "Cep", 8, 8, 0, DigitosWAbrasfV1(e.CEP), "CEP");
    g.wGrupo("/Endereco");
  }

  const TContato& c = t.Contato;
  if (Provedor == proNFSeBrasil) {
    g.wCampo(tcStr, "#47", "Email", 1, 80, 1, c.Email, "Endereço de Email");
    g.wCampo(tcStr, "#46", "Telefone", 1, 11, 1, DigitosWAbrasfV1(c.Telefone), "Telefone");
  } else if (!c.Telefone.empty() || !c.Email.empty()) {
    g.wGrupo("Contato");
    g.wCampo(tcStr, "#46", "Telefone", 1, 11, 0, DigitosWAbrasfV1(c.Telefone), "Telefone");
    g.wCampo(tcStr, "#47", "Email", 1, 80, 0, c.Email, "Endereço de Email");
    g.wGrupo("/Contato");
  }
  g.wGrupo("/Tomador");
}

void TNFSeW_ABRASFv1::GerarIntermediarioServico() {
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  if (i.RazaoSocial.empty() && i.CpfCnpj.empty()) return;
  dfe::TGerador& g = Gerador();
  g.wGrupo("IntermediarioServico");
  g.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, 0, i.RazaoSocial, "Razão Social ou Nome");
  abrasf::GerarCpfCnpj(g, "#49", i.CpfCnpj);
  g.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal,
           "Inscrição Municipal");
  g.wGrupo("/IntermediarioServico");
}

void TNFSeW_ABRASFv1::GerarCondicaoPagamento() {
  dfe::TGerador& g = Gerador();
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  g.wGrupo("CondicaoPagamento");
  if (c.QtdParcela < 1) {
    g.wCampo(tcStr, "#53", "Condicao", 1, 15, 1, "A_VISTA", "Forma de Pagamento");
  } else {
    g.wCampo(tcStr, "#53", "Condicao", 1, 15, 1, CondicaoPagamentoToStr(c.Condicao),
             "Forma de Pagamento");
    g.wCampo(tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela, "Quantidade de Parcelas");
    for (int i = 0; i < c.Parcelas.Count(); ++i) {
      const TParcelasCollectionItem& p = c.Parcelas.Items(i);
      g.wGrupo("Parcelas");
      g.wCampo(tcInt, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
      g.wCampo(tcDatVcto, "#55", "DataVencimento", 10, 10, 1, p.DataVencimento,
               "Data de vencimento");
      g.wCampo(tcDe2, "#55", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela");
      g.wGrupo("/Parcelas");
    }
  }
  g.wGrupo("/CondicaoPagamento");
}

void TNFSeW_ABRASFv1::GerarCondicaoPagamentoPublica() {
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  if (c.QtdParcela <= 0) return;
  dfe::TGerador& g = Gerador();
  g.wGrupo("CondicaoPagamento");
  for (int i = 0; i < c.Parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = c.Parcelas.Items(i);
    g.wGrupo("Parcelas");
    g.wCampo(tcInt, "#53", "Condicao", 1, 15, 1, CondicaoPagamentoToCodigo(p.Condicao),
             "Forma de Pagamento");
    g.wCampo(tcInt, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
    g.wCampo(tcDe2, "#55", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela");
    g.wCampo(tcStr, "#55", "DataVencimento", 10, 10, 1,
             rtl::FormatDateTime("yyyy-mm-dd", p.DataVencimento), "Data de vencimento");
    g.wGrupo("/Parcelas");
  }
  g.wGrupo("/CondicaoPagamento");
}

}  // namespace nfse_legacy
