// The country and currency tables, judged where an outside table exists: Debian's iso-codes
// (ISO 3166-1 and ISO 4217 as published) must agree with every pair of the crosswalk and with
// every currency numeric, the three numerics of replaced currencies apart.
#include "fiscal/nfse/model/nfsex_conversao.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/rtl/files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "tests/support/test_support.h"

namespace nfse {
namespace {

constexpr const char* kIsoCodes = "/usr/share/iso-codes/json/";

TEST(PaisesNFSe, CodigosDoBrasilEDasRegioes) {
  EXPECT_EQ(CodigoPaisToSiglaPais(1058), "BR");
  EXPECT_EQ(CodigoPaisToNomePais(1058), "BRASIL");
  EXPECT_EQ(SiglaPaisToCodigoPais("BR"), 1058);
  EXPECT_EQ(CodigoPaisToCodigoISO(1058), 76);
  EXPECT_EQ(CodigoISOToCodigoPais(76), 1058);
  EXPECT_EQ(SiglaPaisToCodigoPais("br"), 0);
  EXPECT_EQ(SiglaPaisToCodigoPais("BR "), 0);
  for (int codigo : {3964, 4901, 8737, 2496}) EXPECT_EQ(CodigoPaisToSiglaPais(codigo), "US");
  EXPECT_EQ(SiglaPaisToCodigoPais("US"), 2496);
  EXPECT_EQ(CodigoPaisToSiglaPais(2003), "CW");
  EXPECT_EQ(SiglaPaisToCodigoPais("CW"), 200);
  EXPECT_EQ(CodigoPaisToSiglaPais(200), "");
  EXPECT_EQ(CodigoPaisToSiglaPais(6980), "MF");
  EXPECT_EQ(CodigoPaisToSiglaPais(6998), "SX");
  EXPECT_EQ(SiglaPaisToCodigoPais("MF"), 6980);
  EXPECT_EQ(SiglaPaisToCodigoPais("SX"), 6998);
  EXPECT_EQ(CodigoPaisToCodigoISO(477), 0);
  EXPECT_EQ(CodigoPaisToNomePais(6955), "SAO CRISTOVAO E NEVES,ILHAS");
  EXPECT_EQ(CodigoPaisToNomePais(0), "");
  EXPECT_EQ(CodigoPaisToSiglaPais(-1058), "");
}

TEST(PaisesNFSe, Moedas) {
  EXPECT_EQ(CodigoMoedaToCodigoISO(790), 986);
  EXPECT_EQ(CodigoMoedaToCodigoISO(715), 152);
  EXPECT_EQ(CodigoMoedaToCodigoISO(665), 64);
  EXPECT_EQ(CodigoMoedaToCodigoISO(220), 0);
}

rtl::TJson LerIsoCodes(const std::string& arquivo) {
  return rtl::TJson::Parse(qvtest::ReadFile(std::string(kIsoCodes) + arquivo));
}

TEST(PaisesNFSe, CrosswalkConfereComAISO3166) {
  if (!rtl::FileExists(std::string(kIsoCodes) + "iso_3166-1.json"))
    GTEST_SKIP() << "iso-codes not installed (" << kIsoCodes << "iso_3166-1.json)";
  const rtl::TJson paises = LerIsoCodes("iso_3166-1.json")["3166-1"];
  std::map<std::string, int> numericoDaSigla;
  for (int i = 0; i < paises.Count(); ++i) {
    const rtl::TJson pais = paises[static_cast<std::size_t>(i)];
    numericoDaSigla[pais.GetString("alpha_2")] = rtl::StrToInt(pais.GetString("numeric"));
  }

  // Every alpha-2 code of the country tables, with the numeric the crosswalk gives for the
  // BACEN code that alpha-2 code maps back to.
  int conferidos = 0;
  for (const auto& [sigla, numerico] : numericoDaSigla) {
    const int bacen = SiglaPaisToCodigoPais(sigla);
    if (bacen == 0) continue;
    SCOPED_TRACE(sigla);
    EXPECT_EQ(CodigoPaisToCodigoISO(bacen), numerico);
    EXPECT_EQ(CodigoISOToCodigoPais(numerico), bacen);
    ++conferidos;
  }
  EXPECT_EQ(conferidos, 248);

  // The names table's alpha-2 codes are all ISO codes.
  for (int bacen = 1; bacen < 10000; ++bacen) {
    const std::string sigla = CodigoPaisToSiglaPais(bacen);
    if (!sigla.empty()) {
      EXPECT_EQ(numericoDaSigla.count(sigla), 1u) << bacen;
    }
  }
}

TEST(PaisesNFSe, MoedasConferemComAISO4217) {
  if (!rtl::FileExists(std::string(kIsoCodes) + "iso_4217.json"))
    GTEST_SKIP() << "iso-codes not installed (" << kIsoCodes << "iso_4217.json)";
  const rtl::TJson moedas = LerIsoCodes("iso_4217.json")["4217"];
  std::set<int> numericos;
  for (int i = 0; i < moedas.Count(); ++i)
    numericos.insert(rtl::StrToInt(moedas[static_cast<std::size_t>(i)].GetString("numeric")));

  // Three BACEN codes of currencies that replaced others give the replaced one's numeric
  // (ZWG as ZWL, MRU as MRO, BYN as BYR), and 670 is the old ouguiya itself; the list of
  // current currencies may have dropped those numerics.
  const std::map<int, int> kSubstituidas = {{218, 932}, {670, 478}, {671, 478}, {831, 974}};
  int conferidos = 0;
  for (int bacen = 1; bacen < 1000; ++bacen) {
    const int numerico = CodigoMoedaToCodigoISO(bacen);
    if (numerico == 0) continue;
    ++conferidos;
    SCOPED_TRACE(bacen);
    if (const auto s = kSubstituidas.find(bacen); s != kSubstituidas.end()) {
      EXPECT_EQ(numerico, s->second);
      continue;
    }
    EXPECT_EQ(numericos.count(numerico), 1u) << numerico;
  }
  EXPECT_EQ(conferidos, 146);
}

}  // namespace
}  // namespace nfse
