// What the NF-e benchmarks share: the test key, notes of a given number of items written by
// the project's writer, and the floors every XML figure is measured against, each done the
// plain way with libxml2 or OpenSSL alone (bare parse, bare RSA signature, bare C14N of the
// signed element plus one RSA verification). Header-only: each benchmark program compiles
// only its own .cpp.
//
// The key is the benchmarks' PFX (bench_pfx.h).
#pragma once

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <stdexcept>
#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/files.h"

namespace bench {

inline constexpr const char* kSenha = "senha123";

// The same bytes for the whole run.
inline const std::string& Pfx() {
  static const std::string pfx = PfxDoBench(kSenha);
  return pfx;
}

// The facade as the note list uses it: OpenSSL, the libxml2 signer, the key loaded.
inline void Configurar(dfe::TDFeSSL& ssl) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(Pfx());
  ssl.SetSenha(kSenha);
  ssl.CarregarCertificado();
}

// The normal-regime note of the tests with `itens` items of ICMS 00, PIS and COFINS, not
// signed.
inline nfe::TNFe NotaComItens(int itens) {
  nfe::TNFe n = nfe::exemplos::NotaUmItem();
  n.Det.Clear();
  n.pag.Clear();
  for (int i = 0; i < itens; ++i) nfe::exemplos::ICMS00(nfe::exemplos::NovoItem(n, 2, 10.5), 18);
  nfe::exemplos::FecharTotais(n);
  nfe::exemplos::PagamentoEmDinheiro(n);
  n.InfAdic.infCpl = "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL";
  return n;
}

inline std::string Escrever(nfe::TNFe& n) {
  nfe::TNFeXmlWriter w(n);
  w.GerarXml();
  return w.Document().Xml();
}

// The note signed as the note list signs it (write, sign infNFe, keep the signature in the
// model) and then authorised: the nfeProc text with its protocol.
inline std::string Autorizada(nfe::TNFe n, dfe::TDFeSSL& ssl) {
  const std::string assinado = ssl.Assinar(Escrever(n), "NFe", "infNFe");
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(assinado);
  dfe::LerAssinatura(doc.Root()->Childrens().FindAnyNs("Signature"), n.signature);
  nfe::TProtocoloDFe& p = n.procNFe;
  p.tpAmb = dfe::taHomologacao;
  p.verAplic = "SP_NFE_PL009_V4";
  p.chDFe = n.infNFe.ID.substr(3);
  p.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  p.nProt = "135240000012345";
  p.digVal = n.signature.DigestValue;
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e";
  return Escrever(n);
}

// ---- Floors, libxml2 and OpenSSL alone ----------------------------------------------------

// The bare parse and free of a text, as any libxml2 program reads a document.
inline void ParseNu(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  if (doc == nullptr) throw std::runtime_error("xmlReadMemory failed");
  xmlFreeDoc(doc);
}

// The key pair of the PFX, loaded with OpenSSL alone.
class TChave {
public:
  TChave() {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    const std::string& pfx = Pfx();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pfx.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(pfx.size()));
    if (p12 == nullptr || PKCS12_parse(p12, kSenha, &chave_, &cert_, nullptr) != 1)
      throw std::runtime_error("the bench PFX does not open");
    PKCS12_free(p12);
  }
  ~TChave() {
    EVP_PKEY_free(chave_);
    X509_free(cert_);
  }
  TChave(const TChave&) = delete;
  TChave& operator=(const TChave&) = delete;

  // One RSA PKCS#1 v1.5 SHA-1 signature of the bytes, its contexts made for the call.
  std::string Assinar(const std::string& dados) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string assinatura(static_cast<size_t>(EVP_PKEY_get_size(chave_)), '\0');
    size_t tamanho = assinatura.size();
    const bool ok =
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave_) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("EVP_DigestSign failed");
    assinatura.resize(tamanho);
    return assinatura;
  }

  // One RSA verification with the certificate's public key.
  bool Verificar(const std::string& dados, const std::string& assinatura) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok =
        EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, X509_get0_pubkey(cert_)) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()),
                         assinatura.size(), reinterpret_cast<const unsigned char*>(dados.data()),
                         dados.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
  }

private:
  EVP_PKEY* chave_ = nullptr;
  X509* cert_ = nullptr;
};

inline int DentroDe(void* apice, xmlNodePtr no, xmlNodePtr pai) {
  const xmlNode* alvo = (no == nullptr || no->type == XML_NAMESPACE_DECL) ? pai : no;
  for (; alvo != nullptr; alvo = alvo->parent)
    if (alvo == apice) return 1;
  return 0;
}

// The first element named `nome` in document order.
inline xmlNodePtr Procurar(xmlNodePtr no, const char* nome) {
  for (; no != nullptr; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(no->name, BAD_CAST nome)) return no;
    if (xmlNodePtr achado = Procurar(no->children, nome)) return achado;
  }
  return nullptr;
}

// The canonical form (C14N 1.0, no comments) of the element's subtree in its document, the
// way libxml2 canonicalises a node set: a visibility callback over the document.
inline std::string C14NNu(xmlDocPtr doc, xmlNodePtr apice) {
  xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
  const int r = xmlC14NExecute(doc, DentroDe, apice, XML_C14N_1_0, nullptr, 0, saida);
  std::string texto;
  if (r >= 0)
    texto.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                 xmlOutputBufferGetSize(saida));
  xmlOutputBufferClose(saida);
  if (r < 0) throw std::runtime_error("xmlC14NExecute failed");
  return texto;
}

}  // namespace bench
