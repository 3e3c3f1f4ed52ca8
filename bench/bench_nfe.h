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

#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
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

// The key pair of the benchmarks' PFX, loaded with OpenSSL alone.
class TChaveNFe : public TChave {
public:
  TChaveNFe() : TChave(Pfx(), kSenha) {}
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
