// The libxml2 binding of the fiscal-document core: initialisation and clean-up of the library
// under one process-wide lock, and one forwarding wrapper per libxml2 call the core makes.
// Every wrapper first makes sure the library is initialised; when it is not (the run-time
// library is older than, or of another major version than, the headers we were built with)
// it returns the neutral value noted beside it and calls nothing. libxml2 is linked
// directly on Linux; only .cpp files of fiscal/core include its headers, this one merely
// names its structures. Objects returned by the wrappers belong to the caller, as in
// libxml2. The wrappers may be called from any thread; libxml2's own rules on sharing a
// document between threads apply.
//
// Every parse wrapper (xmlParseDoc, xmlParseFile, xmlReadMemory) parses outside data safely,
// whatever the caller's options and libxml2's process-wide defaults say: no network, no
// DTD loading, no external entities or external parameter entities, no validation, and at
// most kTamanhoMaximoXml bytes of input (beyond it ERUViXmlException is raised before
// anything is parsed). A document with a DOCTYPE declaration raises ERUViXmlException: the
// parse stops there, so no entity of an internal subset is ever declared or expanded.
// Blanks are always kept, so a signed document keeps its bytes.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "platform/rtl/exceptions.h"

struct _xmlAttr;
struct _xmlBuffer;
struct _xmlDoc;
struct _xmlError;
struct _xmlNode;
struct _xmlNodeSet;
struct _xmlNs;
struct _xmlSaveCtxt;
struct _xmlSchema;
struct _xmlSchemaParserCtxt;
struct _xmlSchemaValidCtxt;

namespace dfe {

// Every error of the XML binding and of the document layer (xml_document.h).
class ERUViXmlException : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// Largest XML input any parse of this layer accepts, in bytes (50 MiB): far above the
// largest batch the authorities take, far below what would exhaust a small server.
inline constexpr std::size_t kTamanhoMaximoXml = std::size_t{50} * 1024 * 1024;

// Raises ERUViXmlException naming both sizes when `tamanho` exceeds kTamanhoMaximoXml.
void VerificarTamanhoXml(std::size_t tamanho);

// While one lives, the parses of the calling thread give every document one dictionary of
// names, made by the first of them, instead of a dictionary each: for a load of many small
// documents, each read and freed on this thread before the next one is parsed. A document
// holds its own reference to the dictionary, so one kept past the series stays valid, but
// it shares the dictionary with the others of its series for its whole life: it must stay
// on this thread. Series nest: the outermost one counts.
class TSerieDeLeituras {
public:
  TSerieDeLeituras();
  ~TSerieDeLeituras();
  TSerieDeLeituras(const TSerieDeLeituras&) = delete;
  TSerieDeLeituras& operator=(const TSerieDeLeituras&) = delete;
};

// Initialises libxml2 on first use; true when the library is ready. A failed attempt is
// retried by the next call. Once ready, returns at once without taking the lock.
bool InicializarLibXml2();
// Whether the library is ready, without trying to initialise it.
bool LibXml2Inicializada();
// When the library was initialised, releases libxml2's process-wide state and marks it not
// initialised (the next wrapper call initialises it again). Call it only when no document,
// node or schema of libxml2 is alive anywhere in the process. Returns true when the library
// was not initialised before the call (nothing was done), false when it was finalised.
bool FinalizarLibXml2();
// The process-wide lock held while the library is initialised or finalised.
std::mutex& LibXml2Lock();

using xmlChar = unsigned char;

// ---- Documents and parsing (null document without the library) ------------------------
// `cur` is a zero-terminated text.
_xmlDoc* xmlParseDoc(const xmlChar* cur);
// A missing or unreadable file gives a null document.
_xmlDoc* xmlParseFile(const char* filename);
// The unsafe options are removed from `options` (see above); XML_PARSE_NONET is added.
_xmlDoc* xmlReadMemory(const char* buffer, int size, const char* URL, const char* encoding,
                       int options);
_xmlDoc* xmlNewDoc(const xmlChar* version);
void xmlFreeDoc(_xmlDoc* cur);                                   // -

// ---- Serialisation ---------------------------------------------------------------------
long xmlSaveDoc(_xmlSaveCtxt* ctxt, _xmlDoc* doc);               // -1
int xmlSaveClose(_xmlSaveCtxt* ctxt);                            // -1
_xmlSaveCtxt* xmlSaveToFilename(const char* filename, const char* encoding,
                                int options);                    // null context
_xmlSaveCtxt* xmlSaveToBuffer(_xmlBuffer* buffer, const char* encoding,
                              int options);                      // null context
void xmlDocDumpMemory(_xmlDoc* cur, xmlChar** mem, int* size);   // -
int xmlC14NDocDumpMemory(_xmlDoc* doc, _xmlNodeSet* nodes, int mode,
                         xmlChar** inclusive_ns_prefixes, int with_comments,
                         xmlChar** doc_txt_ptr);                 // -1
int xmlNodeDump(_xmlBuffer* buf, _xmlDoc* doc, _xmlNode* cur, int level,
                int format);                                     // -1
_xmlBuffer* xmlBufferCreate();                                   // null buffer
void xmlBufferFree(_xmlBuffer* buf);                             // -

// ---- Tree (null node, namespace or attribute without the library) ----------------------
_xmlNode* xmlDocGetRootElement(const _xmlDoc* doc);
_xmlNode* xmlDocSetRootElement(_xmlDoc* doc, _xmlNode* root);
_xmlNode* xmlDocCopyNode(_xmlNode* node, _xmlDoc* doc, int recursive);
_xmlNode* xmlCopyNode(_xmlNode* node, int recursive);
_xmlNode* xmlNewText(const xmlChar* content);
_xmlNode* xmlNewDocNode(_xmlDoc* doc, _xmlNs* ns, const xmlChar* name, const xmlChar* content);
_xmlNode* xmlNewCDataBlock(_xmlDoc* doc, const xmlChar* content, int len);
_xmlNode* xmlAddChild(_xmlNode* parent, _xmlNode* cur);
_xmlNode* xmlAddChildList(_xmlNode* parent, _xmlNode* cur);
void xmlUnlinkNode(_xmlNode* cur);                               // -
void xmlFreeNode(_xmlNode* cur);                                 // -
xmlChar* xmlNodeGetContent(const _xmlNode* cur);                 // null text
void xmlNodeSetContent(_xmlNode* cur, const xmlChar* content);   // -
void xmlNodeAddContent(_xmlNode* cur, const xmlChar* content);   // -
void xmlNodeSetName(_xmlNode* cur, const xmlChar* name);         // -
_xmlNs* xmlNewNs(_xmlNode* node, const xmlChar* href, const xmlChar* prefix);
void xmlSetNs(_xmlNode* node, _xmlNs* ns);                       // -
void xmlFreeNs(_xmlNs* cur);                                     // -
xmlChar* xmlGetNoNsProp(const _xmlNode* node, const xmlChar* name);  // null text
_xmlAttr* xmlSetProp(_xmlNode* node, const xmlChar* name, const xmlChar* value);
int xmlRemoveProp(_xmlAttr* cur);                                // -1
int xmlUnsetNsProp(_xmlNode* node, _xmlNs* ns, const xmlChar* name);  // -1
// Releases memory that libxml2 handed out (texts, dumps).
void xmlFree(void* mem);                                         // -

// ---- Schemas ---------------------------------------------------------------------------
_xmlSchemaParserCtxt* xmlSchemaNewParserCtxt(const char* URL);   // null context
_xmlSchema* xmlSchemaParse(_xmlSchemaParserCtxt* ctxt);          // null schema
_xmlSchemaValidCtxt* xmlSchemaNewValidCtxt(_xmlSchema* schema);  // null context
int xmlSchemaValidateDoc(_xmlSchemaValidCtxt* ctxt, _xmlDoc* instance);  // -1
void xmlSchemaFreeParserCtxt(_xmlSchemaParserCtxt* ctxt);        // -
void xmlSchemaFreeValidCtxt(_xmlSchemaValidCtxt* ctxt);          // -
void xmlSchemaFree(_xmlSchema* schema);                          // -

// ---- Errors and process-wide settings --------------------------------------------------
// The calling thread's last libxml2 error; null when there is none.
_xmlError* xmlGetLastError();                                    // null error
int xmlSubstituteEntitiesDefault(int val);                       // -1
// Setters of libxml2's process defaults: the external-DTD loading flags, indentation of
// formatted output and empty elements written as a start and an end tag. The parse
// wrappers above ignore the first (and entity substitution) on purpose.
void SetXmlLoadExtDtdDefaultValue(int value);                    // -
void SetXmlIndentTreeOutput(int value);                          // -
void SetXmlSaveNoEmptyTags(int value);                           // -

// The message of the calling thread's last libxml2 error, without its final line break;
// `semErro` when there is none.
std::string UltimoErroLibXml2(const std::string& semErro);

}  // namespace dfe
