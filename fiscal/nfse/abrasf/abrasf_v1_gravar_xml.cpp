#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

bool TNFSeW_ABRASFv1::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  TNoXml raiz = CriarElemento("Rps");
  const std::string& ns = Provider().GetConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  if (FormatoDiscriminacao != fdNenhum) GerarDiscriminacao();
  Anexar(*Document().Root(), GerarInfRps());
  return true;
}

void TNFSeW_ABRASFv1::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  NrOcorrNaturezaOperacao = 1;
  NrOcorrRegimeEspecialTributacao = 0;
  NrOcorrOptanteSN = 1;
  NrOcorrIncentCult = 1;
  NrOcorrStatus = 1;
  NrOcorrOutrasInformacoes = -1;
  NrOcorrCodigoCnae = 0;
  NrOcorrCodTribMun = 0;
  NrOcorrInformacoesComplemetares = -1;
  NrOcorrValorDeducoes = 0;
  NrOcorrValorTotalRecebido = -1;
  NrOcorrValorPis = 0;
  NrOcorrValorCofins = 0;
  NrOcorrValorInss = 0;
  NrOcorrValorIr = 0;
  NrOcorrValorCsll = 0;
  NrOcorrValorIss = 0;
  NrOcorrValorISSRetido_1 = 0;
  NrOcorrValorISSRetido_2 = -1;
  NrOcorrOutrasRet = 0;
  NrOcorrBaseCalc = 0;
  NrOcorrAliquota = 0;
  NrOcorrValLiq = 0;
  NrOcorrDescIncond = 0;
  NrOcorrDescCond = 0;
  NrOcorrInscMunTomador = 0;
  NrOcorrInscEstTomador = -1;
  NrOcorrComplTomador = 0;
  NrOcorrCodigoPaisTomador = 0;
  NrOcorrFoneTomador = 0;
  NrOcorrEmailTomador = 0;
  NrOcorrRazaoSocialInterm = 0;
  NrOcorrRespRetencao = -1;
  NrOcorrMunIncid = 0;
  NrOcorrIdCidade = -1;
  GerarTagTomadorMesmoVazia = false;
  GerarAtividadeEventoAposConstrucaoCivil = false;
  GerarAtividadeEventoAposIncentivoFiscal = false;
}

TNoXml TNFSeW_ABRASFv1::GerarInfRps() {
  DefinirIDRps();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfRps");
  const std::string& identificador = p.GetConfigGeral().Identificador;
  if (!identificador.empty()) e->SetAttribute(identificador, n.InfID.ID);

  Anexar(*e, GerarIdentificacaoRps());
  Campo(*e, FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");
  Campo(*e, tcStr, "#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao,
        NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação");
  if (n.RegimeEspecialTributacao != retNenhum)
    Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 1, NrOcorrRegimeEspecialTributacao,
          p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
          "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN,
        p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult,
        p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural");
  Campo(*e, tcStr, "#9", "Status", 1, 1, NrOcorrStatus, p.StatusRPSToStr(n.StatusRps),
        "Indicador de Status");
  CampoComQuebras(*e, "#11", "OutrasInformacoes", 1, 255, NrOcorrOutrasInformacoes,
                  n.OutrasInformacoes, "Outras Informações");
  if (!n.RpsSubstituido.Numero.empty()) Anexar(*e, GerarRpsSubstituido());
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarDadosImovel());
  Anexar(*e, GerarCondicaoPagamento());
  Anexar(*e, GerarConstrucaoCivil());
  if (GerarAtividadeEventoAposConstrucaoCivil) Anexar(*e, GerarEvento());
  Anexar(*e, GerarExportacao());
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarIdentificacaoRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  TNoXml e = CriarElemento("IdentificacaoRps");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS");
  Campo(*e, tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
  Campo(*e, tcStr, "#3", "Tipo", 1, 1, 1, Provider().TipoRPSToStr(r.Tipo), "Tipo do RPS");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  TNoXml e = CriarElemento("RpsSubstituido");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS Substituido");
  Campo(*e, tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido");
  Campo(*e, tcStr, "#3", "Tipo", 1, 1, 1, Provider().TipoRPSToStr(r.Tipo),
        "Tipo do RPS Substituido");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  CampoComQuebras(*e, "#", "InformacoesComplementares", 1, 255, NrOcorrInformacoesComplemetares,
                  n.InformacoesComplementares);
  Anexar(*e, GerarMunicipioPrestacao());
  Anexar(*e, GerarItensServico());
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarMunicipioPrestacao() {
  return EscreverCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1,
                       rtl::OnlyNumber(NFSe().Servico.CodigoMunicipio), "Código IBGE do município");
}

TNoXml TNFSeW_ABRASFv1::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  Campo(*e, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  Campo(*e, tcDe2, "#14", "ValorDeducoes", 1, 15, NrOcorrValorDeducoes, v.ValorDeducoes,
        "Valor das deduções para ISSQN");
  Campo(*e, tcDe2, "#14", "ValorTotalRecebido", 1, 15, NrOcorrValorTotalRecebido,
        v.ValorTotalRecebido, "Valor Total Recebido");
  Campo(*e, tcDe2, "#15", "ValorPis", 1, 15, NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  Campo(*e, tcDe2, "#16", "ValorCofins", 1, 15, NrOcorrValorCofins, v.ValorCofins,
        "Valor do COFINS");
  Campo(*e, tcDe2, "#17", "ValorInss", 1, 15, NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  Campo(*e, tcDe2, "#18", "ValorIr", 1, 15, NrOcorrValorIr, v.ValorIr, "Valor do IR");
  Campo(*e, tcDe2, "#19", "ValorCsll", 1, 15, NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, 1, Provider().SituacaoTributariaToStr(v.IssRetido),
        "Indicador de ISS Retido");
  Campo(*e, tcDe2, "#21", "ValorIss", 1, 15, NrOcorrValorIss, v.ValorIss,
        "Valor do Imposto sobre Serviço");
  Campo(*e, tcDe2, "#22", "ValorIssRetido", 1, 15, NrOcorrValorISSRetido_1, v.ValorIssRetido);
  Campo(*e, tcDe2, "#23", "OutrasRetencoes", 1, 15, NrOcorrOutrasRet, v.OutrasRetencoes,
        "Valor de Outras Retenções");
  Campo(*e, tcDe2, "#24", "BaseCalculo", 1, 15, NrOcorrBaseCalc, v.BaseCalculo,
        "Valor da Base de Cálculo do ISSQN");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota,
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  Campo(*e, tcDe2, "#26", "ValorLiquidoNfse", 1, 15, NrOcorrValLiq, v.ValorLiquidoNfse,
        "Valor Liquido da NFS-e");
  Campo(*e, tcDe2, "#22", "ValorIssRetido", 1, 15, NrOcorrValorISSRetido_2, v.ValorIssRetido);
  Campo(*e, tcDe2, "#27", "DescontoIncondicionado", 1, 15, NrOcorrDescIncond,
        v.DescontoIncondicionado, "Valor Desconto Incondicionado");
  Campo(*e, tcDe2, "#28", "DescontoCondicionado", 1, 15, NrOcorrDescCond, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  return e;
}

TNosXml TNFSeW_ABRASFv1::GerarItensServico() { return {}; }

TNoXml TNFSeW_ABRASFv1::GerarPrestador() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  TNoXml e = CriarElemento("Prestador");
  Anexar(*e, GerarCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return GerarTagTomadorMesmoVazia ? CriarElemento("Tomador") : nullptr;
  TNoXml e = CriarElemento("Tomador");
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty())
    Anexar(*e, GerarIdentificacaoTomador());
  Campo(*e, tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  Anexar(*e, GerarEnderecoTomador());
  Anexar(*e, GerarContatoTomador());
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarIdentificacaoTomador() {
  const TIdentificacao& id = NFSe().Tomador.IdentificacaoTomador;
  TNoXml e = CriarElemento("IdentificacaoTomador");
  if (!id.CpfCnpj.empty()) Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador,
        id.InscricaoMunicipal, "Inscrição Municipal");
  Campo(*e, tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, id.InscricaoEstadual,
        "Inscrição Estadual");
  Campo(*e, tcStr, "#39", "Nif", 1, 40, 0, id.Nif, "NIF");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarEnderecoTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty() && end.Numero.empty() && end.Bairro.empty() &&
      end.CodigoMunicipio.empty() && end.UF.empty() && end.CEP.empty())
    return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, 0, end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 0, end.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, end.Complemento, "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 0, end.Bairro, "Bairro");
  for (TNoXml& no : GerarCodigoMunicipioUF()) Anexar(*e, std::move(no));
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 0, rtl::OnlyNumber(end.CEP), "CEP");
  return e;
}

std::array<TNoXml, 3> TNFSeW_ABRASFv1::GerarCodigoMunicipioUF() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  const std::string codigo = rtl::OnlyNumber(end.CodigoMunicipio);
  std::array<TNoXml, 3> nos;
  nos[0] = EscreverCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, codigo,
                         "Código IBGE do município");
  nos[1] = EscreverCampo(tcStr, "#44", "Uf", 2, 2, 0, end.UF, "Sigla da UF");
  if (codigo == "9999999" || NrOcorrCodigoPaisTomador == 1)
    nos[2] = EscreverCampo(tcInt, "#45", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador,
                           end.CodigoPais, "Código do País");
  return nos;
}

TNoXml TNFSeW_ABRASFv1::GerarContatoTomador() {
  const TContato& c = NFSe().Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNoXml e = CriarElemento("Contato");
  Campo(*e, tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, rtl::OnlyNumber(c.Telefone),
        "Telefone");
  Campo(*e, tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNoXml e = CriarElemento("IntermediarioServico");
  Campo(*e, tcStr, "#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome");
  Anexar(*e, GerarCPFCNPJ(i.Identificacao.CpfCnpj));
  Campo(*e, tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty()) return nullptr;
  // The 1.00 schema spells the element so (without the "s"), and municipalities validate
  // against it.
  TNoXml e = CriarElemento("ContrucaoCivil");
  Campo(*e, tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
  Campo(*e, tcStr, "#52", "Art", 1, 15, 1, c.Art, "Arte");
  return e;
}

TNoXml TNFSeW_ABRASFv1::GerarEvento() { return nullptr; }
TNoXml TNFSeW_ABRASFv1::GerarGrupoEnderecoNacional() { return nullptr; }
TNoXml TNFSeW_ABRASFv1::GerarGrupoEnderecoExterior() { return nullptr; }
TNoXml TNFSeW_ABRASFv1::GerarCondicaoPagamento() { return nullptr; }
TNosXml TNFSeW_ABRASFv1::GerarParcelas() { return {}; }
TNoXml TNFSeW_ABRASFv1::GerarDestinatario() { return nullptr; }
TNoXml TNFSeW_ABRASFv1::GerarDadosImovel() { return nullptr; }
TNoXml TNFSeW_ABRASFv1::GerarExportacao() { return nullptr; }

}  // namespace nfse
