// The XML object model every DOM-based writer and reader of the fiscal documents uses. A
// TRUViXmlDocument owns one libxml2 document and the wrapper of its root element; every
// node wrapper owns its libxml2 node and the wrappers of its children (every node type),
// attributes and namespace declarations. Wrappers are made when first reached (a lookup by
// name wraps only what it returns; a count, an index or a walk wraps the whole list), and a
// wrapper once made stays the same object for as long as its node lives. Destroying a
// wrapper unlinks and frees what it wraps. A node wrapper must not outlive the document it
// was made in, including an element created and never appended.
// Text is UTF-8: names and values handed in that are not valid UTF-8 are taken as
// Windows-1252 and stored as UTF-8, so contents, attribute values and URIs read back as the
// text stored. Parsing is safe for outside data (see lib_xml2_ext.h). Failures of the layer
// raise ERUViXmlException (declared in lib_xml2_ext.h); conversions, indexes and files raise
// the rtl errors named at each call. Not thread-safe: one document, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/lib_xml2_ext.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
}

namespace dfe {

class TRUViXmlDocument;
class TRUViXmlNode;
class TRUViXmlAttribute;
class TRUViXmlNamespace;

// libxml2's node type n (1..21) is the member of ordinal n; any other is ntUnknown.
enum TRUViXmlNodeType {
  ntUnknown,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation,
  ntHtmlDocument,
  ntDtd,
  ntElementDeclaration,
  ntAttributeDeclaration,
  ntEntityDeclaration,
  ntNamespaceDeclaration,
  ntXIncludeStart,
  ntXIncludeEnd,
  ntDocbDocument,
};

// Nodes found by the Find* routines; the list does not own them.
using TRUViXmlNodeArray = std::vector<TRUViXmlNode*>;

// libxml2's save-option bits; a TSaveOptions is their sum.
enum TSaveOption : unsigned {
  xsoFormat = 1,  // indented output
  xsoNoDecl = 2,  // no XML declaration
  xsoNoEmpty = 4,  // empty elements as a start and an end tag
  xsoNoXhtml = 8,
  xsoXhtml = 16,
  xsoAsXml = 32,
  xsoAsHtml = 64,
  xsoWsNonSig = 128,
};
using TSaveOptions = unsigned;

// Iteration over a list's owned wrappers, yielding references.
template <class T>
class TRUViXmlListIterator {
public:
  using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
  explicit TRUViXmlListIterator(Base it) : it_(it) {}
  T& operator*() const { return **it_; }
  T* operator->() const { return it_->get(); }
  TRUViXmlListIterator& operator++() {
    ++it_;
    return *this;
  }
  bool operator==(const TRUViXmlListIterator& o) const { return it_ == o.it_; }
  bool operator!=(const TRUViXmlListIterator& o) const { return it_ != o.it_; }

private:
  Base it_;
};

// The child wrappers of a node, in document order.
class TRUViXMLNodeList {
public:
  explicit TRUViXMLNodeList(TRUViXmlNode* parent) : parent_(parent) {}
  TRUViXMLNodeList(const TRUViXMLNodeList&) = delete;
  TRUViXMLNodeList& operator=(const TRUViXMLNodeList&) = delete;

  TRUViXmlNode* Parent() const { return parent_; }
  int Count() const;
  // 0-based; outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
  TRUViXmlNode* Items(int index) const;
  // The first child whose Name equals `name` exactly, or null.
  TRUViXmlNode* Find(std::string_view name) const;
  TRUViXmlNodeArray FindAll(std::string_view name) const;
  // The same on LocalName, so "infNFe" finds an element created as "ns2:infNFe".
  TRUViXmlNode* FindAnyNs(std::string_view name) const;
  TRUViXmlNodeArray FindAllAnyNs(std::string_view name) const;
  // Find's node left unwrapped, for readers that only read its text (XmlNodeContent): a
  // wrapper per field read would cost more than the field.
  _xmlNode* FindXmlNode(std::string_view name) const;
  // The same, by the local name (as FindAnyNs).
  _xmlNode* FindXmlNodeAnyNs(std::string_view name) const;
  // The wrapper of `child`, one of this list's nodes found without Find (made when it has
  // none, as Find makes it); null for a null node or one whose parent is not this list's.
  TRUViXmlNode* ItemOf(_xmlNode* child) const;
  // Destroys the child (unlinking and freeing its subtree); the others keep their order.
  // A node not in this list raises "Item não se encontra na lista.".
  void Remove(TRUViXmlNode* item);

  TRUViXmlListIterator<TRUViXmlNode> begin() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlNode>(items_.begin());
  }
  TRUViXmlListIterator<TRUViXmlNode> end() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlNode>(items_.end());
  }

private:
  friend class TRUViXmlNode;
  // The wrapper of a child node, made when it has none.
  TRUViXmlNode* Envolver(_xmlNode* filho) const;
  // Every child wrapped, items_ in document order.
  void Completar() const;
  TRUViXmlNode* parent_;
  // The wrappers made so far: all of them in document order once completo_, else in the
  // order they were made.
  mutable std::vector<std::unique_ptr<TRUViXmlNode>> items_;
  mutable bool completo_ = false;
};

// The attribute wrappers of an element, in document order.
class TRUViXMLAttributeList {
public:
  explicit TRUViXMLAttributeList(TRUViXmlNode* parent) : parent_(parent) {}
  TRUViXMLAttributeList(const TRUViXMLAttributeList&) = delete;
  TRUViXMLAttributeList& operator=(const TRUViXMLAttributeList&) = delete;

  TRUViXmlNode* Parent() const { return parent_; }
  int Count() const;
  // The first attribute named exactly `name`, or null.
  TRUViXmlAttribute* Items(const std::string& name) const;
  // Removes the attribute from its element; "Item não se encontra na lista." when absent.
  void Remove(TRUViXmlAttribute* item);

  TRUViXmlListIterator<TRUViXmlAttribute> begin() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlAttribute>(items_.begin());
  }
  TRUViXmlListIterator<TRUViXmlAttribute> end() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlAttribute>(items_.end());
  }

private:
  friend class TRUViXmlNode;
  TRUViXmlAttribute* Envolver(_xmlAttr* atributo) const;
  void Completar() const;
  TRUViXmlNode* parent_;
  mutable std::vector<std::unique_ptr<TRUViXmlAttribute>> items_;
  mutable bool completo_ = false;
};

// The namespace declarations made on an element, in document order.
class TRUViXMLNamespaceList {
public:
  explicit TRUViXMLNamespaceList(TRUViXmlNode* parent) : parent_(parent) {}
  TRUViXMLNamespaceList(const TRUViXMLNamespaceList&) = delete;
  TRUViXMLNamespaceList& operator=(const TRUViXMLNamespaceList&) = delete;

  TRUViXmlNode* Parent() const { return parent_; }
  int Count() const;
  // 0-based; outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
  TRUViXmlNamespace* Items(int index) const;
  // Declares the namespace on the parent element and binds the element to it. Errors as
  // TRUViXmlNode::SetNamespace.
  TRUViXmlNamespace* Add(const std::string& ns, const std::string& prefix = "");
  // Unlinks and frees the declaration; elements and attributes bound to it lose their
  // namespace. "Item não se encontra na lista." when absent.
  void Remove(TRUViXmlNamespace* item);

  TRUViXmlListIterator<TRUViXmlNamespace> begin() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlNamespace>(items_.begin());
  }
  TRUViXmlListIterator<TRUViXmlNamespace> end() const {
    Completar();
    return TRUViXmlListIterator<TRUViXmlNamespace>(items_.end());
  }

private:
  friend class TRUViXmlNode;
  void Completar() const;
  TRUViXmlNode* parent_;
  mutable std::vector<std::unique_ptr<TRUViXmlNamespace>> items_;
  mutable bool completo_ = false;
};

// Where a reader's lookups among one element's children stand (see XmlFindChildFrom); an
// empty one knows nothing yet.
struct TXmlCursorFilhos {
  const _xmlNode* seguinte = nullptr;  // the child after the last one found
  uint64_t nomes = 0;                  // the bits of the children's names
  uint64_t repetidos = 0;              // the bits met more than once
  bool iniciado = false;
};
// The first child of the element `node` named exactly `name`, as FindXmlNode finds it, or
// null. Readers ask for an element's children in document order, so the few children past
// the cursor are tried first: one of them is the first of its name when no other child has
// a name of the same bit. A name whose bit no child has is absent at once; any other case
// walks the children from the first. A child found moves the cursor past it. The element's
// children must not change while a cursor on them is in use.
_xmlNode* XmlFindChildFrom(const _xmlNode* node, std::string_view name, TXmlCursorFilhos& cursor);

// The text of a node as TRUViXmlNode::Content reads it, for a node that has no wrapper.
std::string XmlNodeContent(const _xmlNode* node);
// The text of an element whose only child is one text or CDATA section, or that has no
// child, as libxml2 holds it (no copy, not decoded); false for any other node.
bool XmlNodeSimpleText(const _xmlNode* node, std::string_view& text);
// The wrapper made for the node, or null while it has none.
TRUViXmlNode* XmlNodeWrapper(const _xmlNode* node);
// Text held by libxml2 as Content returns it: UTF-8 kept, anything else read as Windows-1252.
std::string XmlText(std::string_view text);

class TRUViXmlNode {
public:
  // Takes ownership of `node` and its subtree, whose wrappers are made as they are reached.
  // A null document raises "XmlDocument não pode ser nulo.", a null node "XmlNode não pode
  // ser nulo.", a node that already has a wrapper "XmlNode já pertence a outro
  // TRUViXmlNode." (nothing is owned then).
  TRUViXmlNode(TRUViXmlDocument* document, _xmlNode* node);
  ~TRUViXmlNode();
  TRUViXmlNode(const TRUViXmlNode&) = delete;
  TRUViXmlNode& operator=(const TRUViXmlNode&) = delete;

  // Writers and readers make and drop wrappers by the hundred for each document: each thread
  // keeps the blocks of the ones it freed (a few thousand at most) for the next
  // (xml_no_blocos.cpp).
  static void* operator new(std::size_t tamanho);
  static void operator delete(void* bloco, std::size_t tamanho) noexcept;

  TRUViXmlDocument* Document() const { return document_; }
  _xmlNode* XmlNode() const { return node_; }

  // As libxml2 holds it: without the prefix for parsed elements (it belongs to the
  // namespace), the whole text given for elements created with a prefixed name.
  std::string Name() const;
  // An empty name raises "O nome do nó não pode ser vazio.".
  void SetName(const std::string& name);
  // Name after its first ":" (all of it when there is none).
  std::string LocalName() const;
  TRUViXmlNodeType NodeType() const;

  TRUViXMLNamespaceList& Namespaces() { return namespaces_; }
  TRUViXMLNodeList& Childrens() { return childrens_; }
  TRUViXMLAttributeList& Attributes() { return attributes_; }
  const TRUViXMLNamespaceList& Namespaces() const { return namespaces_; }
  const TRUViXMLNodeList& Childrens() const { return childrens_; }
  const TRUViXMLAttributeList& Attributes() const { return attributes_; }

  // The text of the node and all its descendants.
  std::string Content() const;
  // A value holding "<![CDATA[" appends a CDATA child with the text between the markers
  // ("]]>" or the end); any other value is appended to the node's text and escaped on
  // output. Setting it twice appends twice.
  void SetContent(const std::string& value);
  // The serialisation of the node with its subtree / of each child in turn, unformatted.
  std::string OuterXml() const;
  std::string InnerXml() const;

  bool FloatIsIntString() const { return floatIsIntString_; }
  void SetFloatIsIntString(bool value) { floatIsIntString_ = value; }

  // A new element appended as the last child, its namespace declared when given.
  TRUViXmlNode* AddChild(const std::string& name, const std::string& ns = "",
                         const std::string& prefix = "");
  // Links the node as the last child and keeps its wrapper in Childrens; returns it. A
  // null wrapper is ignored (null result). A text node that libxml2 merges into a
  // preceding text child is freed, and that child's wrapper is returned.
  TRUViXmlNode* AppendChild(std::unique_ptr<TRUViXmlNode> node);
  // AppendChild for a node the caller is done with: a node none of whose descendants,
  // attributes or declarations has a wrapper loses its own, which is made again when
  // Childrens reaches it. Writers append most of their fields this way.
  void AppendLeaf(std::unique_ptr<TRUViXmlNode> node);
  // AppendLeaf for an unlinked libxml2 node of this document that has no wrapper, which
  // passes to this node's tree: no wrapper is made for it unless Childrens already wraps
  // every child. A null node is ignored; on failure the node is freed and the error raised
  // as AppendChild raises it.
  void AppendLeafNode(_xmlNode* node);
  // Parses "<a>" + text + "</a>" and appends a deep copy of each element of it, in order;
  // text, comments and other nodes of the fragment are dropped. An empty text does
  // nothing; a fragment that does not parse raises with libxml2's message and appends
  // nothing.
  void ImportXml(const std::string& xml);
  // Sets or replaces the attribute (one entry per name). An empty name raises "O nome do
  // atributo não pode ser vazio.", a refusal "Erro ao adicionar atributo".
  void SetAttribute(const std::string& name, const std::string& content);
  // Declares a namespace on the node (the default one when the prefix is blank) without
  // binding the node to it. A blank URI raises "Erro Namespace não pode ser vazio ou
  // nulo", a prefix already declared here "Erro ao adicionar namespace".
  void SetNamespace(const std::string& href, const std::string& prefix = "");
  // Removes the first text child, then appends a text child holding `content`.
  void SetText(const std::string& content);

  // Each call delivers the next item and true; after the last, null and false, and the
  // following call starts again from the first.
  bool GetNextChild(TRUViXmlNode*& node);
  bool GetNextAttribute(TRUViXmlAttribute*& attribute);
  bool GetNextNamespace(TRUViXmlNamespace*& ns);

  std::string AsString() const { return Content(); }
  // rtl::StrToInt / StrToFloat (process default format) of Content; a bad text raises
  // rtl::EConvertError.
  int AsInteger() const;
  double AsDouble() const;
  // Content read with the day, month and year order and the separators of `format` (a
  // blank separates its date part from its time part, as "dd/mm/yyyy hh:nn:ss"); an empty
  // text or "0" gives 0; a bad text raises rtl::EConvertError.
  rtl::TDateTime AsDateTime(const std::string& format) const;
  rtl::TDateTime AsDate(const std::string& format) const;
  rtl::TDateTime AsTime(const std::string& format) const;

private:
  friend class TRUViXmlDocument;
  friend class TRUViXMLNodeList;
  friend class TRUViXMLAttributeList;
  friend class TRUViXMLNamespaceList;
  // Lets go of the node and of every node below without freeing them: their tree is freed
  // in one go by whoever frees this node.
  void Soltar();
  void SetDocumentTree(TRUViXmlDocument* document);
  void SyncLastChild();
  TRUViXmlNamespace* DeclareNamespace(const std::string& href, const std::string& prefix);

  TRUViXmlDocument* document_;
  _xmlNode* node_;
  TRUViXMLNamespaceList namespaces_;
  TRUViXMLNodeList childrens_;
  TRUViXMLAttributeList attributes_;
  int childCursor_ = -1;
  int attributeCursor_ = -1;
  int namespaceCursor_ = -1;
  bool floatIsIntString_ = false;
};

class TRUViXmlAttribute {
public:
  // Wraps an attribute of `node`'s element; destroying the wrapper removes the attribute.
  TRUViXmlAttribute(TRUViXmlNode* node, _xmlAttr* attribute);
  ~TRUViXmlAttribute();
  TRUViXmlAttribute(const TRUViXmlAttribute&) = delete;
  TRUViXmlAttribute& operator=(const TRUViXmlAttribute&) = delete;

  TRUViXmlNode* Node() const { return node_; }
  std::string Name() const;
  // Renames the attribute keeping its value; an empty name raises "O nome do atributo não
  // pode ser vazio.".
  void SetName(const std::string& name);
  std::string Content() const;
  void SetContent(const std::string& value);

private:
  friend class TRUViXmlNode;
  friend class TRUViXMLAttributeList;
  TRUViXmlNode* node_;
  _xmlAttr* attribute_;
};

class TRUViXmlNamespace {
public:
  // Takes ownership of a declaration made on `node`'s element; destroying the wrapper
  // unlinks and frees it, and elements and attributes bound to it lose their namespace.
  TRUViXmlNamespace(TRUViXmlNode* node, _xmlNs* ns);
  ~TRUViXmlNamespace();
  TRUViXmlNamespace(const TRUViXmlNamespace&) = delete;
  TRUViXmlNamespace& operator=(const TRUViXmlNamespace&) = delete;

  TRUViXmlNode* Node() const { return node_; }
  // Changing the prefix or the URI replaces the declaration in place; what was bound to
  // the old one is bound to the new one. A prefix already declared on the element raises
  // "Erro ao adicionar namespace", a blank URI "Erro Namespace não pode ser vazio ou nulo".
  std::string Prefixo() const;
  void SetPrefixo(const std::string& prefix);
  std::string Content() const;
  void SetContent(const std::string& href);

private:
  friend class TRUViXmlNode;
  friend class TRUViXMLNamespaceList;
  void Replace(const std::string& href, const std::string& prefix);
  TRUViXmlNode* node_;
  _xmlNs* ns_;
};

class TRUViXmlDocument {
public:
  // A document of XML version "1.0"; with a name, its root element of that name (no
  // namespace binding), on which `ns` is declared when given.
  explicit TRUViXmlDocument(const std::string& name = "", const std::string& ns = "",
                            const std::string& prefix = "");
  ~TRUViXmlDocument();
  TRUViXmlDocument(const TRUViXmlDocument&) = delete;
  TRUViXmlDocument& operator=(const TRUViXmlDocument&) = delete;

  _xmlDoc* XmlDoc() const { return doc_.get(); }
  std::string Name() const;
  // Null when the document has no root.
  TRUViXmlNode* Root() const { return root_.get(); }
  // Frees the previous root with its tree and makes `root` the document's root element.
  void SetRoot(std::unique_ptr<TRUViXmlNode> root);
  // Default {xsoFormat, xsoAsXml}: indented, with the XML declaration.
  TSaveOptions SaveOptions() const { return saveOptions_; }
  void SetSaveOptions(TSaveOptions options) { saveOptions_ = options; }

  // An element of this document not yet linked anywhere; a prefixed name stays one name.
  std::unique_ptr<TRUViXmlNode> CreateElement(const std::string& name, const std::string& ns = "",
                                              const std::string& prefix = "");
  std::unique_ptr<TRUViXmlNode> CreateCDATA(const std::string& content);

  // The document serialised in UTF-8 with SaveOptions.
  std::string Xml() const;
  // Writes Xml() to the file through rtl::WriteFileBytes (the old file stays whole on
  // failure; rtl::EFCreateError).
  void SaveToFile(const std::string& filename) const;
  void SaveToStream(rtl::TStream& stream) const;

  // Parse a text, a file or the rest of a stream. On failure the document stays as it was
  // and ERUViXmlException carries libxml2's message ("Não foi possível carregar a
  // biblioteca LibXml2." when the library is not ready); an input above kTamanhoMaximoXml
  // is refused before parsing.
  void LoadFromXml(const std::string& xml);
  void LoadFromFile(const std::string& filename);
  void LoadFromStream(rtl::TStream& stream);

  // Frees the root with its tree; Root() becomes null.
  void Clear();

  // Gives the document a dictionary of names, so that its elements and attributes share
  // their names instead of holding a copy each: for the documents the writers build. It is
  // the one the last such document freed on this thread left, when there is one; a parsed
  // document has its own and keeps it. Nodes moved to another document through this layer
  // take their names along.
  void UsarDicionarioDeNomes();

private:
  struct TLiberarDoc {
    void operator()(_xmlDoc* doc) const;
  };
  void Adopt(_xmlDoc* parsed);

  // Declared before the root, so the root's tree is freed first.
  std::unique_ptr<_xmlDoc, TLiberarDoc> doc_;
  std::unique_ptr<TRUViXmlNode> root_;
  TSaveOptions saveOptions_ = xsoFormat | xsoAsXml;
  bool dicionarioDeNomes_ = false;  // doc_ holds the dictionary UsarDicionarioDeNomes gave
};

}  // namespace dfe
