// The older NFS-e component's SIAFI codes in both directions: the rows its tables fix, the
// codes it lacks, the number forms its readers meet, and the whole table each way.
#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <map>
#include <string>

#include "platform/rtl/exceptions.h"

namespace nfse_legacy {
namespace {

TEST(CodIBGEToCodSIAFI, LinhasConhecidas) {
  const struct {
    int32_t codigo;
    const char* siafi;
  } casos[] = {
      {1100015, "0033"}, {1101807, "0979"}, {1100106, "0001"}, {1100023, "0007"},
      {1100940, "0008"}, {1200013, "0643"}, {2201919, "2287"}, {2201988, "0284"},
      {2202251, "2247"}, {2611533, "2637"}, {3117836, "0590"}, {3152131, "0692"},
      {3125507, "5238"}, {2605459, "3001"}, {2200954, "1188"}, {2903276, "3077"},
      {3102704, "4053"}, {3201159, "0758"}, {3200102, "5601"}, {3304557, "6001"},
      {3550308, "7107"}, {4106902, "7535"}, {4205407, "8105"}, {4314902, "8801"},
      {5002704, "9051"}, {5103403, "9067"}, {5208707, "9373"}, {5300108, "9701"},
      {4305871, "6055"}, {5218052, "1060"}, {5218102, "9557"},
      // No row.
      {5300109, ""}, {3200103, ""}, {1101808, ""}, {1504752, ""}, {2206720, ""},
      {4314548, ""}, {5101837, ""}, {4220000, ""}, {9999999, ""}, {INT32_MAX, ""},
      {10000, ""}, {25300, ""}, {530020, ""},
      // Codes up to 9999 pass through as written.
      {9999, "9999"}, {758, "758"}, {1, "1"}, {0, "0"}, {-5, "-5"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(CodIBGEToCodSIAFI(c.codigo), c.siafi);
  }
}

TEST(CodSIAFIToCodIBGE, FormasDoNumeroELinhas) {
  const struct {
    const char* siafi;
    const char* ibge;
  } casos[] = {
      {"0758", "3201159"}, {"758", "3201159"}, {"+758", "3201159"}, {"   758", "3201159"},
      {"$2F6", "3201159"}, {"0x2F6", "3201159"}, {"0X2F6", "3201159"}, {"x2F6", "3201159"},
      {"X2F6", "3201159"}, {"$2f6", "3201159"}, {"1", "1100106"}, {"0001", "1100106"},
      {"9997", "5003157"}, {"9701", "5300108"}, {"9557", "5218102"}, {"1060", "5218052"},
      {"7107", "3550308"}, {"6001", "3304557"}, {"9373", "5208707"}, {"0031", "5204557"},
      {"31", "5204557"}, {"6055", "4305871"}, {"0692", "3152131"}, {"0063", "5203939"},
      {"0061", "5203962"}, {"1196", "5006275"}, {"4951", "3147600"}, {"5421", "3172202"},
      {"1178", "5003900"}, {"1184", "5104526"}, {"1186", "5104542"},
      // Not a code of the table.
      {"0", "-1"}, {"0000", "-1"}, {"-0", "-1"}, {"319", "-1"}, {"9998", "-1"},
      {"10000", "-1"}, {"-758", "-1"}, {"-1", "-1"}, {"6253", "-1"}, {"7402", "-1"},
      {"9707", "-1"}, {"9987", "-1"}, {"1160", "-1"}, {"1192", "-1"}, {"1194", "-1"},
      {"1182", "-1"}, {"9223372036854775807", "-1"}, {"-9223372036854775808", "-1"},
      {"$FFFFFFFFFFFFFFFF", "-1"}, {"4294967297", "-1"}, {"4294968054", "-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("'") + c.siafi + "'");
    EXPECT_EQ(CodSIAFIToCodIBGE(c.siafi), c.ibge);
  }
}

TEST(CodSIAFIToCodIBGE, TextoQueNaoEhNumeroLevantaErroDeConversao) {
  for (const char* texto : {"", "   ", "758 ", "7 58", "12.0", "\t758", "+", "-", "+-5", "$",
                            "0x", "9223372036854775808", "$10000000000000000", "abc"}) {
    SCOPED_TRACE(std::string("'") + texto + "'");
    try {
      CodSIAFIToCodIBGE(texto);
      ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, std::string("'") + texto + "' is not a valid integer value");
    }
  }
}

// Each direction is the exact inverse of the other over the whole table, and the rows per
// state are those of the federal table as the component keeps it.
TEST(CodigosMunicipioSIAFI, TabelaInteiraNosDoisSentidos) {
  std::map<int, int> porUF;
  int linhas = 0, comZero = 0;
  for (int32_t ibge = 1100000; ibge <= 5399999; ++ibge) {
    const std::string siafi = CodIBGEToCodSIAFI(ibge);
    if (siafi.empty()) continue;
    ASSERT_EQ(siafi.size(), 4u) << ibge;
    ASSERT_EQ(CodSIAFIToCodIBGE(siafi), std::to_string(ibge)) << siafi;
    ++porUF[ibge / 100000];
    ++linhas;
    if (siafi[0] == '0') ++comZero;
  }
  EXPECT_EQ(linhas, 5565);
  EXPECT_EQ(comZero, 998);
  const std::map<int, int> esperado = {
      {11, 52},  {12, 22},  {13, 62},  {14, 15},  {15, 143}, {16, 16},  {17, 139},
      {21, 217}, {22, 223}, {23, 184}, {24, 167}, {25, 223}, {26, 185}, {27, 102},
      {28, 75},  {29, 417}, {31, 853}, {32, 78},  {33, 92},  {35, 645}, {41, 399},
      {42, 293}, {43, 496}, {50, 79},  {51, 141}, {52, 246}, {53, 1}};
  EXPECT_EQ(porUF, esperado);

  int chaves = 0;
  for (int siafi = 0; siafi <= 9999; ++siafi) {
    const std::string ibge = CodSIAFIToCodIBGE(std::to_string(siafi));
    if (ibge == "-1") continue;
    char quatro[8];
    std::snprintf(quatro, sizeof quatro, "%04d", siafi);
    ASSERT_EQ(CodIBGEToCodSIAFI(std::stoi(ibge)), quatro) << siafi;
    ++chaves;
  }
  EXPECT_EQ(chaves, 5565);
}

}  // namespace
}  // namespace nfse_legacy
