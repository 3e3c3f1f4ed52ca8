// The TOM municipality codes of the NFS-e component: the rows the providers' manuals and the
// federal tables fix, both directions over every row, and the whole table judged against an
// independent list of IBGE/TOM pairs.
#include "fiscal/nfse/codigos_municipio_tom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/test_support.h"

namespace nfse {
namespace {

TEST(CodIBGEToCodTOM, LinhasConhecidasEFaixas) {
  const struct {
    int32_t ibge;
    const char* tom;
  } casos[] = {
      {1100015, "0033"}, {1100106, "0001"}, {3550308, "7107"}, {3304557, "6001"},
      {5300108, "9701"}, {5101837, "0000"}, {4220000, "1192"}, {5200050, "1050"},
      {5222302, "1068"}, {1101807, "0979"}, {3125507, "4509"}, {2201919, "2287"},
      {5003157, "9997"}, {4101655, "0830"}, {2903276, "3077"}, {3102704, "4053"},
      {5218052, "1060"}, {5218102, "9557"},
      // Without a row: inside RO, between two states, above every state.
      {1100016, ""}, {1200000, ""}, {5300109, ""}, {9999999, ""}, {10000, ""}, {0, ""},
      {-1, ""}, {INT32_MIN, ""}, {INT32_MAX, ""},
      // A TOM code where an IBGE code is expected passes through, without leading zeros.
      {7107, "7107"}, {33, "33"}, {1, "1"}, {9999, "9999"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ibge);
    EXPECT_EQ(CodIBGEToCodTOM(c.ibge), c.tom);
  }
}

TEST(CodTOMToCodIBGE, LinhasConhecidasEFormasDoNumero) {
  const struct {
    const char* tom;
    const char* ibge;
  } casos[] = {
      {"1", "1100106"},    {"01", "1100106"},    {"0001", "1100106"},  {" 1", "1100106"},
      {"33", "1100015"},   {"9701", "5300108"},  {"9997", "5003157"},  {"0", "5101837"},
      {"0000", "5101837"}, {"0830", "4101655"},  {"830", "4101655"},   {"+830", "4101655"},
      {"4925", "3146305"}, {"5705", "3205309"},  {"7535", "4106902"},  {"8105", "4205407"},
      {"8801", "4314902"}, {"9051", "5002704"},  {"9067", "5103403"},  {"9373", "5208707"},
      {"9557", "5218102"}, {"1060", "5218052"},  {"692", "3152131"},   {"6055", "4305871"},
      {"63", "5203939"},   {"61", "5203962"},    {"$21", "1100015"},   {"0x21", "1100015"},
      {"X21", "1100015"},
      // Codes without a row, and numbers outside the codes.
      {"319", "-1"}, {"1110", "-1"}, {"1106", "-1"}, {"1182", "-1"}, {"6253", "-1"},
      {"7229", "-1"}, {"9707", "-1"}, {"9987", "-1"}, {"9998", "-1"}, {"9999", "-1"},
      {"10000", "-1"}, {"-1", "-1"}, {"1100106", "-1"}, {"4294967297", "-1"},
      {"9223372036854775807", "-1"},
      // Not a number: no municipality, least of all code 0's.
      {"", "-1"}, {"   ", "-1"}, {"ABC", "-1"}, {"+", "-1"}, {"1.0", "-1"}, {"1 ", "-1"},
      {"\t1", "-1"}, {"99999999999999999999", "-1"}, {"$", "-1"}, {"0x", "-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("'") + c.tom + "'");
    EXPECT_EQ(CodTOMToCodIBGE(c.tom), c.ibge);
  }
}

// Every IBGE code that has a TOM code converts back to itself, every TOM code with a row
// gives back its four digits, and the rows of each state are as many as the federal table
// has.
TEST(CodigosMunicipioTOM, TabelaInteiraNosDoisSentidos) {
  std::map<int, int> porUF;
  int linhas = 0;
  for (int32_t ibge = 1000000; ibge <= 5999999; ++ibge) {
    const std::string tom = CodIBGEToCodTOM(ibge);
    if (tom.empty()) continue;
    ASSERT_EQ(tom.size(), 4u) << ibge;
    ASSERT_EQ(CodTOMToCodIBGE(tom), std::to_string(ibge)) << tom;
    ++porUF[ibge / 100000];
    ++linhas;
  }
  EXPECT_EQ(linhas, 5571);
  const std::map<int, int> esperado = {
      {11, 52},  {12, 22},  {13, 62},  {14, 15},  {15, 144}, {16, 16},  {17, 139},
      {21, 217}, {22, 224}, {23, 184}, {24, 167}, {25, 223}, {26, 185}, {27, 102},
      {28, 75},  {29, 417}, {31, 853}, {32, 78},  {33, 92},  {35, 645}, {41, 399},
      {42, 295}, {43, 497}, {50, 79},  {51, 142}, {52, 246}, {53, 1}};
  EXPECT_EQ(porUF, esperado);

  int chaves = 0;
  for (int tom = 0; tom <= 9997; ++tom) {
    const std::string ibge = CodTOMToCodIBGE(std::to_string(tom));
    if (ibge == "-1") continue;
    char quatro[8];
    std::snprintf(quatro, sizeof quatro, "%04d", tom);
    ASSERT_EQ(CodIBGEToCodTOM(std::stoi(ibge)), quatro) << tom;
    ++chaves;
  }
  EXPECT_EQ(chaves, 5571);
}

// The independent IBGE/TOM list of the shared data folder agrees on every row but those
// where the NFS-e layouts follow the federal table against it.
TEST(CodigosMunicipioTOM, ConfereComListaIndependente) {
  const std::string schemas = qvtest::SchemasDir();
  const std::filesystem::path lista =
      std::filesystem::path(schemas).parent_path() / "data" / "municipios" / "municipios_ibge_tom.csv";
  if (schemas.empty() || !std::filesystem::exists(lista))
    GTEST_SKIP() << "independent list not found: " << lista << " (set QUORVANTIX_SCHEMAS or "
                 << "provide ../shared beside the checkout)";
  const std::map<int32_t, std::string> divergentes = {
      {3102704, "4196"}, {3125507, "5238"}, {5218052, "9557"}};
  std::ifstream in(lista);
  std::string linha;
  std::getline(in, linha);  // codigo_ibge,codigo_tom,nome_uf
  int conferidas = 0;
  while (std::getline(in, linha)) {
    if (linha.empty()) continue;
    const size_t v1 = linha.find(','), v2 = linha.find(',', v1 + 1);
    const int32_t ibge = std::stoi(linha.substr(0, v1));
    const std::string tom = linha.substr(v1 + 1, v2 - v1 - 1);
    SCOPED_TRACE(linha);
    const auto d = divergentes.find(ibge);
    if (d != divergentes.end()) {
      EXPECT_EQ(tom, d->second);
      EXPECT_NE(CodIBGEToCodTOM(ibge), tom);
    } else {
      EXPECT_EQ(CodIBGEToCodTOM(ibge), tom);
    }
    ++conferidas;
  }
  // The list lacks only 5101837, whose code is 0000.
  EXPECT_EQ(conferidas, 5570);
  EXPECT_EQ(CodIBGEToCodTOM(5101837), "0000");
}

}  // namespace
}  // namespace nfse
