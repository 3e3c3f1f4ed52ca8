#include "common/texto.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace common {
namespace {

TEST(Texto, FiltrosDeCaracteres) {
  using TFiltro = std::string (*)(const std::string&);
  struct Caso {
    const char* rotina;
    TFiltro filtro;
    std::string entrada, esperado;
  };
  const TFiltro troca = [](const std::string& s) { return TrocaCaracter(s, "ç", "c"); };
  const TFiltro remove = [](const std::string& s) { return RemoveCaracter("ã", s); };
  const Caso kCasos[] = {
      {"SoNumeros", SoNumeros, "Tel. (11) 98765-4321 ç", "11987654321"},
      {"SoNumeros", SoNumeros, "sem digitos", ""},
      {"SomenteLetrasNumeros", SomenteLetrasNumeros, "Ação nº 12-b!", "AON12B"},
      {"RemoveSeparadores", RemoveSeparadores, "12.345.678/0001-90; a,b c", "12345678000190abc"},
      {"TrocaSublinhado", TrocaSublinhado, "_nome_do_campo_", " nome do campo "},
      {"TrocaCaracter", troca, "Caçação", "Cacacão"},
      {"TrocaCaracter", troca, "sem cedilha", "sem cedilha"},
      {"RemoveCaracter", remove, "mãe, irmã e ã", "me, irm e "},
      {"RemovePontos", RemovePontos, "1.234.567.890", "1234567.890"},
      {"RemovePontos", RemovePontos, "1.5", "15"},
      {"RemovePontos", RemovePontos, "sem ponto", "sem ponto"},
      {"RemoveAcentos", RemoveAcentos, "ÁÂÃÀ áâãà Çç ÉÊÈ éêè ÍÎÌ íîì",
       "AAAA aaaa Cc EEE eee III iii"},
      {"RemoveAcentos", RemoveAcentos, "ÓÔÕÒ óôõò ÚÛÙÜ úûùü", "OOOO oooo UUUU uuuu"},
      {"RemoveAcentos", RemoveAcentos, "ÄËÏÖÑ äëïöñ € ©", "ÄËÏÖÑ äëïöñ € ©"},
      {"RemoveAcentos", RemoveAcentos, "d'água \"x\" nº 1ª", "d agua  x  n. 1."},
      // Outside Windows-1252, and a byte that is not UTF-8: "?".
      {"RemoveAcentos", RemoveAcentos, "ok ✓ ã\xFF", "ok ? a?"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.rotina) + ": " + c.entrada);
    EXPECT_EQ(c.filtro(c.entrada), c.esperado);
  }
}

TEST(Texto, RepeteTexto) {
  EXPECT_EQ(RepeteTexto("ab", 3), "ababab");
  EXPECT_EQ(RepeteTexto("ç", 2), "çç");
  EXPECT_EQ(RepeteTexto("ab", 0), "");
  EXPECT_EQ(RepeteTexto("ab", -1), "");
}

TEST(Texto, ValorParaSQLUsaPontoDecimal) {
  struct Caso {
    long double valor;
    std::string esperado;
  };
  const Caso kCasos[] = {
      {1234.5L, "1234.5"},  {0.1L, "0.1"},    {-2.75L, "-2.75"},
      {1000000, "1000000"}, {0, "0"},         {1.0L / 3, "0.333333333333333"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary noise
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(ValorParaSQL(c.valor), c.esperado);
  }
}

TEST(Texto, ValorDivisaoSQL) {
  struct Caso {
    std::string entrada, esperado;
  };
  const Caso kCasos[] = {
      {"1.234,56", "123456/100"},
      {"12,5", "125/10"},
      {"0,001", "0001/1000"},
      {"1.234.567,89", "123456789/100"},  // only the first point goes before the digits
      {"10,", "10/1"},
      {"-5,00", "500/100"},  // the sign is not carried
      {"1.234", "1234"},
      {"1.234.567", "1234.567"},  // without a comma the second point stays
      {"1234", "1234"},
      {"", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(ValorDivisaoSQL(c.entrada), c.esperado);
  }
}

TEST(Texto, Epacaos) {
  struct Caso {
    std::string texto;
    int tamanho;
    std::string modo, preenche, esperado;
  };
  const Caso kCasos[] = {
      {"5", 2, "D", "0", "05"},
      {"12", 2, "D", "0", "12"},
      {"AB", 5, "E", " ", "AB   "},
      {"AB", 5, "D", "*", "***AB"},
      {"AB", 5, "C", "*", "**AB*"},  // odd filling: the extra fill on the left
      {"AB", 6, "C", "*", "**AB**"},
      {"ABCDEF", 3, "E", " ", "ABC"},  // longer texts lose their right end in every mode
      {"ABCDEF", 3, "D", "0", "ABC"},
      {"ABCDEF", 3, "C", "0", "ABC"},
      {"AB", 5, "X", "*", "AB"},
      {"AB", 5, "e", "*", "AB"},
      {"ABCDEF", 3, "X", "*", "ABC"},
      {"7", 4, "D", "ab", "abab"},  // the cut can take the text off
      {"7", 4, "E", "ab", "7aba"},
      {"ação", 6, "E", ".", "ação.."},  // widths count characters
      {"ação", 6, "D", "ç", "ççação"},
      {"ação", 2, "E", " ", "aç"},
      {"AB", 0, "E", "*", ""},
      {"AB", -1, "D", "*", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto + " " + std::to_string(c.tamanho) + " " + c.modo + " " + c.preenche);
    EXPECT_EQ(Epacaos(c.texto, c.tamanho, c.modo, c.preenche), c.esperado);
  }
}

TEST(Texto, EpacaosSemPreenchimentoAvisaEAborta) {
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  EXPECT_THROW(Epacaos("5", 2, "D", ""), rtl::EAbort);
  ui::SetUi(nullptr);
  ASSERT_EQ(tela.Shown().size(), 1u);
  EXPECT_EQ(tela.Shown()[0].Text, "Caracter da função Epacaos está vazio!");
  EXPECT_EQ(tela.Shown()[0].Caption, "Informação");
}

TEST(Texto, FormataCPFeCNPJ) {
  struct Caso {
    std::string entrada, cpf, cnpj;
  };
  const Caso kCasos[] = {
      {"52998224725", "529.982.247-25", "00.052.998/2247-25"},
      {"529.982.247-25", "529.982.247-25", "00.052.998/2247-25"},
      {"11222333000181", "112.223.330-00181", "11.222.333/0001-81"},
      {"11.222.333/0001-81", "112.223.330-00181", "11.222.333/0001-81"},
      {"1222333000181", "122.233.300-0181", "01.222.333/0001-81"},  // 13 digits: leading zero
      {"12345", "123.45", "00.000.000/0123-45"},
      {"", "", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(FormataCPF(c.entrada), c.cpf);
    EXPECT_EQ(FormataCNPJ(c.entrada), c.cnpj);
  }
}

// Check digits computed apart from this code by the modulo-11 rule of the Receita Federal.
TEST(Texto, ValidaCPF) {
  struct Caso {
    std::string cpf;
    bool valido;
  };
  const Caso kCasos[] = {
      {"52998224725", true},     {"529.982.247-25", true},
      {"11144477735", true},     {"111.444.777-35", true},
      {"12345678909", true},     {"98765432100", true},
      {"00000000191", true},     {"11111111111", true},  // repeated digits that fit the rule
      {"00000000000", true},
      {"52998224726", false},    {"529.982.247-26", false},  // second digit wrong
      {"52998224715", false},    {"52998224525", false},      // first digit wrong, body changed
      {"12345678900", false},
      {"529.982.24725", false},  {"529982247-25", false},
      {"52998224725000", false},  // 14 characters without the separators in place
      {"529-982-247.25", false},  {"529.982.247-2A", false},
      {"5299822472", false},     {"529982247250", false},
      {"5299822472a", false},    {" 52998224725", false},
      {"", false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.cpf);
    EXPECT_EQ(ValidaCPF(c.cpf), c.valido);
  }
}

TEST(Texto, ValidaCNPJ) {
  struct Caso {
    std::string cnpj;
    bool valido;
  };
  const Caso kCasos[] = {
      {"11222333000181", true},     {"11.222.333/0001-81", true},
      {"00000000000191", true},     {"00.000.000/0001-91", true},
      {"12345678000195", true},     {"12ABC34501DE35", true},
      {"12.ABC.345/01DE-35", true}, {"ABCDEFGHIJKL80", true},
      {"11222333000182", false},    {"11222333000171", false},
      {"11222333100181", false},    {"12ABC34501DF35", false},
      {"12abc34501de35", false},    // letters are upper case
      {"12ABC34501DE3A", false},    // check digits are digits
      {"00000000000000", false},    {"00.000.000/0000-00", false},
      {"1122233300018", false},     {"112223330001811", false},
      {"11 222 333 0001 81", false}, {"11.222.333/0001-8!", false},
      {"", false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.cnpj);
    EXPECT_EQ(ValidaCNPJ(c.cnpj), c.valido);
  }
}

TEST(Texto, CodigoIBGEUF) {
  struct Caso {
    std::string uf;
    int codigo;
  };
  const Caso kCasos[] = {
      {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
      {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
      {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
      {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
      {"sp", 0},  {"Sp", 0},  {"", 0},    {"S", 0},   {"SPX", 0}, {" SP", 0}, {"EX", 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.uf);
    EXPECT_EQ(CodigoIBGEUF(c.uf), c.codigo);
  }
}

TEST(Texto, DataValidaNoFormatoBrasileiro) {
  struct Caso {
    std::string texto;
    bool valida;
  };
  const Caso kCasos[] = {
      {"10/03/2024", true},  {"29/02/2024", true},  {"1/3/2024", true},
      {"10/03/24", true},    {"31/12/9999", true},
      {"29/02/2023", false}, {"31/04/2024", false}, {"12/31/2024", false},
      {"2024-03-10", false}, {"10.03.2024", false}, {"10/03/2024x", false},
      {"00/00/0000", false}, {"abc", false},        {"", false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(DataValida(c.texto), c.valida);
  }
}

TEST(Texto, SerialVolumeVemDoIdDaMaquina) {
  std::string id;
  std::ifstream("/etc/machine-id") >> id;
  std::string esperado;
  if (id.size() >= 8) {
    for (const char c : id.substr(0, 8))
      esperado += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  }
  EXPECT_EQ(SerialVolume("C"), esperado);
  EXPECT_EQ(SerialVolume("D"), esperado);
  if (!esperado.empty()) {
    EXPECT_EQ(esperado.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

using TLinhas = std::vector<std::vector<std::string>>;

// A grid of three columns: the title row, then `dados` (the last one is normally empty).
void MontaGrid(ui::TStringGrid& grid, const TLinhas& dados) {
  grid.SetColCount(3);
  grid.SetRowCount(static_cast<int>(dados.size()) + 1);
  const char* const kTitulos[] = {"T0", "T1", "T2"};
  for (int col = 0; col < 3; ++col) grid.SetCells(col, 0, kTitulos[col]);
  for (std::size_t r = 0; r < dados.size(); ++r)
    for (std::size_t c = 0; c < dados[r].size(); ++c)
      grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, dados[r][c]);
}

TLinhas Dados(const ui::TStringGrid& grid) {
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"T0", "T1", "T2"}));
  TLinhas out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Rows(r));
  return out;
}

TEST(Texto, AdicionaEAlteraLinhaGrid) {
  ui::TStringGrid grid;
  MontaGrid(grid, {{}});
  AdicionaLinhaGrid(grid, {"1", "um"});
  AdicionaLinhaGrid(grid, {"2", "dois", "x"});
  EXPECT_EQ(Dados(grid), (TLinhas{{"1", "um", ""}, {"2", "dois", "x"}, {"", "", ""}}));

  AlteraLinhaGrid(grid, {"9"}, 2);  // emptied, then refilled
  EXPECT_EQ(Dados(grid), (TLinhas{{"1", "um", ""}, {"9", "", ""}, {"", "", ""}}));

  const TLinhas antes = Dados(grid);
  EXPECT_THROW(AdicionaLinhaGrid(grid, {"a", "b", "c", "d"}), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(AlteraLinhaGrid(grid, {"a", "b", "c", "d"}, 1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(AlteraLinhaGrid(grid, {"a"}, 4), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(AlteraLinhaGrid(grid, {"a"}, -1), rtl::EArgumentOutOfRangeException);
  EXPECT_EQ(Dados(grid), antes);
}

TEST(Texto, ExcluiLinhaGrid) {
  struct Caso {
    const char* nome;
    TLinhas antes;
    int atual;
    TLinhas depois;  // empty: aborts and leaves the grid as it was
  };
  const TLinhas kTres = {{"A", "a1", "a2"}, {"B", "b1", ""}, {"C", "", "c2"}, {"", "", ""}};
  const Caso kCasos[] = {
      {"meio", kTres, 2, {{"A", "a1", "a2"}, {"C", "", "c2"}, {"", "", ""}}},
      {"primeira", kTres, 1, {{"B", "b1", ""}, {"C", "", "c2"}, {"", "", ""}}},
      {"ultima usada", kTres, 3, {{"A", "a1", "a2"}, {"B", "b1", ""}, {"", "", ""}}},
      {"unica", {{"A", "x", "y"}, {"", "", ""}}, 1, {{"", "", ""}}},
      {"linha vazia do fim", kTres, 4, {}},
      {"grid vazio", {{"", "", ""}}, 1, {}},
      {"primeira coluna vazia", {{"A", "", ""}, {"", "b1", ""}, {"", "", ""}}, 2, {}},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    ui::TStringGrid grid;
    MontaGrid(grid, c.antes);
    grid.SetRow(c.atual);
    if (c.depois.empty()) {
      EXPECT_THROW(ExcluiLinhaGrid(grid), rtl::EAbort);
      EXPECT_EQ(Dados(grid), c.antes);
    } else {
      ExcluiLinhaGrid(grid);
      EXPECT_EQ(Dados(grid), c.depois);
    }
  }
}

}  // namespace
}  // namespace common
