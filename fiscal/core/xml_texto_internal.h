// What the .cpp files of the XML layer share (xml_document.cpp, xml_base.cpp, xml_writer.cpp,
// dfe_xs_lib_xml2.cpp): text checks with the same answers as the rtl's routines they stand
// for, with a quick path for the plain ASCII that nearly every field holds, and saving into
// a std::string. Not for use outside fiscal/core.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/rtl/strings.h"

struct _xmlSaveCtxt;
struct _xmlNode;
struct _xmlDoc;

namespace dfe {

// A save context of libxml2 that appends what it writes to `destino`, as xmlSaveToBuffer
// would write it (same encoding and options) but straight into the text that is returned:
// no buffer of libxml2's own to grow and free. Null when libxml2 is not available.
_xmlSaveCtxt* SalvarEmTexto(std::string& destino, const char* encoding, int options);

// Appends the node with its subtree as libxml2's saving to UTF-8, unindented, writes it
// (`vazioComFim`: an empty element as a start and an end tag). False when the subtree holds
// something libxml2 would write some other way (a DTD, an entity reference, text that is
// not UTF-8...): `destino` is then unusable and libxml2 has to write it.
bool SalvarNoSimples(const _xmlNode* no, bool vazioComFim, std::string& destino);
// The same, with the children of `pronto` (an element of the subtree) written as the bytes
// `filhosProntos` given for them instead of walking them: the signer has written them
// already, as saving writes them.
bool SalvarNoSimples(const _xmlNode* no, bool vazioComFim, std::string& destino,
                     const _xmlNode* pronto, std::string_view filhosProntos);
// The same for a whole document saved with `options` (XML_SAVE_*); false also for options
// other than no declaration, no empty tags and as-XML.
bool SalvarDocSimples(const _xmlDoc* doc, int options, std::string& destino);


// An unlinked element of `doc` named `nome` whose one child is the text `texto` (no child
// when it is empty), with no wrapper: what CreateElement followed by SetContent makes. Null
// when that pair would take another way (a name that is not plain ASCII or is empty, a text
// holding a CDATA marker or not UTF-8) or libxml2 fails: the caller then goes through them.
// `limpo`: the caller has checked the text with TextoLimpo.
_xmlNode* NovoElementoComTexto(_xmlDoc* doc, std::string_view nome, std::string_view texto,
                               bool limpo = false);

}  // namespace dfe

namespace dfe {

// Appends to a text through a cursor, growing it by doubling: the writers of the XML layer
// append a few bytes at a time, and each std::string append is a call of its own. Until
// Concluir (or the destructor) the text holds unused room after what was written.
class TSaidaTexto {
public:
  explicit TSaidaTexto(std::string& destino) : destino_(destino), tamanho_(destino.size()) {}
  ~TSaidaTexto() { Concluir(); }
  TSaidaTexto(const TSaidaTexto&) = delete;
  TSaidaTexto& operator=(const TSaidaTexto&) = delete;

  void Concluir() { destino_.resize(tamanho_); }
  std::size_t Tamanho() const { return tamanho_; }
  [[gnu::always_inline]] void Acrescentar(const char* bytes, std::size_t n) {
    if (tamanho_ + n > destino_.size()) Crescer(n);
    char* p = destino_.data() + tamanho_;
    // Names and short texts are most of what is appended: no call for them.
    if (n <= 16) {
      for (std::size_t i = 0; i < n; ++i) p[i] = bytes[i];
    } else {
      std::memcpy(p, bytes, n);
    }
    tamanho_ += n;
  }
  [[gnu::always_inline]] TSaidaTexto& operator+=(std::string_view texto) {
    Acrescentar(texto.data(), texto.size());
    return *this;
  }
  [[gnu::always_inline]] TSaidaTexto& operator+=(char c) {
    if (tamanho_ == destino_.size()) Crescer(1);
    destino_[tamanho_++] = c;
    return *this;
  }

private:
  [[gnu::noinline]] void Crescer(std::size_t n) {
    std::size_t novo = destino_.size() * 2;
    if (novo < tamanho_ + n + 256) novo = tamanho_ + n + 256;
    destino_.resize(novo);
  }

  std::string& destino_;
  std::size_t tamanho_;
};

}  // namespace dfe

namespace dfe::texto {

inline bool SoAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t bloco;
    std::memcpy(&bloco, p, 8);
    if (bloco & 0x8080808080808080ull) return false;
  }
  for (; n > 0; ++p, --n)
    if (static_cast<unsigned char>(*p) & 0x80) return false;
  return true;
}

// rtl::IsValidUTF8.
inline bool Utf8Valido(std::string_view s) { return SoAscii(s) || rtl::IsValidUTF8(s); }

// rtl::DecodeAnsiFallback: the text when it is UTF-8, else read as Windows-1252.
inline std::string Decodificar(std::string_view s) {
  return Utf8Valido(s) ? std::string(s) : rtl::Cp1252ToUtf8(s);
}

// Text that every cleaning step of the writers (PrepararTextoXml) and SetContent take as it
// stands: plain printable ASCII without "<", a double blank or a blank at either end, as
// nearly every field is.
inline bool TextoLimpo(std::string_view s) {
  if (s.empty()) return true;
  if (s.front() == ' ' || s.back() == ' ') return false;
  char anterior = 0;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80 || c == '<' || (c == ' ' && anterior == ' ')) return false;
    anterior = c;
  }
  return true;
}

}  // namespace dfe::texto
