// The door of outside XML text into the document families that read it by text before any
// parse (MDF-e, CF-e, GNRE): the size is checked before anything walks the text, so an
// oversized input is refused at once and with no copy; then its encoding is settled once,
// by the XML rule. Also the start-tag search those readers cut documents with. Stateless;
// any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dfe {

// Refuses, with ERUViXmlException, a text past kTamanhoMaximoXml (before it is looked at)
// and one that declares UTF-8 (a byte-order mark aside, "encoding" and "utf-8" among its
// first 50 characters) but holds bytes that are not UTF-8: read as Windows-1252 they would
// be another text.
void VerificarTextoXmlDeEntrada(std::string_view bytes);

// The text as UTF-8 without a byte-order mark, once VerificarTextoXmlDeEntrada passed it. A
// text that declares UTF-8 keeps its bytes and declaration; one that declares another
// encoding, or none, loses a leading declaration and has each byte that is not UTF-8 read as
// Windows-1252.
std::string TextoXmlDeEntrada(std::string_view bytes);

// The file's bytes, its size checked before they are read (ERUViXmlException past the
// limit); rtl::EFOpenError "Arquivo: <path> não encontrado." for a missing file.
std::string BytesXmlDoArquivo(const std::string& caminho);

// The text without a leading "<?xml ...?>" (blanks before it dropped too); the text itself
// when it has none.
std::string_view SemDeclaracaoXml(std::string_view texto);

// Where the next start tag of `nome` begins at or after `de`: "<nome" followed by '>', '/'
// or XML white space (a pretty-printed document breaks the line before the attributes), so
// a longer name is not taken for it; npos when there is none.
std::size_t InicioDeTag(std::string_view texto, std::string_view nome, std::size_t de = 0);

}  // namespace dfe
