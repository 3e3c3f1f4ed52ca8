#include "fiscal/core/auxiliar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace dfe {
namespace {

TEST(Auxiliar, ObterUFPorCodigo) {
  struct Caso {
    int codigo;
    const char* uf;
  };
  // IBGE state codes; 90 and 91 are special regimes counted as DF.
  const Caso casos[] = {
      {12, "AC"}, {35, "SP"}, {53, "DF"}, {17, "TO"}, {43, "RS"},
      {90, "DF"}, {91, "DF"}, {99, ""},   {0, ""},    {-35, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(ObterUFPorCodigo(c.codigo), c.uf);
  }
}

TEST(Auxiliar, PrepararTextoXmlEscapado) {
  struct Caso {
    const char* nome;
    bool espacos, acentos, quebras;
    const char* quebra;
    std::string texto, esperado;
  };
  const Caso casos[] = {
      // The ampersand goes first, so an entity already in the text is escaped once more.
      {"cinco caracteres", false, false, false, "", "a&b<c>d\"e'f &lt;",
       "a&amp;b&lt;c&gt;d&quot;e&#39;f &amp;lt;"},
      {"acentos", false, true, false, "", "Ação São João", "Acao Sao Joao"},
      {"acentos mantidos", false, false, false, "", "Ação", "Ação"},
      {"brancos", true, false, false, "", "  a     b  ", "a b"},
      {"brancos mantidos", false, false, false, "", "a   b", "a   b"},
      {"quebras", false, false, true, ";", "l1\r\nl2\rl3\nl4", "l1;l2;l3;l4"},
      {"quebra vazia", false, false, true, "", "l1\r\nl2", "l1l2"},
      {"quebras mantidas", false, false, false, ";", "l1\nl2", "l1\nl2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(PrepararTextoXmlEscapado(c.espacos, c.texto, c.acentos, c.quebra, c.quebras),
              c.esperado);
  }
}

TEST(Auxiliar, FormatarInteiroComZeros) {
  struct Caso {
    int64_t valor;
    int largura;
    const char* esperado;
  };
  const Caso casos[] = {
      {7, 3, "007"}, {123, 3, "123"}, {12345, 3, "345"}, {0, 1, "0"}, {1234567890123456, 16,
                                                                       "1234567890123456"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(FormatarInteiroComZeros(c.valor, c.largura), c.esperado);
  }
}

TEST(Auxiliar, FusoHorarioSistemaTemSinalHorasEMinutos) {
  const std::string fuso = FusoHorarioSistema();
  ASSERT_EQ(fuso.size(), 6u);
  EXPECT_TRUE(fuso[0] == '+' || fuso[0] == '-');
  EXPECT_EQ(fuso[3], ':');
}

TEST(TimeZoneConf, ManualValidaNaOrdemDasRegras) {
  struct Caso {
    const char* valor;
    const char* erro;  // nullptr: accepted
  };
  const Caso casos[] = {
      {"-03:00", nullptr},
      {"+14:00", nullptr},
      {"-03:59", nullptr},
      {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"-03:000", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-xx:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
      {"-03:ab", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    TTimeZoneConf tz;
    tz.SetModoDeteccao(tzManual);
    tz.SetTimeZoneStr("-02:00");
    if (c.erro == nullptr) {
      tz.SetTimeZoneStr(c.valor);
      EXPECT_EQ(tz.TimeZoneStr(), c.valor);
    } else {
      try {
        tz.SetTimeZoneStr(c.valor);
        ADD_FAILURE() << "accepted";
      } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, c.erro);
      }
      EXPECT_EQ(tz.TimeZoneStr(), "-02:00");
    }
  }
}

TEST(TimeZoneConf, TextoSoExisteNoModoManual) {
  TTimeZoneConf tz;
  tz.SetTimeZoneStr("-03:00");
  EXPECT_EQ(tz.TimeZoneStr(), "");  // tzSistema ignores the text

  tz.SetModoDeteccao(tzManual);  // entering manual with no text takes the machine's offset
  EXPECT_EQ(tz.TimeZoneStr(), FusoHorarioSistema());
  tz.SetTimeZoneStr("-05:00");
  tz.SetTimeZoneStr("   ");
  EXPECT_EQ(tz.TimeZoneStr(), FusoHorarioSistema());

  tz.SetTimeZoneStr("-05:00");
  TTimeZoneConf copia;
  copia.Assign(tz);
  EXPECT_EQ(copia.ModoDeteccao(), tzManual);
  EXPECT_EQ(copia.TimeZoneStr(), "-05:00");

  tz.SetModoDeteccao(tzPCN);
  EXPECT_EQ(tz.TimeZoneStr(), "");
}

}  // namespace
}  // namespace dfe
