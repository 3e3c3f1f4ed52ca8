// Text chores every document family's SOAP services share: the reply's content taken from
// the envelope, version and date texts of the exchange logs, the packed message of the
// services that take it gzipped, and the file names taken from replies. Any thread.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/rtl/datetime.h"

namespace dfe::ws {

inline constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr const char* kCRLF = "\r\n";

// Two decimals with ".": "4.00".
std::string VersaoComPonto(double versao);
// "DD/MM/YYYY hh:nn:ss"; "" for 0.
std::string DataHoraLog(rtl::TDateTime dataHora);
// The lines joined by CR LF, with a final CR LF.
std::string Linhas(std::initializer_list<std::string> linhas);

// The content of the first element of the reply (at any depth, prefix ignored) named one of
// `nomes`, in that order, that is not empty: its children as XML, or its text when it holds
// no element (a reply that carries its message escaped). "" when none, or when the reply is
// not well-formed XML.
std::string ConteudoRetorno(const std::string& xml, std::initializer_list<const char*> nomes);
// The text without its XML declaration (the first "<?" up to the next "?>").
std::string SemDeclaracao(const std::string& xml);
// Within its first 50 characters the text names "encoding" with "utf-8" after it.
bool DeclaraUTF8(const std::string& xml);
// The content of the first element `tag` of the text: after its start tag, up to the
// following end tag; "" when either is missing.
std::string ConteudoElemento(const std::string& xml, const std::string& tag);
// The first element `tag` of the text with its own tags; "" when either is missing.
std::string ElementoComTags(const std::string& xml, const std::string& tag);
// The value of the first attribute `atributo` (double-quoted) of the text; "" when none.
std::string PrimeiroAtributo(const std::string& xml, const std::string& atributo);
// Letters and digits only: what a file name taken from a reply may keep.
std::string NomeSeguro(const std::string& texto);

// gzip with a fixed header (no flags, modification time 0, extra flags 0, operating system
// 255), so the same message always packs to the same bytes.
std::string GZipFixo(const std::string& texto);

}  // namespace dfe::ws
