#include "fiscal/core/dfe_xs_lib_xml2.h"

#include <libxml/c14n.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_texto_internal.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

constexpr const char* kNsXmlDsig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kFalhaInterpretar = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
constexpr const char* kFalhaRaiz = "Erro: Falha ao localizar o nó Raiz";
constexpr const char* kFalhaAssinatura = "Erro: Falha ao localizar o nó de Assinatura";

struct TLiberarDoc {
  void operator()(xmlDoc* doc) const { dfe::xmlFreeDoc(doc); }
};
using TDoc = std::unique_ptr<xmlDoc, TLiberarDoc>;

// The message followed by " --> <code>" and " - <text>" of the calling thread's last libxml2
// error; unchanged when there is none.
std::string ComErroLibXml2(const std::string& mensagem) {
  const xmlError* erro = dfe::xmlGetLastError();
  if (erro == nullptr) return mensagem;
  std::string texto = mensagem + " --> " + std::to_string(erro->code);
  const std::string descricao = UltimoErroLibXml2("");
  if (!descricao.empty()) texto += " - " + descricao;
  return texto;
}

// The safe parse of the binding, of the whole text (a NUL byte inside it is refused by the
// parser rather than ending the text there). Null with `erro` set when it fails.
TDoc Interpretar(const std::string& xml, std::string& erro, int opcoes = 0) {
  try {
    VerificarTamanhoXml(xml.size());
  } catch (const ERUViXmlException& e) {
    erro = std::string(kFalhaInterpretar) + " --> " + e.Message;
    return nullptr;
  }
  TDoc doc(
      dfe::xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, opcoes));
  if (!doc) erro = ComErroLibXml2(kFalhaInterpretar);
  return doc;
}

// The text after the last ":" (the local name of a prefixed name).
std::string NomeLocal(const std::string& nome) {
  const size_t p = nome.rfind(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

// The namespace of an element: its own, or for an element built unbound under a default
// declaration (as the writers build them), that declaration's, as a parse would bind it.
const xmlChar* NamespaceDoElemento(const xmlNode* no) {
  if (no->ns != nullptr) return no->ns->href;
  for (const xmlNode* p = no; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
    for (const xmlNs* ns = p->nsDef; ns != nullptr; ns = ns->next)
      if (ns->prefix == nullptr) return ns->href;
  return nullptr;
}

bool EhElemento(const xmlNode* no, const std::string& nome, const char* ns) {
  if (no == nullptr || no->type != XML_ELEMENT_NODE || no->name == nullptr) return false;
  if (nome != reinterpret_cast<const char*>(no->name)) return false;
  if (ns == nullptr) return true;
  const xmlChar* href = NamespaceDoElemento(no);
  return href != nullptr && std::strcmp(reinterpret_cast<const char*>(href), ns) == 0;
}

bool EhAssinatura(const xmlNode* no) { return EhElemento(no, "Signature", kNsXmlDsig); }

// The node itself when it is the element, else the first such element below it in document
// order; null when none.
xmlNode* Procurar(xmlNode* inicio, const std::string& nome, const char* ns = nullptr) {
  xmlNode* no = inicio;
  while (no != nullptr) {
    if (EhElemento(no, nome, ns)) return no;
    if (no->type == XML_ELEMENT_NODE && no->children != nullptr) {
      no = no->children;
      continue;
    }
    while (no != inicio && no->next == nullptr) no = no->parent;
    if (no == inicio) return nullptr;
    no = no->next;
  }
  return nullptr;
}

// The existing signature of infElement: among the children of its parent from the last one
// back to it, then its following siblings, then the root's last child, then what follows the
// root. Only the last two places without infElement.
xmlNode* LocalizarAssinatura(xmlDoc* doc, const std::string& infElement) {
  xmlNode* raiz = dfe::xmlDocGetRootElement(doc);
  if (raiz == nullptr) return nullptr;
  xmlNode* elemento = infElement.empty() ? nullptr : Procurar(raiz, NomeLocal(infElement));
  if (elemento != nullptr) {
    xmlNode* pai = elemento->parent;
    if (pai != nullptr && pai->type == XML_ELEMENT_NODE) {
      for (xmlNode* no = pai->last; no != nullptr && no != elemento; no = no->prev)
        if (EhAssinatura(no)) return no;
    }
    for (xmlNode* no = elemento->next; no != nullptr; no = no->next)
      if (EhAssinatura(no)) return no;
  }
  if (EhAssinatura(raiz->last)) return raiz->last;
  for (xmlNode* no = raiz->next; no != nullptr; no = no->next)
    if (EhAssinatura(no)) return no;
  return nullptr;
}

bool Contido(const xmlNode* no, const xmlNode* ancestral) {
  for (; no != nullptr; no = no->parent)
    if (no == ancestral) return true;
  return false;
}

// The node set canonicalised: the subtree of `apice` (the whole document when null), minus
// the subtree of `excluido`, which is how the enveloped-signature transform leaves out the
// signature.
struct TSubconjunto {
  const xmlNode* apice;
  const xmlNode* excluido;
};

int NoVisivel(void* dados, xmlNode* no, xmlNode* pai) {
  const auto* conjunto = static_cast<const TSubconjunto*>(dados);
  // A namespace node comes with the element it is in scope for; an attribute has its element
  // as parent, as an element or text node has.
  const xmlNode* alvo = (no == nullptr || no->type == XML_NAMESPACE_DECL) ? pai : no;
  if (alvo == nullptr) return 0;
  if (conjunto->excluido != nullptr && Contido(alvo, conjunto->excluido)) return 0;
  return conjunto->apice == nullptr || Contido(alvo, conjunto->apice) ? 1 : 0;
}

// The canonical form of the subtree of `apice` (of the whole document when null) in the
// document's own context, so ancestors' namespaces and xml: attributes count as they do for
// any verifier; comments are left out. Failure or an empty result: "Erro ao aplicar
// transformação C14N".
std::string Canonicalizar(xmlDoc* doc, const xmlNode* apice, const xmlNode* excluido,
                          TSSLC14NMode modo) {
  const int modoLibXml2 = modo == cmC14N_EXCLUSIVE ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
  xmlOutputBuffer* saida = xmlAllocOutputBuffer(nullptr);
  if (saida == nullptr) throw ERUViDFeException("Erro ao aplicar transformação C14N");
  TSubconjunto conjunto{apice, excluido};
  const bool todo = apice == nullptr && excluido == nullptr;
  const int r = xmlC14NExecute(doc, todo ? nullptr : NoVisivel, todo ? nullptr : &conjunto,
                               modoLibXml2, nullptr, 0, saida);
  std::string canonico;
  if (r >= 0 && xmlOutputBufferGetContent(saida) != nullptr)
    canonico.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                    xmlOutputBufferGetSize(saida));
  xmlOutputBufferClose(saida);
  if (r < 0 || canonico.empty()) throw ERUViDFeException("Erro ao aplicar transformação C14N");
  return canonico;
}

// Whether `elemento` canonicalises alone as it does in place: no ancestor carries an
// attribute in a namespace (C14N 1.0 inherits xml: attributes) or undeclares the default
// namespace.
bool IsolavelDosAncestrais(const xmlNode* elemento) {
  for (const xmlNode* p = elemento->parent; p != nullptr && p->type == XML_ELEMENT_NODE;
       p = p->parent) {
    for (const xmlAttr* a = p->properties; a != nullptr; a = a->next)
      if (a->ns != nullptr) return false;
    for (const xmlNs* ns = p->nsDef; ns != nullptr; ns = ns->next)
      if (ns->href == nullptr || ns->href[0] == '\0') return false;
  }
  return true;
}

bool Contem(const xmlChar* texto, const char* parte) {
  return texto != nullptr && std::strstr(reinterpret_cast<const char*>(texto), parte) != nullptr;
}

bool MesmoPrefixo(const xmlChar* a, const xmlChar* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

bool DeclaraPrefixo(const xmlNs* lista, const xmlChar* prefixo) {
  for (; lista != nullptr; lista = lista->next)
    if (MesmoPrefixo(lista->prefix, prefixo)) return true;
  return false;
}

// While it lives, `elemento` is the document's only top-level node and declares every
// namespace in scope at its place (the ancestors' own declarations, chained after its own:
// the nodes below it point at them), so a canonicalisation of the whole document gives the
// element's canonical form in place without a visibility callback, which libxml2 would call
// for every node, attribute and namespace of the document. The tree is put back as it was.
// Only for an element IsolavelDosAncestrais accepts.
class TComoRaiz {
public:
  TComoRaiz(xmlDoc* doc, xmlNode* elemento)
      : doc_(doc), elemento_(elemento), pai_(elemento->parent), anterior_(elemento->prev),
        proximo_(elemento->next), filhos_(doc->children), ultimo_(doc->last) {
    for (xmlNs* ns = elemento->nsDef; ns != nullptr; ns = ns->next) ultimoProprio_ = ns;
    // Nearest declaration of each prefix first, as the scope sees them.
    for (const xmlNode* p = pai_; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
      for (xmlNs* ns = p->nsDef; ns != nullptr; ns = ns->next) {
        bool visto = DeclaraPrefixo(elemento->nsDef, ns->prefix);
        for (std::size_t i = 0; i < herdados_.size() && !visto; ++i)
          visto = MesmoPrefixo(herdados_[i].first->prefix, ns->prefix);
        if (!visto) herdados_.emplace_back(ns, ns->next);
      }
    xmlNs** elo = ultimoProprio_ != nullptr ? &ultimoProprio_->next : &elemento->nsDef;
    for (auto& [ns, seguinte] : herdados_) {
      *elo = ns;
      elo = &ns->next;
    }
    *elo = nullptr;
    doc->children = doc->last = elemento;
    elemento->parent = reinterpret_cast<xmlNode*>(doc);
    elemento->prev = elemento->next = nullptr;
  }
  ~TComoRaiz() {
    doc_->children = filhos_;
    doc_->last = ultimo_;
    elemento_->parent = pai_;
    elemento_->prev = anterior_;
    elemento_->next = proximo_;
    (ultimoProprio_ != nullptr ? ultimoProprio_->next : elemento_->nsDef) = nullptr;
    for (auto& [ns, seguinte] : herdados_) ns->next = seguinte;
  }
  TComoRaiz(const TComoRaiz&) = delete;
  TComoRaiz& operator=(const TComoRaiz&) = delete;

private:
  xmlDoc* doc_;
  xmlNode* elemento_;
  xmlNode* pai_;
  xmlNode* anterior_;
  xmlNode* proximo_;
  xmlNode* filhos_;
  xmlNode* ultimo_;
  xmlNs* ultimoProprio_ = nullptr;
  // Each declaration borrowed from an ancestor, with the link it had in its own list.
  std::vector<std::pair<xmlNs*, xmlNs*>> herdados_;
};

// While it lives, `no` is out of its parent's children (its own links kept), as the
// enveloped-signature transform leaves it out; then it is put back in its place.
class TForaDaArvore {
public:
  explicit TForaDaArvore(xmlNode* no) : no_(no) {
    if (no_->prev != nullptr) no_->prev->next = no_->next;
    else no_->parent->children = no_->next;
    if (no_->next != nullptr) no_->next->prev = no_->prev;
    else no_->parent->last = no_->prev;
  }
  ~TForaDaArvore() {
    if (no_->prev != nullptr) no_->prev->next = no_;
    else no_->parent->children = no_;
    if (no_->next != nullptr) no_->next->prev = no_;
    else no_->parent->last = no_;
  }
  TForaDaArvore(const TForaDaArvore&) = delete;
  TForaDaArvore& operator=(const TForaDaArvore&) = delete;

private:
  xmlNode* no_;
};

// Inclusive C14N 1.0 written directly for the shape every writer builds: unprefixed
// elements, default namespace declarations only below the apex, attributes without a
// namespace, text and CDATA (comments dropped). Same bytes as libxml2's, without its
// per-element walks over the ancestors' namespaces and its sorted lists. False (output
// left unusable) on anything else, for libxml2 to canonicalise; only for an apex
// IsolavelDosAncestrais accepts.
// Where the canonical text of an element's children stands, when saving would write those
// children with the same bytes (see TCanonicoSimples); the serialisation of the signed
// document then copies them instead of walking them again.
struct TFilhosProntos {
  const xmlNode* elemento = nullptr;  // null: no such text
  std::size_t inicio = 0;
  std::size_t fim = 0;
};

bool TextoReparsavel(const xmlChar* texto, bool atributo);

// Whether the subtree canonicalised would be parsed back unchanged by the signer's text path
// (ReparsavelSemMudanca), told by the canonical writer on its way: -1 when it did not write
// the subtree and so cannot tell.
struct TReparse {
  const xmlNode* apice = nullptr;  // the element it wrote
  int veredito = -1;
};

class TCanonicoSimples {
public:
  explicit TCanonicoSimples(std::string& saida) : saida_(saida) {}

  // After Escrever: whether the apex's children were written as SalvarNoSimples writes them
  // (no namespace declaration below the apex, attributes already in sorted order, no CDATA
  // or comment, no character escaped otherwise), and where.
  bool FilhosComoSalvos(std::size_t& inicio, std::size_t& fim) const {
    inicio = inicioFilhos_;
    fim = fimFilhos_;
    return comoSalvo_ && fim > inicio;
  }

  bool Escrever(const xmlNode* apice) {
    // At the apex every namespace in scope is rendered, the nearest of each prefix, in the
    // order of their prefixes (the default one first).
    std::vector<const xmlNs*> escopo;
    for (const xmlNode* p = apice; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
      for (const xmlNs* ns = p->nsDef; ns != nullptr; ns = ns->next) {
        bool visto = false;
        for (const xmlNs* e : escopo) visto = visto || MesmoPrefixo(e->prefix, ns->prefix);
        if (!visto) escopo.push_back(ns);
      }
    std::vector<const xmlNs*> visiveis;
    const xmlChar* padrao = nullptr;
    for (const xmlNs* ns : escopo) {
      if (ns->href == nullptr) return false;
      if (ns->prefix == nullptr) {
        if (ns->href[0] == '\0') continue;
        padrao = ns->href;
      } else if (std::strcmp(reinterpret_cast<const char*>(ns->prefix), "xml") == 0) {
        continue;
      }
      visiveis.push_back(ns);
    }
    std::sort(visiveis.begin(), visiveis.end(), [](const xmlNs* a, const xmlNs* b) {
      const char* pa = a->prefix ? reinterpret_cast<const char*>(a->prefix) : "";
      const char* pb = b->prefix ? reinterpret_cast<const char*>(b->prefix) : "";
      return std::strcmp(pa, pb) < 0;
    });
    comoSalvo_ = true;
    reparsavel_ = true;
    semEncoding_ = apice->doc == nullptr || apice->doc->encoding == nullptr;
    const bool escrito = Elemento(apice, padrao, &visiveis);
    saida_.Concluir();
    return escrito;
  }

  // After Escrever wrote the subtree: whether it holds nothing that ReparsavelSemMudanca
  // refuses (a name with a prefix but no namespace is refused by Escrever itself).
  bool Reparsavel() const { return reparsavel_; }

private:
  // `padrao`: the default namespace rendered by the nearest output ancestor (null: none).
  bool Elemento(const xmlNode* no, const xmlChar* padrao, const std::vector<const xmlNs*>* apice) {
    if (no->name == nullptr) return false;
    // Measured and checked for a prefix in one pass: names are a few letters long.
    const char* letras = reinterpret_cast<const char*>(no->name);
    std::size_t tamanho = 0;
    for (; letras[tamanho] != '\0'; ++tamanho)
      if (letras[tamanho] == ':') return false;
    const std::string_view nome(letras, tamanho);
    saida_ += '<';
    saida_ += nome;
    const xmlChar* emEscopo = padrao;
    if (apice != nullptr) {
      for (const xmlNs* ns : *apice) {
        if (ns->prefix == nullptr) emEscopo = ns->href;
        Namespace(ns->prefix, ns->href);
      }
    } else {
      if (no->nsDef != nullptr) comoSalvo_ = false;
      for (const xmlNs* ns = no->nsDef; ns != nullptr; ns = ns->next) {
        if (ns->prefix != nullptr || ns->href == nullptr) return false;
        const bool vazio = ns->href[0] == '\0';
        if (vazio ? (padrao != nullptr) : (padrao == nullptr || !xmlStrEqual(padrao, ns->href)))
          Namespace(nullptr, ns->href);
        emEscopo = vazio ? nullptr : ns->href;
      }
    }
    if (no->ns != nullptr &&
        (no->ns->prefix != nullptr || emEscopo == nullptr || !xmlStrEqual(no->ns->href, emEscopo)))
      return false;
    if (!Atributos(no, apice == nullptr)) return false;
    saida_ += '>';
    if (apice != nullptr) inicioFilhos_ = saida_.Tamanho();
    for (const xmlNode* f = no->children; f != nullptr; f = f->next) {
      switch (f->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(f, emEscopo, nullptr)) return false;
          break;
        case XML_TEXT_NODE: {
          const unsigned visto = Texto(f->content);
          if (comoSalvo_ && !TextoComoSalvo(f, visto)) comoSalvo_ = false;
          break;
        }
        case XML_CDATA_SECTION_NODE:
          comoSalvo_ = false;
          Texto(f->content);
          break;
        case XML_COMMENT_NODE:
          comoSalvo_ = false;
          if (!TextoReparsavel(f->content, false)) reparsavel_ = false;
          break;
        default:
          return false;
      }
    }
    if (apice != nullptr) fimFilhos_ = saida_.Tamanho();
    saida_ += "</";
    saida_ += nome;
    saida_ += '>';
    return true;
  }

  void Namespace(const xmlChar* prefixo, const xmlChar* href) {
    saida_ += " xmlns";
    if (prefixo != nullptr) {
      saida_ += ':';
      saida_ += reinterpret_cast<const char*>(prefixo);
    }
    saida_ += "=\"";
    Valor(href);
    saida_ += '"';
  }

  // Saving writes a text as this does when it holds no CR (saving writes "&#13;"), is
  // UTF-8 and is a plain text node. `visto`: what Escapar saw in it.
  static bool TextoComoSalvo(const xmlNode* texto, unsigned visto) {
    if (texto->name != xmlStringText) return false;
    if (texto->content == nullptr || (visto & (kViuCR | kViuNaoAscii)) == 0) return true;
    if (visto & kViuCR) return false;
    return rtl::IsValidUTF8(reinterpret_cast<const char*>(texto->content));
  }

  // An attribute value likewise when it holds none of > TAB LF CR (escaped otherwise by
  // one of the two), is UTF-8, and is ASCII in a document without encoding.
  bool ValorComoSalvo(const xmlAttr* a) const {
    if (a->children == nullptr || a->children->content == nullptr) return true;
    const std::string_view s(reinterpret_cast<const char*>(a->children->content));
    if (s.find_first_of(">\t\n\r") != std::string_view::npos) return false;
    return texto::SoAscii(s) || (!semEncoding_ && texto::Utf8Valido(s));
  }

  // `abaixo`: an element below the apex, whose attributes count for FilhosComoSalvos.
  bool Atributos(const xmlNode* no, bool abaixo) {
    const xmlAttr* primeiro = no->properties;
    if (primeiro == nullptr) return true;
    atributos_.clear();
    for (const xmlAttr* a = primeiro; a != nullptr; a = a->next) {
      if (a->ns != nullptr || a->name == nullptr || Contem(a->name, ":")) return false;
      if (Contem(a->name, "xmlns")) reparsavel_ = false;
      if (a->children != nullptr &&
          (a->children->type != XML_TEXT_NODE || a->children->next != nullptr))
        return false;
      if (abaixo && comoSalvo_ &&
          (!ValorComoSalvo(a) ||
           (a->next != nullptr && std::strcmp(reinterpret_cast<const char*>(a->name),
                                              reinterpret_cast<const char*>(a->next->name)) >= 0)))
        comoSalvo_ = false;
      atributos_.push_back(a);
    }
    if (atributos_.size() > 1)
      std::sort(atributos_.begin(), atributos_.end(), [](const xmlAttr* a, const xmlAttr* b) {
        return std::strcmp(reinterpret_cast<const char*>(a->name),
                           reinterpret_cast<const char*>(b->name)) < 0;
      });
    for (const xmlAttr* a : atributos_) {
      saida_ += ' ';
      saida_ += reinterpret_cast<const char*>(a->name);
      saida_ += "=\"";
      if (a->children != nullptr) Valor(a->children->content);
      saida_ += '"';
    }
    return true;
  }

  // The characters C14N escapes in text (bit 1) and in attribute values (bit 2), the end of
  // the text (both), and those the scan looks at for what it reports (bit 4: controls and
  // bytes of non-ASCII characters).
  static constexpr std::array<unsigned char, 256> kEspeciais = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 4;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 4;
    t[0] = 7;
    for (const unsigned char c : {'&', '<'}) t[c] = 3;
    t['\r'] |= 3;
    t['>'] |= 1;
    for (const unsigned char c : {'"', '\t', '\n'}) t[c] |= 2;
    return t;
  }();

  // What Escapar saw: a CR, a byte of a non-ASCII character.
  static constexpr unsigned kViuCR = 1, kViuNaoAscii = 2;

  unsigned Texto(const xmlChar* texto) { return Escapar(texto, 1); }
  void Valor(const xmlChar* texto) { Escapar(texto, 2); }

  // The text with each character of kEspeciais marked `bit` written as C14N writes it; on the
  // same pass, what TextoReparsavel refuses clears reparsavel_. Returns what it saw.
  unsigned Escapar(const xmlChar* texto, unsigned char bit) {
    unsigned visto = 0;
    if (texto == nullptr) return visto;
    const bool atributo = bit == 2;
    const char* c = reinterpret_cast<const char*>(texto);
    for (;;) {
      std::size_t n = 0;
      while ((kEspeciais[static_cast<unsigned char>(c[n])] & (bit | 4)) == 0) ++n;
      saida_.Acrescentar(c, n);
      c += n;
      const auto u = static_cast<unsigned char>(*c);
      if (u == 0) return visto;
      if (u < 0x20 && u != '\t' && !(atributo && (u == '\n' || u == '\r')))
        reparsavel_ = false;
      if ((kEspeciais[u] & bit) == 0) {
        if (u >= 0x80) {
          visto |= kViuNaoAscii;
          // U+D800..U+DFFF, U+FFFE and U+FFFF, as TextoReparsavel.
          const auto u1 = static_cast<unsigned char>(c[1]);
          if ((u == 0xED && (u1 & 0xE0) == 0xA0) ||
              (u == 0xEF && u1 == 0xBF && (static_cast<unsigned char>(c[2]) & 0xFE) == 0xBE))
            reparsavel_ = false;
        }
        saida_ += *c++;
        continue;
      }
      switch (u) {
        case '&': saida_ += "&amp;"; break;
        case '<': saida_ += "&lt;"; break;
        case '>': saida_ += "&gt;"; break;
        case '"': saida_ += "&quot;"; break;
        case '\t': saida_ += "&#x9;"; break;
        case '\n': saida_ += "&#xA;"; break;
        default:
          visto |= kViuCR;
          saida_ += "&#xD;";
          break;
      }
      ++c;
    }
  }

  TSaidaTexto saida_;
  std::vector<const xmlAttr*> atributos_;
  bool comoSalvo_ = false;
  bool reparsavel_ = true;
  bool semEncoding_ = true;
  std::size_t inicioFilhos_ = 0;
  std::size_t fimFilhos_ = 0;
};

// The canonical form of `apice` (the whole document when null) without the subtree of
// `excluido`: through TComoRaiz and TForaDaArvore when they can stand for it, else with the
// visibility callback.
std::string CanonicalizarRapido(xmlDoc* doc, xmlNode* apice, xmlNode* excluido,
                                TSSLC14NMode modo, TFilhosProntos* filhos = nullptr,
                                TReparse* reparse = nullptr) {
  const bool exclusaoDentro =
      excluido != nullptr && excluido->parent != nullptr &&
      (apice == nullptr || (excluido != apice && Contido(excluido, apice)));
  if (excluido != nullptr && !exclusaoDentro) excluido = nullptr;
  if (apice != nullptr && !IsolavelDosAncestrais(apice))
    return Canonicalizar(doc, apice, excluido, modo);
  if (apice != nullptr && excluido == nullptr && modo != cmC14N_EXCLUSIVE) {
    std::string canonico;
    canonico.reserve(16384);
    TCanonicoSimples escritor(canonico);
    if (escritor.Escrever(apice) && !canonico.empty()) {
      if (filhos != nullptr && escritor.FilhosComoSalvos(filhos->inicio, filhos->fim))
        filhos->elemento = apice;
      if (reparse != nullptr) {
        reparse->apice = apice;
        reparse->veredito = escritor.Reparsavel() ? 1 : 0;
      }
      return canonico;
    }
  }
  std::optional<TForaDaArvore> fora;
  if (excluido != nullptr) fora.emplace(excluido);
  std::optional<TComoRaiz> raiz;
  if (apice != nullptr) raiz.emplace(doc, apice);
  return Canonicalizar(doc, nullptr, nullptr, modo);
}

// SignedInfo's canonical form.
std::string CanonicalizarSignedInfo(xmlDoc* doc, xmlNode* signedInfo, TSSLC14NMode modo) {
  return CanonicalizarRapido(doc, signedInfo, nullptr, modo);
}

// The canonical form of the element named `nome` (found from the root), or of the whole
// document when there is no name or the element is the root.
std::string CanonicalizarElemento(xmlDoc* doc, const std::string& nome, xmlNode* excluido,
                                  TSSLC14NMode modo, TFilhosProntos* filhos = nullptr,
                                  TReparse* reparse = nullptr) {
  if (nome.empty()) return CanonicalizarRapido(doc, nullptr, excluido, modo);
  xmlNode* raiz = dfe::xmlDocGetRootElement(doc);
  if (raiz == nullptr) throw ERUViDFeException(kFalhaRaiz);
  xmlNode* elemento = Procurar(raiz, NomeLocal(nome));
  if (elemento == nullptr) throw ERUViDFeException(kFalhaAssinatura);
  return CanonicalizarRapido(doc, elemento == raiz ? nullptr : elemento, excluido, modo, filhos,
                             reparse);
}

std::string Conteudo(const xmlNode* no) {
  xmlChar* texto = dfe::xmlNodeGetContent(no);
  if (texto == nullptr) return {};
  std::string resultado(reinterpret_cast<const char*>(texto));
  dfe::xmlFree(texto);
  return resultado;
}

std::string Atributo(const xmlNode* no, const char* nome) {
  xmlChar* valor = dfe::xmlGetNoNsProp(no, reinterpret_cast<const xmlChar*>(nome));
  if (valor == nullptr) return {};
  std::string resultado(reinterpret_cast<const char*>(valor));
  dfe::xmlFree(valor);
  return resultado;
}

void DefinirConteudo(xmlNode* no, const std::string& texto) {
  // Base64 holds no character that xmlNodeSetContent would read as markup.
  dfe::xmlNodeSetContent(no, reinterpret_cast<const xmlChar*>(texto.c_str()));
}

// Base64 as it appears in a signature (line breaks allowed); "" when it is not Base64.
std::string DecodificarBase64(const std::string& texto) {
  try {
    return rtl::DecodeBase64(texto);
  } catch (const rtl::EConvertError&) {
    return {};
  }
}

// The element named `nome` in the XMLDSig namespace inside the signature; raises `falta`.
xmlNode* NoDaAssinatura(xmlNode* assinatura, const char* nome, const char* falta) {
  xmlNode* no = Procurar(assinatura, nome, kNsXmlDsig);
  if (no == nullptr) throw ERUViDFeException(falta);
  return no;
}

bool DeclaraUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const size_t encoding = inicio.find("encoding");
  return encoding != std::string::npos && inicio.find("utf-8", encoding) != std::string::npos;
}

// The text without its XML declaration (the first "<?" up to the next "?>").
std::string SemDeclaracao(const std::string& xml) {
  const size_t inicio = xml.find("<?");
  if (inicio == std::string::npos) return xml;
  const size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(0, inicio) + xml.substr(fim + 2);
}

std::string SemQuebrasDeLinha(std::string&& xml) {
  if (xml.find_first_of("\r\n") == std::string::npos) return std::move(xml);
  std::string resultado;
  resultado.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') resultado += c;
  return resultado;
}

// The declaration libxml2 would write for the document.
std::string Declaracao(const xmlDoc* doc) {
  std::string texto = "<?xml version=\"";
  texto += doc->version != nullptr ? reinterpret_cast<const char*>(doc->version) : "1.0";
  texto += "\"";
  if (doc->encoding != nullptr)
    texto += std::string(" encoding=\"") + reinterpret_cast<const char*>(doc->encoding) + "\"";
  if (doc->standalone == 0) texto += " standalone=\"no\"";
  if (doc->standalone == 1) texto += " standalone=\"yes\"";
  return texto + "?>";
}

// The document as UTF-8, unindented, empty elements as a start and an end tag. The nodes are
// written one after the other without the line breaks libxml2 puts between the declaration
// and the top-level nodes, so nothing is added that the digest did not cover.
// `pronto`: an element whose children are saved as `filhosProntos` (TFilhosProntos).
std::string Serializar(xmlDoc* doc, bool comDeclaracao, const xmlNode* pronto = nullptr,
                       std::string_view filhosProntos = {}) {
  std::string texto = comDeclaracao ? Declaracao(doc) : std::string();
  texto.reserve(texto.size() + filhosProntos.size() + 4096);
  const std::size_t inicio = texto.size();
  bool simples = doc->children != nullptr;
  for (xmlNode* no = doc->children; no != nullptr && simples; no = no->next)
    simples = SalvarNoSimples(no, true, texto, pronto, filhosProntos);
  if (simples) return texto;
  texto.resize(inicio);
  xmlSaveCtxt* ctxt = SalvarEmTexto(texto, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY);
  if (ctxt == nullptr) throw ERUViDFeException("Erro ao salvar o XML assinado");
  long escrito = 0;
  for (xmlNode* no = doc->children; no != nullptr && escrito >= 0; no = no->next)
    escrito = xmlSaveTree(ctxt, no);
  const bool fechou = dfe::xmlSaveClose(ctxt) >= 0;
  if (escrito < 0 || !fechou || texto.size() == inicio)
    throw ERUViDFeException("Erro ao salvar o XML assinado");
  return texto;
}

// The certificate loaded for a check is given back on every way out.
class TDescarregarAoSair {
public:
  explicit TDescarregarAoSair(TDFeSSL& ssl) : ssl_(ssl) {}
  ~TDescarregarAoSair() { ssl_.DescarregarCertificado(); }
  TDescarregarAoSair(const TDescarregarAoSair&) = delete;
  TDescarregarAoSair& operator=(const TDescarregarAoSair&) = delete;

private:
  TDFeSSL& ssl_;
};

// The node after `no` in document order (attributes aside); null after the last.
xmlNode* ProximoNaOrdem(xmlNode* no) {
  if (no->type == XML_ELEMENT_NODE && no->children != nullptr) return no->children;
  while (no != nullptr && no->next == nullptr) {
    no = no->parent;
    if (no != nullptr && no->type == XML_DOCUMENT_NODE) return nullptr;
  }
  return no != nullptr ? no->next : nullptr;
}

// Whether the bytes of text held in the tree are written and read back unchanged by the
// signer's text path: no line break (it drops them), no control character or non-character
// that the parser refuses.
bool TextoReparsavel(const xmlChar* texto, bool atributo) {
  if (texto == nullptr) return true;
  const xmlChar* c = texto;
  // Printable ASCII eight bytes at a time: no byte below 0x20 or from 0x80 up.
  const std::size_t n = std::strlen(reinterpret_cast<const char*>(texto));
  constexpr uint64_t kUns = 0x0101010101010101ull, kAltos = 0x8080808080808080ull;
  for (const xmlChar* fim = texto + n; fim - c >= 8; c += 8) {
    uint64_t bloco;
    std::memcpy(&bloco, c, 8);
    if ((((bloco - kUns * 0x20) & ~bloco) | bloco) & kAltos) break;
  }
  for (; *c != 0; ++c) {
    if (*c < 0x20) {
      if (*c == '\t') continue;
      if (atributo && (*c == '\n' || *c == '\r')) continue;  // written as references
      return false;
    }
    // U+D800..U+DFFF, U+FFFE and U+FFFF.
    if (*c == 0xED && (c[1] & 0xE0) == 0xA0) return false;
    if (*c == 0xEF && c[1] == 0xBF && (c[2] == 0xBE || c[2] == 0xBF)) return false;
  }
  return true;
}

// The node after the subtree of `no` in document order; null after the last.
xmlNode* ProximoDepoisDe(xmlNode* no) {
  while (no != nullptr && no->next == nullptr) {
    no = no->parent;
    if (no != nullptr && no->type == XML_DOCUMENT_NODE) return nullptr;
  }
  return no != nullptr ? no->next : nullptr;
}

// The node alone (an element with its attributes, not its children).
bool NoReparsavel(const xmlNode* no) {
  switch (no->type) {
    case XML_ELEMENT_NODE:
      // A name made with a prefix but no namespace would be bound by a parse.
      if (no->ns == nullptr && no->name != nullptr &&
          std::strchr(reinterpret_cast<const char*>(no->name), ':') != nullptr)
        return false;
      for (const xmlAttr* a = no->properties; a != nullptr; a = a->next) {
        if (a->ns == nullptr && (Contem(a->name, ":") || Contem(a->name, "xmlns")))
          return false;
        for (const xmlNode* v = a->children; v != nullptr; v = v->next)
          if (v->type != XML_TEXT_NODE || !TextoReparsavel(v->content, true)) return false;
      }
      return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return TextoReparsavel(no->content, false);
    default:
      return false;
  }
}

// Without the subtree of `fora` (checked elsewhere) when given.
bool ReparsavelSemMudanca(xmlDoc* doc, const xmlNode* fora = nullptr) {
  for (xmlNode* no = doc->children; no != nullptr;
       no = no == fora ? ProximoDepoisDe(no) : ProximoNaOrdem(no))
    if (no != fora && !NoReparsavel(no)) return false;
  return true;
}

// The subtree of `apice` alone, as ReparsavelSemMudanca checks it.
bool ReparsavelSubarvore(const xmlNode* apice) {
  for (const xmlNode* no = apice; no != nullptr;) {
    if (!NoReparsavel(no)) return false;
    if (no->type == XML_ELEMENT_NODE && no->children != nullptr) {
      no = no->children;
      continue;
    }
    while (no != apice && no->next == nullptr) no = no->parent;
    no = no == apice ? nullptr : no->next;
  }
  return true;
}

std::string NomeQualificado(const xmlChar* nome, const xmlNs* ns) {
  std::string texto;
  if (ns != nullptr && ns->prefix != nullptr)
    texto.append(reinterpret_cast<const char*>(ns->prefix)).append(1, ':');
  return texto.append(reinterpret_cast<const char*>(nome));
}

// The Id the text search (ObterURIReferencia, attribute "Id") finds in the document's text,
// read from the tree: the value of the first attribute whose name ends in "Id" from the
// first element whose name starts with docElement. False when the tree cannot tell it
// surely (no such element or attribute, text before them that the search could match, a
// value written escaped); the caller then searches the text.
bool IdNoDocumento(xmlDoc* doc, const std::string& docElement, std::string& id) {
  bool noElemento = docElement.empty();
  for (xmlNode* no = doc->children; no != nullptr; no = ProximoNaOrdem(no)) {
    if (no->type != XML_ELEMENT_NODE) {
      if (!noElemento || Contem(no->content, "Id=")) return false;
      continue;
    }
    if (!noElemento) {
      if (!NomeQualificado(no->name, no->ns).starts_with(docElement)) continue;
      noElemento = true;
    }
    for (const xmlNs* ns = no->nsDef; ns != nullptr; ns = ns->next)
      if (Contem(ns->href, "Id=")) return false;
    for (const xmlAttr* a = no->properties; a != nullptr; a = a->next) {
      std::string_view valor;
      if (a->children == nullptr) valor = {};
      else if (a->children->type == XML_TEXT_NODE && a->children->next == nullptr &&
               a->children->content != nullptr)
        valor = reinterpret_cast<const char*>(a->children->content);
      else return false;
      if (NomeQualificado(a->name, a->ns).ends_with("Id")) {
        if (valor.find_first_of("&<>\"\t\n\r") != std::string_view::npos) return false;
        id.assign(valor);
        return true;
      }
      if (valor.find("Id=") != std::string_view::npos) return false;
    }
  }
  return false;
}

// The signature the signer would replace can be freed: it has no wrapper, or its parent's
// wrapper can let it go.
bool AssinaturaRemovivel(xmlDoc* doc, const std::string& infElement) {
  const xmlNode* anterior = LocalizarAssinatura(doc, infElement);
  return anterior == nullptr || XmlNodeWrapper(anterior) == nullptr ||
         XmlNodeWrapper(anterior->parent) != nullptr;
}

// Unlinks and frees the node, through the wrappers of the document layer when it has one.
void Remover(xmlNode* no) {
  if (TRUViXmlNode* envoltorio = XmlNodeWrapper(no)) {
    XmlNodeWrapper(no->parent)->Childrens().Remove(envoltorio);
    return;
  }
  dfe::xmlUnlinkNode(no);
  dfe::xmlFreeNode(no);
}

// Links `filho` (unlinked, of the same document) as the last child of `pai`, through the
// parent's wrapper when the document layer has one, so its lists stay whole; the node now
// linked is returned. `filho` is freed on failure.
xmlNode* AcrescentarFilho(TRUViXmlDocument* dono, xmlNode* pai, xmlNode* filho) {
  if (TRUViXmlNode* envoltorio = dono != nullptr ? XmlNodeWrapper(pai) : nullptr) {
    TRUViXmlNode* ligado = envoltorio->AppendChild(std::make_unique<TRUViXmlNode>(dono, filho));
    if (ligado == nullptr) throw ERUViDFeException("Erro ao selecionar os elementos do XML.");
    return ligado->XmlNode();
  }
  if (dfe::xmlAddChild(pai, filho) == nullptr) {
    dfe::xmlFreeNode(filho);
    throw ERUViDFeException("Erro ao selecionar os elementos do XML.");
  }
  return filho;
}

// The part of the signature's text that ObterDigestDaAssinatura reads, found in the tree: the
// Algorithm of the first element whose name ends in SignatureMethod, without namespace
// declarations and with Algorithm as its first attribute, starting with one of the two
// xmldsig roots (the first root first), as its text would show it. Empty when the tree cannot
// tell it surely (a text or declaration that could hold the same words, a value that the
// text would show escaped); the caller then reads the text.
std::string AlgoritmoDaAssinatura(const xmlNode* assinatura) {
  static constexpr std::string_view kRaizes[] = {"http://www.w3.org/2000/09/xmldsig#",
                                                 "http://www.w3.org/2001/04/xmldsig-more#"};
  static constexpr std::string_view kMetodo = "SignatureMethod";
  std::string_view achados[2];
  for (const xmlNode* no = assinatura; no != nullptr;) {
    if (no->type == XML_ELEMENT_NODE) {
      for (const xmlNs* ns = no->nsDef; ns != nullptr; ns = ns->next)
        if (Contem(ns->href, "SignatureMethod")) return {};
      const xmlAttr* a = no->properties;
      if (no->nsDef == nullptr && a != nullptr && a->ns == nullptr && no->name != nullptr &&
          std::string_view(reinterpret_cast<const char*>(no->name)).ends_with(kMetodo) &&
          xmlStrEqual(a->name, reinterpret_cast<const xmlChar*>("Algorithm"))) {
        if (a->children == nullptr || a->children->next != nullptr ||
            a->children->type != XML_TEXT_NODE || a->children->content == nullptr)
          return {};
        const std::string_view valor(reinterpret_cast<const char*>(a->children->content));
        for (std::size_t i = 0; i < 2; ++i)
          if (achados[i].empty() && valor.starts_with(kRaizes[i])) {
            if (valor.find_first_of("&<>\"\r\n\t") != std::string_view::npos ||
                !texto::SoAscii(valor))
              return {};
            achados[i] = valor;
          }
      }
    } else if (no->type == XML_TEXT_NODE || no->type == XML_CDATA_SECTION_NODE ||
               no->type == XML_COMMENT_NODE || no->type == XML_PI_NODE) {
      if (Contem(no->content, "SignatureMethod")) return {};
    } else {
      return {};
    }
    if (no->type == XML_ELEMENT_NODE && no->children != nullptr) {
      no = no->children;
      continue;
    }
    while (no != assinatura && no->next == nullptr) no = no->parent;
    no = no == assinatura ? nullptr : no->next;
  }
  for (const std::string_view valor : achados)
    if (!valor.empty()) return "SignatureMethod Algorithm=\"" + std::string(valor) + "\"";
  return {};
}

// libxml2 reports schema errors to standard error unless given a handler; the last-error
// record, which the messages read, is kept either way.
void SemSaida(void*, xmlError*) {}

}  // namespace

void TDFeSSLXmlSignLibXml2::PrepararLibXml2() {
  if (!InicializarLibXml2()) throw ERUViDFeException("Erro ao inicializar a Biblioteca LibXML2");
  if (libXml2Inicializada_) return;
  // Output defaults only: entity substitution and external-DTD loading stay off, so no parse
  // in this process ever opens a file or an address that a document names.
  SetXmlIndentTreeOutput(1);
  SetXmlSaveNoEmptyTags(1);
  libXml2Inicializada_ = true;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& conteudoXML,
                                           const std::string& docElement,
                                           const std::string& infElement, const std::string&,
                                           const std::string&, const std::string& idSignature,
                                           const std::string& idAttr,
                                           const std::string& idSignatureValue) {
  PrepararLibXml2();
  // Line breaks go before the digest, not after the signature: removing them from signed
  // text would change what was signed.
  std::string xml = SemQuebrasDeLinha(texto::Decodificar(conteudoXML));
  const bool declaravaUTF8 = DeclaraUTF8(xml);
  if (!declaravaUTF8) xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SemDeclaracao(xml);
  const std::string id = ObterURIReferencia(xml, docElement, idAttr);

  std::string erro;
  TDoc doc = Interpretar(xml, erro);
  if (!doc) throw ERUViDFeException(erro);
  return AssinarArvore(doc.get(), nullptr, id, docElement, infElement, idSignature,
                       idSignatureValue, declaravaUTF8);
}

std::string TDFeSSLXmlSignLibXml2::AssinarDocumento(TRUViXmlDocument& documento,
                                                    const std::string& docElement,
                                                    const std::string& infElement) {
  PrepararLibXml2();
  xmlDoc* doc = documento.XmlDoc();
  std::string id;
  // Signed in place only when its text, parsed again, would be the same tree: written as
  // the writers write it, without line breaks to drop or characters the parser refuses,
  // and with its Id found as the text search finds it.
  if (doc == nullptr || documento.SaveOptions() != (xsoNoDecl | xsoNoEmpty) ||
      !IdNoDocumento(doc, docElement, id) || !AssinaturaRemovivel(doc, infElement))
    return {};
  // The element signed is checked as it is canonicalised, saving a walk over most of the
  // tree; a document with a signature to replace is checked whole first, as it stands.
  xmlNode* raiz = dfe::xmlDocGetRootElement(doc);
  xmlNode* assinado = raiz == nullptr || infElement.empty() ||
                              LocalizarAssinatura(doc, infElement) != nullptr
                          ? nullptr
                          : Procurar(raiz, NomeLocal(infElement));
  if (assinado == raiz) assinado = nullptr;
  if (!ReparsavelSemMudanca(doc, assinado)) return {};
  bool reparsavel = true;
  std::string assinada = AssinarArvore(doc, &documento, id, docElement, infElement, "", "",
                                       false, assinado, &reparsavel);
  return reparsavel ? assinada : std::string();
}

std::string TDFeSSLXmlSignLibXml2::AssinarArvore(xmlDoc* docXml, TRUViXmlDocument* dono,
                                                 const std::string& id,
                                                 const std::string& docElement,
                                                 const std::string& infElement,
                                                 const std::string& idSignature,
                                                 const std::string& idSignatureValue,
                                                 bool comDeclaracao, const xmlNode* verificado,
                                                 bool* reparsavel) {
  xmlDoc* const doc = docXml;
  std::string erro;
  xmlNode* raiz = dfe::xmlDocGetRootElement(doc);
  if (raiz == nullptr) throw ERUViDFeException(kFalhaRaiz);

  if (xmlNode* anterior = LocalizarAssinatura(doc, infElement)) Remover(anterior);
  const TSSLC14NMode modo = ssl_.SSLC14NMode();
  const TSSLDgst digest = ssl_.SSLDgst();
  TFilhosProntos filhos;
  TReparse reparse;
  const std::string digestInput =
      id.empty() ? CanonicalizarRapido(doc, nullptr, nullptr, modo)
                 : CanonicalizarElemento(doc, infElement, nullptr, modo, &filhos, &reparse);
  if (verificado != nullptr && reparsavel != nullptr) {
    // The element canonicalised is the one checked only when the canonical writer wrote it.
    bool aceito = false;
    if (reparse.veredito >= 0 && reparse.apice == verificado) aceito = reparse.veredito == 1;
    else aceito = ReparsavelSubarvore(verificado);
    if (!aceito) {
      *reparsavel = false;
      return {};
    }
  }

  xmlNode* destino = docElement.empty() ? raiz : Procurar(raiz, NomeLocal(docElement));
  if (destino == nullptr) throw ERUViDFeException("Nenhum elemento encontrado");
  // A signature put inside the signed element changes its children.
  if (filhos.elemento != nullptr && Contido(destino, filhos.elemento)) filhos.elemento = nullptr;
  // The template of the usual call (no Id texts, a URI with nothing to unescape) is parsed
  // once per digest and canonicalisation and copied; the URI is then set on the copy.
  const bool usual = idSignature.empty() && idSignatureValue.empty() &&
                     id.find_first_of("&<") == std::string::npos;
  xmlDoc* docModelo = nullptr;
  TDoc docProprio;
  if (usual) {
    if (!modelo_ || modeloModo_ != modo || modeloDigest_ != digest) {
      modelo_.reset();
      docProprio = Interpretar("<a>" + GerarTemplateAssinatura("", true, "", modo, "", digest) +
                                   "</a>",
                               erro);
      if (!docProprio) throw ERUViDFeException(erro);
      modelo_ = std::shared_ptr<xmlDoc>(docProprio.release(), TLiberarDoc());
      modeloModo_ = modo;
      modeloDigest_ = digest;
    }
    docModelo = modelo_.get();
  } else {
    docProprio = Interpretar("<a>" +
                                 GerarTemplateAssinatura(id, true, idSignature, modo,
                                                         idSignatureValue, digest) +
                                 "</a>",
                             erro);
    if (!docProprio) throw ERUViDFeException(erro);
    docModelo = docProprio.get();
  }
  xmlNode* raizModelo = dfe::xmlDocGetRootElement(docModelo);
  xmlNode* assinatura = nullptr;
  for (xmlNode* no = raizModelo->children; no != nullptr; no = no->next) {
    xmlNode* copia = dfe::xmlDocCopyNode(no, doc, 1);
    if (copia == nullptr) throw ERUViDFeException("Erro ao selecionar os elementos do XML.");
    copia = AcrescentarFilho(dono, destino, copia);
    if (assinatura == nullptr && EhAssinatura(copia)) assinatura = copia;
  }
  if (assinatura == nullptr) throw ERUViDFeException("Nenhum elemento encontrado");
  if (usual && !id.empty()) {
    const std::string uri = "#" + id;
    if (dfe::xmlSetProp(NoDaAssinatura(assinatura, "Reference", "Node Reference não encontrado"),
                        reinterpret_cast<const xmlChar*>("URI"),
                        reinterpret_cast<const xmlChar*>(uri.c_str())) == nullptr)
      throw ERUViDFeException("Erro ao selecionar os elementos do XML.");
  }

  DefinirConteudo(NoDaAssinatura(assinatura, "DigestValue", "Node DigestValue não encontrado"),
                  ssl_.CalcHash(digestInput, digest, outBase64, false));
  xmlNode* signedInfo = NoDaAssinatura(assinatura, "SignedInfo", "Node SignedInfo não encontrado");
  xmlNode* signatureValue =
      NoDaAssinatura(assinatura, "SignatureValue", "Node SignatureValue não encontrado");
  DefinirConteudo(signatureValue,
                  ssl_.CalcHash(CanonicalizarSignedInfo(doc, signedInfo, modo), digest,
                                outBase64, true));
  DefinirConteudo(
      NoDaAssinatura(assinatura, "X509Certificate", "Node X509Certificate não encontrado"),
      ssl_.DadosCertificado().DERBase64());

  if (filhos.elemento == nullptr) return Serializar(doc, comDeclaracao);
  return Serializar(doc, comDeclaracao, filhos.elemento,
                    std::string_view(digestInput).substr(filhos.inicio, filhos.fim - filhos.inicio));
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& conteudoXML, const std::string& arqSchema,
                                    std::string& msgErro) {
  PrepararLibXml2();
  msgErro.clear();
  TDoc doc = Interpretar(conteudoXML, msgErro);
  if (!doc) return false;
  if (dfe::xmlDocGetRootElement(doc.get()) == nullptr) {
    msgErro = ComErroLibXml2(kFalhaInterpretar);
    return false;
  }

  xmlResetLastError();
  xmlSchemaParserCtxt* contextoSchema = dfe::xmlSchemaNewParserCtxt(arqSchema.c_str());
  if (contextoSchema == nullptr) {
    msgErro = ComErroLibXml2(
        "Error: não foi possivel criar um contexto de validação para o Schema");
    return false;
  }
  xmlSchemaSetParserStructuredErrors(contextoSchema, SemSaida, nullptr);
  xmlSchema* schema = dfe::xmlSchemaParse(contextoSchema);
  dfe::xmlSchemaFreeParserCtxt(contextoSchema);
  if (schema == nullptr) {
    msgErro = ComErroLibXml2("Erro: Schema inválido");
    return false;
  }
  xmlSchemaValidCtxt* contextoValidacao = dfe::xmlSchemaNewValidCtxt(schema);
  if (contextoValidacao == nullptr) {
    msgErro = ComErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
    dfe::xmlSchemaFree(schema);
    return false;
  }
  xmlSchemaSetValidStructuredErrors(contextoValidacao, SemSaida, nullptr);
  xmlResetLastError();
  const int resultado = dfe::xmlSchemaValidateDoc(contextoValidacao, doc.get());
  if (resultado != 0) {
    msgErro = ComErroLibXml2("");
    if (msgErro.empty()) msgErro = "Erro indefinido, ao validar o Documento com o Schema";
  }
  dfe::xmlSchemaFreeValidCtxt(contextoValidacao);
  dfe::xmlSchemaFree(schema);
  return resultado == 0;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& conteudoXML,
                                                std::string& msgErro,
                                                const std::string& infElement,
                                                const std::string&, const std::string&,
                                                const std::string&, const std::string&) {
  PrepararLibXml2();
  TDescarregarAoSair descarregar(ssl_);
  msgErro.clear();
  // Short texts inside their nodes: a note is mostly short fields.
  TDoc doc = Interpretar(conteudoXML, msgErro, XML_PARSE_COMPACT);
  if (!doc) return false;
  if (dfe::xmlDocGetRootElement(doc.get()) == nullptr) {
    msgErro = kFalhaRaiz;
    return false;
  }
  xmlNode* assinatura = LocalizarAssinatura(doc.get(), infElement);
  if (assinatura == nullptr) {
    msgErro = kFalhaAssinatura;
    return false;
  }

  // The text of the signature, or the part of it that names the algorithm.
  std::string textoAssinatura = AlgoritmoDaAssinatura(assinatura);
  xmlBuffer* buffer = textoAssinatura.empty() ? dfe::xmlBufferCreate() : nullptr;
  if (buffer != nullptr) {
    if (dfe::xmlNodeDump(buffer, doc.get(), assinatura, 0, 0) >= 0 && xmlBufferContent(buffer))
      textoAssinatura.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                             static_cast<size_t>(xmlBufferLength(buffer)));
    dfe::xmlBufferFree(buffer);
  }
  const TSSLDgst digest = ObterDigestDaAssinatura(textoAssinatura);

  try {
    const TSSLC14NMode modo = ssl_.SSLC14NMode();
    const xmlNode* referencia = Procurar(assinatura, "Reference", kNsXmlDsig);
    const std::string uri = referencia != nullptr ? Atributo(referencia, "URI") : std::string();
    const std::string digestValue = DecodificarBase64(
        Conteudo(NoDaAssinatura(assinatura, "DigestValue", "Node DigestValue não encontrado")));
    const std::string digestInput = uri.empty()
                                        ? CanonicalizarRapido(doc.get(), nullptr, assinatura, modo)
                                        : CanonicalizarElemento(doc.get(), infElement, assinatura,
                                                                modo);
    if (digestValue.empty() || !ssl_.ValidarHash(digestInput, digest, digestValue, false)) {
      msgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
      return false;
    }

    const std::string certificado = Conteudo(
        NoDaAssinatura(assinatura, "X509Certificate", "Node X509Certificate não encontrado"));
    const std::string signatureValue = DecodificarBase64(Conteudo(
        NoDaAssinatura(assinatura, "SignatureValue", "Node SignatureValue não encontrado")));
    const std::string signedInfo = CanonicalizarSignedInfo(
        doc.get(), NoDaAssinatura(assinatura, "SignedInfo", "Node SignedInfo não encontrado"),
        modo);
    // Without the document's own certificate the check would fall back on the company's.
    if (signatureValue.empty()) {
      msgErro = "SignatureValue vazio ou não está em Base64";
      return false;
    }
    if (!ssl_.CarregarCertificadoPublico(certificado)) {
      msgErro = "X509Certificate da assinatura não é um certificado válido";
      return false;
    }
    if (!ssl_.ValidarHash(signedInfo, digest, signatureValue, true)) {
      msgErro = "SignatureValue não confere com a chave pública do X509Certificate: a "
                "assinatura de \"" + infElement + "\" não foi feita por esse certificado ou "
                "SignedInfo foi alterado";
      return false;
    }
    return true;
  } catch (const ERUViDFeException& e) {
    msgErro = e.Message;
    return false;
  }
}

std::unique_ptr<TDFeSSLXmlSignClass> NovoDFeSSLXmlSignLibXml2(TDFeSSL& ssl) {
  return std::make_unique<TDFeSSLXmlSignLibXml2>(ssl);
}

}  // namespace dfe
