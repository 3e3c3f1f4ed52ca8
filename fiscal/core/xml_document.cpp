#include "fiscal/core/xml_document.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <string_view>

#include "fiscal/core/xml_document_nomes.h"
#include "fiscal/core/xml_texto_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

const char kMsgLibNaoCarregada[] = "Não foi possível carregar a biblioteca LibXml2.";
const char kCDataInicio[] = "<![CDATA[";
const char kCDataFim[] = "]]>";

// Text handed to libxml2 is always valid UTF-8, so that what it serialises is too.
std::string ParaXml(const std::string& s) { return texto::Decodificar(s); }

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The text as libxml2 takes it: the caller's own bytes when they are UTF-8 already, else a
// converted copy kept in `copia`.
const xmlChar* ComoXml(const std::string& s, std::string& copia) {
  if (texto::Utf8Valido(s)) return X(s);
  copia = rtl::Cp1252ToUtf8(s);
  return X(copia);
}

std::string DeXml(const xmlChar* s) {
  return s == nullptr ? std::string() : texto::Decodificar(reinterpret_cast<const char*>(s));
}

// A text libxml2 allocated for us, released on every path.
std::string TomarTexto(xmlChar* s) {
  std::string texto = DeXml(s);
  dfe::xmlFree(s);
  return texto;
}

// A serialisation buffer; making one clears the last error, so a failure reports its own.
struct TBufferXml {
  xmlBufferPtr buffer = nullptr;
  TBufferXml() {
    ::xmlResetLastError();
    buffer = dfe::xmlBufferCreate();
    // Grown by doubling: the default grows to the exact size at every flush, copying the
    // whole text each time.
    if (buffer != nullptr) ::xmlBufferSetAllocationScheme(buffer, XML_BUFFER_ALLOC_DOUBLEIT);
  }
  TBufferXml(const TBufferXml&) = delete;
  TBufferXml& operator=(const TBufferXml&) = delete;
  ~TBufferXml() {
    if (buffer != nullptr) dfe::xmlBufferFree(buffer);
  }
  std::string Texto() const {
    return std::string(reinterpret_cast<const char*>(::xmlBufferContent(buffer)),
                       static_cast<std::size_t>(::xmlBufferLength(buffer)));
  }
};

[[noreturn]] void FalhaLibXml2(const std::string& semErro) {
  if (!LibXml2Inicializada()) throw ERUViXmlException(kMsgLibNaoCarregada);
  throw ERUViXmlException(UltimoErroLibXml2(semErro));
}

bool MesmoPrefixo(const xmlChar* a, const xmlChar* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return ::xmlStrEqual(a, b) != 0;
}

// Every element and attribute of the subtree bound to `de` is bound to `para` (null: no
// namespace), so no pointer to a freed declaration remains.
void RebindNamespace(xmlNodePtr node, xmlNsPtr de, xmlNsPtr para) {
  if (node == nullptr || node->type != XML_ELEMENT_NODE) return;
  if (node->ns == de) node->ns = para;
  for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next)
    if (a->ns == de) a->ns = para;
  for (xmlNodePtr c = node->children; c != nullptr; c = c->next) RebindNamespace(c, de, para);
}

template <class T>
void RemoverDaLista(std::vector<std::unique_ptr<T>>& items, T* item) {
  auto it = std::find_if(items.begin(), items.end(),
                         [item](const std::unique_ptr<T>& p) { return p.get() == item; });
  if (it == items.end() || item == nullptr)
    throw ERUViXmlException("Item não se encontra na lista.");
  items.erase(it);
}

rtl::TFormatSettings FormatoData(const std::string& formato) {
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  fs.ShortDateFormat = formato;
  for (char c : formato)
    if (!rtl::CharIsNum(c) && !std::isalpha(static_cast<unsigned char>(c))) {
      fs.DateSeparator = c;
      break;
    }
  return fs;
}

rtl::TFormatSettings FormatoHora(rtl::TFormatSettings fs, const std::string& formato) {
  fs.LongTimeFormat = formato;
  for (char c : formato)
    if (!rtl::CharIsNum(c) && !std::isalpha(static_cast<unsigned char>(c))) {
      fs.TimeSeparator = c;
      break;
    }
  return fs;
}

bool ZeroData(const std::string& texto) { return texto.empty() || texto == "0"; }

}  // namespace

// ---- Lists -----------------------------------------------------------------------------

// Names are compared on libxml2's own bytes: readers look children up by name all the
// time, and stored names are always UTF-8, so no decoded copy is needed.
namespace {

bool MesmoNome(const xmlChar* nome, std::string_view procurado) {
  if (nome == nullptr) return procurado.empty();
  const char* n = reinterpret_cast<const char*>(nome);
  // Names are short, and most that differ do so in their first characters.
  for (const char c : procurado) {
    if (*n == '\0' || *n != c) return false;
    ++n;
  }
  return *n == '\0';
}

// The name after its first ":" (all of it when there is none).
const xmlChar* Local(const xmlChar* nome) {
  if (nome == nullptr) return nullptr;
  const xmlChar* dois = reinterpret_cast<const xmlChar*>(std::strchr(reinterpret_cast<const char*>(nome), ':'));
  return dois == nullptr ? nome : dois + 1;
}

std::string_view NomeBruto(const _xmlNode* node) {
  return node->name == nullptr ? std::string_view()
                               : std::string_view(reinterpret_cast<const char*>(node->name));
}

std::string_view NomeLocal(const _xmlNode* node) {
  std::string_view nome = NomeBruto(node);
  const std::size_t p = nome.find(':');
  return p == std::string_view::npos ? nome : nome.substr(p + 1);
}

// A text node as the parser makes it with XML_PARSE_COMPACT: a short text is kept inside
// the node instead of an allocation of its own. libxml2's tree functions (and so every
// change this layer makes) know such nodes.
xmlNodePtr NovoTexto(xmlDocPtr doc, std::string_view s) {
  const auto* texto = reinterpret_cast<const xmlChar*>(s.data());
  const std::size_t n = s.size();
  auto* no = static_cast<xmlNodePtr>(::xmlMalloc(sizeof(xmlNode)));
  if (no == nullptr) return nullptr;
  std::memset(no, 0, sizeof(xmlNode));
  no->type = XML_TEXT_NODE;
  no->name = xmlStringText;
  no->doc = doc;
  if (n < 2 * sizeof(void*)) {
    auto* dentro = reinterpret_cast<xmlChar*>(&no->properties);
    std::memcpy(dentro, texto, n);
    dentro[n] = 0;
    no->content = dentro;
  } else {
    no->content = ::xmlStrndup(texto, static_cast<int>(n));
    if (no->content == nullptr) {
      ::xmlFree(no);
      return nullptr;
    }
  }
  return no;
}

// Only elements own children, attributes and declarations here: an entity reference's
// children belong to the entity's declaration.
xmlNodePtr PrimeiroFilho(const _xmlNode* node) {
  return node->type == XML_ELEMENT_NODE ? node->children : nullptr;
}

// A text held in `velho`, which the tree taking the node does not hold: a copy of its own
// (in `novo` when there is one), so that freeing the node in its new document frees only
// what that document owns.
void Realojar(const xmlChar*& nome, xmlDictPtr velho, xmlDictPtr novo) {
  if (nome == nullptr || ::xmlDictOwns(velho, nome) != 1) return;
  nome = novo != nullptr ? ::xmlDictLookup(novo, nome, -1) : ::xmlStrdup(nome);
}

// A content, which libxml2 never takes from the dictionary of the document it is in.
void RealojarConteudo(xmlNodePtr no, xmlDictPtr velho) {
  if (no->content == nullptr || no->content == reinterpret_cast<xmlChar*>(&no->properties) ||
      ::xmlDictOwns(velho, no->content) != 1)
    return;
  no->content = ::xmlStrdup(no->content);
}

// libxml2 moves a node into another document without its names: those held by the old
// document's dictionary would be freed by the new one. Done before the node is linked.
void TrazerParaDocumento(xmlNodePtr no, xmlDocPtr destino) {
  if (no == nullptr || no->doc == destino || no->doc == nullptr || no->doc->dict == nullptr ||
      (destino != nullptr && no->doc->dict == destino->dict))
    return;
  xmlDictPtr velho = no->doc->dict;
  xmlDictPtr novo = destino != nullptr ? destino->dict : nullptr;
  for (xmlNodePtr c = no; c != nullptr;) {
    if (c->type == XML_ELEMENT_NODE) {
      Realojar(c->name, velho, novo);
      for (xmlAttrPtr a = c->properties; a != nullptr; a = a->next) {
        Realojar(a->name, velho, novo);
        for (xmlNodePtr v = a->children; v != nullptr; v = v->next) RealojarConteudo(v, velho);
      }
    } else if (c->type == XML_TEXT_NODE || c->type == XML_COMMENT_NODE ||
               c->type == XML_CDATA_SECTION_NODE || c->type == XML_PI_NODE) {
      RealojarConteudo(c, velho);
      if (c->type == XML_PI_NODE) Realojar(c->name, velho, novo);
    }
    // Document order within the subtree, without recursion.
    if (c->type == XML_ELEMENT_NODE && c->children != nullptr) {
      c = c->children;
      continue;
    }
    while (c != no && c->next == nullptr) c = c->parent;
    c = c == no ? nullptr : c->next;
  }
}

}  // namespace

TRUViXmlNode* TRUViXMLNodeList::Envolver(_xmlNode* filho) const {
  if (filho->_private != nullptr) return static_cast<TRUViXmlNode*>(filho->_private);
  // Readers wrap a few children of each group they meet: room for them at once.
  if (items_.capacity() == 0) items_.reserve(4);
  items_.push_back(std::make_unique<TRUViXmlNode>(parent_->document_, filho));
  return items_.back().get();
}

void TRUViXMLNodeList::Completar() const {
  if (completo_) return;
  std::size_t total = 0, faltam = 0;
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next) {
    ++total;
    if (c->_private == nullptr) ++faltam;
  }
  // Everything that can fail is done first, so a failure leaves the list as it was.
  std::vector<std::unique_ptr<TRUViXmlNode>> ordem;
  ordem.reserve(total);
  items_.reserve(items_.size() + faltam);
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (c->_private == nullptr)
      items_.push_back(std::make_unique<TRUViXmlNode>(parent_->document_, c));
  for (auto& item : items_) item.release();
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    ordem.emplace_back(static_cast<TRUViXmlNode*>(c->_private));
  items_.swap(ordem);
  completo_ = true;
}

// Counting wraps nothing: writers ask whether a group got children all the time.
int TRUViXMLNodeList::Count() const {
  if (completo_) return static_cast<int>(items_.size());
  int total = 0;
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next) ++total;
  return total;
}

TRUViXmlNode* TRUViXMLNodeList::Items(int index) const {
  Completar();
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return items_[static_cast<std::size_t>(index)].get();
}

TRUViXmlNode* TRUViXMLNodeList::Find(std::string_view name) const {
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(c->name, name)) return Envolver(c);
  return nullptr;
}

_xmlNode* TRUViXMLNodeList::FindXmlNode(std::string_view name) const {
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(c->name, name)) return c;
  return nullptr;
}

namespace {

// Children tried past the cursor: room for the blank text between the elements of an
// indented document and for a field or two the reader does not ask for.
constexpr int kPassosDoCursor = 4;

}  // namespace

_xmlNode* XmlFindChildFrom(const _xmlNode* node, std::string_view name, TXmlCursorFilhos& cursor) {
  if (node == nullptr) return nullptr;
  const xmlNodePtr primeiro = PrimeiroFilho(node);
  if (!cursor.iniciado) {
    cursor = {};
    for (xmlNodePtr c = primeiro; c != nullptr; c = c->next) {
      const uint64_t b = XmlNodeNameBit(c);
      cursor.repetidos |= cursor.nomes & b;
      cursor.nomes |= b;
    }
    cursor.seguinte = primeiro;
    cursor.iniciado = true;
  }
  const uint64_t bit = XmlNameBit(name);
  if ((cursor.nomes & bit) == 0) return nullptr;
  xmlNodePtr achado = nullptr;
  if ((cursor.repetidos & bit) == 0) {
    xmlNodePtr c = const_cast<xmlNodePtr>(cursor.seguinte);
    for (int passo = 0; c != nullptr && passo < kPassosDoCursor; ++passo, c = c->next)
      if (MesmoNome(c->name, name)) {
        achado = c;
        break;
      }
  }
  if (achado == nullptr)
    for (xmlNodePtr c = primeiro; c != nullptr && achado == nullptr; c = c->next)
      if (MesmoNome(c->name, name)) achado = c;
  if (achado != nullptr) cursor.seguinte = achado->next;
  return achado;
}

TRUViXmlNode* TRUViXMLNodeList::ItemOf(_xmlNode* child) const {
  if (child == nullptr || child->parent != parent_->node_ || PrimeiroFilho(parent_->node_) == nullptr)
    return nullptr;
  return Envolver(child);
}

TRUViXmlNodeArray TRUViXMLNodeList::FindAll(std::string_view name) const {
  TRUViXmlNodeArray result;
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(c->name, name)) result.push_back(Envolver(c));
  return result;
}

_xmlNode* TRUViXMLNodeList::FindXmlNodeAnyNs(std::string_view name) const {
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(Local(c->name), name)) return c;
  return nullptr;
}

TRUViXmlNode* TRUViXMLNodeList::FindAnyNs(std::string_view name) const {
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(Local(c->name), name)) return Envolver(c);
  return nullptr;
}

TRUViXmlNodeArray TRUViXMLNodeList::FindAllAnyNs(std::string_view name) const {
  TRUViXmlNodeArray result;
  for (xmlNodePtr c = PrimeiroFilho(parent_->node_); c != nullptr; c = c->next)
    if (MesmoNome(Local(c->name), name)) result.push_back(Envolver(c));
  return result;
}

void TRUViXMLNodeList::Remove(TRUViXmlNode* item) { RemoverDaLista(items_, item); }

TRUViXmlAttribute* TRUViXMLAttributeList::Envolver(_xmlAttr* atributo) const {
  if (atributo->_private != nullptr) return static_cast<TRUViXmlAttribute*>(atributo->_private);
  items_.push_back(std::make_unique<TRUViXmlAttribute>(parent_, atributo));
  return items_.back().get();
}

void TRUViXMLAttributeList::Completar() const {
  if (completo_) return;
  const xmlNodePtr no = parent_->node_;
  xmlAttrPtr primeiro = no->type == XML_ELEMENT_NODE ? no->properties : nullptr;
  std::size_t total = 0, faltam = 0;
  for (xmlAttrPtr a = primeiro; a != nullptr; a = a->next) {
    ++total;
    if (a->_private == nullptr) ++faltam;
  }
  std::vector<std::unique_ptr<TRUViXmlAttribute>> ordem;
  ordem.reserve(total);
  items_.reserve(items_.size() + faltam);
  for (xmlAttrPtr a = primeiro; a != nullptr; a = a->next)
    if (a->_private == nullptr) items_.push_back(std::make_unique<TRUViXmlAttribute>(parent_, a));
  for (auto& item : items_) item.release();
  for (xmlAttrPtr a = primeiro; a != nullptr; a = a->next)
    ordem.emplace_back(static_cast<TRUViXmlAttribute*>(a->_private));
  items_.swap(ordem);
  completo_ = true;
}

int TRUViXMLAttributeList::Count() const {
  if (completo_) return static_cast<int>(items_.size());
  const xmlNodePtr no = parent_->node_;
  int total = 0;
  for (xmlAttrPtr a = no->type == XML_ELEMENT_NODE ? no->properties : nullptr; a != nullptr;
       a = a->next)
    ++total;
  return total;
}

TRUViXmlAttribute* TRUViXMLAttributeList::Items(const std::string& name) const {
  const xmlNodePtr no = parent_->node_;
  if (no->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlAttrPtr a = no->properties; a != nullptr; a = a->next)
    if (MesmoNome(a->name, name)) return Envolver(a);
  return nullptr;
}

void TRUViXMLAttributeList::Remove(TRUViXmlAttribute* item) { RemoverDaLista(items_, item); }

void TRUViXMLNamespaceList::Completar() const {
  if (completo_) return;
  const xmlNodePtr no = parent_->node_;
  xmlNsPtr primeiro = no->type == XML_ELEMENT_NODE ? no->nsDef : nullptr;
  std::size_t total = 0, faltam = 0;
  for (xmlNsPtr n = primeiro; n != nullptr; n = n->next) {
    ++total;
    if (n->_private == nullptr) ++faltam;
  }
  std::vector<std::unique_ptr<TRUViXmlNamespace>> ordem;
  ordem.reserve(total);
  items_.reserve(items_.size() + faltam);
  for (xmlNsPtr n = primeiro; n != nullptr; n = n->next)
    if (n->_private == nullptr) items_.push_back(std::make_unique<TRUViXmlNamespace>(parent_, n));
  for (auto& item : items_) item.release();
  for (xmlNsPtr n = primeiro; n != nullptr; n = n->next)
    ordem.emplace_back(static_cast<TRUViXmlNamespace*>(n->_private));
  items_.swap(ordem);
  completo_ = true;
}

int TRUViXMLNamespaceList::Count() const {
  Completar();
  return static_cast<int>(items_.size());
}

TRUViXmlNamespace* TRUViXMLNamespaceList::Items(int index) const {
  Completar();
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return items_[static_cast<std::size_t>(index)].get();
}

TRUViXmlNamespace* TRUViXMLNamespaceList::Add(const std::string& ns, const std::string& prefix) {
  TRUViXmlNamespace* declarado = parent_->DeclareNamespace(ns, prefix);
  dfe::xmlSetNs(parent_->node_, declarado->ns_);
  return declarado;
}

void TRUViXMLNamespaceList::Remove(TRUViXmlNamespace* item) { RemoverDaLista(items_, item); }

// ---- Node ------------------------------------------------------------------------------

TRUViXmlNode::TRUViXmlNode(TRUViXmlDocument* document, _xmlNode* node)
    : document_(document), node_(node), namespaces_(this), childrens_(this), attributes_(this) {
  if (document == nullptr) throw ERUViXmlException("XmlDocument não pode ser nulo.");
  if (node == nullptr) throw ERUViXmlException("XmlNode não pode ser nulo.");
  if (node->_private != nullptr) {
    node_ = nullptr;
    throw ERUViXmlException("XmlNode já pertence a outro TRUViXmlNode.");
  }
  node->_private = this;
}

TRUViXmlNode::~TRUViXmlNode() {
  if (node_ == nullptr) return;
  // The wrappers below let go of their nodes, which go with this one's subtree.
  for (const auto& c : childrens_.items_) c->Soltar();
  for (const auto& a : attributes_.items_) a->attribute_ = nullptr;
  for (const auto& n : namespaces_.items_) n->ns_ = nullptr;
  dfe::xmlUnlinkNode(node_);
  dfe::xmlFreeNode(node_);
}

void TRUViXmlNode::Soltar() {
  if (node_ == nullptr) return;
  for (const auto& c : childrens_.items_) c->Soltar();
  for (const auto& a : attributes_.items_) a->attribute_ = nullptr;
  for (const auto& n : namespaces_.items_) n->ns_ = nullptr;
  node_ = nullptr;
}

void TRUViXmlNode::SetDocumentTree(TRUViXmlDocument* document) {
  if (document_ == document) return;
  document_ = document;
  for (const auto& c : childrens_.items_) c->SetDocumentTree(document);
}

// libxml2 adds text children itself (xmlNodeAddContent), or merges into the last one; a
// complete list gets the new child's wrapper at its end.
void TRUViXmlNode::SyncLastChild() {
  xmlNodePtr last = node_->last;
  if (node_->type != XML_ELEMENT_NODE || last == nullptr || !childrens_.completo_) return;
  childrens_.Envolver(last);
}

std::string TRUViXmlNode::Name() const { return std::string(NomeBruto(node_)); }

void TRUViXmlNode::SetName(const std::string& name) {
  if (name.empty()) throw ERUViXmlException("O nome do nó não pode ser vazio.");
  std::string copia;
  dfe::xmlNodeSetName(node_, ComoXml(name, copia));
}

std::string TRUViXmlNode::LocalName() const { return std::string(NomeLocal(node_)); }

TRUViXmlNodeType TRUViXmlNode::NodeType() const {
  const int tipo = static_cast<int>(node_->type);
  return tipo >= 1 && tipo <= 21 ? static_cast<TRUViXmlNodeType>(tipo) : ntUnknown;
}

bool XmlNodeSimpleText(const _xmlNode* node, std::string_view& text) {
  if (node->type != XML_ELEMENT_NODE) return false;
  const xmlNodePtr filho = node->children;
  if (filho == nullptr) {
    text = {};
    return true;
  }
  if (filho->next != nullptr ||
      (filho->type != XML_TEXT_NODE && filho->type != XML_CDATA_SECTION_NODE))
    return false;
  text = filho->content == nullptr ? std::string_view()
                                   : std::string_view(reinterpret_cast<const char*>(filho->content));
  return true;
}

TRUViXmlNode* XmlNodeWrapper(const _xmlNode* node) {
  return static_cast<TRUViXmlNode*>(node->_private);
}

std::string XmlText(std::string_view text) { return texto::Decodificar(text); }

std::string XmlNodeContent(const _xmlNode* node) {
  // An element of one text, or of none, is the usual field: its text needs no assembly.
  std::string_view simples;
  if (XmlNodeSimpleText(node, simples)) return texto::Decodificar(simples);
  return TomarTexto(dfe::xmlNodeGetContent(node));
}

std::string TRUViXmlNode::Content() const { return XmlNodeContent(node_); }

void TRUViXmlNode::SetContent(const std::string& value) {
  const std::size_t inicio = value.find(kCDataInicio);
  if (inicio != std::string::npos) {
    const std::size_t de = inicio + sizeof kCDataInicio - 1;
    const std::size_t fim = value.find(kCDataFim, de);
    AppendChild(document_->CreateCDATA(
        value.substr(de, fim == std::string::npos ? std::string::npos : fim - de)));
    return;
  }
  std::string copia;
  const xmlChar* texto = ComoXml(value, copia);
  if (node_->type == XML_ELEMENT_NODE && node_->last == nullptr) {
    // The usual case, a field getting its text: made as the parser makes it.
    if (*texto == 0) return;
    xmlNodePtr filho = NovoTexto(node_->doc, reinterpret_cast<const char*>(texto));
    if (filho == nullptr || dfe::xmlAddChild(node_, filho) == nullptr) {
      if (filho != nullptr) dfe::xmlFreeNode(filho);
      FalhaLibXml2("Erro ao adicionar nó.");
    }
  } else {
    dfe::xmlNodeAddContent(node_, texto);
  }
  SyncLastChild();
}

std::string TRUViXmlNode::OuterXml() const {
  TBufferXml b;
  if (b.buffer == nullptr || dfe::xmlNodeDump(b.buffer, node_->doc, node_, 0, 0) < 0)
    FalhaLibXml2("Erro ao gerar o XML do nó.");
  return b.Texto();
}

std::string TRUViXmlNode::InnerXml() const {
  TBufferXml b;
  if (b.buffer == nullptr) FalhaLibXml2("Erro ao gerar o XML do nó.");
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    if (dfe::xmlNodeDump(b.buffer, node_->doc, c, 0, 0) < 0)
      FalhaLibXml2("Erro ao gerar o XML do nó.");
  return b.Texto();
}

TRUViXmlNode* TRUViXmlNode::AddChild(const std::string& name, const std::string& ns,
                                     const std::string& prefix) {
  return AppendChild(document_->CreateElement(name, ns, prefix));
}

TRUViXmlNode* TRUViXmlNode::AppendChild(std::unique_ptr<TRUViXmlNode> node) {
  if (node == nullptr || node->node_ == nullptr) return nullptr;
  TrazerParaDocumento(node->node_, node_->doc);
  xmlNodePtr ligado = dfe::xmlAddChild(node_, node->node_);
  if (ligado == nullptr) FalhaLibXml2("Erro ao adicionar nó.");
  if (ligado != node->node_) {
    // Text merged into this node or into its last text child; libxml2 freed ours.
    node->node_ = nullptr;
    if (ligado == node_) return this;
    return childrens_.Envolver(ligado);
  }
  node->SetDocumentTree(document_);
  childrens_.items_.push_back(std::move(node));
  return childrens_.items_.back().get();
}

void TRUViXmlNode::ImportXml(const std::string& xml) {
  if (xml.empty()) return;
  const std::string fragmento = "<a>" + ParaXml(xml) + "</a>";
  VerificarTamanhoXml(fragmento.size());
  xmlDocPtr temp = dfe::xmlReadMemory(fragmento.data(), static_cast<int>(fragmento.size()),
                                      nullptr, nullptr, 0);
  if (temp == nullptr) FalhaLibXml2("Fragmento XML inválido.");
  struct TLiberar {
    xmlDocPtr doc;
    ~TLiberar() { dfe::xmlFreeDoc(doc); }
  } liberar{temp};
  xmlNodePtr raiz = dfe::xmlDocGetRootElement(temp);
  if (raiz == nullptr) return;
  for (xmlNodePtr c = raiz->children; c != nullptr; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    xmlNodePtr copia = dfe::xmlDocCopyNode(c, document_->XmlDoc(), 1);
    if (copia == nullptr) FalhaLibXml2("Erro ao importar o XML.");
    AppendChild(std::make_unique<TRUViXmlNode>(document_, copia));
  }
}

void TRUViXmlNode::SetAttribute(const std::string& name, const std::string& content) {
  if (name.empty()) throw ERUViXmlException("O nome do atributo não pode ser vazio.");
  std::string copiaNome, copiaValor;
  xmlAttrPtr attr = dfe::xmlSetProp(node_, ComoXml(name, copiaNome), ComoXml(content, copiaValor));
  if (attr == nullptr) throw ERUViXmlException("Erro ao adicionar atributo");
  // A new attribute is the element's last one.
  if (attributes_.completo_) attributes_.Envolver(attr);
}

TRUViXmlNamespace* TRUViXmlNode::DeclareNamespace(const std::string& href,
                                                  const std::string& prefix) {
  if (rtl::Trim(href).empty()) throw ERUViXmlException("Erro Namespace não pode ser vazio ou nulo");
  const std::string prefixo = rtl::Trim(prefix).empty() ? std::string() : ParaXml(prefix);
  xmlNsPtr ns = dfe::xmlNewNs(node_, X(ParaXml(href)), prefixo.empty() ? nullptr : X(prefixo));
  if (ns == nullptr) throw ERUViXmlException("Erro ao adicionar namespace");
  namespaces_.items_.push_back(std::make_unique<TRUViXmlNamespace>(this, ns));
  return namespaces_.items_.back().get();
}

void TRUViXmlNode::SetNamespace(const std::string& href, const std::string& prefix) {
  DeclareNamespace(href, prefix);
}

void TRUViXmlNode::SetText(const std::string& content) {
  for (xmlNodePtr c = PrimeiroFilho(node_); c != nullptr; c = c->next)
    if (c->type == XML_TEXT_NODE) {
      childrens_.Remove(childrens_.Envolver(c));
      break;
    }
  std::string copia;
  xmlNodePtr texto = ::xmlNewDocText(node_->doc, ComoXml(content, copia));
  if (texto == nullptr) FalhaLibXml2("Erro ao adicionar nó.");
  AppendChild(std::make_unique<TRUViXmlNode>(document_, texto));
}

namespace {

template <class T>
bool Proximo(const std::vector<std::unique_ptr<T>>& items, int& cursor, T*& item) {
  if (cursor < static_cast<int>(items.size()) - 1) {
    item = items[static_cast<std::size_t>(++cursor)].get();
    return true;
  }
  cursor = -1;
  item = nullptr;
  return false;
}

}  // namespace

bool TRUViXmlNode::GetNextChild(TRUViXmlNode*& node) {
  childrens_.Completar();
  return Proximo(childrens_.items_, childCursor_, node);
}

bool TRUViXmlNode::GetNextAttribute(TRUViXmlAttribute*& attribute) {
  attributes_.Completar();
  return Proximo(attributes_.items_, attributeCursor_, attribute);
}

bool TRUViXmlNode::GetNextNamespace(TRUViXmlNamespace*& ns) {
  namespaces_.Completar();
  return Proximo(namespaces_.items_, namespaceCursor_, ns);
}

int TRUViXmlNode::AsInteger() const { return rtl::StrToInt(Content()); }

double TRUViXmlNode::AsDouble() const {
  return static_cast<double>(rtl::StrToFloat(Content(), rtl::DefaultFormatSettings()));
}

rtl::TDateTime TRUViXmlNode::AsDateTime(const std::string& format) const {
  const std::string texto = Content();
  if (ZeroData(texto)) return 0;
  const std::size_t branco = format.find(' ');
  if (branco == std::string::npos) return rtl::StrToDateTime(texto, FormatoData(format));
  return rtl::StrToDateTime(
      texto, FormatoHora(FormatoData(format.substr(0, branco)), format.substr(branco + 1)));
}

rtl::TDateTime TRUViXmlNode::AsDate(const std::string& format) const {
  const std::string texto = Content();
  return ZeroData(texto) ? 0 : rtl::StrToDate(texto, FormatoData(format));
}

rtl::TDateTime TRUViXmlNode::AsTime(const std::string& format) const {
  const std::string texto = Content();
  return ZeroData(texto) ? 0
                         : rtl::StrToTime(texto, FormatoHora(rtl::DefaultFormatSettings(), format));
}

// ---- Attribute -------------------------------------------------------------------------

TRUViXmlAttribute::TRUViXmlAttribute(TRUViXmlNode* node, _xmlAttr* attribute)
    : node_(node), attribute_(attribute) {
  if (attribute != nullptr) attribute->_private = this;
}

TRUViXmlAttribute::~TRUViXmlAttribute() {
  if (attribute_ != nullptr) dfe::xmlRemoveProp(attribute_);
}

std::string TRUViXmlAttribute::Name() const { return DeXml(attribute_->name); }

void TRUViXmlAttribute::SetName(const std::string& name) {
  if (name.empty()) throw ERUViXmlException("O nome do atributo não pode ser vazio.");
  const std::string nome = ParaXml(name);
  xmlNsPtr ns = attribute_->ns;
  // Another attribute of that name would end up twice on the element.
  xmlAttrPtr existente =
      ::xmlHasNsProp(node_->XmlNode(), X(nome), ns != nullptr ? ns->href : nullptr);
  if (existente == attribute_) return;
  if (existente != nullptr) throw ERUViXmlException("Erro ao adicionar atributo");
  // Renamed in place: the attribute keeps its value and its position.
  dfe::xmlNodeSetName(reinterpret_cast<xmlNodePtr>(attribute_), X(nome));
}

// The attribute's own value, so that a namespaced attribute reads as well as a plain one.
std::string TRUViXmlAttribute::Content() const {
  const xmlNodePtr valor = attribute_->children;
  if (valor == nullptr) return {};
  if (valor->next == nullptr && valor->type == XML_TEXT_NODE) return DeXml(valor->content);
  return TomarTexto(dfe::xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute_)));
}

void TRUViXmlAttribute::SetContent(const std::string& value) {
  if (::xmlSetNsProp(node_->XmlNode(), attribute_->ns, attribute_->name, X(ParaXml(value))) ==
      nullptr)
    throw ERUViXmlException("Erro ao adicionar atributo");
}

// ---- Namespace -------------------------------------------------------------------------

TRUViXmlNamespace::TRUViXmlNamespace(TRUViXmlNode* node, _xmlNs* ns) : node_(node), ns_(ns) {
  if (ns != nullptr) ns->_private = this;
}

TRUViXmlNamespace::~TRUViXmlNamespace() {
  if (ns_ == nullptr) return;
  xmlNodePtr elemento = node_->XmlNode();
  for (xmlNsPtr* p = &elemento->nsDef; *p != nullptr; p = &(*p)->next)
    if (*p == ns_) {
      *p = ns_->next;
      break;
    }
  RebindNamespace(elemento, ns_, nullptr);
  ns_->next = nullptr;
  dfe::xmlFreeNs(ns_);
}

std::string TRUViXmlNamespace::Prefixo() const { return DeXml(ns_->prefix); }

std::string TRUViXmlNamespace::Content() const { return DeXml(ns_->href); }

void TRUViXmlNamespace::SetPrefixo(const std::string& prefix) { Replace(Content(), prefix); }

void TRUViXmlNamespace::SetContent(const std::string& href) { Replace(href, Prefixo()); }

void TRUViXmlNamespace::Replace(const std::string& href, const std::string& prefix) {
  if (rtl::Trim(href).empty()) throw ERUViXmlException("Erro Namespace não pode ser vazio ou nulo");
  const std::string uri = ParaXml(href);
  const std::string prefixo = rtl::Trim(prefix).empty() ? std::string() : ParaXml(prefix);
  const xmlChar* p = prefixo.empty() ? nullptr : X(prefixo);
  xmlNodePtr elemento = node_->XmlNode();
  for (xmlNsPtr n = elemento->nsDef; n != nullptr; n = n->next)
    if (n != ns_ && MesmoPrefixo(n->prefix, p)) throw ERUViXmlException("Erro ao adicionar namespace");
  // Made unlinked and spliced in at the old one's place, keeping the declaration order.
  xmlNsPtr novo = dfe::xmlNewNs(nullptr, X(uri), p);
  if (novo == nullptr) throw ERUViXmlException("Erro ao adicionar namespace");
  for (xmlNsPtr* q = &elemento->nsDef; *q != nullptr; q = &(*q)->next)
    if (*q == ns_) {
      novo->next = ns_->next;
      *q = novo;
      break;
    }
  RebindNamespace(elemento, ns_, novo);
  ns_->next = nullptr;
  dfe::xmlFreeNs(ns_);
  ns_ = novo;
  novo->_private = this;
}

namespace {

// The dictionary of the last writer's document freed on this thread, kept for the next one:
// the same tags come back, and a new dictionary costs a table and the insertion of every
// name, a good part of writing a small document. It is held by one live document at a time
// at most, so it is never shared between threads. A plain pointer, usable at any moment of
// the thread's end; the dictionary is released when the thread ends.
thread_local xmlDictPtr tDicionarioGuardado = nullptr;

struct TLiberarDicionarioGuardado {
  ~TLiberarDicionarioGuardado() {
    if (tDicionarioGuardado != nullptr) ::xmlDictFree(tDicionarioGuardado);
    tDicionarioGuardado = nullptr;
  }
};

void GuardarDicionario(xmlDictPtr dict) {
  thread_local TLiberarDicionarioGuardado liberar;
  (void)liberar;
  tDicionarioGuardado = dict;
}

// The tags of every document family together stay far below this; a document that brings
// names without end does not make the kept dictionary grow with it.
constexpr int kNomesGuardados = 8192;

}  // namespace

// ---- Document --------------------------------------------------------------------------

TRUViXmlDocument::TRUViXmlDocument(const std::string& name, const std::string& ns,
                                   const std::string& prefix) {
  InicializarLibXml2();
  doc_.reset(dfe::xmlNewDoc(X("1.0")));
  if (doc_ == nullptr) FalhaLibXml2("Erro ao criar o documento XML.");
  // With an encoding on the document, node dumps write UTF-8 instead of character
  // references in attribute values.
  doc_->encoding = ::xmlStrdup(X("UTF-8"));
  if (name.empty()) return;
  std::unique_ptr<TRUViXmlNode> raiz = CreateElement(name);
  SetRoot(std::move(raiz));
  if (!ns.empty()) root_->SetNamespace(ns, prefix);
}

TRUViXmlDocument::~TRUViXmlDocument() {
  // The whole tree goes with the document, in one go.
  if (root_ != nullptr) root_->Soltar();
  // The dictionary outlives the document for the next one of this thread (see
  // UsarDicionarioDeNomes), unless one is kept already.
  if (dicionarioDeNomes_ && tDicionarioGuardado == nullptr &&
      ::xmlDictSize(doc_->dict) <= kNomesGuardados && ::xmlDictReference(doc_->dict) == 0)
    GuardarDicionario(doc_->dict);
}

void TRUViXmlDocument::TLiberarDoc::operator()(_xmlDoc* doc) const { dfe::xmlFreeDoc(doc); }

std::string TRUViXmlDocument::Name() const {
  return DeXml(reinterpret_cast<const xmlChar*>(doc_->name));
}

void TRUViXmlNode::AppendLeaf(std::unique_ptr<TRUViXmlNode> node) {
  if (node == nullptr || node->node_ == nullptr) return;
  if (childrens_.completo_ || !node->childrens_.items_.empty() ||
      !node->attributes_.items_.empty() || !node->namespaces_.items_.empty()) {
    AppendChild(std::move(node));
    return;
  }
  // The wrapper lets go first: libxml2 may merge a text into this node's last one and free it.
  xmlNodePtr filho = node->node_;
  TrazerParaDocumento(filho, node_->doc);
  filho->_private = nullptr;
  node->node_ = nullptr;
  if (dfe::xmlAddChild(node_, filho) == nullptr) {
    dfe::xmlFreeNode(filho);
    FalhaLibXml2("Erro ao adicionar nó.");
  }
}

void TRUViXmlNode::AppendLeafNode(_xmlNode* node) {
  if (node == nullptr) return;
  // A complete list holds every child's wrapper, as AppendLeaf keeps it.
  if (childrens_.completo_) {
    AppendChild(std::make_unique<TRUViXmlNode>(document_, node));
    return;
  }
  TrazerParaDocumento(node, node_->doc);
  if (::xmlAddChild(node_, node) == nullptr) {
    dfe::xmlFreeNode(node);
    FalhaLibXml2("Erro ao adicionar nó.");
  }
}


void TRUViXmlDocument::UsarDicionarioDeNomes() {
  if (doc_->dict != nullptr) return;
  doc_->dict = tDicionarioGuardado != nullptr ? tDicionarioGuardado : ::xmlDictCreate();
  tDicionarioGuardado = nullptr;
  dicionarioDeNomes_ = doc_->dict != nullptr;
}

_xmlNode* NovoElementoComTexto(_xmlDoc* doc, std::string_view nome, std::string_view texto,
                               bool limpo) {
  // The name as CreateElement passes it: up to a NUL, which a name here never holds.
  if (nome.empty() || nome.size() >= 64 || !texto::SoAscii(nome) ||
      std::memchr(nome.data(), 0, nome.size()) != nullptr)
    return nullptr;
  if (!limpo && !texto.empty()) {
    if (texto.find(kCDataInicio) != std::string_view::npos || !texto::Utf8Valido(texto))
      return nullptr;
    // SetContent reads the text up to a NUL.
    const std::size_t fim = texto.find('\0');
    if (fim != std::string_view::npos) texto = texto.substr(0, fim);
  }
  // Made as xmlNewDocNode makes it (no registration callback is set anywhere here, as for
  // NovoTexto), with the name's size known. A document exists: the library is initialised.
  const auto* nomeX = reinterpret_cast<const xmlChar*>(nome.data());
  const int tamanhoNome = static_cast<int>(nome.size());
  const xmlChar* nomeNo = doc != nullptr && doc->dict != nullptr
                              ? ::xmlDictLookup(doc->dict, nomeX, tamanhoNome)
                              : ::xmlStrndup(nomeX, tamanhoNome);
  if (nomeNo == nullptr) return nullptr;
  auto* no = static_cast<xmlNodePtr>(::xmlMalloc(sizeof(xmlNode)));
  if (no == nullptr) {
    if (doc == nullptr || doc->dict == nullptr) ::xmlFree(const_cast<xmlChar*>(nomeNo));
    return nullptr;
  }
  std::memset(no, 0, sizeof(xmlNode));
  no->type = XML_ELEMENT_NODE;
  no->name = nomeNo;
  no->doc = doc;
  if (texto.empty()) return no;
  xmlNodePtr filho = NovoTexto(doc, texto);
  if (filho == nullptr) {
    ::xmlFreeNode(no);
    return nullptr;
  }
  // The only child of a new element: linked as xmlAddChild links it.
  filho->parent = no;
  no->children = no->last = filho;
  return no;
}

void TRUViXmlDocument::SetRoot(std::unique_ptr<TRUViXmlNode> root) {
  root_.reset();
  if (root == nullptr || root->XmlNode() == nullptr) return;
  TrazerParaDocumento(root->XmlNode(), doc_.get());
  dfe::xmlDocSetRootElement(doc_.get(), root->XmlNode());
  if (dfe::xmlDocGetRootElement(doc_.get()) != root->XmlNode())
    throw ERUViXmlException("Somente um elemento pode ser a raiz do documento XML.");
  root->SetDocumentTree(this);
  root_ = std::move(root);
}

std::unique_ptr<TRUViXmlNode> TRUViXmlDocument::CreateElement(const std::string& name,
                                                              const std::string& ns,
                                                              const std::string& prefix) {
  if (name.empty()) throw ERUViXmlException("O nome do nó não pode ser vazio.");
  std::string copia;
  xmlNodePtr no = dfe::xmlNewDocNode(doc_.get(), nullptr, ComoXml(name, copia), nullptr);
  if (no == nullptr) FalhaLibXml2("Erro ao criar o elemento " + name + ".");
  auto elemento = std::make_unique<TRUViXmlNode>(this, no);
  if (!ns.empty()) elemento->SetNamespace(ns, prefix);
  return elemento;
}

std::unique_ptr<TRUViXmlNode> TRUViXmlDocument::CreateCDATA(const std::string& content) {
  const std::string texto = ParaXml(content);
  xmlNodePtr no = dfe::xmlNewCDataBlock(doc_.get(), X(texto), static_cast<int>(texto.size()));
  if (no == nullptr) FalhaLibXml2("Erro ao criar a seção CDATA.");
  return std::make_unique<TRUViXmlNode>(this, no);
}

std::string TRUViXmlDocument::Xml() const {
  ::xmlResetLastError();
  std::string texto;
  if (SalvarDocSimples(doc_.get(), static_cast<int>(saveOptions_), texto)) return texto;
  texto.clear();
  xmlSaveCtxtPtr ctxt = SalvarEmTexto(texto, "UTF-8", static_cast<int>(saveOptions_));
  if (ctxt == nullptr) FalhaLibXml2("Erro ao gerar o XML.");
  const long salvo = dfe::xmlSaveDoc(ctxt, doc_.get());
  const int fechado = dfe::xmlSaveClose(ctxt);
  if (salvo == -1 || fechado < 0) FalhaLibXml2("Erro ao gerar o XML.");
  return texto;
}

void TRUViXmlDocument::SaveToFile(const std::string& filename) const {
  rtl::WriteFileBytes(filename, Xml());
}

void TRUViXmlDocument::SaveToStream(rtl::TStream& stream) const { stream.WriteString(Xml()); }

void TRUViXmlDocument::LoadFromXml(const std::string& xml) {
  VerificarTamanhoXml(xml.size());
  // Short texts are kept inside their nodes, not in an allocation each: most fields of a
  // fiscal document are a few characters. libxml2's tree functions, which are the only way
  // this layer changes a tree, know such texts.
  xmlDocPtr lido = dfe::xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr,
                                      nullptr, XML_PARSE_COMPACT);
  if (lido == nullptr) FalhaLibXml2("Documento XML vazio ou inválido.");
  Adopt(lido);
}

void TRUViXmlDocument::LoadFromFile(const std::string& filename) {
  xmlDocPtr lido = dfe::xmlParseFile(filename.c_str());
  if (lido == nullptr) FalhaLibXml2("Não foi possível ler o arquivo XML \"" + filename + "\".");
  Adopt(lido);
}

void TRUViXmlDocument::LoadFromStream(rtl::TStream& stream) {
  const int64_t restante = stream.Size() - stream.Position();
  if (restante > 0) VerificarTamanhoXml(static_cast<std::size_t>(restante));
  LoadFromXml(stream.ReadAll());
}

void TRUViXmlDocument::Adopt(_xmlDoc* parsed) {
  root_.reset();
  doc_.reset(parsed);
  dicionarioDeNomes_ = false;
  if (doc_->encoding == nullptr) doc_->encoding = ::xmlStrdup(X("UTF-8"));
  xmlNodePtr raiz = dfe::xmlDocGetRootElement(doc_.get());
  if (raiz == nullptr) FalhaLibXml2("Documento XML sem elemento raiz.");
  root_ = std::make_unique<TRUViXmlNode>(this, raiz);
}

void TRUViXmlDocument::Clear() { root_.reset(); }

}  // namespace dfe
