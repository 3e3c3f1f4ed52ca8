#include "fiscal/core/xml_document.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <string_view>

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
std::string ParaXml(const std::string& s) { return rtl::DecodeAnsiFallback(s); }

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string DeXml(const xmlChar* s) {
  return s == nullptr ? std::string() : rtl::DecodeAnsiFallback(reinterpret_cast<const char*>(s));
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

TRUViXmlNode* TRUViXMLNodeList::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return items_[static_cast<std::size_t>(index)].get();
}

// Names are compared on libxml2's own bytes: readers look children up by name all the
// time, and stored names are always UTF-8, so no decoded copy is needed.
namespace {

std::string_view NomeBruto(const _xmlNode* node) {
  return node->name == nullptr ? std::string_view()
                               : std::string_view(reinterpret_cast<const char*>(node->name));
}

std::string_view NomeLocal(const _xmlNode* node) {
  std::string_view nome = NomeBruto(node);
  const std::size_t p = nome.find(':');
  return p == std::string_view::npos ? nome : nome.substr(p + 1);
}

}  // namespace

TRUViXmlNode* TRUViXMLNodeList::Find(const std::string& name) const {
  for (const auto& n : items_)
    if (NomeBruto(n->node_) == name) return n.get();
  return nullptr;
}

TRUViXmlNodeArray TRUViXMLNodeList::FindAll(const std::string& name) const {
  TRUViXmlNodeArray result;
  for (const auto& n : items_)
    if (NomeBruto(n->node_) == name) result.push_back(n.get());
  return result;
}

TRUViXmlNode* TRUViXMLNodeList::FindAnyNs(const std::string& name) const {
  for (const auto& n : items_)
    if (NomeLocal(n->node_) == name) return n.get();
  return nullptr;
}

TRUViXmlNodeArray TRUViXMLNodeList::FindAllAnyNs(const std::string& name) const {
  TRUViXmlNodeArray result;
  for (const auto& n : items_)
    if (NomeLocal(n->node_) == name) result.push_back(n.get());
  return result;
}

void TRUViXMLNodeList::Remove(TRUViXmlNode* item) { RemoverDaLista(items_, item); }

TRUViXmlAttribute* TRUViXMLAttributeList::Items(const std::string& name) const {
  for (const auto& a : items_)
    if (a->Name() == name) return a.get();
  return nullptr;
}

void TRUViXMLAttributeList::Remove(TRUViXmlAttribute* item) { RemoverDaLista(items_, item); }

TRUViXmlNamespace* TRUViXMLNamespaceList::Items(int index) const {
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
  WrapSubtree();
}

TRUViXmlNode::~TRUViXmlNode() {
  if (node_ == nullptr) return;
  // Children first, then attributes and declarations, then the node itself: nothing is
  // freed while something still points into it.
  childrens_.items_.clear();
  attributes_.items_.clear();
  namespaces_.items_.clear();
  dfe::xmlUnlinkNode(node_);
  dfe::xmlFreeNode(node_);
}

void TRUViXmlNode::WrapSubtree() {
  // Only elements own children here: an entity reference's children belong to the
  // entity's declaration.
  if (node_->type != XML_ELEMENT_NODE) return;
  for (xmlNsPtr ns = node_->nsDef; ns != nullptr; ns = ns->next)
    namespaces_.items_.push_back(std::make_unique<TRUViXmlNamespace>(this, ns));
  for (xmlAttrPtr a = node_->properties; a != nullptr; a = a->next)
    attributes_.items_.push_back(std::make_unique<TRUViXmlAttribute>(this, a));
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    childrens_.items_.push_back(std::make_unique<TRUViXmlNode>(document_, c));
}

void TRUViXmlNode::SetDocumentTree(TRUViXmlDocument* document) {
  document_ = document;
  for (const auto& c : childrens_.items_) c->SetDocumentTree(document);
}

// libxml2 adds text children itself (xmlNodeAddContent), or merges into the last one.
void TRUViXmlNode::SyncLastChild() {
  xmlNodePtr last = node_->last;
  if (node_->type != XML_ELEMENT_NODE || last == nullptr) return;
  if (!childrens_.items_.empty() && childrens_.items_.back()->node_ == last) return;
  childrens_.items_.push_back(std::make_unique<TRUViXmlNode>(document_, last));
}

std::string TRUViXmlNode::Name() const { return std::string(NomeBruto(node_)); }

void TRUViXmlNode::SetName(const std::string& name) {
  if (name.empty()) throw ERUViXmlException("O nome do nó não pode ser vazio.");
  dfe::xmlNodeSetName(node_, X(ParaXml(name)));
}

std::string TRUViXmlNode::LocalName() const { return std::string(NomeLocal(node_)); }

TRUViXmlNodeType TRUViXmlNode::NodeType() const {
  const int tipo = static_cast<int>(node_->type);
  return tipo >= 1 && tipo <= 21 ? static_cast<TRUViXmlNodeType>(tipo) : ntUnknown;
}

std::string TRUViXmlNode::Content() const { return TomarTexto(dfe::xmlNodeGetContent(node_)); }

void TRUViXmlNode::SetContent(const std::string& value) {
  const std::size_t inicio = value.find(kCDataInicio);
  if (inicio != std::string::npos) {
    const std::size_t de = inicio + sizeof kCDataInicio - 1;
    const std::size_t fim = value.find(kCDataFim, de);
    AppendChild(document_->CreateCDATA(
        value.substr(de, fim == std::string::npos ? std::string::npos : fim - de)));
    return;
  }
  dfe::xmlNodeAddContent(node_, X(ParaXml(value)));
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
  xmlNodePtr ligado = dfe::xmlAddChild(node_, node->node_);
  if (ligado == nullptr) FalhaLibXml2("Erro ao adicionar nó.");
  if (ligado != node->node_) {
    // Text merged into this node or into its last text child; libxml2 freed ours.
    node->node_ = nullptr;
    if (ligado == node_) return this;
    for (auto it = childrens_.items_.rbegin(); it != childrens_.items_.rend(); ++it)
      if ((*it)->node_ == ligado) return it->get();
    return nullptr;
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
  xmlAttrPtr attr = dfe::xmlSetProp(node_, X(ParaXml(name)), X(ParaXml(content)));
  if (attr == nullptr) throw ERUViXmlException("Erro ao adicionar atributo");
  for (const auto& a : attributes_.items_)
    if (a->attribute_ == attr) return;
  attributes_.items_.push_back(std::make_unique<TRUViXmlAttribute>(this, attr));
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
  for (const auto& c : childrens_.items_)
    if (c->node_->type == XML_TEXT_NODE) {
      childrens_.Remove(c.get());
      break;
    }
  xmlNodePtr texto = ::xmlNewDocText(node_->doc, X(ParaXml(content)));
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
  return Proximo(childrens_.items_, childCursor_, node);
}

bool TRUViXmlNode::GetNextAttribute(TRUViXmlAttribute*& attribute) {
  return Proximo(attributes_.items_, attributeCursor_, attribute);
}

bool TRUViXmlNode::GetNextNamespace(TRUViXmlNamespace*& ns) {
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
    : node_(node), attribute_(attribute) {}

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
  return TomarTexto(dfe::xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute_)));
}

void TRUViXmlAttribute::SetContent(const std::string& value) {
  if (::xmlSetNsProp(node_->XmlNode(), attribute_->ns, attribute_->name, X(ParaXml(value))) ==
      nullptr)
    throw ERUViXmlException("Erro ao adicionar atributo");
}

// ---- Namespace -------------------------------------------------------------------------

TRUViXmlNamespace::TRUViXmlNamespace(TRUViXmlNode* node, _xmlNs* ns) : node_(node), ns_(ns) {}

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
}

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

TRUViXmlDocument::~TRUViXmlDocument() = default;

void TRUViXmlDocument::TLiberarDoc::operator()(_xmlDoc* doc) const { dfe::xmlFreeDoc(doc); }

std::string TRUViXmlDocument::Name() const {
  return DeXml(reinterpret_cast<const xmlChar*>(doc_->name));
}

void TRUViXmlDocument::SetRoot(std::unique_ptr<TRUViXmlNode> root) {
  root_.reset();
  if (root == nullptr || root->XmlNode() == nullptr) return;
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
  xmlNodePtr no = dfe::xmlNewDocNode(doc_.get(), nullptr, X(ParaXml(name)), nullptr);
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
  TBufferXml b;
  if (b.buffer == nullptr) FalhaLibXml2("Erro ao gerar o XML.");
  xmlSaveCtxtPtr ctxt = dfe::xmlSaveToBuffer(b.buffer, "UTF-8", static_cast<int>(saveOptions_));
  if (ctxt == nullptr) FalhaLibXml2("Erro ao gerar o XML.");
  const long salvo = dfe::xmlSaveDoc(ctxt, doc_.get());
  const int fechado = dfe::xmlSaveClose(ctxt);
  if (salvo == -1 || fechado < 0) FalhaLibXml2("Erro ao gerar o XML.");
  return b.Texto();
}

void TRUViXmlDocument::SaveToFile(const std::string& filename) const {
  rtl::WriteFileBytes(filename, Xml());
}

void TRUViXmlDocument::SaveToStream(rtl::TStream& stream) const { stream.WriteString(Xml()); }

void TRUViXmlDocument::LoadFromXml(const std::string& xml) {
  VerificarTamanhoXml(xml.size());
  xmlDocPtr lido =
      dfe::xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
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
  if (doc_->encoding == nullptr) doc_->encoding = ::xmlStrdup(X("UTF-8"));
  xmlNodePtr raiz = dfe::xmlDocGetRootElement(doc_.get());
  if (raiz == nullptr) FalhaLibXml2("Documento XML sem elemento raiz.");
  root_ = std::make_unique<TRUViXmlNode>(this, raiz);
}

void TRUViXmlDocument::Clear() { root_.reset(); }

}  // namespace dfe
