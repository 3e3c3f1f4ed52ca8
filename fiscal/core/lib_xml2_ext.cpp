#include "fiscal/core/lib_xml2_ext.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fiscal/core/xml_texto_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// libxml2 keeps its initialisation per process, so its flag is process-wide too.
std::atomic<bool>& Inicializada() {
  static std::atomic<bool> flag{false};
  return flag;
}

// A run-time library of another major version, or older than our headers, may lack what
// the headers promise.
bool VersaoCompativel() {
  const int versao = std::atoi(xmlParserVersion);
  return versao / 10000 == LIBXML_VERSION / 10000 && versao >= LIBXML_VERSION;
}

// Options that would load or substitute outside content, validate against a DTD, drop
// blanks (a signed document must keep its bytes) or lift libxml2's own size limits.
constexpr int kOpcoesInseguras = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR |
                                 XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE | XML_PARSE_NOBLANKS |
                                 XML_PARSE_HUGE;
// Errors go to the last-error record only, never to standard error.
constexpr int kOpcoesFixas = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// No reply, note or event needs a DTD, and an internal subset is how entity bombs and
// external entities get in: the parse stops at the DOCTYPE, before any declaration is read.
void RecusaDoctype(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

// Bumped by FinalizarLibXml2: a context kept from before the clean-up is not reused.
std::atomic<unsigned>& Geracao() {
  static std::atomic<unsigned> geracao{0};
  return geracao;
}

// The names the documents of a thread keep meeting (element, attribute and namespace
// names, and the short and blank texts libxml2 keeps in a dictionary), in a dictionary that
// nothing writes to once it is made. Each document gets a small dictionary of its own on top
// of it: its parse finds the usual names there instead of adding them one by one (about a
// sixth of a note's parse), while documents stay independent of each other and of the
// thread that parsed them, since the shared one is only read. When a document brings many
// names it did not hold, a new one is made with them; the old one lives on in the documents
// that use it. Bounded, so outside XML with endless new names cannot make it grow.
class TVocabulario {
public:
  TVocabulario() = default;
  TVocabulario(const TVocabulario&) = delete;
  TVocabulario& operator=(const TVocabulario&) = delete;
  ~TVocabulario() { Liberar(); }

  // An empty dictionary for the next document, over the known names.
  xmlDictPtr NovoDicionario() const {
    xmlDictPtr dict = base_ != nullptr ? xmlDictCreateSub(base_) : xmlDictCreate();
    if (dict != nullptr) xmlDictSetLimit(dict, XML_MAX_DICTIONARY_LIMIT);
    return dict;
  }

  // Learns the names the parsed document had to add to its own dictionary, when they are
  // many: a new kind of document, not the odd new code.
  void Aprender(xmlDocPtr doc) {
    if (doc == nullptr || doc->dict == nullptr || nomes_.size() >= kMaximoNomes) return;
    const int proprios = xmlDictSize(doc->dict) - (base_ != nullptr ? xmlDictSize(base_) : 0);
    if (proprios <= kNovosParaAprender) return;
    const std::size_t antes = nomes_.size(), bytesAntes = bytes_;
    std::unordered_set<std::string_view> novos;
    const auto anotar = [&](const xmlChar* texto) { Anotar(doc->dict, texto, novos); };
    for (xmlNodePtr no = doc->children; no != nullptr;) {
      if (no->type == XML_ELEMENT_NODE) {
        anotar(no->name);
        for (xmlNsPtr ns = no->nsDef; ns != nullptr; ns = ns->next) {
          anotar(ns->prefix);
          anotar(ns->href);
        }
        for (xmlAttrPtr a = no->properties; a != nullptr; a = a->next) {
          anotar(a->name);
          if (a->children != nullptr) anotar(a->children->content);
        }
      } else if (no->type == XML_TEXT_NODE) {
        anotar(no->content);
      }
      // Document order without recursion: the depth is the document's.
      if (no->type == XML_ELEMENT_NODE && no->children != nullptr) {
        no = no->children;
        continue;
      }
      while (no != nullptr && no->next == nullptr)
        no = no->parent == reinterpret_cast<xmlNodePtr>(doc) ? nullptr : no->parent;
      if (no != nullptr) no = no->next;
    }
    if (nomes_.size() == antes) return;
    xmlDictPtr novo = xmlDictCreate();
    bool feito = novo != nullptr;
    for (std::size_t i = 0; feito && i < nomes_.size(); ++i)
      feito = xmlDictLookup(novo, BAD_CAST nomes_[i].data(), static_cast<int>(nomes_[i].size())) !=
              nullptr;
    if (!feito) {
      if (novo != nullptr) xmlDictFree(novo);
      nomes_.resize(antes);
      bytes_ = bytesAntes;
      return;
    }
    if (base_ != nullptr) xmlDictFree(base_);
    base_ = novo;
  }

  void Liberar() {
    if (base_ != nullptr) xmlDictFree(base_);
    Esquecer();
  }
  // Lets go without freeing (a dictionary of before a clean-up of the library).
  void Esquecer() {
    base_ = nullptr;
    nomes_.clear();
    bytes_ = 0;
  }

private:
  static constexpr std::size_t kMaximoNomes = 4096;
  static constexpr std::size_t kMaximoBytes = 128 * 1024;
  static constexpr int kNovosParaAprender = 8;

  // Only what libxml2 put in the document's dictionary, and not yet known; `novos` holds
  // this document's new names (its texts live as long as the document).
  void Anotar(xmlDictPtr dict, const xmlChar* texto, std::unordered_set<std::string_view>& novos) {
    if (texto == nullptr || nomes_.size() >= kMaximoNomes) return;
    const std::string_view nome(reinterpret_cast<const char*>(texto));
    if (bytes_ + nome.size() > kMaximoBytes || xmlDictOwns(dict, texto) != 1) return;
    if (base_ != nullptr && xmlDictExists(base_, texto, static_cast<int>(nome.size())) != nullptr)
      return;
    if (!novos.insert(nome).second) return;
    nomes_.emplace_back(nome);
    bytes_ += nome.size();
  }

  xmlDictPtr base_ = nullptr;
  std::vector<std::string> nomes_;
  std::size_t bytes_ = 0;
};

// The parser context of the calling thread, kept between parses: making one costs about a
// sixth of parsing a note. Each parse starts from xmlCtxtReset, a default SAX handler and
// no options, so nothing one parse set reaches the next; each document gets a dictionary of
// its own over the thread's vocabulary (above).
class TContextoLeitura {
public:
  static constexpr std::size_t kMargemMaxima = 256;

  ~TContextoLeitura() { Liberar(); }

  // A context ready for a new parse of `buffer` (followed by `margem` blanks), or null when
  // libxml2 cannot make one.
  xmlParserCtxtPtr Preparar(const char* buffer, std::size_t size, std::size_t margem) {
    const unsigned geracao = Geracao().load(std::memory_order_acquire);
    // A context of another thread made before a clean-up is left behind: freeing it now
    // would reach into libxml2's state of then.
    if (ctxt_ != nullptr && geracao_ != geracao) {
      ctxt_ = nullptr;
      serie_ = nullptr;
      vocabulario_.Esquecer();
    }
    if (ctxt_ == nullptr) {
      ctxt_ = xmlNewParserCtxt();
      geracao_ = geracao;
      if (ctxt_ == nullptr) return nullptr;
    } else {
      // The reset frees what the last parse kept, against the dictionary it used; only then
      // is the dictionary replaced (the last document holds its own reference to it).
      xmlCtxtReset(ctxt_);
    }
    xmlDictPtr novo = DicionarioDoDocumento();
    if (novo == nullptr) return Descartar();
    xmlDictFree(ctxt_->dict);
    ctxt_->dict = novo;
    ctxt_->str_xml = xmlDictLookup(novo, BAD_CAST "xml", 3);
    ctxt_->str_xmlns = xmlDictLookup(novo, BAD_CAST "xmlns", 5);
    ctxt_->str_xml_ns = xmlDictLookup(novo, XML_XML_NAMESPACE, 36);
    if (ctxt_->sax == nullptr || xmlSAXVersion(ctxt_->sax, 2) != 0) return Descartar();
    ctxt_->options = 0;
    xmlParserInputBufferPtr entrada =
        xmlParserInputBufferCreateMem(buffer, static_cast<int>(size), XML_CHAR_ENCODING_NONE);
    if (entrada == nullptr) return Descartar();
    if (margem > 0) {
      static const std::string kBrancos(kMargemMaxima, ' ');
      if (xmlParserInputBufferPush(entrada, static_cast<int>(margem), kBrancos.data()) < 0) {
        xmlFreeParserInputBuffer(entrada);
        return Descartar();
      }
    }
    xmlParserInputPtr fluxo = xmlNewIOInputStream(ctxt_, entrada, XML_CHAR_ENCODING_NONE);
    if (fluxo == nullptr) {
      xmlFreeParserInputBuffer(entrada);
      return Descartar();
    }
    if (inputPush(ctxt_, fluxo) < 0) {
      xmlFreeInputStream(fluxo);
      return Descartar();
    }
    return ctxt_;
  }

  // After a parse that made `doc`; a series' dictionary holds what its documents brought.
  void Aprender(xmlDocPtr doc) {
    if (series_ == 0) vocabulario_.Aprender(doc);
  }

  void AbrirSerie() { ++series_; }
  void FecharSerie() {
    if (series_ > 0 && --series_ == 0) SoltarSerie();
  }

  // Frees the context (a failed preparation, or the clean-up of the library).
  xmlParserCtxtPtr Descartar() {
    Liberar();
    return nullptr;
  }

private:
  // Names a series may gather before its dictionary is replaced by a fresh one (its
  // documents keep the old one): outside text with endless new short values cannot make it
  // reach libxml2's dictionary limit, where a parse fails.
  static constexpr std::size_t kMaximoNomesDaSerie = 65536;

  // A new dictionary over the vocabulary or, in a series, the series' one; the caller owns
  // one reference.
  xmlDictPtr DicionarioDoDocumento() {
    if (series_ == 0) return vocabulario_.NovoDicionario();
    if (serie_ != nullptr && xmlDictSize(serie_) > static_cast<int>(kMaximoNomesDaSerie))
      SoltarSerie();
    if (serie_ == nullptr) serie_ = vocabulario_.NovoDicionario();
    if (serie_ == nullptr || xmlDictReference(serie_) != 0) return nullptr;
    return serie_;
  }

  void SoltarSerie() {
    if (serie_ != nullptr && geracao_ == Geracao().load(std::memory_order_acquire))
      xmlDictFree(serie_);
    serie_ = nullptr;
  }

  void Liberar() {
    SoltarSerie();
    if (geracao_ == Geracao().load(std::memory_order_acquire)) {
      if (ctxt_ != nullptr) xmlFreeParserCtxt(ctxt_);
      vocabulario_.Liberar();
    } else {
      vocabulario_.Esquecer();
    }
    ctxt_ = nullptr;
  }

  xmlParserCtxtPtr ctxt_ = nullptr;
  unsigned geracao_ = 0;
  TVocabulario vocabulario_;
  int series_ = 0;
  xmlDictPtr serie_ = nullptr;
};

TContextoLeitura& ContextoDaThread() {
  thread_local TContextoLeitura contexto;
  return contexto;
}

// Parses with the thread's context rather than xmlReadMemory: a context made by libxml2
// starts from its process defaults, and a caller that turned on entity substitution or
// external-DTD loading there would otherwise re-enable both for every later parse.
xmlDocPtr Analisar(const char* buffer, std::size_t size, std::size_t margem, const char* url,
                   const char* encoding, int options) {
  xmlResetLastError();
  TContextoLeitura& contexto = ContextoDaThread();
  xmlParserCtxtPtr ctxt = contexto.Preparar(buffer, size, margem);
  if (ctxt == nullptr) return nullptr;
  bool doctype = false;
  ctxt->_private = &doctype;
  ctxt->sax->internalSubset = RecusaDoctype;
  ctxt->sax->externalSubset = nullptr;
  xmlCtxtUseOptions(ctxt, (options & ~kOpcoesInseguras) | kOpcoesFixas);
  ctxt->options &= ~kOpcoesInseguras;
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  if (encoding != nullptr) {
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding))
      xmlSwitchToEncoding(ctxt, handler);
  }
  if (url != nullptr && ctxt->input != nullptr && ctxt->input->filename == nullptr)
    ctxt->input->filename = reinterpret_cast<char*>(::xmlStrdup(BAD_CAST url));
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  ctxt->_private = nullptr;
  if ((doctype || !ctxt->wellFormed) && doc != nullptr) {
    ::xmlFreeDoc(doc);
    doc = nullptr;
  }
  contexto.Aprender(doc);
  if (doctype)
    throw ERUViXmlException(
        "Documento XML recusado: a declaração DOCTYPE não é aceita (nenhum documento fiscal "
        "usa DTD).");
  return doc;
}

// Documents up to this size are parsed with blanks after their bytes, which the parse skips
// past the root element: the parser asks its input for more at every step through the last
// 250 bytes of a document, about an eighth of a small note's parse, and with the blanks it
// always has enough. Only where the bytes are read as they are: no encoding given or detected
// that would turn the blanks into other characters.
constexpr std::size_t kMaiorComMargem = std::size_t{1} << 20;

std::size_t MargemDe(const char* buffer, std::size_t size, const char* encoding) {
  if (encoding != nullptr || size < 4 || size > kMaiorComMargem) return 0;
  const xmlCharEncoding detectada =
      xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(buffer), 4);
  return detectada == XML_CHAR_ENCODING_NONE || detectada == XML_CHAR_ENCODING_UTF8
             ? TContextoLeitura::kMargemMaxima
             : 0;
}

// A document that does not parse with the blanks is parsed again without them, so that its
// error is the one of its own bytes.
xmlDocPtr LerSeguro(const char* buffer, std::size_t size, const char* url, const char* encoding,
                    int options) {
  VerificarTamanhoXml(size);
  const std::size_t margem = MargemDe(buffer, size, encoding);
  xmlDocPtr doc = Analisar(buffer, size, margem, url, encoding, options);
  if (doc == nullptr && margem > 0) doc = Analisar(buffer, size, 0, url, encoding, options);
  return doc;
}

}  // namespace

TSerieDeLeituras::TSerieDeLeituras() { ContextoDaThread().AbrirSerie(); }

TSerieDeLeituras::~TSerieDeLeituras() { ContextoDaThread().FecharSerie(); }

void VerificarTamanhoXml(std::size_t tamanho) {
  if (tamanho > kTamanhoMaximoXml)
    throw ERUViXmlException("XML de " + rtl::IntToStr(static_cast<int64_t>(tamanho)) +
                            " bytes excede o tamanho máximo permitido de " +
                            rtl::IntToStr(static_cast<int64_t>(kTamanhoMaximoXml)) +
                            " bytes (50 MiB).");
}

std::mutex& LibXml2Lock() {
  static std::mutex lock;
  return lock;
}

bool InicializarLibXml2() {
  if (Inicializada().load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(LibXml2Lock());
  if (Inicializada().load(std::memory_order_relaxed)) return true;
  // xmlInitParser runs the encoding, globals and thread set-up itself, once.
  xmlInitParser();
  if (!VersaoCompativel()) return false;
  Inicializada().store(true, std::memory_order_release);
  return true;
}

bool LibXml2Inicializada() { return Inicializada().load(std::memory_order_acquire); }

bool FinalizarLibXml2() {
  std::lock_guard<std::mutex> guard(LibXml2Lock());
  if (!Inicializada().load(std::memory_order_relaxed)) return true;
  ContextoDaThread().Descartar();
  Geracao().fetch_add(1, std::memory_order_acq_rel);
  xmlCleanupParser();
  Inicializada().store(false, std::memory_order_release);
  return false;
}

std::string UltimoErroLibXml2(const std::string& semErro) {
  const xmlError* erro = ::xmlGetLastError();
  if (erro == nullptr || erro->message == nullptr) return semErro;
  std::string texto = rtl::TrimRight(rtl::DecodeAnsiFallback(erro->message));
  return texto.empty() ? semErro : texto;
}

// ---- Documents and parsing -------------------------------------------------------------

_xmlDoc* xmlParseDoc(const xmlChar* cur) {
  if (!InicializarLibXml2() || cur == nullptr) return nullptr;
  const char* texto = reinterpret_cast<const char*>(cur);
  return LerSeguro(texto, std::strlen(texto), nullptr, nullptr, 0);
}

_xmlDoc* xmlParseFile(const char* filename) {
  if (!InicializarLibXml2() || filename == nullptr) return nullptr;
  std::string bytes;
  try {
    // Read at most one byte past the limit: a device or a growing file cannot make us
    // read without end.
    rtl::TFileStream arquivo(filename, rtl::fmOpenRead);
    char bloco[65536];
    for (;;) {
      const int64_t lidos = arquivo.Read(bloco, sizeof bloco);
      if (lidos <= 0) break;
      bytes.append(bloco, static_cast<std::size_t>(lidos));
      if (bytes.size() > kTamanhoMaximoXml) break;
    }
  } catch (const rtl::EInOutError&) {
    xmlResetLastError();
    return nullptr;
  }
  return LerSeguro(bytes.data(), bytes.size(), filename, nullptr, 0);
}

_xmlDoc* xmlReadMemory(const char* buffer, int size, const char* URL, const char* encoding,
                       int options) {
  if (!InicializarLibXml2() || buffer == nullptr || size < 0) return nullptr;
  return LerSeguro(buffer, static_cast<std::size_t>(size), URL, encoding, options);
}

_xmlDoc* xmlNewDoc(const xmlChar* version) {
  return InicializarLibXml2() ? ::xmlNewDoc(version) : nullptr;
}

void xmlFreeDoc(_xmlDoc* cur) {
  if (InicializarLibXml2()) ::xmlFreeDoc(cur);
}

// ---- Serialisation ---------------------------------------------------------------------

long xmlSaveDoc(_xmlSaveCtxt* ctxt, _xmlDoc* doc) {
  return InicializarLibXml2() ? ::xmlSaveDoc(ctxt, doc) : -1;
}

int xmlSaveClose(_xmlSaveCtxt* ctxt) {
  return InicializarLibXml2() ? ::xmlSaveClose(ctxt) : -1;
}

_xmlSaveCtxt* xmlSaveToFilename(const char* filename, const char* encoding, int options) {
  return InicializarLibXml2() ? ::xmlSaveToFilename(filename, encoding, options) : nullptr;
}

namespace {

int AcrescentarAoTexto(void* destino, const char* bytes, int tamanho) {
  if (tamanho > 0)
    static_cast<std::string*>(destino)->append(bytes, static_cast<std::size_t>(tamanho));
  return tamanho;
}

}  // namespace

_xmlSaveCtxt* SalvarEmTexto(std::string& destino, const char* encoding, int options) {
  return InicializarLibXml2()
             ? ::xmlSaveToIO(AcrescentarAoTexto, nullptr, &destino, encoding, options)
             : nullptr;
}

_xmlSaveCtxt* xmlSaveToBuffer(_xmlBuffer* buffer, const char* encoding, int options) {
  return InicializarLibXml2() ? ::xmlSaveToBuffer(buffer, encoding, options) : nullptr;
}

void xmlDocDumpMemory(_xmlDoc* cur, xmlChar** mem, int* size) {
  if (InicializarLibXml2()) ::xmlDocDumpMemory(cur, mem, size);
}

int xmlC14NDocDumpMemory(_xmlDoc* doc, _xmlNodeSet* nodes, int mode,
                         xmlChar** inclusive_ns_prefixes, int with_comments,
                         xmlChar** doc_txt_ptr) {
  return InicializarLibXml2() ? ::xmlC14NDocDumpMemory(doc, nodes, mode, inclusive_ns_prefixes,
                                                       with_comments, doc_txt_ptr)
                              : -1;
}

int xmlNodeDump(_xmlBuffer* buf, _xmlDoc* doc, _xmlNode* cur, int level, int format) {
  return InicializarLibXml2() ? ::xmlNodeDump(buf, doc, cur, level, format) : -1;
}

_xmlBuffer* xmlBufferCreate() { return InicializarLibXml2() ? ::xmlBufferCreate() : nullptr; }

void xmlBufferFree(_xmlBuffer* buf) {
  if (InicializarLibXml2()) ::xmlBufferFree(buf);
}

// ---- Tree ------------------------------------------------------------------------------

_xmlNode* xmlDocGetRootElement(const _xmlDoc* doc) {
  return InicializarLibXml2() ? ::xmlDocGetRootElement(doc) : nullptr;
}

_xmlNode* xmlDocSetRootElement(_xmlDoc* doc, _xmlNode* root) {
  return InicializarLibXml2() ? ::xmlDocSetRootElement(doc, root) : nullptr;
}

_xmlNode* xmlDocCopyNode(_xmlNode* node, _xmlDoc* doc, int recursive) {
  return InicializarLibXml2() ? ::xmlDocCopyNode(node, doc, recursive) : nullptr;
}

_xmlNode* xmlCopyNode(_xmlNode* node, int recursive) {
  return InicializarLibXml2() ? ::xmlCopyNode(node, recursive) : nullptr;
}

_xmlNode* xmlNewText(const xmlChar* content) {
  return InicializarLibXml2() ? ::xmlNewText(content) : nullptr;
}

_xmlNode* xmlNewDocNode(_xmlDoc* doc, _xmlNs* ns, const xmlChar* name, const xmlChar* content) {
  return InicializarLibXml2() ? ::xmlNewDocNode(doc, ns, name, content) : nullptr;
}

_xmlNode* xmlNewCDataBlock(_xmlDoc* doc, const xmlChar* content, int len) {
  return InicializarLibXml2() ? ::xmlNewCDataBlock(doc, content, len) : nullptr;
}

_xmlNode* xmlAddChild(_xmlNode* parent, _xmlNode* cur) {
  return InicializarLibXml2() ? ::xmlAddChild(parent, cur) : nullptr;
}

_xmlNode* xmlAddChildList(_xmlNode* parent, _xmlNode* cur) {
  return InicializarLibXml2() ? ::xmlAddChildList(parent, cur) : nullptr;
}

void xmlUnlinkNode(_xmlNode* cur) {
  if (InicializarLibXml2()) ::xmlUnlinkNode(cur);
}

void xmlFreeNode(_xmlNode* cur) {
  if (InicializarLibXml2()) ::xmlFreeNode(cur);
}

xmlChar* xmlNodeGetContent(const _xmlNode* cur) {
  return InicializarLibXml2() ? ::xmlNodeGetContent(cur) : nullptr;
}

void xmlNodeSetContent(_xmlNode* cur, const xmlChar* content) {
  if (InicializarLibXml2()) ::xmlNodeSetContent(cur, content);
}

void xmlNodeAddContent(_xmlNode* cur, const xmlChar* content) {
  if (InicializarLibXml2()) ::xmlNodeAddContent(cur, content);
}

void xmlNodeSetName(_xmlNode* cur, const xmlChar* name) {
  if (InicializarLibXml2()) ::xmlNodeSetName(cur, name);
}

_xmlNs* xmlNewNs(_xmlNode* node, const xmlChar* href, const xmlChar* prefix) {
  return InicializarLibXml2() ? ::xmlNewNs(node, href, prefix) : nullptr;
}

void xmlSetNs(_xmlNode* node, _xmlNs* ns) {
  if (InicializarLibXml2()) ::xmlSetNs(node, ns);
}

void xmlFreeNs(_xmlNs* cur) {
  if (InicializarLibXml2()) ::xmlFreeNs(cur);
}

xmlChar* xmlGetNoNsProp(const _xmlNode* node, const xmlChar* name) {
  return InicializarLibXml2() ? ::xmlGetNoNsProp(node, name) : nullptr;
}

_xmlAttr* xmlSetProp(_xmlNode* node, const xmlChar* name, const xmlChar* value) {
  return InicializarLibXml2() ? ::xmlSetProp(node, name, value) : nullptr;
}

int xmlRemoveProp(_xmlAttr* cur) { return InicializarLibXml2() ? ::xmlRemoveProp(cur) : -1; }

int xmlUnsetNsProp(_xmlNode* node, _xmlNs* ns, const xmlChar* name) {
  return InicializarLibXml2() ? ::xmlUnsetNsProp(node, ns, name) : -1;
}

void xmlFree(void* mem) {
  if (InicializarLibXml2() && mem != nullptr) ::xmlFree(mem);
}

// ---- Schemas ---------------------------------------------------------------------------

_xmlSchemaParserCtxt* xmlSchemaNewParserCtxt(const char* URL) {
  return InicializarLibXml2() ? ::xmlSchemaNewParserCtxt(URL) : nullptr;
}

_xmlSchema* xmlSchemaParse(_xmlSchemaParserCtxt* ctxt) {
  return InicializarLibXml2() ? ::xmlSchemaParse(ctxt) : nullptr;
}

_xmlSchemaValidCtxt* xmlSchemaNewValidCtxt(_xmlSchema* schema) {
  return InicializarLibXml2() ? ::xmlSchemaNewValidCtxt(schema) : nullptr;
}

int xmlSchemaValidateDoc(_xmlSchemaValidCtxt* ctxt, _xmlDoc* instance) {
  return InicializarLibXml2() ? ::xmlSchemaValidateDoc(ctxt, instance) : -1;
}

void xmlSchemaFreeParserCtxt(_xmlSchemaParserCtxt* ctxt) {
  if (InicializarLibXml2()) ::xmlSchemaFreeParserCtxt(ctxt);
}

void xmlSchemaFreeValidCtxt(_xmlSchemaValidCtxt* ctxt) {
  if (InicializarLibXml2()) ::xmlSchemaFreeValidCtxt(ctxt);
}

void xmlSchemaFree(_xmlSchema* schema) {
  if (InicializarLibXml2()) ::xmlSchemaFree(schema);
}

// ---- Errors and process-wide settings --------------------------------------------------

_xmlError* xmlGetLastError() { return InicializarLibXml2() ? ::xmlGetLastError() : nullptr; }

int xmlSubstituteEntitiesDefault(int val) {
  return InicializarLibXml2() ? ::xmlSubstituteEntitiesDefault(val) : -1;
}

void SetXmlLoadExtDtdDefaultValue(int value) {
  if (InicializarLibXml2()) xmlLoadExtDtdDefaultValue = value;
}

void SetXmlIndentTreeOutput(int value) {
  if (InicializarLibXml2()) xmlIndentTreeOutput = value;
}

void SetXmlSaveNoEmptyTags(int value) {
  if (InicializarLibXml2()) xmlSaveNoEmptyTags = value;
}

}  // namespace dfe
