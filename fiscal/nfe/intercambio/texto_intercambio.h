// What the INI and JSON interchange of notes and events share: telling INI text, JSON text
// and file names apart, reading a text file, the "\xHH" escapes of INI values and the
// lenient number readers ("," or "." as the decimal mark). Pure functions over their
// arguments; safe from any thread.
#pragma once

#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"

namespace nfe::intercambio {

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

// Each "\x" followed by two hexadecimal digits becomes the Windows-1252 character of that
// code (in UTF-8); any other "\x" stays as it is.
std::string TrocarEscapesHex(const std::string& texto);
// The inverse for one value: CR, LF and a "\" that would start such an escape are written
// as "\xHH", so that the value stays on its line and reads back as it was.
std::string EscaparHex(const std::string& texto);

// The value of a hexadecimal digit, either case; -1 for any other character.
int ValorHex(char c);

// Invariant settings: "." marks decimals.
const rtl::TFormatSettings& ComPonto();

// "," and "." both mark decimals; when several appear only the last counts and the others
// are dropped ("1.234,56" and "1,234.56" are 1234.56). Try* answer false, leaving `valor`
// alone, for an empty or unreadable text; the others give 0 then.
bool TryLerNumero(const std::string& texto, double& valor);
double LerNumero(const std::string& texto);
// The same, read exactly and rounded to four decimals, ties to even.
bool TryLerMoeda(const std::string& texto, rtl::Currency& valor);
rtl::Currency LerMoeda(const std::string& texto);

}  // namespace nfe::intercambio
