#include "fiscal/nfse/providers/issdsf_proprio.h"

#include <algorithm>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/codigos_municipio_tom.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using abrasf::AdicionarErro;

constexpr const char* kXsiDSF = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kMaximo10DSF = "Número de ocorrências maior que o máximo permitido - Máximo 10";

// pad-right: padded on the right with c to n, the first n of a longer text.
std::string DireitaDSF(const std::string& s, std::size_t n, char c) {
  return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), c);
}

// The IBGE code's TOM code; a text that is not a number reads as 0.
std::string TomDSF(const std::string& ibge) {
  return CodIBGEToCodTOM(rtl::StrToIntDef(rtl::Trim(ibge), 0));
}

// Area code: three digits of an 11-digit phone, two of a 10-digit one, else none.
std::string DDDDSF(const std::string& telefone) {
  const std::string d = rtl::OnlyNumber(telefone);
  return d.size() == 11 ? d.substr(0, 3) : d.size() == 10 ? d.substr(0, 2) : std::string();
}
std::string FoneDSF(const std::string& telefone) {
  const std::string d = rtl::OnlyNumber(telefone);
  return d.size() > 8 ? d.substr(d.size() - 8) : d;
}

std::string SimNaoDSF(TnfseSimNao v) { return v == snSim ? "S" : "N"; }

std::string TagDSF(const std::string& tag, const std::string& valor) {
  return "<" + tag + ">" + EscaparValorXml(valor) + "</" + tag + ">";
}

// The host of a DSF namespace (".../WsNFe2/lote"): what comes before "/WsNFe2/", else the
// scheme and authority.
std::string HostDSF(const std::string& ns) {
  const std::size_t p = ns.find("/WsNFe2/");
  if (p != std::string::npos) return ns.substr(0, p);
  const std::size_t esquema = ns.find("//");
  return ns.substr(0, ns.find('/', esquema == std::string::npos ? 0 : esquema + 2));
}

const dfe::TRUViXmlNode* ElementoRespostaDSF(const dfe::TRUViXmlNode& raiz, const char* nome) {
  if (raiz.LocalName() == nome) return &raiz;
  return abrasf::Filho(&raiz, nome);
}

// The child whose qualified name is `nome` (a prefixed list is not the list).
const dfe::TRUViXmlNode* FilhoExatoDSF(const dfe::TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().Find(nome);
}

std::string NumeroEmDSF(const dfe::TRUViXmlNode* no, const char* grupo, const char* campo) {
  return abrasf::Texto(abrasf::Filho(no, grupo), campo);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

std::string TNFSeW_ISSDSF::TipoDeducaoTexto(TTipoDeducao t) { return Provider().TipoDeducaoToStr(t); }

std::string TNFSeW_ISSCampinas::TipoDeducaoTexto(TTipoDeducao t) {
  switch (t) {
    case tdMateriais: return "Despesas com Materiais";
    case tdSubEmpreitada: return "Despesas com Subempreitada";
    case tdValor: return "Deducao de Valor";
    case tdVeiculacao: return "Servicos de Veiculacao e Divulgacao";
    default: return "";
  }
}

bool TNFSeW_ISSDSF::GerarXml() {
  using dfe::tcDatHor;
  using dfe::tcDe2;
  using dfe::tcDe4;
  using dfe::tcStr;
  DefinirOpcoes();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = "Rps_" + n.IdentificacaoRps.Numero;
  Document().SetRoot(CriarElemento("RPS"));
  dfe::TRUViXmlNode& r = *Document().Root();
  const std::string& ident = Provider().GetConfigGeral().Identificador;
  if (!ident.empty()) r.SetAttribute(ident, n.InfID.ID);

  const TValores& v = n.Servico.Valores;
  const std::string situacao = n.StatusRps == srCancelado ? "C" : "N";
  const std::string tributacao = Provider().TributacaoToStr(n.Servico.Tributacao);
  const std::string impressao =
      ZerosAEsquerda(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
      DireitaDSF(n.IdentificacaoRps.Serie, 5, ' ') + ZerosAEsquerda(n.IdentificacaoRps.Numero, 12) +
      rtl::FormatDateTime("yyyymmdd", n.DataEmissaoRps) + tributacao + " " + situacao +
      (v.IssRetido == stRetencao ? "S" : "N") +
      ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorServicos - v.ValorDeducoes)), 15) +
      ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorDeducoes)), 15) +
      ZerosAEsquerda(rtl::OnlyNumber(DireitaDSF(n.Servico.CodigoCnae, 9, '0')), 10) +
      ZerosAEsquerda(rtl::OnlyNumber(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
  // The 8-bit page of the municipality's systems.
  const std::string assinatura = rtl::SHA1Hex(rtl::Utf8ToCp1252(impressao), false);

  const TDadosTomador& t = n.Tomador;
  const std::string serie = n.IdentificacaoRps.Serie.empty() ? "NF" : n.IdentificacaoRps.Serie;
  Campo(r, tcStr, "#1", "Assinatura", 1, 2000, 1, assinatura);
  Campo(r, tcStr, "#1", "InscricaoMunicipalPrestador", 1, 11, 1,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Campo(r, tcStr, "#1", "RazaoSocialPrestador", 1, 120, 1, n.Prestador.RazaoSocial);
  Campo(r, tcStr, "#1", "TipoRPS", 1, 3, 1, "RPS");
  Campo(r, tcStr, "#1", "SerieRPS", 1, 2, 1, serie);
  Campo(r, tcStr, "#1", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero);
  Campo(r, tcDatHor, "#1", "DataEmissaoRPS", 1, 21, 1, n.DataEmissaoRps);
  Campo(r, tcStr, "#1", "SituacaoRPS", 1, 1, 1, situacao);
  if (!n.RpsSubstituido.Numero.empty()) {
    Campo(r, tcStr, "#1", "SerieRPSSubstituido", 0, 2, 1,
          n.RpsSubstituido.Serie.empty() ? "NF" : n.RpsSubstituido.Serie);
    Campo(r, tcStr, "#1", "NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
    Campo(r, tcStr, "#1", "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
  }
  Campo(r, tcStr, "#1", "SeriePrestacao", 1, 2, 1, n.SeriePrestacao.empty() ? "99" : n.SeriePrestacao);
  Campo(r, tcStr, "#1", "InscricaoMunicipalTomador", 1, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(r, tcStr, "#1", "CPFCNPJTomador", 1, 14, 1, rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  Campo(r, tcStr, "#1", "RazaoSocialTomador", 1, 120, 1, t.RazaoSocial);
  Campo(r, tcStr, "#1", "DocTomadorEstrangeiro", 0, 20, 0, t.IdentificacaoTomador.DocEstrangeiro);
  Campo(r, tcStr, "#1", "TipoLogradouroTomador", 0, 10, 1, t.Endereco.TipoLogradouro);
  Campo(r, tcStr, "#1", "LogradouroTomador", 1, 50, 1, t.Endereco.Endereco);
  Campo(r, tcStr, "#1", "NumeroEnderecoTomador", 1, 9, 1, t.Endereco.Numero);
  Campo(r, tcStr, "#1", "ComplementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento);
  Campo(r, tcStr, "#1", "TipoBairroTomador", 0, 10, 1, t.Endereco.TipoBairro);
  Campo(r, tcStr, "#1", "BairroTomador", 1, 50, 1, t.Endereco.Bairro);
  Campo(r, tcStr, "#1", "CidadeTomador", 1, 10, 0, TomDSF(t.Endereco.CodigoMunicipio));
  Campo(r, tcStr, "#1", "CidadeTomadorDescricao", 1, 50, 1, t.Endereco.xMunicipio);
  Campo(r, tcStr, "#1", "CEPTomador", 1, 8, 1, rtl::OnlyNumber(t.Endereco.CEP));
  Campo(r, tcStr, "#1", "EmailTomador", 1, 60, 1, t.Contato.Email);
  Campo(r, tcStr, "#1", "InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio);
  Campo(r, tcStr, "#1", "ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra);
  Campo(r, tcStr, "#1", "CodigoAtividade", 1, 9, 1, DireitaDSF(n.Servico.CodigoCnae, 9, '0'));
  if (VersaoNFSe == ve101)
    Campo(r, tcStr, "#1", "CodigoServico", 4, 5, 0, rtl::OnlyNumber(n.Servico.ItemListaServico));
  Campo(r, tcDe4, "#1", "AliquotaAtividade", 1, 11, 1, v.Aliquota);
  Campo(r, tcStr, "#1", "TipoRecolhimento", 1, 1, 1, v.IssRetido == stRetencao ? "R" : "A");
  Campo(r, tcStr, "#1", "MunicipioPrestacao", 1, 10, 1, TomDSF(n.Servico.CodigoMunicipio));
  Campo(r, tcStr, "#1", "MunicipioPrestacaoDescricao", 1, 30, 1, n.Prestador.Endereco.xMunicipio);
  Campo(r, tcStr, "#1", "Operacao", 1, 1, 1, OperacaoToStr(n.Servico.Operacao));
  Campo(r, tcStr, "#1", "Tributacao", 1, 1, 1, tributacao);
  Campo(r, tcDe2, "#1", "ValorPIS", 1, 15, 1, v.ValorPis);
  Campo(r, tcDe2, "#1", "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  Campo(r, tcDe2, "#1", "ValorINSS", 1, 15, 1, v.ValorInss);
  Campo(r, tcDe2, "#1", "ValorIR", 1, 15, 1, v.ValorIr);
  Campo(r, tcDe2, "#1", "ValorCSLL", 1, 15, 1, v.ValorCsll);
  Campo(r, tcDe4, "#1", "AliquotaPIS", 1, 6, 1, v.AliquotaPis);
  Campo(r, tcDe4, "#1", "AliquotaCOFINS", 1, 6, 1, v.AliquotaCofins);
  Campo(r, tcDe4, "#1", "AliquotaINSS", 1, 6, 1, v.AliquotaInss);
  Campo(r, tcDe4, "#1", "AliquotaIR", 1, 6, 1, v.AliquotaIr);
  Campo(r, tcDe4, "#1", "AliquotaCSLL", 1, 6, 1, v.AliquotaCsll);
  CampoComQuebras(r, "#1", "DescricaoRPS", 1, 1500, 1, n.OutrasInformacoes);
  Campo(r, tcStr, "#1", "DDDPrestador", 0, 3, 1, DDDDSF(n.Prestador.Contato.Telefone));
  Campo(r, tcStr, "#1", "TelefonePrestador", 0, 8, 1, FoneDSF(n.Prestador.Contato.Telefone));
  Campo(r, tcStr, "#1", "DDDTomador", 0, 3, 1, DDDDSF(t.Contato.Telefone));
  Campo(r, tcStr, "#1", "TelefoneTomador", 0, 8, 1, FoneDSF(t.Contato.Telefone));
  if (n.StatusRps == srCancelado)
    Campo(r, tcStr, "#1", "MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
  else
    Campo(r, tcStr, "#1", "MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
  Campo(r, tcStr, "#1", "CPFCNPJIntermediario", 0, 14, 0,
        rtl::OnlyNumber(n.Intermediario.Identificacao.CpfCnpj));
  Anexar(r, GerarDeducoes());
  Anexar(r, GerarItens());
  return true;
}

TNoXml TNFSeW_ISSDSF::GerarDeducoes() {
  using dfe::tcDe2;
  using dfe::tcStr;
  const TDeducaoCollection& lista = NFSe().Servico.Deducao;
  if (lista.Count() == 0) return nullptr;
  TNoXml g = CriarElemento("Deducoes");
  for (int i = 0; i < lista.Count(); ++i) {
    const auto& d = lista.Items(i);
    TNoXml e = CriarElemento("Deducao");
    Campo(*e, tcStr, "#", "DeducaoPor", 1, 20, 1, Provider().DeducaoPorToStr(d.DeducaoPor));
    Campo(*e, tcStr, "#", "TipoDeducao", 0, 30, 1, TipoDeducaoTexto(d.TipoDeducao));
    Campo(*e, tcStr, "#", "CPFCNPJReferencia", 0, 14, 0, rtl::OnlyNumber(d.CpfCnpjReferencia));
    Campo(*e, tcStr, "#", "NumeroNFReferencia", 0, 10, 0, d.NumeroNFReferencia);
    Campo(*e, tcDe2, "#", "ValorTotalReferencia", 0, 18, 0, d.ValorTotalReferencia);
    Campo(*e, tcDe2, "#", "PercentualDeduzir", 0, 18, 1, d.PercentualDeduzir);
    Campo(*e, tcDe2, "#", "ValorDeduzir", 0, 18, 1, d.ValorDeduzir);
    Anexar(*g, std::move(e));
  }
  if (lista.Count() > 10) RegistrarAlerta("#", "Deducao", "", kMaximo10DSF);
  return g;
}

TNoXml TNFSeW_ISSDSF::GerarItens() {
  using dfe::tcDe2;
  using dfe::tcDe4;
  using dfe::tcStr;
  const TItemServicoCollection& lista = NFSe().Servico.ItemServico;
  if (lista.Count() == 0) return nullptr;
  TNoXml g = CriarElemento("Itens");
  for (int i = 0; i < lista.Count(); ++i) {
    const TItemServicoCollectionItem& it = lista.Items(i);
    TNoXml e = CriarElemento("Item");
    CampoComQuebras(*e, "#", "DiscriminacaoServico", 1, 80, 1, it.Descricao);
    Campo(*e, tcDe4, "#", "Quantidade", 1, 15, 1, it.Quantidade);
    Campo(*e, tcDe4, "#", "ValorUnitario", 1, 20, 1, it.ValorUnitario);
    Campo(*e, tcDe2, "#", "ValorTotal", 1, 18, 1, it.ValorTotal);
    Campo(*e, tcStr, "#", "Tributavel", 1, 1, 1, SimNaoDSF(it.Tributavel));
    Anexar(*g, std::move(e));
  }
  if (lista.Count() > 10) RegistrarAlerta("#", "Item", "", kMaximo10DSF);
  return g;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_ISSDSF::XmlEhNFSe(const std::string& xml) {
  return xml.find("NumeroNota") != std::string::npos || xml.find("NumeroNFe") != std::string::npos;
}

bool TNFSeR_ISSDSF::LerXml() {
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = XmlEhNFSe(Arquivo()) ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

namespace {

// The reader's value tables.
TStatusRPS SituacaoLidaDSF(const std::string& s) {
  return rtl::UpperCase(s) == "C" ? srCancelado : srNormal;
}

}  // namespace

bool TNFSeR_ISSDSF::LerXmlNfse(const dfe::TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  const dfe::TRUViXmlNode* p = &no;
  n.Numero = Texto(p, "NumeroNota");
  if (n.Numero.empty()) n.Numero = Texto(p, "NumeroNFe");
  n.NumeroLote = Texto(p, "NumeroLote");
  n.CodigoVerificacao = Texto(p, "CodigoVerificacao");
  if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(p, "CodigoVerificao");
  n.DataEmissaoRps = DataHora(p, "DataEmissaoRPS", dfe::tcDat);
  n.DataEmissao = DataHora(p, "DataProcessamento");
  if (n.DataEmissao == 0) n.DataEmissao = n.DataEmissaoRps;
  n.Competencia = n.DataEmissaoRps;
  if (const std::string s = Texto(p, "SituacaoRPS"); !s.empty()) n.StatusRps = SituacaoLidaDSF(s);
  if (const std::string rs = Texto(p, "RazaoSocialPrestador"); !rs.empty()) {
    n.Prestador.RazaoSocial = rs;
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipalPrestador");
    n.Prestador.Contato.Telefone = Texto(p, "DDDPrestador") + Texto(p, "TelefonePrestador");
  }
  n.IdentificacaoRps.Numero = Texto(p, "NumeroRPS");
  n.IdentificacaoRps.Serie = Texto(p, "SerieRPS");
  n.IdentificacaoRps.Tipo = trRPS;
  if (n.InfID.ID.empty()) n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero);
  if (const std::string s = Texto(p, "SeriePrestacao"); !s.empty()) n.SeriePrestacao = s;
  if (const std::string rs = Texto(p, "RazaoSocialTomador"); !rs.empty()) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = rs;
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(p, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(p, "CPFCNPJTomador");
    t.Endereco.TipoLogradouro = Texto(p, "TipoLogradouroTomador");
    t.Endereco.Endereco = Texto(p, "LogradouroTomador");
    t.Endereco.Numero = Texto(p, "NumeroEnderecoTomador");
    t.Endereco.Complemento = Texto(p, "ComplementoEnderecoTomador");
    t.Endereco.TipoBairro = Texto(p, "TipoBairroTomador");
    if (const std::string b = Texto(p, "BairroTomador"); !b.empty()) t.Endereco.Bairro = b;
    t.Endereco.CEP = Texto(p, "CEPTomador");
    if (const std::string c = Texto(p, "CidadeTomador"); !c.empty()) {
      t.Endereco.CodigoMunicipio = CodTOMToCodIBGE(c);
      std::string uf;
      t.Endereco.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf);
      if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
    }
    t.Contato.Telefone = Texto(p, "DDDTomador") + Texto(p, "TelefoneTomador");
    t.Contato.Email = Texto(p, "EmailTomador");
  }
  n.TipoRecolhimento = rtl::UpperCase(Texto(p, "TipoRecolhimento"));
  TValores& v = n.Servico.Valores;
  if (const std::string atividade = Texto(p, "CodigoAtividade"); !atividade.empty()) {
    n.Servico.CodigoCnae = atividade;
    n.Servico.CodigoTributacaoMunicipio = atividade;
    if (const std::string m = Texto(p, "MunicipioPrestacao"); !m.empty())
      n.Servico.CodigoMunicipio = CodTOMToCodIBGE(m);
    v.Aliquota = Decimal(p, "AliquotaAtividade", dfe::tcDe4);
    v.ValorPis = Decimal(p, "ValorPIS");
    v.ValorCofins = Decimal(p, "ValorCOFINS");
    v.ValorInss = Decimal(p, "ValorINSS");
    v.ValorIr = Decimal(p, "ValorIR");
    v.ValorCsll = Decimal(p, "ValorCSLL");
    v.AliquotaPis = Decimal(p, "AliquotaPIS", dfe::tcDe4);
    v.AliquotaCofins = Decimal(p, "AliquotaCOFINS", dfe::tcDe4);
    v.AliquotaInss = Decimal(p, "AliquotaINSS", dfe::tcDe4);
    v.AliquotaIr = Decimal(p, "AliquotaIR", dfe::tcDe4);
    v.AliquotaCsll = Decimal(p, "AliquotaCSLL", dfe::tcDe4);
    v.IssRetido = rtl::UpperCase(Texto(p, "TipoRecolhimento")) == "R" ? stRetencao : stNormal;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    bool ok = false;
    const std::string operacao = Texto(p, "Operacao");
    n.Servico.Operacao = StrToOperacao(ok, operacao);
    n.DeducaoMateriais = rtl::UpperCase(operacao) == "B" ? snSim : snNao;
    const std::string tributacao = rtl::UpperCase(Texto(p, "Tributacao"));
    n.Servico.Tributacao = Provider().StrToTributacao(ok, tributacao);
    if (!ok) n.Servico.Tributacao = ttIsentaISS;
    if (tributacao == "K") n.NaturezaOperacao = no5;
    n.OptanteSimplesNacional = tributacao == "H" ? snSim : snNao;
    n.RegimeEspecialTributacao = tributacao == "M" ? retMicroempresarioIndividual : retNenhum;
  }
  if (const std::string d = Texto(p, "DescricaoRPS"); !d.empty()) n.OutrasInformacoes = d;
  n.OutrasInformacoes = rtl::StringReplace(n.OutrasInformacoes, QuebradeLinha, "\r\n", rtl::rfReplaceAll);
  if (const std::string m = Texto(p, "MotCancelamento"); !m.empty()) n.MotivoCancelamento = m;
  if (const std::string c = Texto(p, "CPFCNPJIntermediario"); !c.empty())
    n.Intermediario.Identificacao.CpfCnpj = c;
  n.Link = rtl::StringReplace(Texto(p, "URLNotaFiscal"), "&amp;", "&", rtl::rfReplaceAll);
  LerDeducoes(no);
  LerItens(no);

  const TOperacao op = n.Servico.Operacao;
  const TTributacao tr = n.Servico.Tributacao;
  if (op == toSemDeducao || op == toComDeducaoMateriais)
    n.NaturezaOperacao =
        n.Servico.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio ? no2 : no1;
  else if (op == toImuneIsenta && tr == ttIsentaISS)
    n.NaturezaOperacao = no3;
  else if (op == toImuneIsenta && tr == ttImune)
    n.NaturezaOperacao = no4;

  if ((v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.Aliquota / 100 * v.ValorServicos;
    v.ValorIss = v.Aliquota / 100 * v.ValorServicos;
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes +
                                          v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido);
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

bool TNFSeR_ISSDSF::LerXmlRps(const dfe::TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  const dfe::TRUViXmlNode* p = &no;
  n.Prestador.RazaoSocial = Texto(p, "RazaoSocialPrestador");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipalPrestador");
  n.Prestador.Contato.Telefone = Texto(p, "DDDPrestador") + Texto(p, "TelefonePrestador");
  n.IdentificacaoRps.Serie = Texto(p, "SerieRPS");
  n.IdentificacaoRps.Numero = Texto(p, "NumeroRPS");
  n.DataEmissaoRps = DataHora(p, "DataEmissaoRPS");
  n.StatusRps = Texto(p, "SituacaoRPS") == "N" ? srNormal : srCancelado;
  n.RpsSubstituido.Serie = Texto(p, "SerieRPSSubstituido");
  n.RpsSubstituido.Numero = Texto(p, "NumeroRPSSubstituido");
  n.NfseSubstituida = Texto(p, "NumeroNFSeSubstituida");
  n.SeriePrestacao = Texto(p, "SeriePrestacao");
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(p, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(p, "CPFCNPJTomador");
  t.IdentificacaoTomador.DocEstrangeiro = Texto(p, "DocTomadorEstrangeiro");
  t.RazaoSocial = Texto(p, "RazaoSocialTomador");
  t.Endereco.TipoLogradouro = Texto(p, "TipoLogradouroTomador");
  t.Endereco.Endereco = Texto(p, "LogradouroTomador");
  t.Endereco.Numero = Texto(p, "NumeroEnderecoTomador");
  t.Endereco.Complemento = Texto(p, "ComplementoEnderecoTomador");
  t.Endereco.TipoBairro = Texto(p, "TipoBairroTomador");
  t.Endereco.Bairro = Texto(p, "BairroTomador");
  if (const std::string c = Texto(p, "CidadeTomador"); !c.empty())
    t.Endereco.CodigoMunicipio = CodTOMToCodIBGE(c);
  std::string uf;
  t.Endereco.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf);
  if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
  t.Endereco.CEP = Texto(p, "CEPTomador");
  t.Contato.Email = Texto(p, "EmailTomador");
  t.Contato.Telefone = Texto(p, "DDDTomador") + Texto(p, "TelefoneTomador");
  n.TipoRecolhimento = rtl::UpperCase(Texto(p, "TipoRecolhimento"));
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = Texto(p, "InscricaoMunicipalObra");
  n.Servico.CodigoCnae = Texto(p, "CodigoAtividade");
  if (const std::string m = Texto(p, "MunicipioPrestacao"); !m.empty())
    n.Servico.CodigoMunicipio = CodTOMToCodIBGE(m);
  bool ok = false;
  n.Servico.Operacao = StrToOperacao(ok, Texto(p, "Operacao"));
  n.Servico.Tributacao = Provider().StrToTributacao(ok, Texto(p, "Tributacao"));
  if (!ok) n.Servico.Tributacao = ttIsentaISS;
  TValores& v = n.Servico.Valores;
  v.Aliquota = Decimal(p, "AliquotaAtividade", dfe::tcDe4);
  if (n.TipoRecolhimento == "A") v.IssRetido = stNormal;
  v.ValorPis = Decimal(p, "ValorPIS");
  v.ValorCofins = Decimal(p, "ValorCOFINS");
  v.ValorInss = Decimal(p, "ValorINSS");
  v.ValorIr = Decimal(p, "ValorIR");
  v.ValorCsll = Decimal(p, "ValorCSLL");
  v.AliquotaPis = Decimal(p, "AliquotaPIS", dfe::tcDe4);
  v.AliquotaCofins = Decimal(p, "AliquotaCOFINS", dfe::tcDe4);
  v.AliquotaInss = Decimal(p, "AliquotaINSS", dfe::tcDe4);
  v.AliquotaIr = Decimal(p, "AliquotaIR", dfe::tcDe4);
  v.AliquotaCsll = Decimal(p, "AliquotaCSLL", dfe::tcDe4);
  n.OutrasInformacoes =
      rtl::StringReplace(Texto(p, "DescricaoRPS"), QuebradeLinha, "\r\n", rtl::rfReplaceAll);
  n.MotivoCancelamento = Texto(p, "MotCancelamento");
  n.Intermediario.Identificacao.CpfCnpj = Texto(p, "CPFCNPJIntermediario");
  LerDeducoes(no);
  LerItens(no);
  return true;
}

void TNFSeR_ISSDSF::LerDeducoes(const dfe::TRUViXmlNode& no) {
  const std::vector<dfe::TRUViXmlNode*> lista = abrasf::Filhos(Filho(&no, "Deducoes"), "Deducao");
  if (lista.empty()) return;
  TNFSe& n = NFSe();
  n.Servico.Deducao.Clear();
  n.Servico.Valores.ValorDeducoes = 0;
  for (const dfe::TRUViXmlNode* d : lista) {
    auto& e = n.Servico.Deducao.New();
    bool ok = false;
    e.DeducaoPor = Provider().StrToDeducaoPor(ok, Texto(d, "DeducaoPor"));
    const std::string tipo = rtl::LowerCase(Texto(d, "TipoDeducao"));
    e.TipoDeducao = tipo == "despesas com materiais"                ? tdMateriais
                    : tipo == "despesas com sub-empreitada"         ? tdSubEmpreitada
                    : tipo == "deducao de valor"                    ? tdValor
                    : tipo == "servicos de veiculacao e divulgacao" ? tdVeiculacao
                                                                    : tdNenhum;
    e.CpfCnpjReferencia = Texto(d, "CPFCNPJReferencia");
    e.NumeroNFReferencia = Texto(d, "NumeroNFReferencia");
    e.ValorTotalReferencia = Decimal(d, "ValorTotalReferencia");
    e.PercentualDeduzir = Decimal(d, "PercentualDeduzir");
    e.ValorDeduzir = Decimal(d, "ValorDeduzir");
    n.Servico.Valores.ValorDeducoes += e.ValorDeduzir;
  }
}

void TNFSeR_ISSDSF::LerItens(const dfe::TRUViXmlNode& no) {
  const std::vector<dfe::TRUViXmlNode*> lista = abrasf::Filhos(Filho(&no, "Itens"), "Item");
  if (lista.empty()) return;
  TNFSe& n = NFSe();
  n.Servico.ItemServico.Clear();
  n.Servico.Valores.ValorServicos = 0;
  for (const dfe::TRUViXmlNode* d : lista) {
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.Descricao = rtl::StringReplace(Texto(d, "DiscriminacaoServico"), QuebradeLinha, "\r\n",
                                     rtl::rfReplaceAll);
    i.Quantidade = Decimal(d, "Quantidade", dfe::tcDe4);
    i.ValorUnitario = Decimal(d, "ValorUnitario", dfe::tcDe4);
    i.ValorTotal = Decimal(d, "ValorTotal");
    i.Tributavel = rtl::UpperCase(Texto(d, "Tributavel")) == "S" ? snSim : snNao;
    n.Servico.Valores.ValorServicos += i.ValorTotal;
  }
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceISSDSF::TRUViNFSeXWebserviceISSDSF(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      nameSpace_(std::move(nameSpace)) {}

TListaTextos TRUViNFSeXWebserviceISSDSF::NameSpace() const {
  const std::string ns = EscaparValorXml(nameSpace_);
  return {"xmlns:batch=\"" + ns + "\"", "xmlns:lot=\"" + ns + "\""};
}

std::string TRUViNFSeXWebserviceISSDSF::ConteudoMensagem(const std::string& aMSG) {
  return SecaoCDATA(aMSG);
}

std::string TRUViNFSeXWebserviceISSDSF::Chamar(const std::string& operacao,
                                               const std::string& aMSG,
                                               const TListaTextos& caminho) {
  SetMsgOrig(aMSG);
  return Executar("",
                  "<lot:" + operacao + "><mensagemXml>" + ConteudoMensagem(aMSG) +
                      "</mensagemXml></lot:" + operacao + ">",
                  caminho, NameSpace());
}

std::string TRUViNFSeXWebserviceISSDSF::Recepcionar(const std::string&, const std::string& m) {
  return Chamar("enviar", m, {"enviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TRUViNFSeXWebserviceISSDSF::RecepcionarSincrono(const std::string&,
                                                            const std::string& m) {
  return Chamar("enviarSincrono", m, {"enviarSincronoReturn", "RetornoEnvioLoteRPS"});
}
std::string TRUViNFSeXWebserviceISSDSF::TesteEnvio(const std::string&, const std::string& m) {
  return Chamar("testeEnviar", m, {"testeEnviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TRUViNFSeXWebserviceISSDSF::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar("consultarLote", m, {"consultarLoteReturn"});
}
std::string TRUViNFSeXWebserviceISSDSF::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& m) {
  return Chamar("consultarNFSeRps", m, {"consultarNFSeRpsReturn"});
}
std::string TRUViNFSeXWebserviceISSDSF::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("consultarNota", m, {"consultarNotaReturn"});
}
std::string TRUViNFSeXWebserviceISSDSF::Cancelar(const std::string&, const std::string& m) {
  return Chamar("cancelar", m, {"cancelarReturn"});
}
std::string TRUViNFSeXWebserviceISSDSF::ConsultarSeqRps(const std::string&, const std::string& m) {
  return Chamar("consultarSequencialRps", m, {"consultarSequencialRpsReturn"});
}

std::string TRUViNFSeXWebserviceISSDSF::TratarXmlRetornado(const std::string& aXML) {
  std::string s = DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  s = dfe::RemoverPrefixosPadrao(
      dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(s))));
  return rtl::Trim(rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll));
}

std::string TRUViNFSeXWebserviceSiat::ConteudoMensagem(const std::string& aMSG) {
  return dfe::EscaparMenorMaior(rtl::StringReplace(aMSG, "&", "&amp;", rtl::rfReplaceAll));
}

std::string TRUViNFSeXWebserviceSiat::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  return dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(s)));
}

std::string TRUViNFSeXWebserviceSiat::Recepcionar(const std::string&, const std::string& m) {
  return Chamar("enviar", m, {"enviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TRUViNFSeXWebserviceSiat::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar("consultarLote", m, {"consultarLoteReturn", "RetornoConsultaLote"});
}
std::string TRUViNFSeXWebserviceSiat::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("consultarNota", m, {"consultarNotaReturn", "RetornoConsultaNotas"});
}
std::string TRUViNFSeXWebserviceSiat::Cancelar(const std::string&, const std::string& m) {
  return Chamar("cancelar", m, {"cancelarReturn", "RetornoCancelamentoNFSe"});
}
std::string TRUViNFSeXWebserviceSiat::RecepcionarSincrono(const std::string& c, const std::string& m) {
  return TRUViNFSeXWebservice::RecepcionarSincrono(c, m);
}
std::string TRUViNFSeXWebserviceSiat::TesteEnvio(const std::string& c, const std::string& m) {
  return TRUViNFSeXWebservice::TesteEnvio(c, m);
}
std::string TRUViNFSeXWebserviceSiat::ConsultarNFSePorRps(const std::string& c, const std::string& m) {
  return TRUViNFSeXWebservice::ConsultarNFSePorRps(c, m);
}
std::string TRUViNFSeXWebserviceSiat::ConsultarSeqRps(const std::string& c, const std::string& m) {
  return TRUViNFSeXWebservice::ConsultarSeqRps(c, m);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSDSF::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "<br >";
  g.ModoEnvio = meLoteSincrono;
  g.DetalharServico = true;
  g.CancPreencherMotivo = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = true;
  s.ConsultarNfse = s.ConsultarSeqRps = s.CancelarNfse = s.TestarEnvio = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
  a.ConsultarLote = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1.00";
  const std::string lote = NameSpaceDoINI(*this, true);
  DefinirTodosNameSpaces(lote);
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.xmlns = lote.empty() ? "" : HostDSF(lote) + "/WsNFe2/tp";
  m.Prefixo = "ns1";
  m.PrefixoTS = "tipos";
  m.UsarNumLoteConsLote = true;
  m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = "Lote";
  m.LoteRps.DocElemento = m.LoteRpsSincrono.DocElemento = "ReqEnvioLoteRPS";
  m.ConsultarLote.InfElemento = "";
  m.ConsultarLote.DocElemento = "ReqConsultaLote";
  m.ConsultarNFSeRps.InfElemento = "Lote";
  m.ConsultarNFSeRps.DocElemento = "ReqConsultaNFSeRPS";
  // ReqConsultaNotas has no Lote: it is signed on its root, with an empty reference.
  m.ConsultarNFSe.InfElemento = "";
  m.ConsultarNFSe.DocElemento = "ReqConsultaNotas";
  m.CancelarNFSe.InfElemento = "Lote";
  m.CancelarNFSe.DocElemento = "ReqCancelamentoNFSe";
  DefinirTodosSchemas("***");
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = e.RecepcionarSincrono = e.Teste = "ReqEnvioLoteRPS.xsd";
  e.ConsultarLote = "ReqConsultaLote.xsd";
  e.ConsultarNFSeRps = "ReqConsultaNFSeRPS.xsd";
  e.ConsultarNFSe = "ReqConsultaNotas.xsd";
  e.CancelarNFSe = "ReqCancelamentoNFSe.xsd";
  e.ConsultarSeqRps = "ConsultaSeqRps.xsd";
}

void TRUViNFSeProviderSiat::DefinirConfiguracao() {
  TRUViNFSeProviderISSDSF::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "<br >";
  ConfigGeral().ModoEnvio = meLoteAssincrono;
}

#define QV_DSF_FABRICAS(Provedor, Escritor, Leitor)                                        \
  std::unique_ptr<TNFSeWClass> Provedor::CriarGravadorXml(TNFSe& aNFSe) {                 \
    auto w = TNFSeWClass::Criar<Escritor>(*this);                                         \
    w->SetNFSe(aNFSe);                                                                    \
    return w;                                                                             \
  }                                                                                       \
  std::unique_ptr<TNFSeRClass> Provedor::CriarLeitorXml(TNFSe& aNFSe) {                   \
    auto r = TNFSeRClass::Criar<Leitor>(*this);                                           \
    r->SetNFSe(aNFSe);                                                                    \
    return r;                                                                             \
  }
QV_DSF_FABRICAS(TRUViNFSeProviderISSDSF, TNFSeW_ISSDSF, TNFSeR_ISSDSF)
QV_DSF_FABRICAS(TRUViNFSeProviderISSCampinas, TNFSeW_ISSCampinas, TNFSeR_ISSCampinas)
QV_DSF_FABRICAS(TRUViNFSeProviderSiat, TNFSeW_Siat, TNFSeR_Siat)
#undef QV_DSF_FABRICAS


std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSDSF::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return NovoCliente(metodo, url, NameSpaceObrigatorio(*this, false));
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSDSF::NovoCliente(
    TMetodo metodo, const std::string& url, const std::string& nameSpace) {
  return std::make_unique<TRUViNFSeXWebserviceISSDSF>(Owner(), metodo, url, nameSpace);
}
std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSCampinas::NovoCliente(
    TMetodo metodo, const std::string& url, const std::string& nameSpace) {
  return std::make_unique<TRUViNFSeXWebserviceISSCampinas>(Owner(), metodo, url, nameSpace);
}
std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSiat::NovoCliente(
    TMetodo metodo, const std::string& url, const std::string& nameSpace) {
  return std::make_unique<TRUViNFSeXWebserviceSiat>(Owner(), metodo, url, nameSpace);
}

std::string TRUViNFSeProviderISSDSF::TipoDeducaoToStr(TTipoDeducao t) {
  switch (t) {
    case tdServicos: return "Servicos";
    case tdConstrucaoCivil: return "Mapa de Const. Civil";
    case tdMateriais: return "Despesas com Materiais";
    case tdSubEmpreitada: return "Despesas com Subempreitada";
    case tdMercadorias: return "Despesas com Mercadorias";
    case tdVeiculacao: return "Servicos de Veiculacao e Divulgacao";
    case tdDeducaoVal: return "Deducao de Valor";
    case tdDecisJudicial: return "Deducao de Valor por Decisao Judicial";
    case tdDeducaoIncentivoFiscal: return "Deducao de Valor por Incentivo Fiscal";
    default: return "";
  }
}

TTipoDeducao TRUViNFSeProviderISSDSF::StrToTipoDeducao(bool& ok, const std::string& s) {
  static constexpr TTipoDeducao kTipos[] = {
      tdServicos,    tdConstrucaoCivil, tdMateriais,     tdSubEmpreitada,
      tdMercadorias, tdVeiculacao,      tdDeducaoVal,    tdDecisJudicial,
      tdDeducaoIncentivoFiscal};
  const std::string texto = rtl::LowerCase(s);
  for (const TTipoDeducao t : kTipos)
    if (rtl::LowerCase(TipoDeducaoToStr(t)) == texto) return ok = true, t;
  ok = texto.empty();
  return tdNenhum;
}

std::string TRUViNFSeProviderISSCampinas::TipoDeducaoToStr(TTipoDeducao t) {
  return TRUViNFSeXProvider::TipoDeducaoToStr(t);
}
TTipoDeducao TRUViNFSeProviderISSCampinas::StrToTipoDeducao(bool& ok, const std::string& s) {
  return TRUViNFSeXProvider::StrToTipoDeducao(ok, s);
}

std::string TRUViNFSeProviderISSDSF::TextoAssinaturaRps(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  const std::string situacao =
      n.SituacaoNfse == snNormal ? "N" : n.SituacaoNfse == snSubstituido ? "C" : "";
  return ZerosAEsquerda(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
         DireitaDSF(n.IdentificacaoRps.Serie, 5, ' ') + ZerosAEsquerda(n.IdentificacaoRps.Numero, 12) +
         rtl::FormatDateTime("yyyymmdd", n.DataEmissao) +
         DireitaDSF(TributacaoToStr(n.Servico.Tributacao), 2, ' ') + situacao +
         (v.IssRetido == stRetencao ? "S" : "N") +
         ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorServicos)), 15) +
         ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorDeducoes)), 15) +
         ZerosAEsquerda(rtl::OnlyNumber(n.Servico.CodigoCnae), 10) +
         ZerosAEsquerda(rtl::OnlyNumber(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
}

std::string TRUViNFSeProviderISSCampinas::TextoAssinaturaRps(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  const std::string situacao =
      n.SituacaoNfse == snNormal ? "N" : n.SituacaoNfse == snSubstituido ? "C" : "";
  const std::string documento = rtl::OnlyNumber(n.Tomador.IdentificacaoTomador.CpfCnpj);
  const std::string tipo = documento.size() == 11 ? "1" : documento.size() == 14 ? "2" : "3";
  return ZerosAEsquerda(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
         DireitaDSF(n.IdentificacaoRps.Serie, 5, ' ') + ZerosAEsquerda(n.IdentificacaoRps.Numero, 12) +
         rtl::FormatDateTime("yyyymmdd", n.DataEmissao) +
         DireitaDSF(TipoTributacaoRPSToStr(n.TipoTributacaoRPS), 2, ' ') + situacao +
         (v.IssRetido == stRetencao ? "S" : "N") +
         ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorServicos)), 15) +
         ZerosAEsquerda(rtl::OnlyNumber(ValorDuasCasas(v.ValorDeducoes)), 15) +
         ZerosAEsquerda(rtl::OnlyNumber(n.Servico.CodigoCnae), 10) + tipo + ZerosAEsquerda(documento, 14);
}

void TRUViNFSeProviderISSDSF::GerarAssinaturaRps(TNotaFiscal& nota) {
  TNFSe& n = nota.NFSe();
  n.Assinatura = Owner().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinaturaRps(n)), dfe::dgstSHA1,
                                        dfe::outBase64, true);
}

bool TRUViNFSeProviderISSDSF::TransacaoDoLote() {
  TNotasFiscais& notas = Owner().NotasFiscais();
  return notas.Count() > 0 && notas.Items(0).NFSe().Transacao == snSim;
}

bool TRUViNFSeProviderISSCampinas::TransacaoDoLote() { return Owner().NotasFiscais().Transacao; }

std::string TRUViNFSeProviderISSDSF::Raiz(const std::string& elemento, const std::string& esquema,
                                          const std::string& conteudo) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string& lote = m.LoteRps.xmlns;
  if (lote.empty()) NameSpaceObrigatorio(*this, true);
  std::string atributos;
  std::string prefixo;
  if (!lote.empty()) {
    if (!m.Prefixo.empty()) {
      atributos += " xmlns:" + m.Prefixo + "=\"" + EscaparValorXml(lote) + "\"";
      prefixo = m.Prefixo + ":";
    } else {
      atributos += " xmlns=\"" + EscaparValorXml(lote) + "\"";
    }
  }
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != lote)
    atributos += " xmlns" + (m.PrefixoTS.empty() ? std::string() : ":" + m.PrefixoTS) + "=\"" +
                 EscaparValorXml(m.XmlRps.xmlns) + "\"";
  atributos += std::string(" xmlns:xsi=\"") + kXsiDSF + "\" xsi:schemaLocation=\"" +
               EscaparValorXml(lote + " " + HostDSF(lote) + "/WsNFe2/xsd/" + esquema) + "\"";
  return "<" + prefixo + elemento + atributos + ">" + conteudo + "</" + prefixo + elemento + ">";
}

std::string TRUViNFSeProviderISSDSF::CabecalhoComum(bool transacaoFalsa) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return TagDSF("CodCidade", TomDSF(std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio()))) +
         TagDSF("CPFCNPJRemetente", rtl::OnlyNumber(e.CNPJ)) +
         (transacaoFalsa ? "<transacao>false</transacao>" : "") + "<Versao>1</Versao>";
}

void TRUViNFSeProviderISSDSF::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (!ConferirQuantidadeRps(r, quantidade, r.MaxRps)) return;

  rtl::TDateTime inicio = 0, fim = 0;
  double servicos = 0, deducoes = 0;
  std::string lista;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    try {
      GerarAssinaturaRps(nota);
    } catch (const rtl::Exception& e) {
      return AdicionarErro(r, "X801", std::string("Erro ao Assinar: ") + e.what());
    }
    const TNFSe& n = nota.NFSe();
    // The RPS goes into the list as written: its root is the DSF "RPS", not ABRASF's "Rps".
    nota.GerarXML();
    nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
    SalvarArquivoRps(nota);
    const std::string rps = RemoverDeclaracaoXML(nota.XmlRps);
    if (i == 0) inicio = fim = n.DataEmissao;
    inicio = std::min(inicio, n.DataEmissao);
    fim = std::max(fim, n.DataEmissao);
    for (int k = 0; k < n.Servico.ItemServico.Count(); ++k) {
      servicos += n.Servico.ItemServico.Items(k).ValorTotal;
      deducoes += n.Servico.ItemServico.Items(k).ValorDeducoes;
    }
    lista += rps;
  }
  lista = SubstituirQuebraDeLinha(lista, "");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string cabecalho =
      "<Cabecalho>" +
      TagDSF("CodCidade", TomDSF(std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio()))) +
      TagDSF("CPFCNPJRemetente", rtl::OnlyNumber(e.CNPJ)) +
      TagDSF("RazaoSocialRemetente", dfe::PrepararTextoXml(false, rtl::Trim(e.RazSocial), true, "", false)) +
      "<transacao>" + (TransacaoDoLote() ? "true" : "false") + "</transacao>" +
      TagDSF("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", inicio)) +
      TagDSF("dtFim", rtl::FormatDateTime("yyyy-mm-dd", fim)) +
      TagDSF("QtdRPS", std::to_string(quantidade)) + TagDSF("ValorTotalServicos", TotalDoLote(servicos)) +
      TagDSF("ValorTotalDeducoes", TotalDoLote(deducoes)) +
      "<Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho>";
  const std::string& id = ConfigGeral().Identificador;
  const std::string lote = "<Lote" +
                           (id.empty() ? std::string()
                                       : " " + id + "=\"Lote_" + EscaparValorXml(r.NumeroLote) + "\"") +
                           ">" + lista + "</Lote>";
  r.ArquivoEnvio = Raiz("ReqEnvioLoteRPS", "ReqEnvioLoteRPS.xsd", cabecalho + lote);
}

void TRUViNFSeProviderISSDSF::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Raiz("ReqConsultaLote", "ReqConsultaLote.xsd",
                        "<Cabecalho>" + CabecalhoComum(false) + TagDSF("NumeroLote", r.Protocolo) +
                            "</Cabecalho>");
}

void TRUViNFSeProviderISSDSF::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio =
      Raiz("ReqConsultaNFSeRPS", "ReqConsultaNFSeRPS.xsd",
           "<Cabecalho>" + CabecalhoComum(true) + "</Cabecalho><Lote><RPSConsulta><RPS>" +
               TagDSF("InscricaoMunicipalPrestador", rtl::OnlyNumber(e.InscMun)) +
               TagDSF("NumeroRPS", r.NumeroRps) + TagDSF("SeriePrestacao", r.SerieRps) +
               "</RPS></RPSConsulta></Lote>");
}

void TRUViNFSeProviderISSDSF::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  if (c.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  if (c.DataFinal == 0) return AdicionarErro(r, "X116", "Data Final não informada.");
  r.Metodo = tmConsultarNFSe;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string cab = CabecalhoComum(false);
  const std::string semVersao = cab.substr(0, cab.size() - std::string("<Versao>1</Versao>").size());
  r.ArquivoEnvio =
      Raiz("ReqConsultaNotas", "ReqConsultaNotas.xsd",
           "<Cabecalho>" + semVersao + TagDSF("InscricaoMunicipalPrestador", rtl::OnlyNumber(e.InscMun)) +
               TagDSF("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", c.DataInicial)) +
               TagDSF("dtFim", rtl::FormatDateTime("yyyy-mm-dd", c.DataFinal)) +
               "<Versao>1</Versao></Cabecalho>");
}

void TRUViNFSeProviderISSDSF::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.InscMun.empty()) return AdicionarErro(r, "X129", "Emitente.InscMun não informada.");
  if (e.CNPJ.empty()) return AdicionarErro(r, "X130", "Emitente.CNPJ não informado.");
  r.ArquivoEnvio =
      Raiz("ConsultaSeqRps", "ConsultaSeqRps.xsd",
           "<Cabecalho>" +
               TagDSF("CodCid", TomDSF(std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio()))) +
               TagDSF("IMPrestador", e.InscMun) + TagDSF("CPFCNPJRemetente", rtl::OnlyNumber(e.CNPJ)) +
               "<Versao>1</Versao></Cabecalho>");
}

void TRUViNFSeProviderISSDSF::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio =
      Raiz("ReqCancelamentoNFSe", "ReqCancelamentoNFSe.xsd",
           "<Cabecalho>" + CabecalhoComum(true) + "</Cabecalho><Lote><Nota>" +
               TagDSF("InscricaoMunicipalPrestador", rtl::OnlyNumber(e.InscMun)) +
               TagDSF("NumeroNota", c.NumeroNFSe) + TagDSF("CodigoVerificacao", c.CodVerificacao) +
               TagDSF("MotivoCancelamento", c.MotCancelamento) + "</Nota></Lote>");
}

void TRUViNFSeProviderISSDSF::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const dfe::TRUViXmlNode* lista = abrasf::Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  for (const dfe::TRUViXmlNode* m : abrasf::Filhos(lista, elementoMensagem)) {
    const std::string codigo = abrasf::Texto(m, "Codigo");
    std::string descricao = abrasf::Texto(m, "Descricao");
    if (codigo.empty() && descricao.empty() && IgnorarErroSemCodigoEDescricao()) continue;
    if (descricao.empty()) descricao = rtl::Trim(m->Content());
    if (codigo.empty() && descricao.empty()) continue;
    const dfe::TRUViXmlNode* chave = abrasf::Filho(m, "ChaveRPS");
    abrasf::AdicionarErro(r, codigo, descricao,
                          chave == nullptr ? "" : "RPS " + abrasf::Texto(chave, "NumeroRPS"));
  }
  const dfe::TRUViXmlNode* alertas = abrasf::Filho(raiz, "Alertas");
  if (alertas == nullptr) alertas = raiz;
  for (const dfe::TRUViXmlNode* m : abrasf::Filhos(alertas, "Alerta")) {
    const std::string codigo = abrasf::Texto(m, "Codigo");
    std::string descricao = abrasf::Texto(m, "Descricao");
    if (codigo.empty() && descricao.empty()) continue;
    if (descricao.empty()) descricao = rtl::Trim(m->Content());
    abrasf::AdicionarAlerta(r, codigo, descricao);
  }
}

void TRUViNFSeProviderISSDSF::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoEnvioLoteRPS");
    if (ret == nullptr) ret = &raiz;
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    if (const dfe::TRUViXmlNode* cab = abrasf::Filho(ret, "Cabecalho")) {
      r.Protocolo = abrasf::Texto(cab, "NumeroLote");
      LerMensagensRetorno(cab, r, "Erros", "Erro");
    }
    const dfe::TRUViXmlNode* chave = abrasf::Filho(abrasf::Filho(ret, "ChavesNFSeRPS"), "ChaveNFSeRPS");
    if (chave == nullptr) return;
    const dfe::TRUViXmlNode* rps = abrasf::Filho(chave, "ChaveRPS");
    r.SerieRps = abrasf::Texto(rps, "SerieRPS");
    r.NumeroRps = abrasf::Texto(rps, "NumeroRPS");
    const dfe::TRUViXmlNode* nfe = abrasf::Filho(chave, "ChaveNFe");
    r.NumeroNota = abrasf::Texto(nfe, "NumeroNFe");
    r.CodigoVerificacao = abrasf::Texto(nfe, "CodigoVerificacao");
  });
}

void TRUViNFSeProviderISSDSF::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoConsultaLote");
    if (ret == nullptr) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    if (const dfe::TRUViXmlNode* cab = abrasf::Filho(ret, "Cabecalho")) {
      LerMensagensRetorno(cab, r, "Erros", "Erro");
      r.Protocolo = abrasf::Texto(cab, "NumeroLote");
      r.Data = abrasf::Data(cab, "DataEnvioLote", dfe::tcDatHor);
    }
    const dfe::TRUViXmlNode* lista = abrasf::Filho(ret, "ListaNFSe");
    if (lista == nullptr) return;
    const std::vector<dfe::TRUViXmlNode*> itens = abrasf::Filhos(lista, "ConsultaNFSe");
    if (itens.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* c : itens) {
      TNFSeResumoCollectionItem& s = r.Resumos.New();
      s.NumeroNota = abrasf::Texto(c, "NumeroNFe");
      s.CodigoVerificacao = abrasf::Texto(c, "CodigoVerificacao");
      s.NumeroRps = abrasf::Texto(c, "NumeroRPS");
      s.SerieRps = abrasf::Texto(c, "SerieRPS");
      s.Link = rtl::StringReplace(abrasf::Texto(c, "URLNotaFiscal"), "&amp;", "&", rtl::rfReplaceAll);
      r.NumeroNota = s.NumeroNota;
      r.CodigoVerificacao = s.CodigoVerificacao;
      r.NumeroRps = s.NumeroRps;
      r.SerieRps = s.SerieRps;
    }
  });
}

void TRUViNFSeProviderISSDSF::CarregarNotas(TNFSeWebserviceResponse& r,
                                            const dfe::TRUViXmlNode* lista, bool comRecuo) {
  if (lista == nullptr) return;
  const std::vector<dfe::TRUViXmlNode*> notas = abrasf::Filhos(lista, "Nota");
  if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  TNotasFiscais& lst = Owner().NotasFiscais();
  for (const dfe::TRUViXmlNode* n : notas) {
    std::string rps = NumeroEmDSF(n, "ChaveRPS", "NumeroRPS");
    std::string nfse = NumeroEmDSF(n, "ChaveNFe", "NumeroNFe");
    if (comRecuo && rps.empty()) rps = abrasf::Texto(n, "NumeroRPS");
    if (comRecuo && nfse.empty()) nfse = abrasf::Texto(n, "NumeroNota");
    TNotaFiscal* nota = rps.empty() ? nullptr : lst.FindByRps(rps);
    if (nota == nullptr && !nfse.empty()) nota = lst.FindByNFSe(nfse);
    SalvarArquivoNFSe(CarregarNFSeRetornada(nota, n->OuterXml()));
  }
}

void TRUViNFSeProviderISSDSF::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoConsultaNFSeRPS");
    if (ret == nullptr) return;
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    CarregarNotas(r, FilhoExatoDSF(ret, "NotasConsultadas"), true);
  });
}

void TRUViNFSeProviderISSDSF::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoConsultaNotas");
    if (ret == nullptr) return;
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    CarregarNotas(r, FilhoExatoDSF(ret, "Notas"), false);
  });
}

void TRUViNFSeProviderISSDSF::TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoConsultaSeqRps");
    if (ret == nullptr) return;
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    const dfe::TRUViXmlNode* cab = abrasf::Filho(ret, "Cabecalho");
    if (cab == nullptr) return;
    LerMensagensRetorno(cab, r, "Erros", "Erro");
    r.CodCid = abrasf::Texto(cab, "CodCid");
    r.CPFCNPJRemetente = abrasf::Texto(cab, "CPFCNPJRemetente");
    r.IMPrestador = abrasf::Texto(cab, "IMPrestador");
    r.NroUltimoRps = abrasf::Inteiro(cab, "NroUltimoRps");
  });
}

void TRUViNFSeProviderISSDSF::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* ret = ElementoRespostaDSF(raiz, "RetornoCancelamentoNFSe");
    if (ret == nullptr) return;
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    if (const dfe::TRUViXmlNode* cab = abrasf::Filho(ret, "Cabecalho"))
      LerMensagensRetorno(cab, r, "Erros", "Erro");
    const dfe::TRUViXmlNode* lista = FilhoExatoDSF(ret, "NotasCanceladas");
    if (lista == nullptr) return;
    const std::vector<dfe::TRUViXmlNode*> notas = abrasf::Filhos(lista, "Nota");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotasFiscais& lst = Owner().NotasFiscais();
    for (const dfe::TRUViXmlNode* n : notas) {
      const dfe::TRUViXmlNode* numero = abrasf::Filho(n, "NumeroNota");
      TNotaFiscal* nota = numero != nullptr ? lst.FindByNFSe(abrasf::Texto(n, "NumeroNota"))
                                            : lst.FindByRps(abrasf::Texto(n, "NumeroRPS"));
      SalvarArquivoNFSe(CarregarNFSeRetornada(nota, n->OuterXml()));
    }
  });
}

}  // namespace nfse
