#include "common/texto.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "common/dialogos.h"
#include "platform/brasil/documentos.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"

namespace common {

namespace {

std::string SemCaracteres(const std::string& texto, std::string_view remover) {
  std::string out;
  out.reserve(texto.size());
  for (const char c : texto)
    if (remover.find(c) == std::string_view::npos) out += c;
  return out;
}

// Windows-1252 byte -> byte of the accent table; every other byte maps to itself.
constexpr std::array<unsigned char, 256> kSemAcento = [] {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  const auto map = [&t](std::string_view de, char para) {
    for (const char c : de) t[static_cast<unsigned char>(c)] = static_cast<unsigned char>(para);
  };
  // Latin-1 positions, which Windows-1252 shares.
  map("\xC1\xC2\xC3\xC0", 'A');
  map("\xE1\xE2\xE3\xE0", 'a');
  map("\xC7", 'C');
  map("\xE7", 'c');
  map("\xC9\xCA\xC8", 'E');
  map("\xE9\xEA\xE8", 'e');
  map("\xCD\xCE\xCC", 'I');
  map("\xED\xEE\xEC", 'i');
  map("\xD3\xD4\xD5\xD2", 'O');
  map("\xF3\xF4\xF5\xF2", 'o');
  map("\xDA\xDB\xD9\xDC", 'U');
  map("\xFA\xFB\xF9\xFC", 'u');
  map("'\"", ' ');
  map("\xBA\xAA", '.');  // º ª
  return t;
}();

void ConfereTextos(const ui::TStringGrid& grid, const std::vector<std::string>& textos) {
  if (textos.size() > static_cast<std::size_t>(grid.ColCount()))
    throw rtl::EArgumentOutOfRangeException();
}

void PreencheLinha(ui::TStringGrid& grid, const std::vector<std::string>& textos, int linha) {
  for (std::size_t i = 0; i < textos.size(); ++i)
    grid.SetCells(static_cast<int>(i), linha, textos[i]);
}

void EsvaziaLinha(ui::TStringGrid& grid, int linha) {
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, linha, "");
}

// Steps of `passo` characters that cover `falta`.
int Passos(int falta, int passo) {
  return static_cast<int>((static_cast<long long>(falta) + passo - 1) / passo);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Modulo-11 check digit of `valores` under weights that run from `pesoInicial` down to 2
// and start again at 9 (the CPF never reaches the restart).
int DigitoModulo11(const int* valores, int quantos, int pesoInicial) {
  int soma = 0;
  int peso = pesoInicial;
  for (int i = 0; i < quantos; ++i) {
    soma += valores[i] * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

std::string SoNumeros(const std::string& texto) { return rtl::OnlyNumber(texto); }

std::string SomenteLetrasNumeros(const std::string& texto) {
  return rtl::OnlyAlphaNum(rtl::UpperCase(texto));
}

std::string RemoveSeparadores(const std::string& texto) { return SemCaracteres(texto, " ,-./;"); }

std::string TrocaSublinhado(const std::string& texto) {
  std::string out = texto;
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

std::string TrocaCaracter(const std::string& texto, const std::string& procura,
                          const std::string& coloca) {
  // A whole UTF-8 sequence never matches inside another character of valid text.
  return rtl::StringReplace(texto, procura, coloca, rtl::rfReplaceAll);
}

std::string RemoveCaracter(const std::string& caracter, const std::string& texto) {
  return rtl::StringReplace(texto, caracter, "", rtl::rfReplaceAll);
}

std::string RemovePontos(const std::string& texto) {
  std::string out;
  out.reserve(texto.size());
  int removidos = 0;
  for (const char c : texto) {
    if (c == '.' && removidos < 2) {
      ++removidos;
      continue;
    }
    out += c;
  }
  return out;
}

std::string RemoveAcentos(const std::string& texto) {
  std::string ansi = rtl::Utf8ToCp1252(texto, '?');
  for (char& c : ansi) c = static_cast<char>(kSemAcento[static_cast<unsigned char>(c)]);
  return rtl::Cp1252ToUtf8(ansi);
}

std::string RepeteTexto(const std::string& texto, int vezes) {
  return rtl::DupeString(texto, vezes);
}

std::string ValorParaSQL(long double valor) {
  std::string out = rtl::FloatToStr(valor);
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

std::string ValorDivisaoSQL(const std::string& valor) {
  std::string s = valor;
  if (const std::size_t ponto = s.find('.'); ponto != std::string::npos) s.erase(ponto, 1);
  const std::size_t virgula = s.rfind(',');
  if (virgula == std::string::npos) return s;
  const int decimais = rtl::UTF8Length(s.substr(virgula + 1));
  return rtl::OnlyNumber(s) + "/1" + std::string(static_cast<std::size_t>(decimais), '0');
}

std::string Epacaos(const std::string& texto, int tamanho, const std::string& modo,
                    const std::string& preenche) {
  if (preenche.empty()) {
    MensagemInformacao("Caracter da função Epacaos está vazio!");
    rtl::Abort();
  }
  const int falta = tamanho - rtl::UTF8Length(texto);
  const int passo = rtl::UTF8Length(preenche);
  std::string out;
  if (falta <= 0 || (modo != "E" && modo != "D" && modo != "C")) {
    out = texto;
  } else if (modo == "C") {
    const std::string lado = rtl::DupeString(preenche, Passos(falta, 2 * passo));
    out = lado + texto + lado;
  } else {
    const std::string fill = rtl::DupeString(preenche, Passos(falta, passo));
    out = modo == "E" ? texto + fill : fill + texto;
  }
  return rtl::UTF8Copy(out, 1, tamanho);
}

std::string FormataCPF(const std::string& texto) {
  const std::string digitos = rtl::OnlyNumber(texto);
  std::string out;
  out.reserve(digitos.size() + 3);
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    if (i == 3 || i == 6) out += '.';
    if (i == 9) out += '-';
    out += digitos[i];
  }
  return out;
}

std::string FormataCNPJ(const std::string& texto) {
  std::string d = rtl::OnlyNumber(texto);
  if (d.empty()) return {};
  if (d.size() < 14) d.insert(0, 14 - d.size(), '0');
  return d.substr(0, 2) + '.' + d.substr(2, 3) + '.' + d.substr(5, 3) + '/' + d.substr(8, 4) +
         '-' + d.substr(12);
}

bool ValidaCPF(const std::string& cpf) {
  std::string d;
  if (cpf.size() == 14) {
    if (cpf[3] != '.' || cpf[7] != '.' || cpf[11] != '-') return false;
    d = cpf.substr(0, 3) + cpf.substr(4, 3) + cpf.substr(8, 3) + cpf.substr(12, 2);
  } else if (cpf.size() == 11) {
    d = cpf;
  } else {
    return false;
  }
  int v[11];
  for (int i = 0; i < 11; ++i) {
    if (!IsDigit(d[static_cast<std::size_t>(i)])) return false;
    v[i] = d[static_cast<std::size_t>(i)] - '0';
  }
  return v[9] == DigitoModulo11(v, 9, 10) && v[10] == DigitoModulo11(v, 10, 11);
}

bool ValidaCNPJ(const std::string& cnpj) { return brasil::CNPJValido(cnpj); }

int CodigoIBGEUF(const std::string& uf) { return brasil::CodigoUF(uf); }

bool DataValida(const std::string& texto) {
  static const rtl::TFormatSettings kBrasil = rtl::TFormatSettings::Brazil();
  rtl::TDateTime data = 0;
  return rtl::TryStrToDate(texto, data, kBrasil);
}

std::string SerialVolume(const std::string& /*unidade*/) {
  // No drive letters on Linux: the machine id stands for the volume serial of any drive.
  std::string id;
  try {
    id = rtl::ReadFileBytes("/etc/machine-id");
  } catch (const rtl::EInOutError&) {
    return {};
  }
  if (id.size() < 8) return {};
  std::string serial = id.substr(0, 8);
  for (const char c : serial)
    if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return {};
  return rtl::UpperCase(serial);
}

void AdicionaLinhaGrid(ui::TStringGrid& grid, const std::vector<std::string>& textos) {
  ConfereTextos(grid, textos);
  PreencheLinha(grid, textos, grid.RowCount() - 1);
  grid.SetRowCount(grid.RowCount() + 1);
}

void AlteraLinhaGrid(ui::TStringGrid& grid, const std::vector<std::string>& textos, int linha) {
  ConfereTextos(grid, textos);
  if (linha < 0 || linha >= grid.RowCount()) throw rtl::EArgumentOutOfRangeException();
  EsvaziaLinha(grid, linha);
  PreencheLinha(grid, textos, linha);
}

void ExcluiLinhaGrid(ui::TStringGrid& grid) {
  const int atual = grid.Row();
  if (grid.Cells(0, atual).empty()) rtl::Abort();
  EsvaziaLinha(grid, atual);
  // One pass from the top: the emptied row takes the next one's cells, which leaves that
  // one empty for the row after it, so every used row below moves up by one.
  for (int linha = grid.FixedRows(); linha + 1 < grid.RowCount(); ++linha) {
    if (!grid.Cells(0, linha).empty() || grid.Cells(0, linha + 1).empty()) continue;
    for (int col = 0; col < grid.ColCount(); ++col)
      grid.SetCells(col, linha, grid.Cells(col, linha + 1));
    EsvaziaLinha(grid, linha + 1);
  }
  grid.SetRowCount(grid.RowCount() - 1);
}

}  // namespace common
