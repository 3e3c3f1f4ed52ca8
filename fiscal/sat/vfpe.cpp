#include "fiscal/sat/vfpe.h"

#include <cctype>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

// The start of every message: the method without its own Parametros, the validator's key in
// the Construtor, then the list of parameters.
void Abrir(dfe::TGerador& g, int identificador, const char* metodo, const std::string& chave) {
  g.SetArquivoFormatoXML("");
  g.ListaDeAlertas().Clear();
  TMetodo m(g);
  m.AdicionarParametros = false;
  m.GerarMetodo(identificador, "VFP-e", metodo);
  TConstrutor(g).GerarConstructor("chaveAcessoValidador", chave);
  g.wTexto("<Parametros>");
}

void Fechar(dfe::TGerador& g) {
  TMetodo m(g);
  m.AdicionarParametros = true;
  m.FinalizarMetodo();
}

// The platform's shortest decimal form with ",".
std::string DecimalCurto(double v) {
  return rtl::StringReplace(rtl::FloatToStr(v), ".", ",", rtl::rfReplaceAll);
}

struct TLeitura {
  explicit TLeitura(const std::string& xml) {
    leitor.SetArquivo(xml);
    leitor.SetGrupo(xml);
  }
  std::string Texto(const char* tag) { return std::get<std::string>(leitor.rCampo(dfe::tcStr, tag)); }
  int Inteiro(const char* tag) { return std::get<int>(leitor.rCampo(dfe::tcInt, tag)); }
  double Decimal(const char* tag) { return std::get<double>(leitor.rCampo(dfe::tcDe2, tag)); }
  dfe::TLeitor leitor;
};

bool TemRetornoOuIntegrador(const std::string& xml) {
  const std::string l = rtl::LowerCase(xml);
  return l.find("retorno") != std::string::npos || l.find("integrador") != std::string::npos;
}

template <class W, class M>
std::string ComoTexto(const M& m) {
  W w(m);
  w.GerarXml();
  return w.Gerador().ArquivoFormatoXML();
}

}  // namespace

// --- Requests --------------------------------------------------------------------------------

void TEnviarPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  ChaveRequisicao.clear();
  Estabelecimento.clear();
  SerialPOS.clear();
  CNPJ.clear();
  IcmsBase = ValorTotalVenda = 0;
}

std::string TEnviarPagamento::AsXMLString() const { return ComoTexto<TEnviarPagamentoW>(*this); }

void TEnviarPagamento::SetAsXMLString(const std::string& xml) {
  Clear();
  TLeitura l(xml);
  const std::string id = rtl::Trim(l.Texto("identificador"));
  Identificador = rtl::StrToInt(id);  // a request without a number is not a request
  ChaveAcessoValidador = l.Texto("chaveAcessoValidador");
  ChaveRequisicao = l.Texto("chaveRequisicao");
  Estabelecimento = l.Texto("Estabelecimento");
  CNPJ = l.Texto("CNPJ");
  SerialPOS = l.Texto("SerialPOS");
  IcmsBase = l.Decimal("IcmsBase");
  ValorTotalVenda = l.Decimal("ValorTotalVenda");
}

std::string TStatusPagamento::AsXMLString() const { return ComoTexto<TStatusPagamentoW>(*this); }
std::string TVerificarStatusValidador::AsXMLString() const {
  return ComoTexto<TVerificarStatusValidadorW>(*this);
}
std::string TRespostaFiscal::AsXMLString() const { return ComoTexto<TRespostaFiscalW>(*this); }

TEnviarPagamentoW::TEnviarPagamentoW(const TEnviarPagamento& p)
    : p_(p), gerador_(std::make_unique<dfe::TGerador>()) {}
TEnviarPagamentoW::~TEnviarPagamentoW() = default;
bool TEnviarPagamentoW::GerarXml() {
  dfe::TGerador& g = *gerador_;
  Abrir(g, p_.Identificador, "EnviarPagamento", p_.ChaveAcessoValidador);
  TParametro par(g);
  par.GerarParametro("ChaveRequisicao", p_.ChaveRequisicao);
  par.GerarParametro("Estabelecimento", p_.Estabelecimento);
  par.GerarParametro("SerialPos", p_.SerialPOS);
  par.GerarParametro("Cnpj", p_.CNPJ);
  par.GerarParametro("IcmsBase", p_.IcmsBase);
  if (p_.ChaveAcessoValidador == kChaveValidadorValorTexto)
    par.GerarParametro("ValorTotalVenda", DecimalCurto(p_.ValorTotalVenda));
  else
    par.GerarParametro("ValorTotalVenda", p_.ValorTotalVenda);
  par.GerarParametroBooleano("HabilitarMultiplosPagamentos", p_.HabilitarMultiplosPagamentos);
  par.GerarParametroBooleano("HabilitarControleAntiFraude", p_.HabilitarControleAntiFraude);
  par.GerarParametro("CodigoMoeda", p_.CodigoMoeda);
  par.GerarParametroBooleano("EmitirCupomNFCE", p_.EmitirCupomNFCE);
  par.GerarParametro("OrigemPagamento", p_.OrigemPagamento);
  Fechar(g);
  return g.ListaDeAlertas().Count() == 0;
}

TStatusPagamentoW::TStatusPagamentoW(const TStatusPagamento& s)
    : s_(s), gerador_(std::make_unique<dfe::TGerador>()) {}
TStatusPagamentoW::~TStatusPagamentoW() = default;
bool TStatusPagamentoW::GerarXml() {
  dfe::TGerador& g = *gerador_;
  Abrir(g, s_.Identificador, "EnviarStatusPagamento", s_.ChaveAcessoValidador);
  TParametro par(g);
  par.GerarParametro("CodigoAutorizacao", s_.CodigoAutorizacao);
  par.GerarParametro("Bin", s_.Bin);
  par.GerarParametro("DonoCartao", s_.DonoCartao);
  par.GerarParametro("DataExpiracao", s_.DataExpiracao);
  par.GerarParametro("InstituicaoFinanceira", s_.InstituicaoFinanceira);
  par.GerarParametro("Parcelas", static_cast<long long>(s_.Parcelas));
  par.GerarParametro("CodigoPagamento", s_.CodigoPagamento);
  par.GerarParametro("ValorPagamento", s_.ValorPagamento);
  par.GerarParametro("idFila", static_cast<long long>(s_.IDFila));
  par.GerarParametro("Tipo", s_.Tipo);
  par.GerarParametro("UltimosQuatroDigitos", static_cast<long long>(s_.UltimosQuatroDigitos));
  Fechar(g);
  return g.ListaDeAlertas().Count() == 0;
}

TVerificarStatusValidadorW::TVerificarStatusValidadorW(const TVerificarStatusValidador& v)
    : v_(v), gerador_(std::make_unique<dfe::TGerador>()) {}
TVerificarStatusValidadorW::~TVerificarStatusValidadorW() = default;
bool TVerificarStatusValidadorW::GerarXml() {
  dfe::TGerador& g = *gerador_;
  Abrir(g, v_.Identificador, "VerificarStatusValidador", v_.ChaveAcessoValidador);
  TParametro par(g);
  par.GerarParametro("idFila", static_cast<long long>(v_.IDFila));
  par.GerarParametro("cnpj", v_.CNPJ);
  Fechar(g);
  return g.ListaDeAlertas().Count() == 0;
}

TRespostaFiscalW::TRespostaFiscalW(const TRespostaFiscal& r)
    : r_(r), gerador_(std::make_unique<dfe::TGerador>()) {}
TRespostaFiscalW::~TRespostaFiscalW() = default;
bool TRespostaFiscalW::GerarXml() {
  dfe::TGerador& g = *gerador_;
  Abrir(g, r_.Identificador, "RespostaFiscal", r_.ChaveAcessoValidador);
  TParametro par(g);
  par.GerarParametro("idFila", static_cast<long long>(r_.IDFila));
  par.GerarParametro("ChaveAcesso", r_.ChaveAcesso);
  par.GerarParametro("Nsu", r_.Nsu);
  par.GerarParametro("NumerodeAprovacao", r_.NumerodeAprovacao);
  par.GerarParametro("Bandeira", r_.Bandeira);
  par.GerarParametro("Adquirente", r_.Adquirente);
  par.GerarParametro("CNPJ", r_.CNPJ);
  par.GerarParametro("ImpressaoFiscal", r_.ImpressaoFiscal);
  par.GerarParametro("NumeroDocumento", r_.NumeroDocumento);
  Fechar(g);
  return g.ListaDeAlertas().Count() == 0;
}

// --- Answers ---------------------------------------------------------------------------------

void TRespostaPagamento::Clear() {
  IntegradorResposta.Clear();
  IDPagamento = 0;
  Mensagem.clear();
  StatusPagamento.clear();
  Retorno.clear();
}
void TRespostaPagamento::SetXML(const std::string& xml) {
  xml_ = xml;
  Clear();
  TLeitura l(xml);
  IDPagamento = l.Inteiro("IDPagamento");
  Mensagem = l.Texto("Mensagem");
  StatusPagamento = l.Texto("StatusPagamento");
  Retorno = l.Texto("retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRespostaStatusPagamento::Clear() {
  IntegradorResposta.Clear();
  Retorno.clear();
}
void TRespostaStatusPagamento::SetXML(const std::string& xml) {
  xml_ = xml;
  Clear();
  if (!TemRetornoOuIntegrador(xml)) {
    Retorno = xml;
    return;
  }
  Retorno = TLeitura(xml).Texto("retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRespostaVerificarStatusValidador::Clear() {
  IntegradorResposta.Clear();
  CodigoAutorizacao.clear();
  Bin.clear();
  DonoCartao.clear();
  DataExpiracao.clear();
  InstituicaoFinanceira.clear();
  Parcelas = UltimosQuatroDigitos = IDFila = 0;
  CodigoPagamento.clear();
  ValorPagamento = 0;
  Tipo.clear();
  Retorno.clear();
}
void TRespostaVerificarStatusValidador::SetXML(const std::string& xml) {
  xml_ = xml;
  Clear();
  TLeitura l(xml);
  CodigoAutorizacao = l.Texto("CodigoAutorizacao");
  Bin = l.Texto("Bin");
  DonoCartao = l.Texto("DonoCartao");
  DataExpiracao = l.Texto("DataExpiracao");
  InstituicaoFinanceira = l.Texto("InstituicaoFinanceira");
  Parcelas = l.Inteiro("Parcelas");
  UltimosQuatroDigitos = l.Inteiro("UltimosQuatroDigitos");
  CodigoPagamento = l.Texto("CodigoPagamento");
  ValorPagamento = l.Decimal("ValorPagamento");
  IDFila = l.Inteiro("idFila");
  Tipo = l.Texto("Tipo");
  Retorno = l.Texto("retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRetornoRespostaFiscal::Clear() {
  IntegradorResposta.Clear();
  IdRespostaFiscal.clear();
}
void TRetornoRespostaFiscal::SetXML(const std::string& xml) {
  xml_ = xml;
  Clear();
  if (!TemRetornoOuIntegrador(xml)) {
    IdRespostaFiscal = xml;
    return;
  }
  IdRespostaFiscal = TLeitura(xml).Texto("retorno");
  IntegradorResposta.LerResposta(xml);
}

// --- The component's operations --------------------------------------------------------------

namespace {
template <class R, class M>
std::unique_ptr<R> Operacao(TRUViIntegrador& integrador, M& requisicao, const char* nome) {
  auto resposta = std::make_unique<R>();
  const int sessao = integrador.GerarNumeroSessao();
  requisicao.Identificador = sessao;
  const std::string xml = requisicao.AsXMLString();
  integrador.DoLog(std::string(nome) + "( " + OcultarSegredosIntegrador(xml) + " )");
  integrador.ComandoIntegrador().EnviaComando(sessao, nome, xml, 0);
  resposta->SetXML(integrador.UltimaResposta());
  return resposta;
}
}  // namespace

std::unique_ptr<TRespostaPagamento> TRUViIntegrador::EnviarPagamento(TEnviarPagamento& p) {
  return Operacao<TRespostaPagamento>(*this, p, "EnviarPagamento");
}
std::unique_ptr<TRespostaStatusPagamento> TRUViIntegrador::EnviarStatusPagamento(TStatusPagamento& s) {
  return Operacao<TRespostaStatusPagamento>(*this, s, "EnviarStatusPagamento");
}
std::unique_ptr<TRespostaVerificarStatusValidador> TRUViIntegrador::VerificarStatusValidador(
    TVerificarStatusValidador& v) {
  return Operacao<TRespostaVerificarStatusValidador>(*this, v, "VerificarStatusValidador");
}
std::unique_ptr<TRetornoRespostaFiscal> TRUViIntegrador::RespostaFiscal(TRespostaFiscal& r) {
  return Operacao<TRetornoRespostaFiscal>(*this, r, "RespostaFiscal");
}

}  // namespace sat
