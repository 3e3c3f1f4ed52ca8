#include "fiscal/core/gerador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

std::vector<std::string> Alertas(const TGerador& g) {
  return {g.ListaDeAlertas().begin(), g.ListaDeAlertas().end()};
}

// The alert of field B02/f described as "Campo", outside any group.
std::string A(const std::string& msg) { return "TAG: ID:B02/f(Campo) - " + msg + "."; }

struct CasoCampo {
  const char* nome;
  TRUViTipoCampo tipo;
  int min, max, ocorrencias;
  TValorCampo valor;
  std::string xml;
  std::vector<std::string> alertas;
  enum Ajuste { kPadrao, kSemLimpeza, kAtributo, kTagVaziaLonga };
  Ajuste ajuste = kPadrao;
};

const rtl::TDateTime kDataHora = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);

// Where the text-based writer differs from the typed one, and how it writes the element.
const CasoCampo kCasosGerador[] = {
    {"um caractere ja e curto", tcStr, 2, 60, 1, "a", "<f>a</f>",
     {A("Tamanho menor que o mínimo permitido [a]")}},
    {"escapa os cinco", tcStr, 1, 60, 1, "a<b&c'd\"e>", "<f>a&lt;b&amp;c&#39;d&quot;e&gt;</f>", {}},
    {"sem limpeza", tcStr, 1, 60, 1, "a<b  c", "<f>a<b  c</f>", {}, CasoCampo::kSemLimpeza},
    {"quebra removida", tcStr, 1, 60, 1, "l1\r\nl2", "<f>l1l2</f>", {}},
    {"acentos e brancos", tcStr, 1, 60, 1, " São   Paulo ", "<f>Sao Paulo</f>", {}},
    {"obrigatorio vazio", tcStr, 1, 60, 1, "", "<f/>", {A("Nenhum valor informado")}},
    {"obrigatorio vazio longo", tcStr, 0, 60, 1, "", "<f></f>", {}, CasoCampo::kTagVaziaLonga},
    {"obrigatorio vazio com atributo", tcStr, 0, 60, 1, "", "<f Id=\"1\"/>", {},
     CasoCampo::kAtributo},
    {"opcional vazio", tcStr, 1, 60, 0, "", "", {}},
    {"atributo", tcStr, 1, 60, 1, "x", "<f Id=\"1\">x</f>", {}, CasoCampo::kAtributo},
    {"esp invalido", tcEsp, 1, 14, 1, "12.3", "<f>12.3</f>", {A("Conteúdo inválido [12.3]")}},
    {"de1", tcDe1, 1, 13, 1, 2.25, "<f>2.3</f>", {}},
    {"de2", tcDe2, 1, 13, 1, 1234.5, "<f>1234.50</f>", {}},
    {"dathorcfe", tcDatHorCFe, 14, 14, 1, kDataHora, "<f>20240305140709</f>", {}},
    {"boolstr", tcBoolStr, 4, 5, 1, true, "<f>true</f>", {}},
    // Kinds this writer has no text for: always written, empty.
    {"de7 sem texto", tcDe7, 1, 13, 0, 0.5, "<f></f>", {}},
    {"bool sem texto", tcBool, 0, 5, 0, true, "<f></f>", {}},
    {"datusa sem texto", tcDatUSA, 0, 10, 0, kDataHora, "<f></f>", {}},
    {"datbol sem texto", tcDatBol, 0, 8, 0, kDataHora, "<f></f>", {}},
};

TEST(Gerador, WCampoPorTipo) {
  for (const auto& c : kCasosGerador) {
    SCOPED_TRACE(c.nome);
    TGerador g;
    g.Opcoes().TagVaziaNoFormatoResumido = c.ajuste != CasoCampo::kTagVaziaLonga;
    g.wCampo(c.tipo, " B02 ", " f ", c.min, c.max, c.ocorrencias, c.valor, "Campo",
             c.ajuste != CasoCampo::kSemLimpeza, c.ajuste == CasoCampo::kAtributo ? "Id=\"1\"" : "");
    EXPECT_EQ(g.ArquivoFormatoXML(), c.xml);
    EXPECT_EQ(Alertas(g), c.alertas);
  }
}

TEST(Gerador, OcorrenciaNegativaESomenteValidar) {
  TGerador g;
  g.wCampo(tcEsp, "B02", "f", 5, 1, -1, "x", "Campo");
  EXPECT_EQ(g.ListaDeAlertas().Count(), 0);
  g.Opcoes().SomenteValidar = true;
  g.wCampo(tcStr, "B02", "f", 1, 60, 1, "", "Campo");
  g.wCampo(tcStr, "B02", "f", 1, 60, 1, "ok", "Campo");
  EXPECT_EQ(g.ArquivoFormatoXML(), "");
  EXPECT_EQ(Alertas(g), std::vector<std::string>{A("Nenhum valor informado")});
}

TEST(Gerador, IdentacaoEPrefixo) {
  TGerador g;
  g.Opcoes().IdentarXML = true;
  g.wGrupo("a");
  g.wGrupo("b");
  g.wCampo(tcStr, "B02", "c", 1, 9, 1, "x");
  g.wCampo(tcStr, "B02", "d", 0, 9, 1, "");
  g.wGrupo("/b");
  g.wGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML(),
            "<a>\r\n   <b>\r\n      <c>x</c>\r\n      <d/>\r\n   </b>\r\n</a>\r\n");

  TGerador p;
  p.SetPrefixo("ns1:");
  p.wGrupo("a");
  p.wCampo(tcStr, "B02", "b", 1, 9, 1, "x");
  p.wGrupo("/a");
  EXPECT_EQ(p.ArquivoFormatoXML(), "<ns1:a><ns1:b>x</ns1:b></ns1:a>");
}

TEST(Gerador, CaminhoDasTagsNosAlertas) {
  TGerador g;
  auto falha = [&] { g.wCampo(tcStr, "B02", "cUF", 2, 2, 1, "", "Código da UF"); };
  auto ultimo = [&] { return g.ListaDeAlertas()[g.ListaDeAlertas().Count() - 1]; };
  const std::string msg = " ID:B02/cUF(Código da UF) - Nenhum valor informado.";

  g.wGrupo("infNFe Id=\"NFe1\"");
  g.wGrupo("ide");
  falha();
  EXPECT_EQ(ultimo(), "TAG:<infNFe Id=\"NFe1\"><ide>" + msg);
  g.wGrupo("/ide");
  g.wGrupo("det nItem=\"1\"");
  g.wGrupo("prod");
  falha();
  EXPECT_EQ(ultimo(), "TAG:<infNFe Id=\"NFe1\"><det nItem=\"1\"><prod>" + msg);
  g.wGrupo("/prod");
  g.wGrupo("/det");  // an item closes back to where the items began
  falha();
  EXPECT_EQ(ultimo(), "TAG:<infNFe Id=\"NFe1\">" + msg);
  g.wGrupo("/infNFe");  // differs from the opening text, which stays
  falha();
  EXPECT_EQ(ultimo(), "TAG:<infNFe Id=\"NFe1\">" + msg);

  TGerador i;
  i.SetIgnorarTagNivel("|ide|");
  i.wGrupo("infNFe");
  i.wGrupo("ide");
  i.wCampo(tcStr, "B02", "cUF", 2, 2, 1, "", "Código da UF");
  EXPECT_EQ(i.ListaDeAlertas()[0], "TAG:<infNFe>" + msg);
}

TEST(Gerador, LayoutTXT) {
  TGerador g;
  g.LayoutArquivoTXT().Add("<A01>INFNFE|^ID^|VERSAO¨");
  g.LayoutArquivoTXT().Add("<B01>B|CUF¨|NATOP¨");
  g.LayoutArquivoTXT().Add("<C01>C05|XNOME¨");
  g.LayoutArquivoTXT().Add("<X01>TRANSP|MODFRETE¨");
  g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe123\"", "A01");
  g.wGrupo("ide", "B01");
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
  g.wGrupo("/ide");
  g.wGrupo("emit", "C01");
  g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "FULANO");
  g.wGrupo("/emit");
  g.wGrupo("transp", "X01");  // no field written: the record is dropped
  g.wGrupo("/transp");
  g.wGrupo("/infNFe");
  g.gtAjustarRegistros("NFe123");
  // Unfilled fields are emptied; names longer than two characters end in lower case
  // unless they end in a digit.
  EXPECT_EQ(g.ArquivoFormatoTXT(), "INFNFe|NFe123|4.00\r\nB|35|\r\nC05|FULANO\r\n");
}

TEST(Gerador, CamposCNPJCPF) {
  struct Caso {
    const char* nome;
    void (*escrever)(TGerador&);
    std::string xml;
    std::vector<std::string> alertas;
  };
  const Caso casos[] = {
      {"cnpjcpf cnpj", [](TGerador& g) { g.wCampoCNPJCPF("C02", "C02a", "11.222.333/0001-81"); },
       "<CNPJ>11222333000181</CNPJ>", {}},
      // Only digits count here: the letters of an alphanumeric CNPJ are dropped.
      {"cnpjcpf alfanumerico", [](TGerador& g) { g.wCampoCNPJCPF("C02", "C02a", "12.ABC.345/01DE-35"); },
       "<CPF>00123450135</CPF>", {"TAG: ID:C02a/CPF(CPF) - Conteúdo inválido."}},
      {"cnpjcpf opcional vazio", [](TGerador& g) { g.wCampoCNPJCPF("C02", "C02a", "", false); },
       "", {}},
      {"cnpj", [](TGerador& g) { g.wCampoCNPJ("C02", " 11.222.333/0001-81 ", 1058, true); },
       "<CNPJ>11222333000181</CNPJ>", {}},
      {"cnpj invalido", [](TGerador& g) { g.wCampoCNPJ("C02", "11222333000180", 1058, true); },
       "<CNPJ>11222333000180</CNPJ>", {"TAG: ID:C02/CNPJ(CNPJ(MF)) - Conteúdo inválido."}},
      {"cnpj exterior", [](TGerador& g) { g.wCampoCNPJ("C02", "123", 1600, true); }, "<CNPJ/>",
       {}},
      {"cpf", [](TGerador& g) { g.wCampoCPF("C02a", "123.456.789-09", 1058, true); },
       "<CPF>12345678909</CPF>", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TGerador g;
    c.escrever(g);
    EXPECT_EQ(g.ArquivoFormatoXML(), c.xml);
    EXPECT_EQ(Alertas(g), c.alertas);
  }
}

TEST(Gerador, SalvarArquivoTerminaComQuebra) {
  qvtest::TTempDir dir;
  TGerador g;
  g.wGrupo("a");
  g.wGrupo("/a");
  g.SetArquivoFormatoTXT("A|1|");
  EXPECT_TRUE(g.SalvarArquivo(dir.File("a.xml")));
  EXPECT_TRUE(g.SalvarArquivo(dir.File("a.txt"), fgTXT));
  EXPECT_EQ(qvtest::ReadFile(dir.File("a.xml")), "<a></a>\r\n");
  EXPECT_EQ(qvtest::ReadFile(dir.File("a.txt")), "A|1|\r\n");
}

}  // namespace
}  // namespace dfe
