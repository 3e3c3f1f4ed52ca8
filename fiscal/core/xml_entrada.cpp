#include "fiscal/core/xml_entrada.h"

#include <cstring>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/ws_textos.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

constexpr std::string_view kMarcaUTF8 = "\xEF\xBB\xBF";

std::string_view SemMarcaUTF8(std::string_view bytes) {
  if (bytes.substr(0, kMarcaUTF8.size()) == kMarcaUTF8) bytes.remove_prefix(kMarcaUTF8.size());
  return bytes;
}

bool DeclaraUTF8Entrada(std::string_view semMarca) {
  return ws::DeclaraUTF8(std::string(semMarca.substr(0, 50)));
}

}  // namespace

void VerificarTextoXmlDeEntrada(std::string_view bytes) {
  VerificarTamanhoXml(bytes.size());
  const std::string_view texto = SemMarcaUTF8(bytes);
  // What the declaration promises is what the parser holds the text to: a byte that is not
  // UTF-8 is a damaged document, never a Latin-1 one to guess at.
  if (DeclaraUTF8Entrada(texto) && !rtl::IsValidUTF8(texto))
    throw ERUViXmlException(
        "Documento XML recusado: declara a codificação UTF-8 mas contém bytes que não são "
        "UTF-8 válido.");
}

std::string TextoXmlDeEntrada(std::string_view bytes) {
  VerificarTextoXmlDeEntrada(bytes);
  const std::string_view texto = SemMarcaUTF8(bytes);
  if (DeclaraUTF8Entrada(texto)) return std::string(texto);
  return rtl::DecodeAnsiFallback(SemDeclaracaoXml(texto));
}

std::string BytesXmlDoArquivo(const std::string& caminho) {
  const int64_t tamanho = rtl::FileSize(caminho);
  if (tamanho < 0) throw rtl::EFOpenError("Arquivo: " + caminho + " não encontrado.");
  VerificarTamanhoXml(static_cast<std::size_t>(tamanho));
  return rtl::ReadFileBytes(caminho);
}

std::string_view SemDeclaracaoXml(std::string_view texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string_view::npos || texto.compare(inicio, 5, "<?xml") != 0) return texto;
  const std::size_t fim = texto.find("?>", inicio);
  return fim == std::string_view::npos ? texto : texto.substr(fim + 2);
}

std::size_t InicioDeTag(std::string_view texto, std::string_view nome, std::size_t de) {
  const std::string abre = std::string("<").append(nome);
  // memmem: the C library skips through the many "<" of XML text that find stops at.
  while (de <= texto.size()) {
    const void* achado = memmem(texto.data() + de, texto.size() - de, abre.data(), abre.size());
    if (achado == nullptr) return std::string_view::npos;
    const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(achado) - texto.data());
    const std::size_t q = p + abre.size();
    if (q >= texto.size()) return std::string_view::npos;
    const char c = texto[q];
    if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return p;
    de = p + 1;
  }
  return std::string_view::npos;
}

}  // namespace dfe
