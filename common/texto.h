// Text, number and document routines shared by the whole system: number texts for SQL
// statements, character filters, filling to a width, accent removal, CPF/CNPJ and state
// codes, dates, and rows of string grids. Texts are UTF-8; widths and positions count
// characters (code points). Pure functions, safe from any thread, except `Epacaos` on an
// empty fill (it shows a dialog) and the grid routines (they change the grid given).
#pragma once

#include <string>
#include <vector>

namespace ui {
class TStringGrid;
}

namespace common {

// --- Character filters and replacements --------------------------------------------------

// The digits "0".."9", in order.
std::string SoNumeros(const std::string& texto);
// Upper case, keeping only the letters A..Z and the digits; accented letters are dropped.
std::string SomenteLetrasNumeros(const std::string& texto);
// Without blanks and without "," "-" "." "/" ";".
std::string RemoveSeparadores(const std::string& texto);
// Every "_" becomes a blank.
std::string TrocaSublinhado(const std::string& texto);
// Every occurrence of the character `procura` replaced by `coloca` (one UTF-8 character
// each; an empty `procura` leaves the text as it is).
std::string TrocaCaracter(const std::string& texto, const std::string& procura,
                          const std::string& coloca);
// The text without the character `caracter` (one UTF-8 character).
std::string RemoveCaracter(const std::string& caracter, const std::string& texto);
// The text without its first two "."; later ones stay.
std::string RemovePontos(const std::string& texto);
// Through Windows-1252 and back, so a character outside that code page (and a byte that is
// not UTF-8) becomes "?": Á Â Ã À -> A, Ç -> C, É Ê È -> E, Í Î Ì -> I, Ó Ô Õ Ò -> O,
// Ú Û Ù Ü -> U and their lower-case forms likewise; both quotes -> blank; º ª -> ".".
// Ä, Ë, Ï, Ö, Ñ and every other character stay.
std::string RemoveAcentos(const std::string& texto);
// The text `vezes` times; "" for 0 or less.
std::string RepeteTexto(const std::string& texto, int vezes);

// --- Numbers for SQL statements -----------------------------------------------------------

// The general format of the process's number settings (15 significant digits, no thousands
// separators) with every "," made "."; 1234.5 gives "1234.5".
std::string ValorParaSQL(long double valor);
// A decimal text in the local format as an exact division for the server: the first "."
// removed; then, when a "," is left, the digits only + "/1" + one "0" per character after
// the last "," ("1.234,56" gives "123456/100"); otherwise the text after that removal.
// A minus sign is not carried: its callers pass positive amounts.
std::string ValorDivisaoSQL(const std::string& valor);

// --- Filling to a width -------------------------------------------------------------------

// `texto` filled with `preenche` and cut to `tamanho` characters. Mode "E" fills on the
// right, "D" on the left, "C" on both sides (one fill each side per step); any other mode
// fills nothing. The result is then cut to its first `tamanho` characters, so a longer text
// loses its right end and an odd filling in "C" leaves the extra fill on the left.
// An empty `preenche` shows "Caracter da função Epacaos está vazio!" and raises rtl::EAbort.
std::string Epacaos(const std::string& texto, int tamanho, const std::string& modo,
                    const std::string& preenche);

// --- Documents and codes ------------------------------------------------------------------

// The digits of `texto` with "." before the 4th and 7th digit and "-" before the 10th
// ("12345678909" gives "123.456.789-09"); separators only where those digits exist.
std::string FormataCPF(const std::string& texto);
// The digits padded on the left with "0" to 14 as "99.999.999/9999-99"; digits past the
// 14th stay in the last group. "" when `texto` has no digit.
std::string FormataCNPJ(const std::string& texto);
// True when the two check digits are right. Takes "999.999.999-99" (points and hyphen in
// their places) or exactly 11 digits; anything else is false.
bool ValidaCPF(const std::string& cpf);
// True for a CNPJ whose two modulo-11 check digits are right, after removing ".", "/" and
// "-": 14 characters, the first 12 digits or letters A..Z (the alphanumeric CNPJ), the last
// two digits. "00000000000000" is false.
bool ValidaCNPJ(const std::string& cnpj);
// The IBGE code of a state abbreviation in upper case ("SP" gives 35); 0 for anything else.
int CodigoIBGEUF(const std::string& uf);
// True when the text reads as a date in the Brazilian format ("dd/mm/yyyy").
bool DataValida(const std::string& texto);
// 8 upper-case hexadecimal digits identifying the disk of `unidade`; "" when unreadable.
// Linux has no drive letters: every letter gives the first 8 digits of /etc/machine-id.
std::string SerialVolume(const std::string& unidade);

// --- String grids ---------------------------------------------------------------------------
// The grid keeps one empty row at its end, and a row whose first cell is empty is unused.
// More texts than the grid has columns, or a row outside the grid, raise
// rtl::EArgumentOutOfRangeException before anything changes.

// The texts fill the last row from column 0 on; then one empty row is added at the end.
void AdicionaLinhaGrid(ui::TStringGrid& grid, const std::vector<std::string>& textos);
// Row `linha` is emptied and refilled with the texts.
void AlteraLinhaGrid(ui::TStringGrid& grid, const std::vector<std::string>& textos, int linha);
// Deletes the current row: the used rows below it move up one and the row count drops by
// one. A current row whose first cell is empty raises rtl::EAbort and changes nothing.
void ExcluiLinhaGrid(ui::TStringGrid& grid);

}  // namespace common
