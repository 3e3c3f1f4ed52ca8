#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <string>
#include <string_view>

#include "fiscal/core/xml_texto_internal.h"

// libxml2's own saving goes through an output buffer, an encoder and a per-character escape
// callback; for the trees this layer builds (elements, attributes, text) writing the bytes
// straight into the string is several times faster and gives the same bytes.

namespace dfe {

namespace {

std::string_view Texto(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

class TSaidaSimples {
public:
  TSaidaSimples(std::string& destino, bool vazioComFim, const xmlNode* pronto = nullptr,
                std::string_view filhosProntos = {})
      : saida_(destino), vazioComFim_(vazioComFim), pronto_(pronto), filhosProntos_(filhosProntos) {}

  bool No(const xmlNode* no) {
    switch (no->type) {
      case XML_ELEMENT_NODE: return Elemento(no);
      case XML_TEXT_NODE:
        // A text marked not to be escaped is rare enough to leave to libxml2.
        if (no->name != xmlStringText) return false;
        return Escapar(Texto(no->content), false);
      case XML_CDATA_SECTION_NODE: {
        const std::string_view s = Texto(no->content);
        // libxml2 splits a section at each "]]>".
        if (s.find("]]>") != std::string_view::npos || !texto::Utf8Valido(s)) return false;
        saida_ += "<![CDATA[";
        saida_ += s;
        saida_ += "]]>";
        return true;
      }
      case XML_COMMENT_NODE: {
        const std::string_view s = Texto(no->content);
        if (!texto::Utf8Valido(s)) return false;
        saida_ += "<!--";
        saida_ += s;
        saida_ += "-->";
        return true;
      }
      default: return false;
    }
  }

private:
  bool Nome(const xmlNs* ns, const xmlChar* nome) {
    if (nome == nullptr) return false;
    if (ns != nullptr && ns->prefix != nullptr) {
      saida_ += Texto(ns->prefix);
      saida_ += ':';
    }
    saida_ += Texto(nome);
    return true;
  }

  bool Elemento(const xmlNode* no) {
    saida_ += '<';
    if (!Nome(no->ns, no->name)) return false;
    for (const xmlNs* ns = no->nsDef; ns != nullptr; ns = ns->next) {
      const std::string_view href = Texto(ns->href);
      // libxml2 quotes a declaration as it stands, with ' when it holds a ".
      if (ns->href == nullptr || href.find_first_of("\"'") != std::string_view::npos ||
          !texto::Utf8Valido(href))
        return false;
      saida_ += " xmlns";
      if (ns->prefix != nullptr) {
        saida_ += ':';
        saida_ += Texto(ns->prefix);
      }
      saida_ += "=\"";
      saida_ += href;
      saida_ += '"';
    }
    for (const xmlAttr* a = no->properties; a != nullptr; a = a->next) {
      if (a->type != XML_ATTRIBUTE_NODE) return false;
      saida_ += ' ';
      if (!Nome(a->ns, a->name)) return false;
      saida_ += "=\"";
      for (const xmlNode* c = a->children; c != nullptr; c = c->next) {
        if (c->type != XML_TEXT_NODE) return false;
        const std::string_view valor = Texto(c->content);
        // Without an encoding on the document libxml2 writes references for non-ASCII.
        if (!texto::SoAscii(valor) && (no->doc == nullptr || no->doc->encoding == nullptr))
          return false;
        if (!Escapar(valor, true)) return false;
      }
      saida_ += '"';
    }
    if (no->children == nullptr && !vazioComFim_) {
      saida_ += "/>";
      return true;
    }
    saida_ += '>';
    if (no == pronto_)
      saida_ += filhosProntos_;
    else
      for (const xmlNode* f = no->children; f != nullptr; f = f->next)
        if (!No(f)) return false;
    saida_ += "</";
    Nome(no->ns, no->name);
    saida_ += '>';
    return true;
  }

  // The escapes of libxml2's saving with an encoding: text gets &lt; &gt; &amp; &#13;, an
  // attribute value also &quot; &#10; &#9;. Text that is not UTF-8 would go through the
  // encoder's error path: left to libxml2.
  bool Escapar(std::string_view s, bool atributo) {
    if (!texto::Utf8Valido(s)) return false;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const char* troca = nullptr;
      switch (s[i]) {
        case '<': troca = "&lt;"; break;
        case '>': troca = "&gt;"; break;
        case '&': troca = "&amp;"; break;
        case '\r': troca = "&#13;"; break;
        case '"': troca = atributo ? "&quot;" : nullptr; break;
        case '\n': troca = atributo ? "&#10;" : nullptr; break;
        case '\t': troca = atributo ? "&#9;" : nullptr; break;
        default: break;
      }
      if (troca == nullptr) continue;
      saida_.Acrescentar(s.data() + inicio, i - inicio);
      saida_ += troca;
      inicio = i + 1;
    }
    saida_.Acrescentar(s.data() + inicio, s.size() - inicio);
    return true;
  }

  TSaidaTexto saida_;
  const bool vazioComFim_;
  const xmlNode* pronto_;
  const std::string_view filhosProntos_;
};

}  // namespace

bool SalvarNoSimples(const _xmlNode* no, bool vazioComFim, std::string& destino) {
  // The global switch libxml2's saving also obeys.
  return TSaidaSimples(destino, vazioComFim || xmlSaveNoEmptyTags != 0).No(no);
}

bool SalvarNoSimples(const _xmlNode* no, bool vazioComFim, std::string& destino,
                     const _xmlNode* pronto, std::string_view filhosProntos) {
  return TSaidaSimples(destino, vazioComFim || xmlSaveNoEmptyTags != 0, pronto, filhosProntos)
      .No(no);
}

bool SalvarDocSimples(const _xmlDoc* doc, int options, std::string& destino) {
  constexpr int kConhecidas = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY | XML_SAVE_AS_XML;
  if ((options & ~kConhecidas) != 0 || doc->children == nullptr) return false;
  if ((options & XML_SAVE_NO_DECL) == 0) {
    if (doc->standalone != -1) return false;
    const std::string_view versao = doc->version != nullptr ? Texto(doc->version) : "1.0";
    if (versao.find('"') != std::string_view::npos) return false;
    destino += "<?xml version=\"";
    destino += versao;
    destino += "\" encoding=\"UTF-8\"?>\n";
  }
  for (const xmlNode* no = doc->children; no != nullptr; no = no->next) {
    if (!SalvarNoSimples(no, (options & XML_SAVE_NO_EMPTY) != 0, destino)) return false;
    destino += '\n';
  }
  return true;
}

}  // namespace dfe
