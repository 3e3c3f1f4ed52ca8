#include "fiscal/nfse/providers/el_proprio.h"

#include <cctype>
#include <vector>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;
using detail::TextoDoPar;
using detail::TPar;
using detail::ValorDoPar;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

namespace {

constexpr int kMaxServicosEL = 50;

constexpr TPar<TSituacaoLoteRps> kSituacaoLoteEL[] = {{"1", sLoteNaoProcessado},
                                                      {"2", sLoteProcessadoErro},
                                                      {"3", sLoteProcessadoAviso},
                                                      {"4", sLoteProcessadoSucesso}};
constexpr TPar<TnfseRegimeEspecialTributacao> kRegimeEL[] = {{"0", retNenhum},
                                                             {"1", retMicroempresaMunicipal},
                                                             {"2", retEstimativa},
                                                             {"3", retSociedadeProfissionais},
                                                             {"4", retCooperativa},
                                                             {"5", retMicroempresarioIndividual},
                                                             {"6", retMicroempresarioEmpresaPP}};
constexpr TPar<TnfseSituacaoTributaria> kSituacaoTributariaEL[] = {{"1", stNormal},
                                                                   {"2", stRetencao}};

// "2" for a document of more than 11 digits (a CNPJ), else "1".
std::string IndicacaoEL(const std::string& digitos) { return digitos.size() > 11 ? "2" : "1"; }

// The first element `nome` of `xml` with its tags ("" when there is none).
std::string ElementoEL(const std::string& xml, const std::string& nome) {
  const std::string conteudo = ConteudoDoElemento(xml, nome);
  if (conteudo.empty() && rtl::LowerCase(xml).find("<" + rtl::LowerCase(nome)) == std::string::npos)
    return "";
  return "<" + nome + ">" + conteudo + "</" + nome + ">";
}

}  // namespace

// ---- Writer -------------------------------------------------------------------------------------

void TNFSeW_EL::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  const TRUViNFSeXConfigParams& p = Provider().GetConfigGeral().Params;
  FormatoItemListaServico =
      p.TemParametro("NaoFormatarItemServico") ? filsComFormatacaoSemZeroEsquerda : filsNaoSeAplica;
  DivAliq100 = !p.TemParametro("NaoDividir100");
}

std::string TNFSeW_EL::IdRps(const std::string& numero, const std::string& serie) {
  const std::string id = std::string(15, '0') + rtl::OnlyNumber(numero) + serie;
  return id.substr(id.size() - 15);
}

std::string TNFSeW_EL::IdRpsSubstituido(const std::string& numero, const std::string& serie) {
  const std::string id = rtl::Trim(rtl::OnlyNumber(numero) + serie);
  return id.size() >= 15 ? id.substr(0, 15) : std::string(15 - id.size(), '0') + id;
}

bool TNFSeW_EL::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("Rps"));
  TRUViXmlNode& e = *Document().Root();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  n.InfID.ID = IdRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie);

  Campo(e, tcStr, "#1", "Id", 1, 15, 1, n.InfID.ID);
  Campo(e, tcStr, "#1", "LocalPrestacao", 1, 1, 1,
        n.Prestador.Endereco.CodigoMunicipio != n.Servico.CodigoMunicipio ? "1" : "2");
  Campo(e, tcStr, "#1", "IssRetido", 1, 1, 1,
        p.SituacaoTributariaToStr(n.Servico.Valores.IssRetido));
  Campo(e, tcDatHor, "#1", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");

  TNoXml ident = CriarElemento("IdentificacaoRps");
  Campo(*ident, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(n.IdentificacaoRps.Numero),
        "Numero do RPS");
  Campo(*ident, tcStr, "#1", "Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  Campo(*ident, tcStr, "#1", "Tipo", 1, 1, 1, p.TipoRPSToStr(n.IdentificacaoRps.Tipo),
        "Tipo do RPS");
  Anexar(e, std::move(ident));

  const TDadosPrestador& pr = n.Prestador;
  TNoXml prest = CriarElemento("DadosPrestador");
  Anexar(*prest, GerarIdentificacao("IdentificacaoPrestador", pr.IdentificacaoPrestador.CpfCnpj,
                                    pr.IdentificacaoPrestador.InscricaoMunicipal));
  Campo(*prest, tcStr, "#1", "RazaoSocial", 1, 115, 0, pr.RazaoSocial);
  Campo(*prest, tcStr, "#1", "NomeFantasia", 1, 115, 0, pr.NomeFantasia);
  Campo(*prest, tcStr, "#1", "IncentivadorCultural", 1, 1, 1,
        p.SimNaoToStr(n.IncentivadorCultural));
  Campo(*prest, tcStr, "#1", "OptanteSimplesNacional", 1, 1, 1,
        p.SimNaoToStr(n.OptanteSimplesNacional));
  Campo(*prest, tcStr, "#1", "NaturezaOperacao", 1, 1, 1,
        NaturezaOperacaoToStr(n.NaturezaOperacao));
  Campo(*prest, tcInt, "#1", "RegimeEspecialTributacao", 1, 1, 1,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  Anexar(*prest, GerarEndereco(pr.Endereco));
  Anexar(*prest, GerarContato(pr.Contato.Telefone, pr.Contato.Email));
  Anexar(e, std::move(prest));

  const TDadosTomador& t = n.Tomador;
  TNoXml tom = CriarElemento("DadosTomador");
  Anexar(*tom, GerarIdentificacao("IdentificacaoTomador", t.IdentificacaoTomador.CpfCnpj,
                                  t.IdentificacaoTomador.InscricaoMunicipal));
  Campo(*tom, tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
  Campo(*tom, tcStr, "#1", "NomeFantasia", 1, 115, 0, t.NomeFantasia);
  Anexar(*tom, GerarEndereco(t.Endereco));
  Anexar(*tom, GerarContato(t.Contato.Telefone, t.Contato.Email));
  Anexar(e, std::move(tom));

  const TDadosIntermediario& in = n.Intermediario;
  if (!in.RazaoSocial.empty() || !in.Identificacao.CpfCnpj.empty()) {
    const std::string doc = rtl::OnlyNumber(in.Identificacao.CpfCnpj);
    TNoXml inter = CriarElemento("IntermediarioServico");
    Campo(*inter, tcStr, "#1", "RazaoSocial", 1, 115, 0, in.RazaoSocial);
    Campo(*inter, tcStr, "#1", "CpfCnpj", 14, 14, 1, doc);
    Campo(*inter, tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoEL(doc));
    Campo(*inter, tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, in.Identificacao.InscricaoMunicipal);
    Anexar(e, std::move(inter));
  }
  Anexar(e, GerarServicos());
  Anexar(e, GerarValores());
  if (!n.RpsSubstituido.Numero.empty()) {
    TNoXml sub = CriarElemento("RpsSubstituido");
    Campo(*sub, tcStr, "#1", "Id", 1, 15, 1,
          IdRpsSubstituido(n.RpsSubstituido.Numero, n.RpsSubstituido.Serie));
    Anexar(e, std::move(sub));
  }
  Campo(e, tcStr, "#1", "Observacao", 1, 255, 0, n.OutrasInformacoes);
  Campo(e, tcStr, "#1", "Status", 1, 1, 1, p.StatusRPSToStr(n.StatusRps));
  Campo(e, tcStr, "#1", "CodigoMunicipioPrestacao", 7, 7, 0,
        rtl::OnlyNumber(n.Servico.CodigoMunicipio));
  return true;
}

TNoXml TNFSeW_EL::GerarIdentificacao(const char* nome, const std::string& cpfCnpj,
                                     const std::string& inscricaoMunicipal) {
  const std::string doc = rtl::OnlyNumber(cpfCnpj);
  TNoXml e = CriarElemento(nome);
  Campo(*e, tcStr, "#1", "CpfCnpj", 11, 14, 1, doc);
  Campo(*e, tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoEL(doc));
  Campo(*e, tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, inscricaoMunicipal);
  return e;
}

TNoXml TNFSeW_EL::GerarEndereco(const TEndereco& d) {
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "LogradouroTipo", 1, 125, 0, d.TipoLogradouro);
  Campo(*e, tcStr, "#1", "Logradouro", 1, 125, 0, d.Endereco);
  Campo(*e, tcStr, "#1", "LogradouroNumero", 1, 10, 0, d.Numero);
  Campo(*e, tcStr, "#1", "LogradouroComplemento", 1, 60, 0, d.Complemento);
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 0, d.Bairro);
  Campo(*e, tcStr, "#1", "CodigoMunicipio", 7, 7, 0, rtl::OnlyNumber(d.CodigoMunicipio));
  Campo(*e, tcStr, "#1", "Municipio", 1, 100, 0, d.xMunicipio);
  Campo(*e, tcStr, "#1", "Uf", 2, 2, 1, d.UF);
  Campo(*e, tcStr, "#1", "Cep", 8, 8, 0, rtl::OnlyNumber(d.CEP));
  return e;
}

TNoXml TNFSeW_EL::GerarContato(const std::string& telefone, const std::string& email) {
  TNoXml e = CriarElemento("Contato");
  Campo(*e, tcStr, "#1", "Telefone", 1, 11, 0, rtl::OnlyNumber(telefone));
  Campo(*e, tcStr, "#1", "Email", 1, 80, 1, email);
  return e;
}

TNoXml TNFSeW_EL::GerarServicos() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("Servicos");
  const int quantos = n.Servico.ItemServico.Count();
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml s = CriarElemento("Servico");
    Campo(*s, tcStr, "#", "CodigoCnae", 1, 7, 0, it.CodigoCnae);
    Campo(*s, tcStr, "#", "CodigoServico116", 1, 5, 1,
          FormatarItemServico(it.CodLCServ, FormatoItemListaServico));
    Campo(*s, tcStr, "#", "CodigoServicoMunicipal", 1, 20, 1, it.CodServ);
    Campo(*s, tcDe2, "#", "Quantidade", 1, 5, 1, it.Quantidade);
    Campo(*s, tcStr, "#", "Unidade", 1, 20, 1, it.Unidade);
    Campo(*s, tcStr, "#", "Descricao", 1, 255, 1, it.Descricao);
    Campo(*s, FormatoAliq, "#", "Aliquota", 1, 5, 1, NormatizarAliquota(it.Aliquota, DivAliq100));
    Campo(*s, tcDe4, "#", "ValorServico", 1, 15, 1, it.ValorUnitario);
    Campo(*s, tcDe4, "#", "ValorIssqn", 1, 15, 1, it.ValorISS);
    Campo(*s, tcDe2, "#", "ValorDesconto", 1, 15, 0, it.ValorDeducoes);
    Anexar(*e, std::move(s));
  }
  if (quantos > kMaxServicosEL)
    RegistrarAlerta("#", "Servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxServicosEL));
  return e;
}

TNoXml TNFSeW_EL::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  Campo(*e, tcDe4, "#1", "ValorServicos", 1, 15, 1, v.ValorServicos);
  Campo(*e, tcDe4, "#1", "ValorDeducoes", 1, 15, 0, v.ValorDeducoes);
  Campo(*e, tcDe4, "#1", "ValorPis", 1, 15, 0, v.ValorPis);
  Campo(*e, tcDe4, "#1", "ValorCofins", 1, 15, 0, v.ValorCofins);
  Campo(*e, tcDe4, "#1", "ValorInss", 1, 15, 0, v.ValorInss);
  Campo(*e, tcDe4, "#1", "ValorIr", 1, 15, 0, v.ValorIr);
  Campo(*e, tcDe4, "#1", "ValorCsll", 1, 15, 0, v.ValorCsll);
  Campo(*e, tcDe4, "#1", "ValorIss", 1, 15, 0, v.ValorIss);
  Campo(*e, tcDe4, "#1", "ValorOutrasRetencoes", 1, 15, 0, v.OutrasRetencoes);
  Campo(*e, tcDe4, "#1", "ValorLiquidoNfse", 1, 15, 0, v.ValorLiquidoNfse);
  Campo(*e, tcDe4, "#1", "ValorIssRetido", 1, 15, 0, v.ValorIssRetido);
  Campo(*e, tcDe4, "#1", "OutrosDescontos", 1, 15, 0, v.OutrosDescontos);
  return e;
}

// ---- Reader -------------------------------------------------------------------------------------

bool TNFSeR_EL::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("<Nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

void TNFSeR_EL::LerComum(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  n.CodigoVerificacao = Texto(&no, "Id");
  n.DataEmissao = DataHora(&no, "DataEmissao", tcDatHor);
  n.OutrasInformacoes = ComQuebras(Texto(&no, "Observacao"));
  bool ok = false;
  n.SituacaoNfse = StrToStatusNFSe(ok, Texto(&no, "Status"));
  n.Servico.Valores.IssRetido = Provider().StrToSituacaoTributaria(ok, Texto(&no, "IssRetido"));
}

bool TNFSeR_EL::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  const TRUViXmlNode* notas = Filho(&raiz, "notasFiscais");
  if (notas == nullptr) notas = Filho(&raiz, "nfeRpsNotaFiscal");
  if (notas != nullptr) {
    n.Numero = Texto(notas, "numero");
    n.IdentificacaoRps.Numero = Texto(notas, "rpsNumero");
  }
  const TRUViXmlNode* nf = Filho(&raiz, "Nfse");
  if (nf == nullptr) nf = &raiz;
  LerComum(*nf);
  n.Link = rtl::StringReplace(n.CodigoVerificacao, "&amp;", "&", rtl::rfReplaceAll);
  if (const TRUViXmlNode* id = Filho(nf, "IdentificacaoNfse")) {
    n.Numero = Texto(id, "Numero");
    n.InfID.ID = n.Numero;
    n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
    n.IdentificacaoRps.Serie = Texto(id, "Serie");
    bool ok = false;
    n.IdentificacaoRps.Tipo = Provider().StrToTipoRPS(ok, Texto(id, "Tipo"));
  }
  LerDadosPrestador(Filho(nf, "DadosPrestador"));
  LerDadosTomador(Filho(nf, "DadosTomador"));
  LerServicos(*nf);
  LerValores(Filho(nf, "Valores"));
  return true;
}

bool TNFSeR_EL::LerXmlRps(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  LerComum(raiz);
  if (const TRUViXmlNode* id = Filho(&raiz, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(id, "Numero");
    n.IdentificacaoRps.Serie = Texto(id, "Serie");
    bool ok = false;
    n.IdentificacaoRps.Tipo = Provider().StrToTipoRPS(ok, Texto(id, "Tipo"));
  }
  LerDadosPrestador(Filho(&raiz, "DadosPrestador"));
  LerDadosTomador(Filho(&raiz, "DadosTomador"));
  LerServicos(raiz);
  LerValores(Filho(&raiz, "Valores"));
  return true;
}

void TNFSeR_EL::LerDadosPrestador(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  // An empty nature is none: the writer leaves it empty for noNenhum.
  const std::string natureza = Texto(no, "NaturezaOperacao");
  n.NaturezaOperacao = natureza.empty() ? noNenhum : StrToNaturezaOperacao(natureza);
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, Texto(no, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(no, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(no, "IncentivadorCultural"));
  TDadosPrestador& d = n.Prestador;
  d.RazaoSocial = Texto(no, "RazaoSocial");
  d.NomeFantasia = Texto(no, "NomeFantasia");
  if (const TRUViXmlNode* id = Filho(no, "IdentificacaoPrestador")) {
    d.IdentificacaoPrestador.CpfCnpj = Texto(id, "CpfCnpj");
    d.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    d.IdentificacaoPrestador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  }
  LerEndereco(Filho(no, "Endereco"), d.Endereco);
  if (const TRUViXmlNode* c = Filho(no, "Contato")) {
    d.Contato.Telefone = Texto(c, "Telefone");
    d.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_EL::LerDadosTomador(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TDadosTomador& d = NFSe().Tomador;
  d.RazaoSocial = Texto(no, "RazaoSocial");
  d.NomeFantasia = Texto(no, "NomeFantasia");
  if (const TRUViXmlNode* id = Filho(no, "IdentificacaoTomador")) {
    d.IdentificacaoTomador.CpfCnpj = Texto(id, "CpfCnpj");
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    d.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  }
  LerEndereco(Filho(no, "Endereco"), d.Endereco);
  if (const TRUViXmlNode* c = Filho(no, "Contato")) {
    d.Contato.Telefone = Texto(c, "Telefone");
    d.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_EL::LerEndereco(const TRUViXmlNode* no, TEndereco& e) {
  if (no == nullptr) return;
  e.Endereco = Texto(no, "Logradouro");
  e.Numero = Texto(no, "LogradouroNumero");
  e.Complemento = Texto(no, "LogradouroComplemento");
  e.Bairro = Texto(no, "Bairro");
  e.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  e.UF = Texto(no, "Uf");
  e.CEP = Texto(no, "Cep");
  e.xMunicipio = Texto(no, "Municipio");
}

void TNFSeR_EL::LerServicos(const TRUViXmlNode& no) {
  const std::vector<TRUViXmlNode*> grupos = Filhos(&no, "Servicos");
  if (grupos.empty()) return;
  std::vector<TRUViXmlNode*> itens = Filhos(grupos.front(), "Servico");
  if (itens.empty()) itens = grupos;
  TNFSe& n = NFSe();
  for (const TRUViXmlNode* s : itens) {
    const std::string codigo = Texto(s, "CodigoServico116");
    n.Servico.ItemListaServico = NormatizarItemListaServico(rtl::OnlyNumber(codigo));
    n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
    n.Servico.CodigoCnae = Texto(s, "CodigoCnae");
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.CodLCServ = codigo;
    it.CodServ = Texto(s, "CodigoServicoMunicipal");
    it.CodigoCnae = n.Servico.CodigoCnae;
    it.Quantidade = Decimal(s, "Quantidade");
    it.Unidade = Texto(s, "Unidade");
    it.ValorUnitario = Decimal(s, "ValorServico", tcDe4);
    it.Descricao = ComQuebras(Texto(s, "Descricao"));
    it.Aliquota = Decimal(s, "Aliquota", tcDe4);
    it.ValorISS = Decimal(s, "ValorIssqn", tcDe4);
    it.ValorTotal = static_cast<double>(
        rtl::RoundTo(static_cast<long double>(it.Quantidade) * it.ValorUnitario, -2));
  }
}

void TNFSeR_EL::LerValores(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TValores& v = NFSe().Servico.Valores;
  v.ValorServicos = Decimal(no, "ValorServicos", tcDe4);
  v.ValorIss = Decimal(no, "ValorIss", tcDe4);
  v.ValorLiquidoNfse = Decimal(no, "ValorLiquidoNfse", tcDe4);
  v.ValorDeducoes = Decimal(no, "ValorDeducoes", tcDe4);
  v.ValorPis = Decimal(no, "ValorPis", tcDe4);
  v.ValorCofins = Decimal(no, "ValorCofins", tcDe4);
  v.ValorInss = Decimal(no, "ValorInss", tcDe4);
  v.ValorIr = Decimal(no, "ValorIr", tcDe4);
  v.ValorCsll = Decimal(no, "ValorCsll", tcDe4);
  // What the writer calls ValorOutrasRetencoes, read under both names.
  v.OutrasRetencoes = Filho(no, "ValorOutrasRetencoes") != nullptr
                          ? Decimal(no, "ValorOutrasRetencoes", tcDe4)
                          : Decimal(no, "OutrasRetencoes", tcDe4);
  v.ValorIssRetido = Decimal(no, "ValorIssRetido", tcDe4);
  v.OutrosDescontos = Decimal(no, "OutrosDescontos", tcDe4);
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// ---- Web service --------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceEL::Chamar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceEL::Recepcionar(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::ConsultarSituacao(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::ConsultarNFSePorRps(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::AbrirSessao(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceEL::FecharSessao(const std::string&, const std::string& m) {
  return Chamar(m);
}

std::string TRUViNFSeXWebserviceEL::TratarXmlRetornado(const std::string& aXML) {
  return RemoverDeclaracaoXML(
      DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML)));
}

// ---- Provider -----------------------------------------------------------------------------------

void TRUViNFSeProviderEL::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.NumMaxRpsEnviar = 5;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  const TConfigWebServices& ws = ConfigWebServices();
  DefinirTodosNameSpaces(rtl::Trim(g.Ambiente == dfe::taHomologacao ? ws.Homologacao.XMLNameSpace
                                                                    : ws.Producao.XMLNameSpace));
  DefinirTodosSchemas("el-nfse.xsd");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderEL::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_EL>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderEL::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_EL>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::string TRUViNFSeProviderEL::NameSpaceServico() const {
  const TConfigWebServices& ws = const_cast<TRUViNFSeProviderEL*>(this)->ConfigWebServices();
  return rtl::Trim(Owner().Configuracoes().WebServices().AmbienteCodigo() == 1
                       ? ws.Producao.NameSpace
                       : ws.Homologacao.NameSpace);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEL::CriarClienteWebService(TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  // The vendor's namespaces are the installer's: nothing goes out under a
  // guessed one.
  if (NameSpaceServico().empty() || DefaultNameSpaceURI().empty())
    throw ERUViNFSeException(
        std::string("Não informado o ") +
        (producao ? "ProNameSpace ou ProXMLNameSpace" : "HomNameSpace ou HomXMLNameSpace") +
        " (namespaces do serviço e do leiaute) do provedor EL no arquivo de "
        "serviços.");
  return std::make_unique<TRUViNFSeXWebserviceEL>(Owner(), metodo, url, "POST", "text/xml");
}

std::string TRUViNFSeProviderEL::Documento() const {
  std::string s;
  for (const char c : Owner().Configuracoes().Geral().Emitente().CNPJ)
    if (std::isalnum(static_cast<unsigned char>(c))) s += c;
  return rtl::UpperCase(s);
}

std::string TRUViNFSeProviderEL::Raiz(const std::string& nome, const std::string& conteudo) const {
  return "<el:" + nome + " xmlns:el=\"" + NameSpaceServico() + "\">" + conteudo + "</el:" + nome +
         ">";
}

std::string TRUViNFSeProviderEL::Sessao(TMetodo metodo, const std::string& lote,
                                        const std::string& msg) {
  TNFSeEmiteResponse& r = EmiteResponse();
  Owner().SetStatus(stNFSeEnvioWebService);
  std::string resposta;
  try {
    std::unique_ptr<TRUViNFSeXWebservice> cliente = CriarClienteWebService(metodo);
    cliente->SetPrefixo(lote);
    const std::string& cab = ConfigMsgDados().DadosCabecalho;
    resposta =
        metodo == tmAbrirSessao ? cliente->AbrirSessao(cab, msg) : cliente->FecharSessao(cab, msg);
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
    return "";
  }
  Owner().SetStatus(stNFSeAguardaProcesso);
  if (resposta.empty()) AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  return resposta;
}

void TRUViNFSeProviderEL::AbrirSessao(const std::string& lote) {
  TNFSeEmiteResponse& r = EmiteResponse();
  hash_.clear();
  Owner().SetStatus(stNFSeAbrirSessao);
  const std::string doc = Documento();
  const std::string& senha = Owner().Configuracoes().Geral().Emitente().WSSenha;
  if (lote.empty()) {
    AdicionarErro(r, "X111", "Número do Lote não informado.");
  } else if (doc.empty()) {
    AdicionarErro(r, "X130", "Emitente.CNPJ não informado.");
  } else if (senha.empty()) {
    AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  } else {
    const std::string resposta =
        Sessao(tmAbrirSessao, lote,
               Raiz("autenticarContribuinte", "<identificacaoPrestador>" + doc +
                                                  "</identificacaoPrestador><senha>" +
                                                  EscaparValorXml(senha) + "</senha>"));
    if (!resposta.empty()) {
      try {
        dfe::TRUViXmlDocument d;
        d.LoadFromXml(resposta);
        hash_ = Texto(d.Root(), "return");
        if (hash_.empty())
          AdicionarErro(r, "X215", "Identificacao do Prestador ou Senha inválida.");
      } catch (const rtl::Exception& e) {
        AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  }
  Owner().SetStatus(stNFSeIdle);
}

void TRUViNFSeProviderEL::FecharSessao(const std::string& lote) {
  Owner().SetStatus(stNFSeFecharSessao);
  const std::string resposta =
      Sessao(tmFecharSessao, lote,
             Raiz("finalizarSessao",
                  "<hashIdentificador>" + EscaparValorXml(hash_) + "</hashIdentificador>"));
  if (!resposta.empty()) {
    try {
      dfe::TRUViXmlDocument d;
      d.LoadFromXml(resposta);
    } catch (const rtl::Exception& e) {
      AdicionarErro(EmiteResponse(), "X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
  Owner().SetStatus(stNFSeIdle);
}

void TRUViNFSeProviderEL::Emite() {
  TNFSeEmiteResponse& r = EmiteResponse();
  r.Sucesso = false;
  r.Erros.Clear();
  r.Alertas.Clear();
  r.Resumos.Clear();
  const std::string lote = r.NumeroLote;
  AbrirSessao(lote);
  if (hash_.empty()) return;
  TRUViNFSeProviderProprio::Emite();
  FecharSessao(lote);
  r.Sucesso = r.Erros.Count() == 0;
}

std::string TRUViNFSeProviderEL::PrepararRpsParaLote(const std::string& xml) {
  return "<Rps>" + ConteudoDoElemento(xml, "Rps") + "</Rps>";
}

void TRUViNFSeProviderEL::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const std::string doc = Documento();
  const std::string ns = DefaultNameSpaceURI();
  const std::string id = r.NumeroLote.size() > 12
                             ? r.NumeroLote
                             : std::string(13 - r.NumeroLote.size(), '0') + r.NumeroLote;
  const std::string lote =
      "<LoteRps xmlns=\"" + ns +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xsi:schemaLocation=\"" +
      ns + " el-nfse.xsd \"><Id>" + EscaparValorXml(id) + "</Id><NumeroLote>" +
      EscaparValorXml(r.NumeroLote) + "</NumeroLote><QuantidadeRps>" +
      std::to_string(Owner().NotasFiscais().Count()) +
      "</QuantidadeRps><IdentificacaoPrestador><CpfCnpj>" + doc + "</CpfCnpj><IndicacaoCpfCnpj>" +
      (doc.size() == 14 ? "2" : "1") + "</IndicacaoCpfCnpj><InscricaoMunicipal>" +
      rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun) +
      "</InscricaoMunicipal></IdentificacaoPrestador><ListaRps>" + p.Xml + "</ListaRps></LoteRps>";
  r.ArquivoEnvio =
      Raiz("EnviarLoteRpsEnvio", "<identificacaoPrestador>" + doc +
                                     "</identificacaoPrestador><hashIdentificador>" +
                                     EscaparValorXml(hash_) + "</hashIdentificador><arquivo>" +
                                     dfe::EnvolverCDATA(lote) + "</arquivo>");
}

void TRUViNFSeProviderEL::LerMensagensRetorno(const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                                              const std::string& elementoLista,
                                              const std::string& elementoMensagem) {
  const TRUViXmlNode* grupo = Filho(raiz, elementoLista);
  if (grupo == nullptr) grupo = raiz;
  for (const TRUViXmlNode* m : Filhos(grupo, elementoMensagem)) {
    std::string texto = Texto(m, elementoMensagem);
    if (texto.empty()) texto = rtl::Trim(m->Content());
    if (texto.find(" - ") == std::string::npos) {
      AdicionarErro(r, "", texto);
      continue;
    }
    std::vector<std::string> partes;
    for (std::size_t ini = 0;;) {
      const std::size_t pos = texto.find(" - ", ini);
      partes.push_back(texto.substr(ini, pos == std::string::npos ? std::string::npos : pos - ini));
      if (pos == std::string::npos) break;
      ini = pos + 3;
    }
    AdicionarErro(r, partes.size() > 0 ? partes[0] : "", partes.size() > 1 ? partes[1] : "",
                  partes.size() == 3 ? partes[2] : "");
  }
}

namespace {

// The frame of every EL answer: its messages, then `ler`; Sucesso from the
// errors.
template <class R, class F>
void LerRespostaEL(TRUViNFSeProviderEL& p, R& r, F&& ler) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    p.LerMensagensRetorno(&raiz, r, "return", "mensagens");
    ler(raiz);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

// The summary's Data, idNota, NumeroNota and Situacao.
void LerResumoEL(const TRUViXmlNode* s, TNFSeWebserviceResponse& r) {
  r.Data = abrasf::Data(s, "dataProcessamento", tcDatHor);
  r.idNota = Texto(s, "idNota");
  r.NumeroNota = Texto(s, "numero");
  r.Situacao = Texto(s, "situacao");
}

}  // namespace

void TRUViNFSeProviderEL::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* ret = Filho(&raiz, "return");
    if (ret == nullptr) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    r.Data = abrasf::Data(ret, "dataRecebimento", tcDatHor);
    r.NumeroLote = Texto(ret, "numeroLote");
    r.Protocolo = Texto(ret, "numeroProtocolo");
  });
}

void TRUViNFSeProviderEL::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio =
      Raiz("ConsultarSituacaoLoteRpsEnvio",
           "<identificacaoPrestador>" + Documento() + "</identificacaoPrestador><numeroProtocolo>" +
               EscaparValorXml(r.Protocolo) + "</numeroProtocolo>");
}

void TRUViNFSeProviderEL::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* ret = Filho(&raiz, "return");
    r.NumeroLote = Texto(ret, "numeroLote");
    r.Situacao = Texto(ret, "situacaoLoteRps");
    bool ok = false;
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

void TRUViNFSeProviderEL::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio =
      Raiz("ConsultarLoteRpsEnvio", "<identificacaoPrestador>" + Documento() +
                                        "</identificacaoPrestador><numeroProtocolo>" +
                                        EscaparValorXml(r.Protocolo) + "</numeroProtocolo>");
}

std::string TRUViNFSeProviderEL::MontarXmlNfse(const std::string& xmlRps,
                                               const std::string& xmlResumo) const {
  const std::string r = ConteudoDoElemento(xmlRps, "Rps");
  std::string a, b;
  for (const char* e : {"LocalPrestacao", "IssRetido", "DataEmissao"}) a += ElementoEL(r, e);
  for (const char* e : {"DadosPrestador", "DadosTomador", "Servicos", "Valores", "Status"})
    b += ElementoEL(r, e);
  const std::string c = ElementoEL(r, "Tipo");
  return "<notasFiscais xmlns=\"" + const_cast<TRUViNFSeProviderEL*>(this)->DefaultNameSpaceURI() +
         "\"><Nfse><Id>" + EscaparValorXml(ConteudoDoElemento(xmlResumo, "idNota")) + "</Id>" + a +
         "<IdentificacaoNfse><Numero>" + EscaparValorXml(ConteudoDoElemento(xmlResumo, "numero")) +
         "</Numero><NumeroRps>" + EscaparValorXml(ConteudoDoElemento(xmlResumo, "rpsnumero")) +
         "</NumeroRps><Serie>NFS-e</Serie>" + c + "</IdentificacaoNfse>" + b +
         "</Nfse></notasFiscais>";
}

void TRUViNFSeProviderEL::AtualizarNotas(const std::string& numeroRps, const std::string& resumo) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& nota = notas.Items(i);
    if (nota.NFSe().IdentificacaoRps.Numero != numeroRps) continue;
    nota.SetXmlNfse(MontarXmlNfse(nota.XmlRps.empty() ? nota.XmlNfse() : nota.XmlRps, resumo));
    SalvarArquivoNFSe(nota);
  }
}

void TRUViNFSeProviderEL::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* ret = Filho(&raiz, "return");
    const TRUViXmlNode* s = ret;
    if (ret != nullptr && ret->OuterXml().find("<notasFiscais>") != std::string::npos)
      s = Filho(ret, "notasFiscais");
    LerResumoEL(s, r);
    r.idRps = Texto(s, "idRps");
    r.NumeroRps = Texto(s, "rpsNumero");
    if (Owner().NotasFiscais().Count() == 0) return;
    const std::vector<TRUViXmlNode*> filhos = Filhos(s, "nfeRpsNotaFiscal");
    for (const TRUViXmlNode* f : filhos) {
      TNFSeResumoCollectionItem& x = r.Resumos.New();
      x.idNota = Texto(f, "idNota");
      x.idRps = Texto(f, "idRps");
      x.NumeroNota = Texto(f, "numero");
      x.Data = abrasf::Data(f, "dataProcessamento", tcDatHor);
      x.Situacao = Texto(f, "situacao");
      x.NumeroRps = Texto(f, "rpsNumero");
      AtualizarNotas(x.NumeroRps, f->OuterXml());
    }
    if (!filhos.empty()) return;
    if (r.NumeroNota.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNFSeResumoCollectionItem& x = r.Resumos.New();
    x.idNota = r.idNota;
    x.idRps = r.idRps;
    x.NumeroNota = r.NumeroNota;
    x.Data = r.Data;
    x.Situacao = r.Situacao;
    x.NumeroRps = r.NumeroRps;
    TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(r.NumeroNota);
    if (nota == nullptr) nota = Owner().NotasFiscais().FindByRps(r.NumeroRps);
    if (nota == nullptr) return;
    nota->SetXmlNfse(
        MontarXmlNfse(nota->XmlRps.empty() ? nota->XmlNfse() : nota->XmlRps, s->OuterXml()));
    SalvarArquivoNFSe(*nota);
  });
}

void TRUViNFSeProviderEL::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio =
      Raiz("ConsultarNfseRpsEnvio", "<identificacaoRps>" + EscaparValorXml(r.NumeroRps) +
                                        "</identificacaoRps><identificacaoPrestador>" +
                                        Documento() + "</identificacaoPrestador>");
}

void TRUViNFSeProviderEL::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* s = Filho(&raiz, "return");
    if (s != nullptr && s->OuterXml().find("<nfeRpsNotaFiscal>") != std::string::npos)
      s = Filho(s, "nfeRpsNotaFiscal");
    if (s == nullptr) return;
    LerResumoEL(s, r);
    r.NumeroRps = Texto(s, "rpsNumero");
    if (TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(r.NumeroRps)) {
      nota->SetXmlNfse(
          MontarXmlNfse(nota->XmlRps.empty() ? nota->XmlNfse() : nota->XmlRps, s->OuterXml()));
      SalvarArquivoNFSe(*nota);
    }
  });
}

void TRUViNFSeProviderEL::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio =
      Raiz("ConsultarNfseEnvio", "<identificacaoPrestador>" + Documento() +
                                     "</identificacaoPrestador><numeroNfse>" +
                                     EscaparValorXml(i.NumeroIniNFSe) + "</numeroNfse>");
}

void TRUViNFSeProviderEL::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* s = Filho(&raiz, "return");
    if (s == nullptr) return;
    LerResumoEL(s, r);
    r.NumeroRps = Texto(s, "rpsNumero");
    if (TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(r.NumeroRps)) {
      nota->SetXmlNfse(
          MontarXmlNfse(nota->XmlRps.empty() ? nota->XmlNfse() : nota->XmlRps, s->OuterXml()));
      SalvarArquivoNFSe(*nota);
    }
  });
}

void TRUViNFSeProviderEL::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  if (r.InfCancelamento.NumeroNFSe.empty())
    return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.ArquivoEnvio =
      Raiz("CancelarNfseEnvio",
           "<identificacaoPrestador>" + Documento() + "</identificacaoPrestador><numeroNfse>" +
               EscaparValorXml(r.InfCancelamento.NumeroNFSe) + "</numeroNfse>");
}

void TRUViNFSeProviderEL::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaEL(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* s = Filho(&raiz, "return");
    if (s != nullptr && s->OuterXml().find("<nfeRpsNotaFiscal>") != std::string::npos)
      s = Filho(s, "nfeRpsNotaFiscal");
    LerResumoEL(s, r);
  });
}

std::string TRUViNFSeProviderEL::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  return TextoDoPar(kSituacaoLoteEL, t);
}
TSituacaoLoteRps TRUViNFSeProviderEL::StrToSituacaoLoteRps(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kSituacaoLoteEL);
}
std::string TRUViNFSeProviderEL::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "Lote Não Processado";
    case sLoteProcessadoErro: return "Lote Processado com Erro";
    case sLoteProcessadoAviso: return "Lote Processado com Aviso";
    case sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
    default: return "";
  }
}
std::string TRUViNFSeProviderEL::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return TextoDoPar(kRegimeEL, t);
}
TnfseRegimeEspecialTributacao TRUViNFSeProviderEL::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kRegimeEL);
}
std::string TRUViNFSeProviderEL::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return TextoDoPar(kSituacaoTributariaEL, t);
}
TnfseSituacaoTributaria TRUViNFSeProviderEL::StrToSituacaoTributaria(bool& ok,
                                                                     const std::string& s) {
  return ValorDoPar(ok, s, kSituacaoTributariaEL);
}
std::string TRUViNFSeProviderEL::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return t == stNormal ? "Não Retido" : t == stRetencao ? "Retido" : "";
}

}  // namespace nfse
