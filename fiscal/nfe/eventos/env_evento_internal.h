// Helpers shared by the .cpp files of the event lot (env_evento*.cpp): telling INI text, JSON
// text and file names apart, reading a text file, and the lenient number and date readers of
// the interchange formats. Pure functions. Not for use outside fiscal/nfe/eventos.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace nfe::eventos {

// The text holds "[", "]" and "=".
bool PareceIni(const std::string& texto);
// Trimmed, it begins with "{" and ends with "}", or begins with "[" and ends with "]".
bool PareceJson(const std::string& texto);
// Not empty, shorter than 255 characters, not holding both "<" and ">", neither INI nor JSON.
bool PodeSerArquivo(const std::string& texto);

// The file's text as UTF-8: a UTF-8 byte-order mark is skipped, a UTF-16 one selects that
// encoding, and text that is not UTF-8 is read as Windows-1252. rtl::EFOpenError /
// rtl::EInOutError when it cannot be read.
std::string LerArquivoTexto(const std::string& caminho);

// "," and "." both mark decimals; when several appear only the last counts and the others
// are dropped ("1.234,56" and "1,234.56" are 1234.56). Empty or unreadable: 0.
double LerNumero(const std::string& texto);
// The same, read exactly and rounded to four decimals.
rtl::Currency LerMoeda(const std::string& texto);
// The Brazilian short date and time ("dd/mm/yyyy hh:nn:ss"), with ".", "-" and "/" accepted
// as date separators and a trailing time-zone designator ignored, or else ISO 8601 (the
// wall-clock time as written). Empty, "0" or unreadable: 0 (no date).
rtl::TDateTime LerDataHora(const std::string& texto);
// A trimmed text of digits only as a number; anything else (or out of range) gives `padrao`.
int64_t LerInteiro(const std::string& texto, int64_t padrao);

}  // namespace nfe::eventos
