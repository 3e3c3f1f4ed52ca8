// The XML-signature back end of the SSL facade on libxml2: enveloped XMLDSig signatures of
// one element of a document (the element whose Id the signature references), checks of such
// signatures, and validation against XSD files. libxml2 parses, canonicalises, validates and
// serialises; digests, RSA signatures and certificates come from the facade's crypto back
// end. Documents are parsed with the binding's safe parser (no network, no DTD, no external
// entities). A signer belongs to its facade's thread. Its first use sets libxml2's output
// defaults on the calling thread (empty elements written as a start and an end tag, so the
// document layer writes them so too from then on); the signer's own output does not depend
// on them.
#pragma once

#include <memory>
#include <string>

struct _xmlDoc;
struct _xmlNode;

#include "fiscal/core/dfe_ssl.h"

namespace dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ssl) : TDFeSSLXmlSignClass(ssl) {}

  std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

  // Signs the element infElement (a prefix before ":" is ignored) with the facade's SSLDgst
  // and SSLC14NMode and its certificate: an existing signature is removed, and the new
  // Signature (with the certificate) becomes the last child of docElement (empty: the root).
  // The Reference URI is "#" + the value of idAttr (empty: "Id") found after docElement in
  // the text; without one the whole document is signed. signatureNode and
  // selectionNamespaces are ignored (always "Signature" in the XMLDSig namespace);
  // idSignature and idSignatureValue are written verbatim into the Signature and
  // SignatureValue start tags. Line breaks are dropped before signing, so the result has
  // none; its UTF-8 declaration is kept, and a text that declared no UTF-8 comes back
  // without a declaration. Every failure raises ERUViDFeException: "Erro: Falha ao
  // interpretar o XML \"xmlParseDoc\" --> <code> - <libxml2 text>", "Erro: Falha ao
  // localizar o nó de Assinatura" (no infElement), "Nenhum elemento encontrado" (no
  // docElement), "Erro ao aplicar transformação C14N", or the crypto back end's own.
  std::string Assinar(const std::string& conteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& signatureNode,
                      const std::string& selectionNamespaces, const std::string& idSignature,
                      const std::string& idAttr, const std::string& idSignatureValue) override;

  // The writer's document signed where it stands (the Signature appended to it, through its
  // wrappers), without writing and parsing it again: the same bytes as Assinar of
  // documento.Xml(). Empty (the facade signs the text) when the tree could differ from its
  // text parsed again (other save options, line breaks, characters the parser refuses,
  // names prefixed without a namespace) or its Id cannot be told from the tree.
  std::string AssinarDocumento(TRUViXmlDocument& documento, const std::string& docElement,
                               const std::string& infElement) override;

  // True when the document is valid against the XSD file arqSchema, whose includes and
  // imports are read from their paths relative to it. Otherwise false with msgErro: the
  // parse failure, "Error: não foi possivel criar um contexto de validação para o Schema",
  // "Erro: Schema inválido", "Erro: Não foi possivel criar um contexto para o Schema" (each
  // followed by " --> <code> - <libxml2 text>"), or for an invalid document " --> <code> -
  // <text>" of libxml2's last error ("Erro indefinido, ao validar o Documento com o Schema"
  // when it has none).
  bool Validar(const std::string& conteudoXML, const std::string& arqSchema,
               std::string& msgErro) override;

  // True when the signature found for infElement (as Assinar places it) holds: the digest
  // of the referenced content (the element, or the whole document for an empty URI, the
  // signature itself left out) equals DigestValue, and SignatureValue is the signature of
  // SignedInfo by the certificate in X509Certificate. Otherwise false with msgErro: the
  // parse failure, "Erro: Falha ao localizar o nó Raiz", "Erro: Falha ao localizar o nó de
  // Assinatura", "DigestValue não confere. Conteúdo de \"<infElement>\" foi alterado"; a
  // failed signature check leaves it empty. Raises only for an unknown digest
  // (ObterDigestDaAssinatura). The facade's certificate is unloaded in every case.
  bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                           const std::string& infElement, const std::string& signatureNode,
                           const std::string& selectionNamespaces,
                           const std::string& idSignature, const std::string& idAttr) override;

private:
  // Signs the parsed or built document: an existing signature is removed, the template
  // appended to docElement (through dono's wrappers when given), the digest and signature
  // computed and the document serialised (its declaration only with comDeclaracao).
  // `verificado` (only where there is no signature to remove): the element signed, whose
  // subtree is checked here as it is canonicalised, the rest of the document having been
  // checked by the caller; when it would not parse back unchanged, nothing is touched,
  // `*reparsavel` turns false and "" is returned.
  std::string AssinarArvore(_xmlDoc* doc, TRUViXmlDocument* dono, const std::string& id,
                            const std::string& docElement, const std::string& infElement,
                            const std::string& idSignature, const std::string& idSignatureValue,
                            bool comDeclaracao, const _xmlNode* verificado = nullptr,
                            bool* reparsavel = nullptr);
  // The library is ready (else "Erro ao inicializar a Biblioteca LibXML2"); the first time,
  // this thread's output defaults are set.
  void PrepararLibXml2();

  bool libXml2Inicializada_ = false;
  // The parsed signature template of the usual call, for the digest and canonicalisation
  // it was made with.
  std::shared_ptr<_xmlDoc> modelo_;
  TSSLC14NMode modeloModo_ = cmC14N_1_0;
  TSSLDgst modeloDigest_ = dgstSHA1;
};

// The facade's maker for xsLibXml2 (see RegistrarSSLXmlSignLibXml2).
std::unique_ptr<TDFeSSLXmlSignClass> NovoDFeSSLXmlSignLibXml2(TDFeSSL& ssl);

}  // namespace dfe
