// The fixed-width records of CNAB 240 and 400 files: one field table per record kind, the one
// formatter every bank writes its records with, and the column readers of return files. Pure
// functions and plain data; TLinhasRetorno is a value owned by whoever reads the file.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace boleto {

// One field of a record: first and last column (1-based, inclusive), picture and the
// manual's name of the field. Pictures: '9' a number, zeros on the left; 'X' a text, blanks on
// the right; 'Z' a code filled with zeros on the right; 'B' a code filled with blanks on the
// left.
struct TCampoCnab {
  int Inicio;
  int Fim;
  char Pic;
  std::string_view Nome;
  constexpr int Largura() const { return Fim - Inicio + 1; }
};

// A column and the character it holds in every record of a kind (Coluna 0: unused).
struct TMarcaCnab {
  int Coluna = 0;
  char Valor = 0;
};

// A record kind: its name, width (240 or 400), the marks that tell it from the other records
// of its file and its fields in column order.
struct TRegistroCnab {
  std::string_view Nome;
  int Largura;
  std::array<TMarcaCnab, 3> Marcas;
  std::span<const TCampoCnab> Campos;
  // Whether `linha` carries every mark of this kind.
  bool Reconhece(std::string_view linha) const;
};

// The record of `registro` with `valores[i]` in field i. A value shorter than its field is
// padded as the picture says; a longer text ('X') keeps its first characters; a longer value
// of the other pictures, or a number ('9') with a minus sign, is refused with ERUViBoleto
// naming the field and its columns. Control characters (CR, LF, TAB...) become blanks.
// Widths count characters (UTF-8 code points): the file is written one byte per character.
// A count of values other than the count of fields, or fields that do not run contiguously
// from column 1 to the record's width, raise rtl::Exception (a fault of the table).
std::string MontarRegistro(const TRegistroCnab& registro, std::initializer_list<std::string_view> valores);

// Amounts in cents without separator: the value × 100 to the nearest integer, a tie to the
// even neighbour; negative values keep their sign, which the formatter refuses.
std::string Centavos(rtl::Currency valor);
std::string Centavos(double valor);
// `data` in a FormatDateTime pattern ("ddmmyyyy", "ddmmyy"); a zero date is as many zeros as
// the pattern has characters.
std::string DataCnab(rtl::TDateTime data, const std::string& formato);
// Whole days from `de` to `ate` (negative when `ate` is earlier).
int64_t DiasEntre(rtl::TDateTime de, rtl::TDateTime ate);

// --- Return files ------------------------------------------------------------------------

// The lines of a return file as views over one buffer, one byte per character: a UTF-8
// byte-order mark is dropped, a file that is valid UTF-8 with characters outside ASCII is
// turned into Windows-1252, anything else is taken as Windows-1252 already. Lines end at
// CR LF, LF or CR; a final line break adds no line.
class TLinhasRetorno {
public:
  TLinhasRetorno() = default;
  explicit TLinhasRetorno(std::string bytes);
  TLinhasRetorno(const TLinhasRetorno&) = delete;
  TLinhasRetorno& operator=(const TLinhasRetorno&) = delete;
  TLinhasRetorno(TLinhasRetorno&&) = default;
  TLinhasRetorno& operator=(TLinhasRetorno&&) = default;

  int Count() const { return static_cast<int>(linhas_.size()); }
  // Line i (0-based); a line the file does not have raises ERUViBoleto "O arquivo de
  // retorno tem n linha(s); falta a linha i + 1".
  std::string_view operator[](int i) const;

  // Drops the lines at the end of the file that are empty or all blanks: they hold no record.
  void DescartarLinhasEmBrancoNoFim();
  // Brings every line to one of the record widths `larguras` (ascending): a line of such a
  // width stays as it is; any other becomes the smallest width that holds it without its
  // trailing blanks, padded with blanks (portals strip them, and some add a few). Returns
  // the index of the first line whose text runs past the largest width, or -1 when every line
  // fits; nothing is changed when one does not.
  int AjustarLarguras(std::span<const int> larguras);

  // Two-digit years below this one plus 100 are of this century window (as StrToDate's
  // window of 50 years around the current year).
  int BaseAnoDoisDigitos() const { return baseAno_; }

private:
  std::string bytes_;
  std::vector<std::string_view> linhas_;
  int baseAno_ = 0;
};

// Columns `inicio` to `fim` (1-based, inclusive) of a line; what the line does not reach is
// left out, so a short line gives a short or empty field.
std::string_view Coluna(std::string_view linha, int inicio, int fim);
// The field as UTF-8 text (the file's bytes are Windows-1252), as it stands or trimmed.
std::string Texto(std::string_view linha, int inicio, int fim);
std::string TextoTrim(std::string_view linha, int inicio, int fim);
// The trimmed field as a number of digits; `padrao` when it is not one (or empty).
int64_t Inteiro(std::string_view linha, int inicio, int fim, int64_t padrao = 0);
// An amount with two implied decimals; 0 when the field is not a number.
rtl::Currency Valor(std::string_view linha, int inicio, int fim);
// The date of the day, month and year columns (year of 2 or 4 digits, by the width of its
// columns); zero when the three are zeros, or when they are not a valid date.
rtl::TDateTime Data(const TLinhasRetorno& retorno, std::string_view linha, int dia, int mes,
                    int ano, int digitosAno);

}  // namespace boleto
