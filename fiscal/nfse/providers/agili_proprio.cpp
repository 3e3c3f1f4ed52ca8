#include "fiscal/nfse/providers/agili_proprio.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcDe6;
using dfe::tcInt;
using dfe::tcStr;
using detail::TPar;
using detail::TextoDoPar;
using detail::ValorDoPar;
using dfe::TRUViXmlNode;

namespace {

constexpr TPar<TTipoRPS> kAgiliTipoRPS[] = {{"-2", trRPS}, {"-4", trNFConjugada}, {"-5", trCupom}};
constexpr TPar<TnfseSimNao> kAgiliSimNao[] = {{"0", snNao}, {"1", snSim}};
constexpr TPar<TnfseRegimeEspecialTributacao> kAgiliRegimeEscrita[] = {
    {"", retNenhum},
    {"-2", retEstimativa},
    {"-4", retCooperativa},
    {"-5", retMicroempresarioIndividual},
    {"-6", retMicroempresarioEmpresaPP}};
constexpr TPar<TnfseRegimeEspecialTributacao> kAgiliRegimeLeitura[] = {
    {"-1", retNenhum},
    {"-2", retEstimativa},
    {"-4", retCooperativa},
    {"-5", retMicroempresarioIndividual},
    {"-6", retMicroempresarioEmpresaPP}};
constexpr TPar<TnfseResponsavelRetencao> kAgiliResponsavel[] = {
    {"-1", rtTomador}, {"-2", rtIntermediario}, {"-3", rtPrestador}};
// Read back with the fixed-ISS code too: dropping it would turn a fixed-rate note into a
// taxable one.
constexpr TPar<TnfseExigibilidadeISS> kAgiliExigibilidade[] = {
    {"-1", exiExigivel},
    {"-2", exiNaoIncidencia},
    {"-3", exiIsencao},
    {"-4", exiExportacao},
    {"-5", exiImunidade},
    {"-6", exiSuspensaDecisaoJudicial},
    {"-7", exiSuspensaProcessoAdministrativo},
    {"-8", exiISSFixo}};

using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

constexpr const char* kAgiliVersao = "<Versao>1.00</Versao>";

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Agili::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
  FpAtividadeEconomica = rtl::Trim(params.ValorParametro("NomeTagAtividadeEconomica"));
  if (FpAtividadeEconomica.empty()) FpAtividadeEconomica = "CodigoCnaeAtividadeEconomica";
  const std::string naoGerar = rtl::LowerCase(params.ValorParametro("NaoGerarTag"));
  FpNrOcorrCodigoCnae = naoGerar.find("codigocnae") != std::string::npos ? -1 : 1;
  FpNrOcorrItemLei116 = naoGerar.find("itemlei116") != std::string::npos ? -1 : 1;
}

std::string TNFSeW_Agili::FormatarCnae(const std::string& cnae) {
  const std::string d = rtl::OnlyNumber(cnae);
  if (d.size() != 7) return d;
  return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) +
         "." + d.substr(5, 2);
}

std::string TNFSeW_Agili::FormatarItemLei116(const std::string& codigo) {
  const std::string s = std::to_string(rtl::StrToIntDef(rtl::OnlyNumber(codigo), 0));
  return s.size() > 2 ? s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2) : s;
}

bool TNFSeW_Agili::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNoXml raiz = CriarElemento("Rps");
  const std::string& ns = Provider().GetConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  Anexar(*Document().Root(), GerarDeclaracao());
  return true;
}

TNoXml TNFSeW_Agili::GerarDeclaracao() {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  Anexar(*e, GerarIdentificacaoPrestador());
  Campo(*e, tcStr, "#1", "NfseSubstituida", 1, 15, 0, rtl::OnlyNumber(n.NfseSubstituida));
  Anexar(*e, GerarRps());
  Anexar(*e, GerarDadosTomador());
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    Anexar(*e, GerarIntermediario());
  if (!n.ConstrucaoCivil.CodigoObra.empty()) {
    TNoXml c = CriarElemento("ConstrucaoCivil");
    Campo(*c, tcStr, "#1", "CodigoObra", 1, 15, 1, n.ConstrucaoCivil.CodigoObra);
    Campo(*c, tcStr, "#1", "Art", 1, 15, 1, n.ConstrucaoCivil.Art);
    Anexar(*e, std::move(c));
  }
  const std::string regime = p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
  if (!regime.empty()) {
    TNoXml c = CriarElemento("RegimeEspecialTributacao");
    Campo(*c, tcStr, "#1", "Codigo", 1, 1, 1, regime);
    Anexar(*e, std::move(c));
  }
  Campo(*e, tcStr, "#1", "OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional));
  Campo(*e, tcStr, "#1", "OptanteMEISimei", 1, 1, 1, p.SimNaoToStr(n.OptanteMEISimei));
  Campo(*e, tcStr, "#1", "ISSQNRetido", 1, 1, 1,
        p.SimNaoToStr(v.IssRetido == stRetencao ? snSim : snNao));
  if (v.IssRetido != stNormal) {
    TNoXml c = CriarElemento("ResponsavelISSQN");
    Campo(*c, tcStr, "#1", "Codigo", 1, 1, 1,
          p.ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao));
    Anexar(*e, std::move(c));
  }
  GerarAtividade(*e);
  Campo(*e, tcStr, "#1", "CodigoNBS", 4, 12, 0, n.Servico.CodigoNBS);
  {
    TNoXml c = CriarElemento("ExigibilidadeISSQN");
    Campo(*c, tcStr, "#1", "Codigo", 1, 1, 1, p.ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS));
    Anexar(*e, std::move(c));
  }
  Campo(*e, tcStr, "#1", "BeneficioProcesso", 1, 30, 0, n.Servico.NumeroProcesso);
  if (n.OptanteMEISimei == snNao && n.Servico.ExigibilidadeISS != exiIsencao) {
    Anexar(*e, GerarMunicipio("MunicipioPrestacaoServico"));
    Anexar(*e, GerarMunicipio("MunicipioIncidencia"));
  }
  Campo(*e, tcDe2, "#1", "ValorServicos", 1, 15, 1, v.ValorServicos);
  Campo(*e, tcDe2, "#1", "ValorDescontos", 1, 15, 1, v.DescontoIncondicionado);
  Campo(*e, tcDe2, "#1", "ValorPis", 1, 15, 1, v.ValorPis);
  Campo(*e, tcDe2, "#1", "ValorCofins", 1, 15, 1, v.ValorCofins);
  Campo(*e, tcDe2, "#1", "ValorInss", 1, 15, 1, v.ValorInss);
  Campo(*e, tcDe2, "#1", "ValorIrrf", 1, 15, 1, v.ValorIr);
  Campo(*e, tcDe2, "#1", "ValorCsll", 1, 15, 1, v.ValorCsll);
  Campo(*e, tcDe2, "#1", "ValorOutrasRetencoes", 1, 15, 1, v.OutrasRetencoes);
  const TIBSCBSNfse& ibs = n.infNFSe.IBSCBS;
  Campo(*e, tcDe2, "#1", "ValorIBS", 1, 15, 1, ibs.totCIBS.gIBS.gIBSMunTot.vIBSMun);
  Campo(*e, tcDe2, "#1", "AliquotaIBS", 1, 15, 1, ibs.valores.mun.pIBSMun);
  Campo(*e, tcDe2, "#1", "ValorCBS", 1, 15, 1, ibs.totCIBS.gCBS.vCBS);
  Campo(*e, tcDe2, "#1", "AliquotaCBS", 1, 15, 1, ibs.valores.fed.pCBS);
  Campo(*e, tcDe2, "#1", "ValorBaseIBSeCBS", 1, 15, 1, ibs.valores.vBC);
  Campo(*e, tcDe2, "#1", "ValorBaseCalculoISSQN", 1, 15, 0, v.BaseCalculo);
  Campo(*e, tcDe2, "#1", "AliquotaISSQN", 1, 5, 0, v.Aliquota);
  Campo(*e, tcDe2, "#1", "ValorISSQNCalculado", 1, 15, 0, v.ValorIss);
  if (n.OptanteSimplesNacional == snNao && n.OptanteMEISimei == snNao)
    Campo(*e, tcDe2, "#1", "ValorISSQNRecolher", 1, 15, 0, v.ValorIss);
  Campo(*e, tcDe2, "#1", "ValorDeducaoConstCivil", 1, 15, 1, 0.0);
  Campo(*e, tcDe2, "#1", "ValorLiquido", 1, 15, 1, v.ValorLiquidoNfse);
  Campo(*e, tcStr, "#1", "Observacao", 1, 4000, 0, n.OutrasInformacoes);
  Anexar(*e, GerarListaServico());
  Campo(*e, tcStr, "#1", "Versao", 4, 4, 1, "1.00");
  return e;
}

TNoXml TNFSeW_Agili::GerarIdentificacaoPrestador() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  TNoXml e = CriarElemento("IdentificacaoPrestador");
  Campo(*e, tcStr, "#1", "ChaveDigital", 32, 32, 1, ChaveAcesso);
  Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal);
  return e;
}

TNoXml TNFSeW_Agili::GerarRps() {
  const TNFSe& n = NFSe();
  const TIdentificacaoRps& r = n.IdentificacaoRps;
  TNoXml e = CriarElemento("Rps");
  TNoXml id = CriarElemento("IdentificacaoRps");
  Campo(*id, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(r.Numero), "Numero do RPS");
  Campo(*id, tcStr, "#1", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
  Campo(*id, tcStr, "#1", "Tipo", 1, 1, 1, Provider().TipoRPSToStr(r.Tipo), "Tipo do RPS");
  Anexar(*e, std::move(id));
  Campo(*e, tcDat, "#1", "DataEmissao", 10, 10, 1, n.DataEmissao, "Data e Hora de Emissão");
  return e;
}

TNoXml TNFSeW_Agili::GerarDadosTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  TNoXml e = CriarElemento("DadosTomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return e;
  const bool exterior = t.Endereco.UF == "EX";
  if (!exterior) {
    TNoXml id = CriarElemento("IdentificacaoTomador");
    Anexar(*id, GerarCPFCNPJ(t.IdentificacaoTomador.CpfCnpj));
    Campo(*id, tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Anexar(*e, std::move(id));
  }
  Campo(*e, tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
  Campo(*e, tcStr, "#1", "LocalEndereco", 1, 1, 1, exterior ? "2" : "1");
  if (exterior) {
    TNoXml x = CriarElemento("EnderecoExterior");
    Campo(*x, tcStr, "#1", "Descricao", 1, 125, 0, t.Endereco.Endereco);
    Anexar(*x, GerarPais());
    Anexar(*e, std::move(x));
  } else {
    Anexar(*e, GerarEndereco());
  }
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    TNoXml c = CriarElemento("Contato");
    Campo(*c, tcStr, "#1", "Telefone", 1, 14, 0, rtl::OnlyNumber(t.Contato.Telefone));
    Campo(*c, tcStr, "#1", "Email", 1, 300, 0, t.Contato.Email);
    Anexar(*e, std::move(c));
  }
  Campo(*e, tcStr, "#1", "InscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
  return e;
}

TNoXml TNFSeW_Agili::GerarEndereco() {
  const TEndereco& d = NFSe().Tomador.Endereco;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "TipoLogradouro", 1, 120, 1, d.TipoLogradouro);
  Campo(*e, tcStr, "#1", "Logradouro", 1, 120, 1, d.Endereco);
  Campo(*e, tcStr, "#1", "Numero", 1, 10, 1, d.Numero);
  Campo(*e, tcStr, "#1", "Complemento", 1, 300, 0, d.Complemento);
  Campo(*e, tcStr, "#1", "Bairro", 1, 120, 0, d.Bairro);
  TNoXml m = CriarElemento("Municipio");
  Campo(*m, tcStr, "#1", "CodigoMunicipioIBGE", 7, 7, 0, rtl::OnlyNumber(d.CodigoMunicipio));
  Campo(*m, tcStr, "#1", "Descricao", 1, 300, 0, d.xMunicipio);
  Campo(*m, tcStr, "#1", "Uf", 2, 2, 0, d.UF);
  Anexar(*e, std::move(m));
  Anexar(*e, GerarPais());
  Campo(*e, tcStr, "#1", "Cep", 8, 8, 0, rtl::OnlyNumber(d.CEP));
  return e;
}

TNoXml TNFSeW_Agili::GerarPais() {
  const TEndereco& d = NFSe().Tomador.Endereco;
  TNoXml e = CriarElemento("Pais");
  Campo(*e, tcInt, "#1", "CodigoPaisBacen", 4, 4, 1, d.CodigoPais);
  Campo(*e, tcStr, "#1", "Descricao", 1, 300, 0, d.xPais);
  return e;
}

TNoXml TNFSeW_Agili::GerarIntermediario() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  TNoXml e = CriarElemento("Intermediario");
  TNoXml id = CriarElemento("IdentificacaoIntermediario");
  Anexar(*id, GerarCPFCNPJ(i.Identificacao.CpfCnpj));
  Campo(*id, tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal);
  Anexar(*e, std::move(id));
  Campo(*e, tcStr, "#1", "RazaoSocial", 1, 115, 0, i.RazaoSocial);
  return e;
}

TNoXml TNFSeW_Agili::GerarMunicipio(const std::string& tag) {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento(tag);
  Campo(*e, tcStr, "#1", "CodigoMunicipioIBGE", 7, 7, 1, std::to_string(s.MunicipioIncidencia));
  Campo(*e, tcStr, "#1", "Descricao", 1, 30, 0, s.MunicipioPrestacaoServico);
  Campo(*e, tcStr, "#1", "Uf", 2, 2, 0, s.UFPrestacao);
  return e;
}

void TNFSeW_Agili::GerarAtividade(TRUViXmlNode& pai) {
  const TDadosServico& s = NFSe().Servico;
  if (VersaoNFSe == ve100) {
    if (FpAtividadeEconomica == "CodigoAtividadeEconomica")
      Campo(pai, tcStr, "#1", FpAtividadeEconomica, 1, 140, 0, s.CodigoTributacaoMunicipio);
    else if (FpAtividadeEconomica == "CodigoCnaeAtividadeEconomica")
      Campo(pai, tcStr, "#1", FpAtividadeEconomica, 1, 140, 0, FormatarCnae(s.CodigoCnae));
    else
      Campo(pai, tcStr, "#1", "ItemLei116AtividadeEconomica", 1, 140, 0,
            FormatarItemServico(s.ItemListaServico, FormatoItemListaServico));
  } else if (VersaoNFSe == ve101) {
    Campo(pai, tcStr, "#1", "CodigoAtividadeEconomica", 1, 140, 1, s.CodigoTributacaoMunicipio);
    Campo(pai, tcStr, "#1", "CodigoCnae", 7, 15, 0, FormatarCnae(s.CodigoCnae));
  }
}

TNoXml TNFSeW_Agili::GerarListaServico() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  TNoXml e = CriarElemento("ListaServico");
  const std::string& quebra = Provider().GetConfigGeral().QuebradeLinha;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& it = itens.Items(i);
    TNoXml d = CriarElemento("DadosServico");
    Campo(*d, tcStr, "#1", "Discriminacao", 1, 2000, 1,
          Trocar(it.Descricao, Opcoes().QuebraLinha, quebra));
    Campo(*d, tcStr, "#1", "CodigoCnae", 1, 7, FpNrOcorrCodigoCnae, FormatarCnae(it.CodigoCnae));
    Campo(*d, tcStr, "#1", "ItemLei116", 1, 140, FpNrOcorrItemLei116, FormatarItemLei116(it.CodServ));
    Campo(*d, tcDe4, "#1", "Quantidade", 1, 17, 1, it.Quantidade);
    Campo(*d, tcDe2, "#1", "ValorServico", 1, 15, 1, it.ValorUnitario);
    Campo(*d, tcDe2, "#1", "ValorDesconto", 1, 15, 1, it.DescontoIncondicionado);
    const TDadosProfissionalParceiro& pp = it.DadosProfissionalParceiro;
    if (!rtl::Trim(pp.IdentificacaoParceiro.CpfCnpj).empty()) {
      TNoXml g = CriarElemento("DadosProfissionalParceiro");
      TNoXml id = CriarElemento("IdentificacaoProfissionalParceiro");
      Anexar(*id, GerarCPFCNPJ(pp.IdentificacaoParceiro.CpfCnpj));
      Campo(*id, tcStr, "#1", "InscricaoMunicipal", 1, 100, 1, pp.IdentificacaoParceiro.InscricaoMunicipal);
      Anexar(*g, std::move(id));
      Campo(*g, tcStr, "#1", "RazaoSocial", 1, 120, 1, pp.RazaoSocial);
      Campo(*g, tcDe2, "#1", "PercentualProfissionalParceiro", 1, 5, 1,
            pp.PercentualProfissionalParceiro);
      Anexar(*d, std::move(g));
    }
    Anexar(*e, std::move(d));
  }
  if (itens.Count() > 10)
    RegistrarAlerta("#1", "DadosServico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Agili::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  TNFSe& n = NFSe();
  tpXML = TipoPelaRaiz(raiz, {"Rps"}, {"Nfse", "CompNfse"}, Arquivo().find("Nfse") != std::string::npos);
  n.tpXML = tpXML;
  if (tpXML == txmlNFSe) {
    LerNfse(raiz);
  } else {
    const TRUViXmlNode* d = Filho(&raiz, "DeclaracaoPrestacaoServico");
    if (d == nullptr) d = Filho(&raiz, "InfDeclaracaoPrestacaoServico");
    LerDeclaracao(d);
    // The RPS's only date is the one the writer takes from DataEmissao: without it a saved
    // RPS read back would go out undated.
    if (n.DataEmissao == 0) n.DataEmissao = n.DataEmissaoRps;
  }
  LerDiscriminacao(n.Servico.Discriminacao);
  return true;
}

void TNFSeR_Agili::LerNfse(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  FpCodCNAE.clear();
  FpCodLCServ.clear();
  n.Numero = Texto(&no, "Numero");
  n.CodigoVerificacao = Texto(&no, "CodigoAutenticidade");
  n.DataEmissao = DataHora(&no, "DataEmissao", tcDatHor);
  if (const TRUViXmlNode* s = Filho(&no, "SituacaoNfse")) {
    n.Situacao = rtl::StrToIntDef(Texto(s, "Codigo"), 0);
    if (n.Situacao == -8) {
      n.SituacaoNfse = snNormal;
    } else if (n.Situacao == -2) {
      n.SituacaoNfse = snCancelado;
      n.MotivoCancelamento = Texto(s, "MotivoCancelamento");
    }
  }
  if (const TRUViXmlNode* m = Filho(Filho(&no, "IdentificacaoOrgaoGerador"), "Municipio")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
    n.OrgaoGerador.Uf = Texto(m, "Uf");
  }
  if (const TRUViXmlNode* p = Filho(&no, "DadosPrestador")) {
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
    LerEndereco(Filho(p, "Endereco"), n.Prestador.Endereco, true);
    if (const TRUViXmlNode* c = Filho(p, "Contato")) {
      n.Prestador.Contato.Telefone = Texto(c, "Telefone");
      n.Prestador.Contato.Email = Texto(c, "Email");
    }
  }
  LerDeclaracao(Filho(&no, "DeclaracaoPrestacaoServico"));
  LerCampoLink();
}

void TNFSeR_Agili::LerDeclaracao(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  if (const TRUViXmlNode* id = Filho(no, "IdentificacaoPrestador")) {
    const TRUViXmlNode* doc = Filho(id, "CpfCnpj");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(doc, "Cnpj");
    if (n.Prestador.IdentificacaoPrestador.CpfCnpj.empty())
      n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(doc, "Cpf");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  }
  if (const TRUViXmlNode* rps = Filho(no, "Rps")) {
    n.DataEmissaoRps = DataHora(rps, "DataEmissao", tcDat);
    if (const TRUViXmlNode* id = Filho(rps, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(id, "Numero");
      n.IdentificacaoRps.Serie = Texto(id, "Serie");
      n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, Texto(id, "Tipo"));
    }
    n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (const TRUViXmlNode* t = Filho(no, "DadosTomador")) {
    n.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "InscricaoEstadual");
    if (const TRUViXmlNode* id = Filho(t, "IdentificacaoTomador")) {
      n.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      const TRUViXmlNode* doc = Filho(id, "CpfCnpj");
      n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cpf");
      if (n.Tomador.IdentificacaoTomador.CpfCnpj.empty())
        n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cnpj");
    }
    LerEndereco(Filho(t, "Endereco"), n.Tomador.Endereco, false);
    if (const TRUViXmlNode* c = Filho(t, "Contato")) {
      n.Tomador.Contato.Telefone = Texto(c, "Telefone");
      n.Tomador.Contato.Email = Texto(c, "Email");
    }
  }
  if (const TRUViXmlNode* r = Filho(no, "RegimeEspecialTributacao"))
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(r, "Codigo"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(no, "OptanteSimplesNacional"));
  n.NfseSubstituida = Texto(no, "NfseSubstituida");
  n.OptanteMEISimei = p.StrToSimNao(ok, Texto(no, "OptanteMEISimei"));
  if (const TRUViXmlNode* r = Filho(no, "ResponsavelISSQN"))
    n.Servico.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, Texto(r, "Codigo"));
  if (const TRUViXmlNode* x = Filho(no, "ExigibilidadeISSQN"))
    n.Servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(x, "Codigo"));
  if (const TRUViXmlNode* lista = Filho(no, "ListaServico"))
    for (const TRUViXmlNode* d : Filhos(lista, "DadosServico")) LerServico(*d);

  TDadosServico& s = n.Servico;
  s.CodigoTributacaoMunicipio = Texto(no, "CodigoAtividadeEconomica");
  if (s.CodigoTributacaoMunicipio.empty())
    s.CodigoTributacaoMunicipio = Texto(no, "CodigoCnaeAtividadeEconomica");
  if (s.CodigoTributacaoMunicipio.empty())
    s.CodigoTributacaoMunicipio = Texto(no, "ItemLei116AtividadeEconomica");
  s.CodigoCnae = FpCodCNAE;
  s.ItemListaServico = FpCodLCServ;
  s.xItemListaServico = ObterDescricaoServico(FpCodLCServ);
  s.NumeroProcesso = Texto(no, "BeneficioProcesso");

  TValores& v = s.Valores;
  v.ValorServicos = Decimal(no, "ValorServicos");
  v.DescontoIncondicionado = Decimal(no, "ValorDescontos");
  v.ValorPis = Decimal(no, "ValorPis");
  v.ValorCofins = Decimal(no, "ValorCofins");
  v.ValorInss = Decimal(no, "ValorInss");
  v.ValorIr = Decimal(no, "ValorIrrf");
  v.ValorCsll = Decimal(no, "ValorCsll");
  v.valorOutrasRetencoes = Decimal(no, "ValorOutrasRetencoes");
  v.BaseCalculo = Decimal(no, "ValorBaseCalculoISSQN");
  v.Aliquota = Decimal(no, "AliquotaISSQN", tcDe3);
  v.ValorIss = Decimal(no, "ValorISSQNCalculado");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (p.StrToSimNao(ok, Texto(no, "ISSQNRetido")) == snSim) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = v.ValorIss;
  } else {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
  }
  v.ValorLiquidoNfse = Decimal(no, "ValorLiquido");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.OutrasInformacoes = ComQuebras(Texto(no, "Observacao"));
  const std::string municipio = Texto(Filho(no, "MunicipioIncidencia"), "CodigoMunicipioIBGE");
  s.CodigoMunicipio = municipio;
  s.CodigoPais = 1058;
  s.MunicipioIncidencia = rtl::StrToIntDef(municipio, 0);
}

void TNFSeR_Agili::LerServico(const TRUViXmlNode& no) {
  TItemServicoCollectionItem& it = NFSe().Servico.ItemServico.New();
  it.Descricao = ComQuebras(Texto(&no, "Discriminacao"));
  FpCodCNAE = Texto(&no, "CodigoCnae");
  it.CodigoCnae = FpCodCNAE;
  FpCodLCServ = Texto(&no, "ItemLei116");
  if (!FpCodLCServ.empty()) {
    int c = rtl::StrToIntDef(rtl::OnlyNumber(FpCodLCServ), 0);
    if (c < 100) c = c * 100 + 1;
    const std::string quatro = rtl::PadLeft(std::to_string(c), 4, '0');
    FpCodLCServ = quatro.substr(0, 2) + "." + quatro.substr(2, 2);
  }
  it.ItemListaServico = FpCodLCServ;
  // The writer takes the item's code from CodServ: kept there too, a note read back goes
  // out with its item.
  it.CodServ = FpCodLCServ;
  it.Quantidade = Decimal(&no, "Quantidade", tcDe6);
  it.ValorUnitario = Decimal(&no, "ValorServico");
  it.ValorTotal = it.ValorUnitario * it.Quantidade;
  it.DescontoIncondicionado = Decimal(&no, "ValorDesconto");
  if (const TRUViXmlNode* g = Filho(&no, "DadosProfissionalParceiro")) {
    TDadosProfissionalParceiro& pp = it.DadosProfissionalParceiro;
    if (const TRUViXmlNode* id = Filho(g, "IdentificacaoProfissionalParceiro")) {
      const TRUViXmlNode* doc = Filho(id, "CpfCnpj");
      std::string d = Texto(id, "Cnpj");
      if (d.empty()) d = Texto(doc, "Cpf");
      if (d.empty()) d = Texto(doc, "Cnpj");
      if (d.size() > 11) d = rtl::PadLeft(d, 14, '0');
      pp.IdentificacaoParceiro.CpfCnpj = d;
      pp.IdentificacaoParceiro.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    }
    pp.RazaoSocial = Texto(g, "RazaoSocial");
    pp.PercentualProfissionalParceiro = Decimal(g, "PercentualProfissionalParceiro");
  }
}

void TNFSeR_Agili::LerEndereco(const TRUViXmlNode* no, TEndereco& e, bool doPrestador) {
  if (no == nullptr) return;
  e.TipoLogradouro = Texto(no, "TipoLogradouro");
  e.Endereco = Texto(no, "Logradouro");
  e.Numero = Texto(no, "Numero");
  e.Complemento = Texto(no, "Complemento");
  e.Bairro = Texto(no, "Bairro");
  if (const TRUViXmlNode* m = Filho(no, "Municipio")) {
    std::string codigo = Texto(m, "CodigoMunicipioIBGE");
    if (codigo.size() < 7)
      codigo = codigo.substr(0, std::min<size_t>(2, codigo.size())) +
               rtl::PadLeft(std::to_string(rtl::StrToIntDef(
                                codigo.size() > 2 ? codigo.substr(2, 5) : "", 0)),
                            5, '0');
    e.CodigoMunicipio = codigo;
    e.UF = Texto(m, "Uf");
    std::string uf;
    e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(codigo, 0), uf);
    if (e.UF.empty()) e.UF = uf;
  }
  if (const TRUViXmlNode* pais = Filho(no, "Pais")) {
    // An empty or foreign-looking country code reads 0 for either party.
    e.CodigoPais = rtl::StrToIntDef(Texto(pais, "CodigoPaisBacen"), 0);
    if (doPrestador) e.xPais = Texto(pais, "Descricao");
  }
  e.CEP = Texto(no, "Cep");
}

bool TNFSeR_Agili::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  const std::string& quebra = p.GetConfigGeral().QuebradeLinha;
  bool ok = false;
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  const bool ehNFSe = FpTipoXML == "NFSE";
  tpXML = ehNFSe ? txmlNFSe : txmlRPS;
  n.tpXML = tpXML;

  if (const ini::TSecao s(ini, "IdentificacaoNFSe"); s.Existe()) {
    n.NfseSubstituida = s.S("NfseSubstituida");
    if (ehNFSe) {
      n.Numero = s.S("Numero");
      n.CodigoVerificacao = s.S("CodigoVerificacao");
      n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
      n.MotivoCancelamento = s.S("MotivoCancelamento");
    }
  }
  if (ehNFSe) {
    if (const ini::TSecao s(ini, "OrgaoGerador"); s.Existe()) {
      n.OrgaoGerador.CodigoMunicipio = s.S("CodigoMunicipio");
      n.OrgaoGerador.Uf = s.S("UF");
    }
    if (const ini::TSecao s(ini, "DadosPrestador"); s.Existe()) {
      TDadosPrestador& d = n.Prestador;
      d.RazaoSocial = s.S("RazaoSocial");
      d.NomeFantasia = s.S("NomeFantasia");
      d.Endereco.TipoLogradouro = s.S("TipoLogradouro");
      d.Endereco.Endereco = s.S("Logradouro");
      d.Endereco.Numero = s.S("Numero");
      d.Endereco.Complemento = s.S("Complemento");
      d.Endereco.Bairro = s.S("Bairro");
      d.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
      d.Endereco.xMunicipio = s.S("xMunicipio");
      d.Endereco.UF = s.S("UF");
      d.Endereco.CodigoPais = s.I("CodigoPais", 0);
      d.Endereco.xPais = s.S("xPais");
      d.Endereco.CEP = s.S("CEP");
      d.Contato.Telefone = s.S("Telefone");
      d.Contato.Email = s.S("Email");
    }
  }
  if (const ini::TSecao s(ini, "Prestador"); s.Existe()) {
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, s.S("Regime", "0"));
    n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN", "1"));
    n.OptanteMEISimei = p.StrToSimNao(ok, s.S("OptanteMEISimei"));
    n.Prestador.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
  }
  if (const ini::TSecao s(ini, "IdentificacaoRps"); s.Existe()) {
    n.OutrasInformacoes = Trocar(s.S("OutrasInformacoes"), quebra, "\r\n");
    n.IdentificacaoRps.Numero = s.S("Numero", "0");
    n.IdentificacaoRps.Serie = s.S("Serie", "0");
    n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, s.S("Tipo", "1"));
    s.DSeTiver("DataEmissao", n.DataEmissao);
  }
  if (const ini::TSecao s(ini, "Tomador"); s.Existe()) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
    t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
    t.RazaoSocial = s.S("RazaoSocial");
    t.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    t.Endereco.Endereco = s.S("Logradouro");
    t.Endereco.Numero = s.S("Numero");
    t.Endereco.Complemento = s.S("Complemento");
    t.Endereco.Bairro = s.S("Bairro");
    t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    t.Endereco.xMunicipio = s.S("xMunicipio");
    t.Endereco.UF = s.S("UF");
    t.Endereco.CodigoPais = s.I("CodigoPais", 0);
    t.Endereco.CEP = s.S("CEP");
    t.Endereco.xPais = s.S("xPais");
    t.Contato.Telefone = s.S("Telefone");
    t.Contato.Email = s.S("Email");
  }
  if (!ehNFSe) {
    if (const ini::TSecao s(ini, "Intermediario"); s.Existe()) {
      n.Intermediario.Identificacao.CpfCnpj = s.S("CNPJCPF");
      n.Intermediario.Identificacao.InscricaoMunicipal = s.S("InscricaoMunicipal");
      n.Intermediario.RazaoSocial = s.S("RazaoSocial");
    }
    if (const ini::TSecao s(ini, "ConstrucaoCivil"); s.Existe()) {
      n.ConstrucaoCivil.CodigoObra = s.S("CodigoObra");
      n.ConstrucaoCivil.Art = s.S("Art");
    }
  }
  auto servico = [&] {
    const ini::TSecao s(ini, "Servico");
    if (!s.Existe()) return;
    TDadosServico& v = n.Servico;
    v.ItemListaServico = s.S("ItemListaServico");
    v.CodigoCnae = s.S("CodigoCnae");
    v.CodigoTributacaoMunicipio = s.S("CodigoTributacaoMunicipio");
    v.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, s.S("ExigibilidadeISS", "1"));
    v.MunicipioIncidencia = s.I("MunicipioIncidencia", 0);
    v.NumeroProcesso = s.S("NumeroProcesso");
    v.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, s.S("ResponsavelRetencao"));
    v.CodigoNBS = s.S("CodigoNBS");
    if (ehNFSe) {
      v.CodigoMunicipio = s.S("CodigoMunicipio");
      v.CodigoPais = s.I("CodigoPais", 0);
    }
  };
  auto valores = [&] {
    const ini::TSecao s(ini, "Valores");
    if (!s.Existe()) return;
    TValores& v = n.Servico.Valores;
    v.ValorServicos = s.N("ValorServicos");
    v.ValorPis = s.N("ValorPis");
    v.ValorCofins = s.N("ValorCofins");
    v.ValorInss = s.N("ValorInss");
    v.ValorIr = s.N("ValorIr");
    v.ValorCsll = s.N("ValorCsll");
    // An absent key is no retention: the base table would read its default as retained.
    const std::string retido = s.S("ISSRetido");
    v.IssRetido = retido.empty() ? stNormal : p.StrToSituacaoTributaria(ok, retido);
    v.valorOutrasRetencoes = s.N("valorOutrasRetencoes");
    v.DescontoIncondicionado = s.N("DescontoIncondicionado");
    v.BaseCalculo = s.N("BaseCalculo");
    v.Aliquota = s.N("Aliquota");
    v.ValorIss = s.N("ValorIss");
    v.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
  };
  auto itens = [&] {
    for (int i = 1;; ++i) {
      const std::string num = rtl::PadLeft(std::to_string(i), 3, '0');
      const ini::TSecao s(ini, "Itens" + num);
      const std::string descricao = s.S("Descricao", "FIM");
      if (descricao == "FIM") break;
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.ItemListaServico = s.S("ItemListaServico");
      it.CodServ = s.S("CodServico");
      it.Descricao = Trocar(descricao, quebra, "\r\n");
      it.CodigoCnae = s.S("CodigoCnae");
      it.Quantidade = s.N("Quantidade");
      it.ValorUnitario = s.N("ValorUnitario");
      it.DescontoIncondicionado = s.N("DescontoIncondicionado");
      it.AliqIBS = s.N("AliqIBS");
      it.AliqCBS = s.N("AliqCBS");
      if (const ini::TSecao pp(ini, "DadosProssionalParceiro" + num); pp.Existe()) {
        it.DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj = pp.S("CpfCnpj");
        it.DadosProfissionalParceiro.IdentificacaoParceiro.InscricaoMunicipal =
            pp.S("InscricaoMunicipal");
        it.DadosProfissionalParceiro.RazaoSocial = pp.S("RazaoSocial");
        it.DadosProfissionalParceiro.PercentualProfissionalParceiro =
            pp.N("PercentualProfissionalParceiro");
      }
    }
  };
  if (ehNFSe) {
    itens();
    servico();
    valores();
    TValores& v = n.Servico.Valores;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  } else {
    servico();
    valores();
    itens();
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceAgili::Postar(const std::string& msg) {
  SetMsgOrig(msg);
  return Executar("", msg, {}, {});
}
std::string TRUViNFSeXWebserviceAgili::Recepcionar(const std::string&, const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::GerarNFSe(const std::string&, const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::ConsultarLote(const std::string&, const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::ConsultarNFSePorRps(const std::string&,
                                                           const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::ConsultarNFSePorFaixa(const std::string&,
                                                             const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::Cancelar(const std::string&, const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceAgili::SubstituirNFSe(const std::string&, const std::string& m) {
  return Postar(m);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderAgili::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.NumMinRpsEnviar = 2;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = true;
  s.EnviarUnitario = true;
  s.ConsultarLote = true;
  s.ConsultarRps = true;
  s.ConsultarFaixaNfse = true;
  s.CancelarNfse = true;
  s.SubstituirNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"ChaveDigital"};
  DefinirTodosNameSpaces(kAgiliNamespace);
  // The vendor's schema is not carried: the messages go unvalidated.
  DefinirTodosSchemas("nfse_v_1.00.xsd");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderAgili::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Agili>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderAgili::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Agili>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAgili::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceAgili>(Owner(), metodo, URLObrigatoria(metodo),
                                                     "POST", "application/xml");
}

std::string TRUViNFSeProviderAgili::PrepararRpsParaLote(const std::string& xml) {
  return "<DeclaracaoPrestacaoServico>" + ConteudoDoElemento(xml, "InfDeclaracaoPrestacaoServico") +
         "</DeclaracaoPrestacaoServico>";
}

std::string TRUViNFSeProviderAgili::AtributoNs(const std::string& ns) {
  return ns.empty() ? "" : " xmlns=\"" + ns + "\"";
}

std::string TRUViNFSeProviderAgili::UnidadeGestora() {
  return "<UnidadeGestora>" + EscaparValorXml(Owner().Configuracoes().Geral().CNPJPrefeitura()) +
         "</UnidadeGestora>";
}

std::string TRUViNFSeProviderAgili::IdentificacaoPrestador() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<IdentificacaoPrestador><ChaveDigital>" + EscaparValorXml(e.WSChaveAcesso) +
         "</ChaveDigital><CpfCnpj>" + MontarTagCpfCnpj(EscaparValorXml(e.CNPJ), "") +
         "</CpfCnpj><InscricaoMunicipal>" + EscaparValorXml(e.InscMun) +
         "</InscricaoMunicipal></IdentificacaoPrestador>";
}

void TRUViNFSeProviderAgili::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const TConfigMsgDados& m = ConfigMsgDados();
  if (r.ModoEnvio == meUnitario) {
    r.ArquivoEnvio = "<GerarNfseEnvio" + AtributoNs(m.GerarNFSe.xmlns) + ">" + UnidadeGestora() +
                     p.Xml + "</GerarNfseEnvio>";
    return;
  }
  r.ArquivoEnvio = "<EnviarLoteRpsEnvio" + AtributoNs(m.LoteRps.xmlns) + ">" + UnidadeGestora() +
                   "<LoteRps><NumeroLote>" + EscaparValorXml(r.NumeroLote) + "</NumeroLote>" +
                   IdentificacaoPrestador() + "<QuantidadeRps>" +
                   std::to_string(Owner().NotasFiscais().Count()) + "</QuantidadeRps><ListaRps>" +
                   p.Xml + "</ListaRps></LoteRps>" + kAgiliVersao + "</EnviarLoteRpsEnvio>";
}

void TRUViNFSeProviderAgili::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                 TNFSeWebserviceResponse& r, const std::string&,
                                                 const std::string&) {
  const TRUViXmlNode* lista = Filho(raiz, "ListaMensagemRetorno");
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : Filhos(lista, "MensagemRetorno"))
    AdicionarErro(r, Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
}

bool TRUViNFSeProviderAgili::CarregarNfses(const TRUViXmlNode* pai, TNFSeWebserviceResponse& r,
                                           bool pararSemRps, std::string* ultimoRps) {
  const std::vector<TRUViXmlNode*> nfses = Filhos(pai, "Nfse");
  for (const TRUViXmlNode* nfse : nfses) {
    const TRUViXmlNode* rps = Filho(Filho(nfse, "DeclaracaoPrestacaoServico"), "Rps");
    if (rps == nullptr) {
      if (pararSemRps) break;
      continue;
    }
    const TRUViXmlNode* id = Filho(rps, "IdentificacaoRps");
    if (id == nullptr) {
      if (pararSemRps) break;
      continue;
    }
    const std::string numeroRps = Texto(id, "Numero");
    if (ultimoRps != nullptr) *ultimoRps = numeroRps;
    TNotaFiscal& nota =
        CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(numeroRps), nfse->OuterXml());
    SalvarArquivoNFSe(nota);
    (void)r;
  }
  return !nfses.empty();
}

void TRUViNFSeProviderAgili::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Data = abrasf::Data(&raiz, "DataRecebimento", tcDatHor);
    r.Protocolo = Texto(&raiz, "Protocolo");
    for (const TRUViXmlNode* nfse : Filhos(&raiz, "Nfse")) {
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      const TRUViXmlNode* id =
          Filho(Filho(Filho(nfse, "DeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
      if (id == nullptr) break;
      const std::string numeroRps = Texto(id, "Numero");
      const std::string codigo = Texto(Filho(nfse, "SituacaoNfse"), "Codigo");
      resumo.NumeroRps = numeroRps;
      resumo.SerieRps = Texto(id, "Serie");
      resumo.NumeroNota = Texto(nfse, "Numero");
      resumo.CodigoVerificacao = Texto(nfse, "CodigoAutenticidade");
      resumo.Situacao = codigo;
      resumo.DescSituacao = codigo == "-8" ? "EMITIDO" : codigo == "-2" ? "CANCELADO" : "";
      TNotaFiscal& nota =
          CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(numeroRps), nfse->OuterXml());
      SalvarArquivoNFSe(nota);
      if (r.ModoEnvio == meUnitario) {
        r.NumeroRps = resumo.NumeroRps;
        r.NumeroNota = resumo.NumeroNota;
        r.CodigoVerificacao = resumo.CodigoVerificacao;
        r.SerieRps = resumo.SerieRps;
        r.Situacao = resumo.Situacao;
        r.DescSituacao = resumo.DescSituacao;
      }
    }
  });
}

void TRUViNFSeProviderAgili::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) {
    AdicionarErro(r, "X101", "Número do Protocolo não informado.");
    return;
  }
  r.ArquivoEnvio = "<ConsultarLoteRpsEnvio" + AtributoNs(ConfigMsgDados().ConsultarLote.xmlns) +
                   ">" + UnidadeGestora() + IdentificacaoPrestador() + "<Protocolo>" +
                   EscaparValorXml(r.Protocolo) + "</Protocolo>" + kAgiliVersao +
                   "</ConsultarLoteRpsEnvio>";
}

void TRUViNFSeProviderAgili::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Situacao = Texto(&raiz, "Situacao");
    if (const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse"))
      if (!CarregarNfses(lista, r, true, nullptr))
        AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TRUViNFSeProviderAgili::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  if (r.TipoRps.empty()) return AdicionarErro(r, "X104", "Tipo do Rps não informado.");
  r.ArquivoEnvio = "<ConsultarNfseRpsEnvio" + AtributoNs(ConfigMsgDados().ConsultarNFSeRps.xmlns) +
                   ">" + UnidadeGestora() + "<IdentificacaoRps><Numero>" +
                   EscaparValorXml(r.NumeroRps) + "</Numero><Serie>" + EscaparValorXml(r.SerieRps) +
                   "</Serie><Tipo>" + EscaparValorXml(r.TipoRps) + "</Tipo></IdentificacaoRps>" +
                   IdentificacaoPrestador() + kAgiliVersao + "</ConsultarNfseRpsEnvio>";
}

void TRUViNFSeProviderAgili::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    std::string numero;
    if (!CarregarNfses(&raiz, r, true, &numero))
      AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    if (!numero.empty()) r.NumeroRps = numero;
  });
}

void TRUViNFSeProviderAgili::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X105", "Número Inicial da NFSe não informado.");
  if (i.NumeroFinNFSe.empty()) return AdicionarErro(r, "X106", "Número Final da NFSe não informado.");
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = ConverterXMLParaUTF8(
      "<ConsultarNfseFaixaEnvio" + AtributoNs(ConfigMsgDados().ConsultarNFSe.xmlns) + ">" +
      UnidadeGestora() + IdentificacaoPrestador() + "<NumeroNfseInicial>" +
      EscaparValorXml(i.NumeroIniNFSe) + "</NumeroNfseInicial><NumeroNfseFinal>" +
      EscaparValorXml(i.NumeroFinNFSe) + "</NumeroNfseFinal>" + kAgiliVersao +
      "</ConsultarNfseFaixaEnvio>");
}

void TRUViNFSeProviderAgili::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    if (const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse"))
      if (!CarregarNfses(lista, r, true, nullptr))
        AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  });
}

std::string TRUViNFSeProviderAgili::MensagemCancelamento(TNFSeWebserviceResponse& r,
                                                         const TInfCancelamento& inf) {
  if (inf.NumeroNFSe.empty()) {
    AdicionarErro(r, "X108", "Número da NFSe não informado.");
    return "";
  }
  if (inf.CodCancelamento.empty()) {
    AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
    return "";
  }
  if (inf.MotCancelamento.empty()) {
    AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
    return "";
  }
  return ConverterXMLParaUTF8(
      "<CancelarNfseEnvio" + AtributoNs(ConfigMsgDados().CancelarNFSe.xmlns) + ">" +
      UnidadeGestora() + "<PedidoCancelamento><IdentificacaoNfse><Numero>" +
      EscaparValorXml(inf.NumeroNFSe) + "</Numero>" + IdentificacaoPrestador() +
      "</IdentificacaoNfse><CodigoCancelamento>" + EscaparValorXml(inf.CodCancelamento) +
      "</CodigoCancelamento><JustificativaCancelamento>" + EscaparValorXml(inf.MotCancelamento) +
      "</JustificativaCancelamento>" + kAgiliVersao + "</PedidoCancelamento></CancelarNfseEnvio>");
}

void TRUViNFSeProviderAgili::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const std::string msg = MensagemCancelamento(r, r.InfCancelamento);
  if (!msg.empty()) r.ArquivoEnvio = msg;
}

void TRUViNFSeProviderAgili::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    r.Data = abrasf::Data(&raiz, "DataHora", tcDatHor);
    r.Protocolo = Texto(&raiz, "ProtocoloRequerimentoCancelamento");
  });
}

void TRUViNFSeProviderAgili::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                        TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConverterXMLParaUTF8(
      "<SubstituirNfseEnvio" + AtributoNs(ConfigMsgDados().SubstituirNFSe.xmlns) + ">" +
      r.PedCanc + p.Xml + "</SubstituirNfseEnvio>");
}

void TRUViNFSeProviderAgili::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* ret = Filho(&raiz, "RetSubstituicao");
    r.RetCancelamento.DataHora = abrasf::Data(Filho(ret, "NfseSubstituida"), "DataHora", tcDatHor);
    if (const TRUViXmlNode* nova = Filho(ret, "NfseSubstituidora"))
      if (!CarregarNfses(nova, r, true, nullptr))
        AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  });
}

std::string TRUViNFSeProviderAgili::TipoRPSToStr(TTipoRPS t) { return TextoDoPar(kAgiliTipoRPS, t); }
TTipoRPS TRUViNFSeProviderAgili::StrToTipoRPS(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kAgiliTipoRPS);
}
std::string TRUViNFSeProviderAgili::SimNaoToStr(TnfseSimNao t) { return TextoDoPar(kAgiliSimNao, t); }
TnfseSimNao TRUViNFSeProviderAgili::StrToSimNao(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kAgiliSimNao);
}
std::string TRUViNFSeProviderAgili::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return TextoDoPar(kAgiliRegimeEscrita, t);
}
TnfseRegimeEspecialTributacao TRUViNFSeProviderAgili::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kAgiliRegimeLeitura);
}
std::string TRUViNFSeProviderAgili::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  switch (t) {
    case retEstimativa: return "2 - Estimativa";
    case retCooperativa: return "4 - Cooperativa";
    case retMicroempresarioIndividual: return "5 - Microempresário Individual (MEI)";
    case retMicroempresarioEmpresaPP:
      return "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)";
    default: return "";
  }
}
std::string TRUViNFSeProviderAgili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return TextoDoPar(kAgiliResponsavel, t);
}
TnfseResponsavelRetencao TRUViNFSeProviderAgili::StrToResponsavelRetencao(bool& ok,
                                                                          const std::string& s) {
  return ValorDoPar(ok, s, kAgiliResponsavel);
}
std::string TRUViNFSeProviderAgili::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return TextoDoPar(kAgiliExigibilidade, t);
}
TnfseExigibilidadeISS TRUViNFSeProviderAgili::StrToExigibilidadeISS(bool& ok,
                                                                    const std::string& s) {
  return ValorDoPar(ok, s, kAgiliExigibilidade);
}

}  // namespace nfse
