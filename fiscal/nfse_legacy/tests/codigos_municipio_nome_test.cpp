// The older NFS-e component's municipality names: the rows it fixes, the ends of the states,
// the codes it lacks, and the form of every text.
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

namespace nfse_legacy {
namespace {

TEST(CodIBGEToCidade, LinhasConhecidas) {
  const struct {
    int32_t codigo;
    const char* texto;
  } casos[] = {
      {25300, "Goiânia/GO"}, {28800, "Trindade/GO"}, {33800, "Aparecida de Goiânia/GO"},
      {530020, "Brazlandia/DF"}, {5208707, "Goiania/GO"}, {5221403, "Trindade/GO"},
      {1100015, "Alta Floresta D Oeste/RO"}, {1101807, "Vale Do Paraiso/RO"},
      {5222302, "Vila Propicio/GO"}, {5300108, "Brasilia/DF"},
      {4317103, "Sant  Ana Do Livramento/RS"}, {1100130, "Machadinho Doeste/RO"},
      {1506500, "Santa Isabel Do Para/PA"}, {2513653, "Santarem/PB"}, {3515004, "Embu/SP"},
      {3550308, "Sao Paulo/SP"}, {3304557, "Rio De Janeiro/RJ"},
      {5105507, "Vila Bela Da Santissima Trindade/MT"}, {2910800, "Feira De Santana/BA"},
      {2933604, "Xique-Xique/BA"}, {4312658, "Nao-Me-Toque/RS"}, {2200053, "Acaua/PI"},
      {3162500, "Sao Joao Del Rei/MG"}, {2600054, "Abreu E Lima/PE"},
      {2400208, "Acu/RN"}, {2408409, "Olho-D Agua Do Borges/RN"},
      // No row: out of every range, between states, missing municipalities, six digits.
      {0, ""}, {-1, ""}, {1100014, ""}, {1200012, ""}, {9999999, ""}, {INT32_MAX, ""},
      {1504752, ""}, {2206720, ""}, {4212650, ""}, {4220000, ""}, {5101837, ""},
      {530010, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(CodIBGEToCidade(c.codigo), c.texto);
  }
}

// Every municipality row: letters, blanks and hyphens, then "/" and its state's capitals,
// the state being the one its code names; and the rows per state.
TEST(CodIBGEToCidade, FormaDeTodasAsLinhas) {
  const std::map<int, std::string> siglas = {
      {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"},
      {21, "MA"}, {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"},
      {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"},
      {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"}};
  const std::regex forma("[A-Z][A-Za-z -]*[a-z]/[A-Z]{2}");
  std::map<int, int> porUF;
  int linhas = 0;
  for (int32_t codigo = 1100000; codigo <= 5399999; ++codigo) {
    const std::string texto = CodIBGEToCidade(codigo);
    if (texto.empty()) continue;
    SCOPED_TRACE(codigo);
    ASSERT_TRUE(std::regex_match(texto, forma)) << texto;
    ASSERT_EQ(texto.substr(texto.size() - 2), siglas.at(codigo / 100000));
    ++porUF[codigo / 100000];
    ++linhas;
  }
  EXPECT_EQ(linhas, 5566);
  const std::map<int, int> esperado = {
      {11, 52},  {12, 22},  {13, 62},  {14, 15},  {15, 143}, {16, 16},  {17, 139},
      {21, 217}, {22, 223}, {23, 184}, {24, 167}, {25, 223}, {26, 185}, {27, 102},
      {28, 75},  {29, 417}, {31, 853}, {32, 78},  {33, 92},  {35, 645}, {41, 399},
      {42, 293}, {43, 497}, {50, 79},  {51, 141}, {52, 246}, {53, 1}};
  EXPECT_EQ(porUF, esperado);
}

}  // namespace
}  // namespace nfse_legacy
