#include "fiscal/core/xml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "fiscal/core/xml_base.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace dfe {
namespace {

class TWriterTeste : public TRUViXmlWriter {
public:
  bool GerarXml() override { return true; }
};

// What the writer's document holds once `no` is its root's only child ("-" for no element).
std::string Serializar(TRUViXmlWriter& w, std::unique_ptr<TRUViXmlNode> no) {
  if (!no) return "-";
  auto raiz = w.Document().CreateElement("r");
  raiz->AppendChild(std::move(no));
  w.Document().SetRoot(std::move(raiz));
  std::string xml = w.Document().Xml();
  if (!xml.empty() && xml.back() == '\n') xml.pop_back();
  return xml.substr(3, xml.size() - 7);  // inside <r>...</r>
}

std::vector<std::string> Alertas(const TRUViXmlWriter& w) {
  return {w.ListaDeAlertas().begin(), w.ListaDeAlertas().end()};
}

// The default alert of field B02/f described as "Campo".
std::string A(const std::string& msg) { return "TAG: ID:B02/f(Campo) - " + msg + "."; }

const rtl::TDateTime kData = rtl::EncodeDate(2024, 3, 5);
const rtl::TDateTime kDataHora = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
const rtl::TDateTime kHora = rtl::EncodeTime(14, 7, 9, 0);

struct CasoCampo {
  const char* nome;
  TRUViTipoCampo tipo;
  int min, max, ocorrencias;
  TValorCampo valor;
  std::string xml;
  std::vector<std::string> alertas;
  enum Ajuste { kPadrao, kVirgula, kSuprimir, kComAcentos, kSemLimpeza, kAtributo };
  Ajuste ajuste = kPadrao;
};

// Expected texts: the layouts' formats (ISO dates, "0.00" masks, zero padding) and the
// writer's own alert messages.
const CasoCampo kCasos[] = {
    // Text: cleaned (accents, double blanks, line breaks), escaped by the document.
    {"str limpo", tcStr, 1, 60, 1, "  Ação  do   cliente\r\nfim ", "<f>Acao do cliente;fim</f>", {}},
    {"str acentos mantidos", tcStr, 1, 60, 1, "Ação", "<f>Ação</f>", {}, CasoCampo::kComAcentos},
    {"str escapado", tcStr, 1, 60, 1, "a<b&c", "<f>a&lt;b&amp;c</f>", {}},
    {"str cdata", tcStr, 1, 60, 1, "<![CDATA[a<b]]>", "<f><![CDATA[a<b]]></f>", {}},
    {"str sem limpeza", tcStr, 1, 60, 1, "a  b", "<f>a  b</f>", {}, CasoCampo::kSemLimpeza},
    {"str obrigatorio vazio", tcStr, 1, 60, 1, "", "<f></f>", {A("Nenhum valor informado")}},
    {"str obrigatorio vazio min 0", tcStr, 0, 60, 1, "", "<f></f>", {}},
    {"str opcional vazio", tcStr, 1, 60, 0, "   ", "-", {}},
    {"str um caractere", tcStr, 2, 60, 1, "a", "<f>a</f>", {}},
    {"str curto", tcStr, 3, 60, 1, "ab", "<f>ab</f>",
     {A("Tamanho menor que o mínimo permitido [ab]")}},
    {"str longo", tcStr, 1, 5, 1, "abcdef", "<f>abcdef</f>",
     {A("Tamanho maior que o máximo permitido [abcdef]")}},
    // Sizes count characters: three letters in five bytes fit max 3.
    {"str caracteres", tcStr, 1, 3, 1, "ÇÃO", "<f>CAO</f>", {}},
    {"str atributo", tcStr, 1, 60, 1, "x", "<f Id=\"NFe1\">x</f>", {}, CasoCampo::kAtributo},
    {"str numero", tcStr, 1, 60, 1, 1234.5, "<f>1234,5</f>", {}},
    // Untrimmed: the blanks count for the size, the cleaning still trims the content.
    {"strorig", tcStrOrig, 1, 3, 1, " ab ", "<f>ab</f>",
     {A("Tamanho maior que o máximo permitido [ ab ]")}},
    {"strorig sem limpeza", tcStrOrig, 1, 60, 1, " a  b ", "<f> a  b </f>", {}, CasoCampo::kSemLimpeza},
    {"numstr", tcNumStr, 5, 5, 1, " 42 ", "<f>00042</f>", {}},
    {"numstr opcional vazio", tcNumStr, 5, 5, 0, "", "-", {}},
    {"esp", tcEsp, 1, 14, 1, " 12345678 ", "<f>12345678</f>", {}},
    // One alert per field: the content alert quotes the value and gives way to the size rules.
    {"esp invalido", tcEsp, 1, 14, 1, "12.345", "<f>12.345</f>",
     {A("Conteúdo inválido [12.345]")}},
    {"esp opcional vazio", tcEsp, 0, 14, 0, "", "-", {A("Conteúdo inválido")}},
    {"esp obrigatorio vazio", tcEsp, 1, 14, 1, "", "<f></f>", {A("Nenhum valor informado")}},
    {"esp invalido curto", tcEsp, 3, 14, 1, "1a", "<f>1a</f>", {A("Conteúdo inválido [1a]")}},
    {"esp invalido longo", tcEsp, 1, 3, 1, "12a4", "<f>12a4</f>",
     {A("Tamanho maior que o máximo permitido [12a4]")}},
    // Integers.
    {"int zeros", tcInt, 3, 3, 1, 7, "<f>007</f>", {}},
    {"int texto", tcInt, 1, 9, 1, " 12 ", "<f>12</f>", {}},
    {"int nao converte", tcInt, 1, 9, 1, "abc", "<f>0</f>", {}},
    {"int zero opcional", tcInt, 1, 9, 0, 0, "-", {}},
    {"int zero obrigatorio", tcInt, 1, 9, 1, 0, "<f>0</f>", {}},
    {"int longo", tcInt, 1, 2, 1, 123, "<f>123</f>",
     {A("Tamanho maior que o máximo permitido [123]")}},
    {"int64", tcInt64, 1, 15, 1, int64_t{123456789012345}, "<f>123456789012345</f>", {}},
    // Decimals: rounded half away from zero on the decimal value; max grows by one.
    {"de2", tcDe2, 1, 13, 1, 1234.5, "<f>1234.50</f>", {}},
    {"de2 max", tcDe2, 1, 5, 1, 1234.5, "<f>1234.50</f>",
     {A("Tamanho maior que o máximo permitido [1234,5]")}},
    {"de2 virgula", tcDe2, 1, 13, 1, 1234.5, "<f>1234,50</f>", {}, CasoCampo::kVirgula},
    {"de2 arredonda", tcDe2, 1, 13, 1, 2.675, "<f>2.68</f>", {}},
    {"de2 negativo", tcDe2, 1, 13, 1, -1.005, "<f>-1.01</f>", {}},
    {"de2 moeda meio", tcDe2, 1, 13, 1, rtl::Currency::FromRaw(1250), "<f>0.13</f>", {}},
    {"de2 texto virgula", tcDe2, 1, 13, 1, "12,5", "<f>12.50</f>", {}},
    {"de2 texto ponto", tcDe2, 1, 13, 1, "12.5", "<f>12.50</f>", {}},
    {"de2 nao converte", tcDe2, 1, 13, 1, "abc", "<f>0.00</f>", {}},
    {"de2 suprime inteiro", tcDe2, 1, 13, 1, 10.0, "<f>10</f>", {}, CasoCampo::kSuprimir},
    {"de2 suprime fracao", tcDe2, 1, 13, 1, 10.5, "<f>10.50</f>", {}, CasoCampo::kSuprimir},
    // Without the extra room, the text with its mark passes max.
    {"de2 suprime max", tcDe2, 1, 4, 1, 10.5, "<f>10.50</f>",
     {A("Tamanho maior que o máximo permitido [10,5]")}, CasoCampo::kSuprimir},
    {"de2 zeros", tcDe2, 5, 13, 1, 1.5, "<f>001.50</f>", {}},
    {"de2 zero opcional", tcDe2, 1, 13, 0, 0.0, "-", {}},
    {"de2 zero obrigatorio", tcDe2, 1, 13, 1, 0.0, "<f>0.00</f>", {}},
    {"de1", tcDe1, 1, 13, 1, 2.25, "<f>2.3</f>", {}},
    {"de3", tcDe3, 1, 13, 1, 1.2345, "<f>1.235</f>", {}},
    {"de4 moeda", tcDe4, 1, 13, 1, rtl::Currency::FromRaw(12345), "<f>1.2345</f>", {}},
    {"de5", tcDe5, 1, 13, 1, 1, "<f>1.00000</f>", {}},
    {"de6", tcDe6, 1, 13, 1, 1.0 / 3, "<f>0.333333</f>", {}},
    {"de7", tcDe7, 1, 13, 1, 0.5, "<f>0.5000000</f>", {}},
    {"de8", tcDe8, 1, 13, 1, 0.125, "<f>0.12500000</f>", {}},
    {"de10", tcDe10, 1, 15, 1, 0.1, "<f>0.1000000000</f>", {}},
    // Dates and times.
    {"dat", tcDat, 10, 10, 1, kData, "<f>2024-03-05</f>", {}},
    {"dat texto", tcDat, 10, 10, 1, "05/03/2024", "<f>2024-03-05</f>", {}},
    {"dat iso", tcDat, 10, 10, 1, "2024-03-05T10:00:00-03:00", "<f>2024-03-05</f>", {}},
    {"dat zero opcional", tcDat, 10, 10, 0, 0.0, "-", {}},
    {"dat zero obrigatorio", tcDat, 10, 10, 1, 0.0, "<f></f>", {A("Nenhum valor informado")}},
    {"dat nao converte", tcDat, 10, 10, 1, "ontem", "<f></f>", {A("Nenhum valor informado")}},
    {"dathor", tcDatHor, 19, 19, 1, kDataHora, "<f>2024-03-05T14:07:09</f>", {}},
    {"dathor meia-noite", tcDatHor, 19, 19, 1, kData, "<f>2024-03-05T00:00:00</f>", {}},
    {"datcfe", tcDatCFe, 8, 8, 1, kData, "<f>20240305</f>", {}},
    {"dathorcfe", tcDatHorCFe, 14, 14, 1, kDataHora, "<f>20240305140709</f>", {}},
    {"datvcto", tcDatVcto, 10, 10, 1, kData, "<f>05/03/2024</f>", {}},
    {"datusa", tcDatUSA, 10, 10, 1, kData, "<f>03/05/2024</f>", {}},
    {"datbol", tcDatBol, 8, 8, 1, kData, "<f>05032024</f>", {}},
    {"hor", tcHor, 8, 8, 1, kHora, "<f>14:07:09</f>", {}},
    {"hor da data e hora", tcHor, 8, 8, 1, kDataHora, "<f>14:07:09</f>", {}},
    {"hor meia-noite opcional", tcHor, 8, 8, 0, kData, "-", {}},
    {"horcfe", tcHorCFe, 6, 6, 1, kHora, "<f>140709</f>", {}},
    // Booleans are never empty.
    {"bool", tcBool, 4, 5, 1, true, "<f>true</f>", {}},
    {"bool falso opcional", tcBool, 4, 5, 0, false, "<f>false</f>", {}},
    {"boolstr texto", tcBoolStr, 4, 5, 0, "TRUE", "<f>true</f>", {}},
};

TEST(XmlWriter, EscreverCampoPorTipo) {
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nome);
    TWriterTeste w;
    if (c.ajuste == CasoCampo::kVirgula) w.Opcoes().DecimalChar = ',';
    w.Opcoes().SuprimirDecimais = c.ajuste == CasoCampo::kSuprimir;
    w.Opcoes().RetirarAcentos = c.ajuste != CasoCampo::kComAcentos;
    auto no = w.EscreverCampo(c.tipo, " B02 ", " f ", c.min, c.max, c.ocorrencias, c.valor,
                              "Campo", c.ajuste != CasoCampo::kSemLimpeza,
                              c.ajuste == CasoCampo::kAtributo ? " Id = NFe1 " : "");
    EXPECT_EQ(Serializar(w, std::move(no)), c.xml);
    EXPECT_EQ(Alertas(w), c.alertas);
  }
}

// A writer whose required fields without a value give no element, as the tax-reform writer's.
class TWriterSemVazio : public TWriterTeste {
protected:
  bool SemCampoObrigatorioVazio() const override { return true; }
};

// The field path of the document writers appends what EscreverCampo and AppendLeaf append,
// with the same alerts: every case of the table, plus the values its quick way formats
// itself (amounts, integers and plain texts at the edges of their sizes).
TEST(XmlWriter, AnexarCampoComoEscreverCampo) {
  std::vector<CasoCampo> casos(std::begin(kCasos), std::end(kCasos));
  const rtl::Currency moeda = rtl::Currency::FromRaw(-12345);
  const CasoCampo extras[] = {
      {"moeda zeros", tcDe2, 6, 13, 1, moeda, "", {}},
      {"moeda max", tcDe4, 1, 6, 1, moeda, "", {}},
      {"moeda no max", tcDe4, 1, 7, 1, moeda, "", {}},
      {"moeda zero opcional", tcDe10, 1, 15, 0, rtl::Currency(), "", {}},
      {"moeda zero obrigatorio", tcDe10, 1, 15, 1, rtl::Currency(), "", {}},
      {"moeda virgula", tcDe3, 1, 15, 1, moeda, "", {}, CasoCampo::kVirgula},
      {"moeda suprimida", tcDe2, 1, 15, 1, rtl::Currency::FromRaw(20000), "", {},
       CasoCampo::kSuprimir},
      {"int negativo zeros", tcInt, 4, 9, 1, -5, "", {}},
      {"int no max", tcInt, 1, 3, 1, 999, "", {}},
      {"int64 minimo", tcInt64, 1, 25, 1, std::numeric_limits<int64_t>::min(), "", {}},
      {"str no max", tcStr, 1, 3, 1, "abc", "", {}},
      {"str longo limpo", tcStr, 1, 60, 1, "UM TEXTO COM MAIS DE DEZESSEIS LETRAS", "", {}},
      {"str dois brancos", tcStr, 1, 60, 1, "a  b", "", {}},
      {"str controle", tcStr, 1, 60, 1, "a\x01b", "", {}},
      {"str nulo", tcStr, 1, 60, 1, std::string("a\0b", 3), "", {}},
      {"str curto", tcStr, 3, 60, 0, "ab", "", {}},
  };
  casos.insert(casos.end(), std::begin(extras), std::end(extras));
  for (const bool semVazio : {false, true}) {
    for (const auto& c : casos) {
      if (c.ajuste == CasoCampo::kAtributo) continue;
      SCOPED_TRACE(std::string(c.nome) + (semVazio ? ", sem vazio" : ""));
      const auto preparar = [&](TRUViXmlWriter& w) {
        if (c.ajuste == CasoCampo::kVirgula) w.Opcoes().DecimalChar = ',';
        w.Opcoes().SuprimirDecimais = c.ajuste == CasoCampo::kSuprimir;
        w.Opcoes().RetirarAcentos = c.ajuste != CasoCampo::kComAcentos;
        w.Document().SetRoot(w.Document().CreateElement("r"));
      };
      const bool limpar = c.ajuste != CasoCampo::kSemLimpeza;
      std::unique_ptr<TRUViXmlWriter> esperado, obtido;
      if (semVazio) {
        esperado = std::make_unique<TWriterSemVazio>();
        obtido = std::make_unique<TWriterSemVazio>();
      } else {
        esperado = std::make_unique<TWriterTeste>();
        obtido = std::make_unique<TWriterTeste>();
      }
      preparar(*esperado);
      preparar(*obtido);
      auto no = esperado->EscreverCampo(c.tipo, " B02 ", " f ", c.min, c.max, c.ocorrencias,
                                        c.valor, "Campo", limpar);
      // The tax-reform writer's rule, as its EscreverCampo applies it.
      if (semVazio && no && c.ocorrencias == 1 && c.min > 0 && no->Childrens().Count() == 0)
        no.reset();
      esperado->Document().Root()->AppendLeaf(std::move(no));
      obtido->AnexarCampo(*obtido->Document().Root(), c.tipo, " B02 ", " f ", c.min, c.max,
                          c.ocorrencias, c.valor, "Campo", limpar);
      EXPECT_EQ(obtido->Document().Xml(), esperado->Document().Xml());
      EXPECT_EQ(Alertas(*obtido), Alertas(*esperado));
    }
  }
}

// A field appended to a group whose children are all wrapped is wrapped too, as AppendLeaf
// keeps the list whole.
TEST(XmlWriter, AnexarCampoEmGrupoJaPercorrido) {
  TWriterTeste w;
  w.Document().SetRoot(w.Document().CreateElement("r"));
  TRUViXmlNode& grupo = *w.Document().Root();
  w.AnexarCampo(grupo, tcStr, "B01", "a", 1, 9, 1, "x");
  ASSERT_EQ(grupo.Childrens().Items(0)->Name(), "a");  // every child wrapped from here
  w.AnexarCampo(grupo, tcDe2, "B02", "b", 1, 9, 1, rtl::Currency::FromRaw(15000));
  ASSERT_EQ(grupo.Childrens().Count(), 2);
  EXPECT_EQ(grupo.Childrens().Items(1)->Content(), "1.50");
  grupo.Childrens().Remove(grupo.Childrens().Items(1));
  EXPECT_EQ(w.Document().Xml(), "<r><a>x</a></r>\n");
}

// A writer's document keeps its names in a dictionary of its own, as a parsed one does;
// nodes moved between such documents and a plain one keep their names when the document
// they came from is gone.
TEST(XmlWriter, NosLevadosParaOutroDocumento) {
  TRUViXmlDocument simples("raiz");
  auto lido = std::make_unique<TRUViXmlDocument>();
  lido->LoadFromXml("<l><b>x</b></l>");
  auto w = std::make_unique<TWriterTeste>();
  w->Document().SetRoot(w->CriarElemento("r"));

  auto grupo = w->CriarElemento("g");
  grupo->SetAttribute("id", "7");
  w->AnexarCampo(*grupo, tcStr, "B01", "campo", 1, 9, 1, "valor");
  simples.Root()->AppendChild(std::move(grupo));

  auto novo = lido->CreateElement("b");
  novo->SetAttribute("k", "v");
  novo->SetContent("t");
  w->Document().Root()->AppendChild(std::move(novo));
  lido.reset();
  EXPECT_EQ(w->Document().Xml(), "<r><b k=\"v\">t</b></r>\n");
  w.reset();
  EXPECT_EQ(simples.Root()->OuterXml(), "<raiz><g id=\"7\"><campo>valor</campo></g></raiz>");
}

// The dictionary of names passes from a writer's document to the next one of the thread:
// writers one after the other, two alive at once, one whose document was replaced by a
// parsed text, one freed on another thread; each writes its own bytes.
TEST(XmlWriter, DicionarioDeNomesDeUmEscritorAoSeguinte) {
  const auto escrever = [](TRUViXmlWriter& w, const char* tag) {
    w.Document().SetRoot(w.CriarElemento("r"));
    w.AnexarCampo(*w.Document().Root(), tcStr, "B01", tag, 1, 9, 1, "v");
    return w.Document().Xml();
  };
  for (int i = 0; i < 3; ++i) {
    TWriterTeste w;
    EXPECT_EQ(escrever(w, i == 1 ? "outro" : "a"), i == 1 ? "<r><outro>v</outro></r>\n"
                                                             : "<r><a>v</a></r>\n");
  }
  {
    TWriterTeste w1;
    TWriterTeste w2;
    EXPECT_EQ(escrever(w1, "a"), "<r><a>v</a></r>\n");
    EXPECT_EQ(escrever(w2, "b"), "<r><b>v</b></r>\n");
  }
  {
    TWriterTeste lido;
    lido.Document().LoadFromXml("<x><y>1</y></x>");
    EXPECT_EQ(lido.Document().Root()->Childrens().Find("y")->Content(), "1");
  }
  auto outraThread = std::make_unique<TWriterTeste>();
  EXPECT_EQ(escrever(*outraThread, "c"), "<r><c>v</c></r>\n");
  std::thread([&outraThread] { outraThread.reset(); }).join();
  TWriterTeste depois;
  EXPECT_EQ(escrever(depois, "d"), "<r><d>v</d></r>\n");
}

// Exact amounts take a path of their own: what it writes must be what the general mask
// formatting writes, for every decimal kind, both marks, halves rounded away from zero, signs
// and the ends of the range.
TEST(XmlWriter, MoedaIgualAFormatacaoPorMascara) {
  const int64_t brutos[] = {0,     1,     4,     5,     49,     50,      51,   -1,  -5,
                            -49,   -50,   -51, 9999,  10000,  -10000,  12345, 125, 135,
                            -125,  99995, -99995, 123456789, 922337203685477580LL,
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min() + 1};
  const TRUViTipoCampo tipos[] = {tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10};
  for (const char marca : {'.', ','}) {
    const rtl::TFormatSettings fs =
        marca == ',' ? rtl::TFormatSettings::Brazil() : rtl::TFormatSettings::Invariant();
    for (const TRUViTipoCampo tipo : tipos) {
      const std::string mascara = "0." + std::string(CasasDecimais(tipo), '0');
      for (const int64_t bruto : brutos) {
        const rtl::Currency valor = rtl::Currency::FromRaw(bruto);
        SCOPED_TRACE(mascara + " " + marca + " " + std::to_string(bruto));
        TWriterTeste w;
        w.Opcoes().DecimalChar = marca;
        auto no = w.EscreverCampo(tipo, "B02", "f", 1, 40, 1, valor, "Campo");
        ASSERT_NE(no, nullptr);
        EXPECT_EQ(no->Content(), rtl::FormatCurr(mascara, valor, fs));
      }
    }
  }
}

// Doubles too take a path of their own in the field path: what it writes must be what the
// general way (FormatFloat through the mask, after its rounding to 15 digits) writes, for
// every decimal kind and both marks: halves, values whose shortest text has 16 or 17 digits,
// carries into a new digit, tiny, huge, negative and non-finite values, and many at random.
TEST(XmlWriter, RealIgualAFormatacaoPorMascara) {
  std::vector<long double> valores = {0.0,    -0.0,   0.5,    0.05,   0.005,    0.00005,
                                      1.005,  2.675,  0.125,  1.0625, 1e-11,    4.9e-5,
                                      5e-5,   0.1 + 0.2, 1.0 / 3, 2.0 / 3,  9.99995, 99999.99995,
                                      0.99995, 123456.78905, 999999999999999.0, 1e15, 1e20,
                                      4503599627370496.5, 100000000000000.5, 12.3456789012345,
                                      -1.5,   -0.00001, 1e-320, 10.25L + 1e-17L};
  valores.push_back(std::numeric_limits<double>::infinity());
  valores.push_back(std::numeric_limits<double>::quiet_NaN());
  uint64_t semente = 88172645463325252ull;  // xorshift: the same values on every run
  for (int i = 0; i < 3000; ++i) {
    semente ^= semente << 13;
    semente ^= semente >> 7;
    semente ^= semente << 17;
    const double magnitude = std::pow(10.0, static_cast<int>(semente % 19) - 6);
    valores.push_back(static_cast<double>(semente >> 11) / 9007199254740992.0 * magnitude);
    // Amounts as a program computes them: a price times a quantity.
    valores.push_back((static_cast<double>(semente % 100000) / 100) * ((semente >> 40) % 7 + 1));
  }
  const TRUViTipoCampo tipos[] = {tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10};
  for (const char marca : {'.', ','}) {
    for (const TRUViTipoCampo tipo : tipos) {
      for (const long double v : valores) {
        SCOPED_TRACE(std::string(1, marca) + " " + std::to_string(CasasDecimais(tipo)) + " " +
                     rtl::FloatToStr(v, rtl::TFormatSettings::Invariant()));
        const auto escrever = [&](bool anexar) {
          TWriterTeste w;
          w.Opcoes().DecimalChar = marca;
          w.Document().SetRoot(w.Document().CreateElement("r"));
          if (anexar)
            w.AnexarCampo(*w.Document().Root(), tipo, "B02", "f", 1, 40, 1, v, "Campo");
          else
            w.Document().Root()->AppendLeaf(
                w.EscreverCampo(tipo, "B02", "f", 1, 40, 1, v, "Campo"));
          return w.Document().Xml() + "|" + rtl::IntToStr(w.ListaDeAlertas().Count());
        };
        EXPECT_EQ(escrever(true), escrever(false));
      }
    }
  }
}

TEST(XmlWriter, OcorrenciaNegativaNaoEscreveNemAlerta) {
  TWriterTeste w;
  EXPECT_EQ(w.EscreverCampo(tcEsp, "B02", "f", 5, 1, -1, "x"), nullptr);
  EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
}

TEST(XmlWriter, SomenteValidarRegistraSemCriar) {
  TWriterTeste w;
  w.Opcoes().SomenteValidar = true;
  EXPECT_EQ(w.EscreverCampo(tcStr, "B02", "f", 1, 60, 1, "", "Campo"), nullptr);
  EXPECT_EQ(w.EscreverCampo(tcStr, "B02", "f", 1, 60, 1, "ok", "Campo"), nullptr);
  EXPECT_EQ(Alertas(w), std::vector<std::string>{A("Nenhum valor informado")});
}

TEST(XmlWriter, PrefixoPadraoNosElementos) {
  TWriterTeste w;
  w.SetPrefixoPadrao("ns2");
  EXPECT_EQ(w.EscreverCampo(tcStr, "B02", "f", 1, 60, 1, "x")->Name(), "ns2:f");
}

TEST(XmlWriter, FormatoDoAlerta) {
  struct Caso {
    const char* formato;
    const char* descricao;
    const char* alerta;
    const char* esperado;  // nullptr: nothing recorded
  };
  const Caso casos[] = {
      {"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.", "  Código  ", "Erro",
       "TAG: ID:B02/cUF(Código) - Erro."},
      {"%MSG%|%TAG%|%TAG%|%ID%|%DESCRICAO%", "d", "m", "m|cUF|cUF|B02|d"},
      {"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.", "d", "   ", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formato);
    TWriterTeste w;
    w.Opcoes().FormatoAlerta = c.formato;
    w.RegistrarAlerta("B02", "cUF", c.descricao, c.alerta);
    if (c.esperado == nullptr)
      EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
    else
      EXPECT_EQ(Alertas(w), std::vector<std::string>{c.esperado});
  }
}

// %TAGNIVEL% says in which groups the field stands, and only while they are open.
TEST(XmlWriter, TagNivelDosGruposAbertos) {
  TWriterTeste w;
  {
    const auto det = w.AbrirNivel("det nItem=\"2\"");
    {
      const auto prod = w.AbrirNivel("prod");
      w.RegistrarAlerta("I03", "cEAN", "Código", "Erro");
    }
    w.RegistrarAlerta("V01", "vItem", "Valor", "Erro");
  }
  w.RegistrarAlerta("W01", "total", "", "Erro");
  EXPECT_EQ(Alertas(w), (std::vector<std::string>{
                            "TAG:<det nItem=\"2\"><prod> ID:I03/cEAN(Código) - Erro.",
                            "TAG:<det nItem=\"2\"> ID:V01/vItem(Valor) - Erro.",
                            "TAG: ID:W01/total() - Erro."}));
  EXPECT_EQ(w.TagNivel(), "");
}

// Valid numbers: 11.222.333/0001-81 and 123.456.789-09 (check digits worked by hand), and
// 12.ABC.345/01DE-35, the published example of the alphanumeric CNPJ.
TEST(XmlWriter, EscreverCampoCNPJCPF) {
  const std::string invalidoCNPJ = "TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido.";
  const std::string invalidoCPF = "TAG: ID:C02a/CPF(CPF) - Conteúdo inválido.";
  const std::string tamanho = "TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido.";
  struct Caso {
    const char* documento;
    int ocorrencias;
    bool zeros;
    std::string xml;
    std::vector<std::string> alertas;
  };
  const Caso casos[] = {
      {"11.222.333/0001-81", 1, true, "<CNPJ>11222333000181</CNPJ>", {}},
      {"12.ABC.345/01DE-35", 1, true, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
      {"11.222.333/0001-80", 1, true, "<CNPJ>11222333000180</CNPJ>", {invalidoCNPJ}},
      {"123.456.789-09", 1, true, "<CPF>12345678909</CPF>", {}},
      {"123.456.789-00", 1, true, "<CPF>12345678900</CPF>", {invalidoCPF}},
      // 13 characters: a CNPJ, padded, or kept with the length alert.
      {"1122233300018", 1, true, "<CNPJ>01122233300018</CNPJ>", {invalidoCNPJ}},
      {"1122233300018", 1, false, "<CNPJ>1122233300018</CNPJ>", {invalidoCNPJ, tamanho}},
      {"1234567", 1, true, "<CPF>00001234567</CPF>", {invalidoCPF}},
      {"1234567", 1, false, "<CPF>1234567</CPF>", {invalidoCPF, tamanho}},
      // A required empty document becomes fourteen zeros, which no CNPJ is.
      {"", 1, true, "<CNPJ>00000000000000</CNPJ>", {invalidoCNPJ}},
      {"", 0, true, "-", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.documento) + (c.zeros ? " com zeros" : " sem zeros"));
    TWriterTeste w;
    auto no = w.EscreverCampoCNPJCPF("C02", "C02a", c.documento, c.ocorrencias, c.zeros);
    EXPECT_EQ(Serializar(w, std::move(no)), c.xml);
    EXPECT_EQ(Alertas(w), c.alertas);
  }
}

TEST(XmlWriter, EscreverCampoCNPJ) {
  const std::string invalido = "TAG: ID:C02/CNPJ(CNPJ(MF)) - Conteúdo inválido.";
  struct Caso {
    const char* cnpj;
    int cPais;
    std::string xml;
    std::vector<std::string> alertas;
  };
  const Caso casos[] = {
      {" 11.222.333/0001-81 ", 1058, "<CNPJ>11222333000181</CNPJ>", {}},
      {"12.abc.345/01de-35", 1058, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
      {"11222333000180", 1058, "<CNPJ>11222333000180</CNPJ>", {invalido}},
      {"1122233300018", 1058, "<CNPJ>1122233300018</CNPJ>",
       {"TAG: ID:C02/CNPJ(CNPJ(MF)) - Tamanho menor que o mínimo permitido "
        "[1122233300018].",
        invalido}},
      {"11222333000181", 1600, "<CNPJ></CNPJ>", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cnpj);
    TWriterTeste w;
    EXPECT_EQ(Serializar(w, w.EscreverCampoCNPJ("C02", c.cnpj, c.cPais, true)), c.xml);
    EXPECT_EQ(Alertas(w), c.alertas);
  }
}

TEST(XmlWriter, EscreverAssinatura) {
  TWriterTeste w;
  w.SetPrefixoPadrao("ns1");
  TSignature s;
  s.URI = "#NFe1";
  s.DigestValue = "ZGln";
  s.SignatureValue = "c2ln";
  s.X509Certificate = "Y2VydA==";
  s.IdSignature = " Id=\"nao-usado\"";
  // The enveloped XMLDSig block: C14N 1.0, RSA-SHA1, SHA-1 digest.
  EXPECT_EQ(Serializar(w, w.EscreverAssinatura(s)),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">"
            "</CanonicalizationMethod>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\">"
            "</SignatureMethod>"
            "<Reference URI=\"#NFe1\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\">"
            "</Transform>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>"
            "</Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
            "<DigestValue>ZGln</DigestValue></Reference></SignedInfo>"
            "<SignatureValue>c2ln</SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo>"
            "</Signature>");
}

}  // namespace
}  // namespace dfe
