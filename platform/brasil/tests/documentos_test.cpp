#include "platform/brasil/documentos.h"

#include <gtest/gtest.h>

#include <string>

namespace brasil {
namespace {

struct CasoDocumentos {
  std::string texto;
  bool valido;
};

// Check digits computed apart from this code with the modulo-11 rule; "12ABC34501DE35" is
// the published example of the alphanumeric CNPJ.
TEST(Documentos, CNPJValido) {
  const CasoDocumentos kCasos[] = {
      {"11222333000181", true},        {"11.222.333/0001-81", true},
      {"12ABC34501DE35", true},        {"12.ABC.345/01DE-35", true},
      {"AB12CD34EF5602", true},        {"ABCDEFGHIJKL80", true},
      {"11222333000182", false},       {"11222333000191", false},  // second, first digit
      {"12ABC34501DE36", false},       {"12ABC34501DF35", false},  // a letter changed
      {"12abc34501de35", false},       // letters are upper case
      {"12ABC34501DE3A", false},       {"12ABC34501DEA5", false},  // check digits are digits
      {"00000000000000", false},       {"00.000.000/0000-00", false},
      {"1122233300018", false},        {"112223330001811", false},
      {"11 222 333 0001 81", false},   {"", false},
  };
  for (const CasoDocumentos& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(CNPJValido(c.texto), c.valido);
  }
}

TEST(Documentos, CPFValido) {
  const CasoDocumentos kCasos[] = {
      {"52998224725", true},    {"529.982.247-25", true}, {"11144477735", true},
      {"12345678909", true},    {"52998224726", false},   {"52998224715", false},
      {"11111111111", false},   {"00000000000", false},   // one digit repeated
      {"5299822472A", false},   {"5299822472", false},    {"529982247250", false},
      {"529 982 247 25", false}, {"529/982/247-25", false}, {"", false},
  };
  for (const CasoDocumentos& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(CPFValido(c.texto), c.valido);
  }
}

// GS1's and the usual worked examples of each length, then each with its check digit
// changed.
TEST(Documentos, GTINValido) {
  const CasoDocumentos kCasos[] = {
      {"96385074", true},       {"036000291452", true},   {"4006381333931", true},
      {"7891000315507", true},  {"17891000315504", true}, {"96385075", false},
      {"036000291453", false},  {"4006381333930", false}, {"17891000315505", false},
      {"9638507", false},       {"0036000291452", true},  // the GTIN-12 written as 13
      {"78910003155", false},   {"789100031550A", false}, {"7891000 315507", false},
      {"", false},
  };
  for (const CasoDocumentos& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(GTINValido(c.texto), c.valido);
  }
}

// Prefixes from GS1's published prefix list; the check digit does not matter here.
TEST(Documentos, PrefixoGTINValido) {
  const CasoDocumentos kCasos[] = {
      {"7891000315507", true},   // 789 Brazil
      {"9788575211236", true},   // 978 books
      {"9771234567003", true},   // 977 serial publications
      {"2001234567893", true},   // 200-299 restricted circulation
      {"0201234567890", true},   // 020-029 restricted circulation
      {"4006381333931", true},   // 400-440 Germany
      {"6901234567892", true},   // 690-699 China
      {"1401234567891", false},  // 140-199 unassigned
      {"3811234567890", false},  // 381 unassigned
      {"5101234567893", false},  // 510-519 unassigned
      {"9701234567897", false},  // 970-976 unassigned
      {"9851234567890", false},  // 985-989 unassigned
      {"036000291452", true},    // GTIN-12: 003 as a GTIN-13
      {"96385074", true},        // GTIN-8: 963, global office
      {"38112345", false},       // GTIN-8: 381
      {"17891000315504", true},  // GTIN-14: indicator 1, then 789
      {"97891000315500", true},  // GTIN-14, indicator 9: the prefix is still 789
      {"11401234567898", false},  // GTIN-14: 140
      {"789100031550", true},     // GTIN-12: 078
      {"140123456789", true},     // GTIN-12: 014, not 140
      {"78910003155", false},     // not a GTIN length
      {"789100031550A", false},
  };
  for (const CasoDocumentos& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(PrefixoGTINValido(c.texto), c.valido);
  }
}

}  // namespace
}  // namespace brasil
