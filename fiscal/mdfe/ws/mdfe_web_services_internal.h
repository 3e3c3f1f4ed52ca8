// What the .cpp files of the MDF-e services share. Never included outside this folder.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/rtl/datetime.h"

namespace mdfe::ws {

inline constexpr const char* kCRLF = "\r\n";
inline constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// "3.00".
std::string VersaoTexto(double versao);
// "DD/MM/YYYY hh:nn:ss"; "" for 0.
std::string DataHoraLog(rtl::TDateTime dataHora);
// The content of the first element of the reply (any depth, prefix ignored) named one of
// `nomes` that is not empty: its children as XML, or its text (entities decoded) when it
// holds no element. "" when none or when the reply is not XML.
std::string ConteudoRetorno(const std::string& xml, std::initializer_list<const char*> nomes);
// The text without its first XML declaration.
std::string SemDeclaracao(const std::string& xml);
// The text between the first start tag `tag` (followed by ">" or a blank) and its end tag.
std::string ConteudoElemento(const std::string& xml, const std::string& tag);
// The first element `tag` of the text with its tags; "" when missing.
std::string ElementoCompleto(const std::string& xml, const std::string& tag);
// Letters and digits only: what a file name taken from a reply keeps.
std::string NomeSeguro(const std::string& texto);

}  // namespace mdfe::ws
