// Small text routines of the NFS-e pipeline and its clients: XML declarations, the SOAP body,
// entities, line breaks and names taken from answers. Pure functions, any thread.
#pragma once

#include <functional>
#include <string>

namespace nfse {

// True when the first 50 characters declare the UTF-8 encoding.
bool ContemDeclaracaoUTF8(const std::string& xml);
// The text without its XML declaration (the first "<?xml" ... "?>").
std::string RemoverDeclaracaoXML(const std::string& xml);
// The text with <?xml version="1.0" encoding="UTF-8"?> in front: unchanged when it declares
// UTF-8 already, else its own declaration replaced.
std::string ConverterXMLParaUTF8(const std::string& xml);
// The content of the first element named Body (any case, any prefix), without its tags; the
// whole text when there is none.
std::string ConteudoDoElementoBody(const std::string& xml);
// Character entities ("&lt;", "&gt;", "&amp;", "&quot;", "&apos;", "&#NN;", "&#xHH;" and the
// accented-letter names) turned into characters, and the reverse.
std::string DecodificarEntidadesXml(const std::string& texto);
std::string CodificarEntidades(const std::string& texto);
// "&", "<", ">" and the double quote escaped, for values put into hand-built XML.
std::string EscaparValorXml(const std::string& texto);
// A JSON string's content: quotes, backslashes and control characters escaped.
std::string EscaparJson(const std::string& texto);
// Only the letters, digits, "_" and "-" of a name taken from an answer, so that a folder
// joined with it stays a folder.
std::string NomeArquivoSeguro(const std::string& nome);
// `texto` as one part of an address (a path segment or a query value): every byte but
// letters, digits, "-", ".", "_" and "~" percent-encoded, so that what the caller typed never
// adds a segment, a parameter or a fragment.
std::string CodificarParteUrl(const std::string& texto);

// Where a client shows a message when Visualizar is on; nothing by default, so a run without
// a screen never waits on a box. A screen program installs its dialog here.
using TCaixaMensagemNFSe = std::function<void(const std::string& mensagem)>;
void SetCaixaMensagemNFSe(TCaixaMensagemNFSe caixa);

}  // namespace nfse
