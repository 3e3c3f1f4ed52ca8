// The INI conventions of the note interchange, shared by the NF-e INI reader and writer and
// their tax-reform bases: how LerIni's argument becomes an in-memory INI and how GravarIni's
// INI becomes text, the integer, number and date rules of reading, the number and date forms
// of writing, section names of numbered families, and the reading of a key through its
// aliases. Numbers and dates follow one regional profile, the Brazilian one, whatever the
// process locale. A TLeitorIni / TEscritorIni only refers to the INI it was given; neither is
// meant for more than one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TMemIniFile;
struct TFormatSettings;
}  // namespace rtl

namespace nfe::intercambio {

inline constexpr const char* kFim = "FIM";

// The regional settings of the interchange: decimal ",", dates "dd/mm/yyyy", times
// "hh:nn:ss".
const rtl::TFormatSettings& Regional();

// `nome` followed by n zero-padded to `digitos` (a wider number keeps all its digits).
std::string Numerada(const std::string& nome, int n, int digitos = 3);

// Section names of the tax-reform groups: idx1 -1 gives the bare word; idx2 -1 the word and
// idx1 in three digits; otherwise the word, idx1 in two digits and idx2 in three
// ("gIBSCBS", 1, 2: "gIBSCBS01002"). NomeUmIndice: the word and idx in three digits (-1: the
// bare word).
std::string NomeDoisIndices(const std::string& palavra, int idx1, int idx2);
std::string NomeUmIndice(const std::string& palavra, int idx);

// A family numbered with `digitos` digits inside another one holds at most 9, 99 or 999
// entries: a longer list would give the name of another entry. ERUViNFeException "NFe
// Inconsistente para gerar INI. <grupo> com mais de <n> itens." when `quantidade` passes it.
void ExigirNumeracao(int quantidade, int digitos, const std::string& grupo);

// LerIni's argument into `ini`: an INI text (it holds "[", "]" and "=") or the name of a
// file holding one. Lines are trimmed; empty lines, ";" comments and lines before the first
// header are skipped; a repeated header continues its section; a key stands before the
// first "=" and a line without "=" is no key; of a key given twice in a section the later
// value counts. "\xHH" escapes are decoded in names and values after the lines are split,
// so an escaped line break stays inside its value. Text is UTF-8; a text or file that is not
// UTF-8 is read as Windows-1252.
// Refusals (rtl::Exception): "String INI informada não é válida." for an empty argument, one
// holding both "<" and ">", one shaped as JSON or 255 characters or longer; "Arquivo: <name>
// não encontrado." for a file name that names no file.
void CarregarIni(const std::string& argumento, rtl::TMemIniFile& ini);

// The INI as GravarIni returns it: every section in the order first written, its header and
// its keys, each line ended by CR LF, no empty line.
std::string TextoIni(const rtl::TMemIniFile& ini);

// Integer rule: a whole decimal number, or hexadecimal after "0x" (either case) in a text of
// more than two characters; false for anything else.
bool TryLerInteiro(const std::string& texto, int64_t& valor);
// Date rule: "" and "0" are no date (0); otherwise a trailing "Z" or "+hh:mm"/"-hh:mm" is
// dropped, ".", "-" and "/" all separate the date's parts, and the text is a regional short
// date optionally followed by a time. Anything else raises rtl::EConvertError.
rtl::TDateTime LerDataIni(const std::string& texto);

// Writing forms: numbers in the general form of at most 15 significant digits with the
// regional decimal separator ("1234,5", version 4.00 as "4"); dates as the regional short
// date; date-times with a blank and the long time, left out at exactly midnight (so 0 is
// "30/12/1899").
std::string TextoReal(double valor);
std::string TextoValor(rtl::Currency valor);
std::string TextoData(rtl::TDateTime valor);
std::string TextoDataHora(rtl::TDateTime valor);

// Reading by the rules above. In the chain forms the first name is the layout's tag and the
// following ones its aliases: the last alias is read with the default, each earlier name with
// the value found so far as its default, so a tag that stands (empty or not) wins. Text,
// amount, real and date chains are resolved on their texts before converting; integer chains
// convert at each step, so an empty tag keeps the alias's number.
class TLeitorIni {
public:
  explicit TLeitorIni(const rtl::TMemIniFile& ini) : ini_(ini) {}

  const rtl::TMemIniFile& Ini() const { return ini_; }
  // A section with at least one key.
  bool Existe(const std::string& secao) const;
  // `primeira` when that section exists, else `segunda`.
  std::string Secao(const std::string& primeira, const std::string& segunda) const;

  std::string Ler(const std::string& secao, const char* chave,
                  const std::string& padrao = std::string()) const;
  std::string Texto(const std::string& secao, std::initializer_list<const char*> chaves,
                    const std::string& padrao = std::string()) const;
  int64_t Inteiro(const std::string& secao, std::initializer_list<const char*> chaves,
                  int64_t padrao = 0) const;
  // Amounts: the number read exactly and rounded to four decimals, ties to even; `padrao`
  // for an absent, empty or unreadable text.
  rtl::Currency Valor(const std::string& secao, std::initializer_list<const char*> chaves,
                      rtl::Currency padrao = rtl::Currency()) const;
  double Real(const std::string& secao, std::initializer_list<const char*> chaves,
              double padrao = 0) const;
  // Only the regional decimal separator ("1,5"); 0 for anything else.
  double RealRegional(const std::string& secao, const char* chave) const;
  rtl::TDateTime Data(const std::string& secao, std::initializer_list<const char*> chaves,
                      const char* padrao = "0") const;
  // The key holds a text that is neither empty nor "FIM" (an absent key holds "FIM").
  bool Preenchido(const std::string& secao, const char* chave) const;

private:
  const rtl::TMemIniFile& ini_;
};

// Writing: every value through the forms above; texts with EscaparHex, so that no value
// breaks its line.
class TEscritorIni {
public:
  explicit TEscritorIni(rtl::TMemIniFile& ini) : ini_(ini) {}

  rtl::TMemIniFile& Ini() const { return ini_; }
  void Texto(const std::string& secao, const char* chave, const std::string& valor) const;
  void Inteiro(const std::string& secao, const char* chave, int64_t valor) const;
  void Valor(const std::string& secao, const char* chave, rtl::Currency valor) const;
  void Real(const std::string& secao, const char* chave, double valor) const;
  void Data(const std::string& secao, const char* chave, rtl::TDateTime valor) const;
  void DataHora(const std::string& secao, const char* chave, rtl::TDateTime valor) const;

private:
  rtl::TMemIniFile& ini_;
};

}  // namespace nfe::intercambio
