#include "fiscal/core/dfe_xs_lib_xml2.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

using dfe::ERUViDFeException;
using qvtest::PkiFile;

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kIdNFe = "NFe35240112345678000195550010000000011000000019";

std::string Fixture(const std::string& nome) {
  return qvtest::FixturePath("dfe/dfe_xs_lib_xml2/" + nome);
}

struct TSaida {
  int codigo = -1;
  std::string texto;  // standard output and error
};

TSaida Rodar(const std::string& comando) {
  TSaida saida;
  FILE* p = popen((comando + " 2>&1").c_str(), "r");
  if (p == nullptr) return saida;
  char bloco[4096];
  size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, p)) > 0) saida.texto.append(bloco, lidos);
  const int status = pclose(p);
  saida.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return saida;
}

bool TemPrograma(const std::string& nome) {
  return Rodar("command -v " + nome + " >/dev/null").codigo == 0;
}

// The independent verifier's verdict on a signed text, with the test CA as the only trust.
TSaida XmlsecVerifica(const qvtest::TTempDir& pasta, const std::string& assinado,
                      const std::string& idAttr) {
  const std::string arquivo = pasta.File("assinado.xml");
  qvtest::WriteFile(arquivo, assinado);
  std::string comando = "xmlsec1 --verify --trusted-pem '" + PkiFile("ca.pem") + "'";
  if (!idAttr.empty()) comando += " --id-attr:Id " + idAttr;
  return Rodar(comando + " '" + arquivo + "'");
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// The text between "<tag>" and "</tag>" (first occurrence).
std::string Entre(const std::string& texto, const std::string& tag) {
  const size_t inicio = texto.find("<" + tag + ">");
  const size_t fim = texto.find("</" + tag + ">");
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  return texto.substr(inicio + tag.size() + 2, fim - inicio - tag.size() - 2);
}

std::string ErroXsLibXml2(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const ERUViDFeException& e) {
    return e.Message;
  }
  return "(no ERUViDFeException)";
}

class AssinadorLibXml2 : public ::testing::Test {
protected:
  void SetUp() override {
    ssl_.SetSSLCryptLib(dfe::cryOpenSSL);
    ssl_.SetSSLXmlSignLib(dfe::xsLibXml2);
    ssl_.SetDadosPFX(qvtest::ReadFile(PkiFile("client.pfx")));
    ssl_.SetSenha(qvtest::kPkiPassword);
    nfe_ = qvtest::ReadFile(Fixture("nfe.xml"));
  }

  dfe::TDFeSSL ssl_;
  std::string nfe_;
  qvtest::TTempDir pasta_;
};

TEST_F(AssinadorLibXml2, FacadeEscolheOAssinadorLibXml2) {
  EXPECT_EQ(ssl_.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
}

TEST_F(AssinadorLibXml2, AssinaturaAceitaPeloXmlsec) {
  if (!TemPrograma("xmlsec1")) GTEST_SKIP() << "xmlsec1 not installed (scripts/deps installs it)";
  const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  const std::string exc = "http://www.w3.org/2001/10/xml-exc-c14n#";
  const std::string rsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
  const std::string sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
  struct Caso {
    const char* nome;
    std::string xml, docElement, infElement, idAttrXmlsec;
    // What the signature follows and what ends the signed text.
    std::string fimAssinado, fimDocumento;
    dfe::TSSLDgst digest;
    dfe::TSSLC14NMode modo;
    std::string c14nId, assinaturaId, digestId;
  };
  const std::string inut =
      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
      "<infInut Id=\"ID35241234567800019555001000000001000000010\"><xJust>Numeração "
      "pulada</xJust></infInut></inutNFe>";
  const std::string emLote =
      "<lote xmlns=\"urn:lote\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:p=\"urn:p\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe35240511222333000181550010000012341123456781\" versao=\"4.00\">"
      "<p:x>1</p:x></infNFe></NFe></lote>";
  // What canonicalisation escapes, sorts, drops and renders of namespaces inside the element.
  const std::string escapes =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
      "Id=\"NFe35240511222333000181550010000012341123456781\"><a z=\"1\" b=\"x&#9;y&#10;&#13;"
      "&quot;&lt;&gt;&amp;\">t &amp; &lt; &gt; &#13; \"'<![CDATA[c<d&e>]]><!-- nota --></a>"
      "<x xmlns=\"urn:x\"><y xmlns=\"\"><w>1</w></y><z xmlns=\"urn:x\">2</z></x></infNFe></NFe>";
  std::string emLoteComLang = emLote;
  emLoteComLang.insert(5, " xml:lang=\"pt-BR\"");
  const Caso casos[] = {
      {"NF-e, SHA-1, C14N 1.0", nfe_, "NFe", "infNFe", "infNFe", "</infNFe>", "</Signature></NFe>",
       dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1, sha1},
      {"NF-e, SHA-256", nfe_, "NFe", "infNFe", "infNFe", "</infNFe>", "</Signature></NFe>",
       dfe::dgstSHA256, dfe::cmC14N_1_0, c14n,
       "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
       "http://www.w3.org/2001/04/xmlenc#sha256"},
      {"NF-e, SHA-512", nfe_, "NFe", "infNFe", "infNFe", "</infNFe>", "</Signature></NFe>",
       dfe::dgstSHA512, dfe::cmC14N_1_0, c14n,
       "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",
       "http://www.w3.org/2001/04/xmlenc#sha512"},
      {"NF-e, exclusive C14N", nfe_, "NFe", "infNFe", "infNFe", "</infNFe>", "</Signature></NFe>",
       dfe::dgstSHA1, dfe::cmC14N_EXCLUSIVE, exc, rsaSha1, sha1},
      {"prefixed infElement, no declaration", inut, "inutNFe", "nfe:infInut", "infInut",
       "</infInut>", "</Signature></inutNFe>", dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1,
       sha1},
      // Namespaces declared above the signature are in SignedInfo's canonical form; an xml:
      // attribute above it too (inherited by C14N 1.0).
      {"namespaces declared above", emLote, "NFe", "infNFe", "infNFe", "</infNFe>",
       "</Signature></NFe></lote>", dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1, sha1},
      {"namespaces declared above, exclusive C14N", emLote, "NFe", "infNFe", "infNFe",
       "</infNFe>", "</Signature></NFe></lote>", dfe::dgstSHA1, dfe::cmC14N_EXCLUSIVE, exc,
       rsaSha1, sha1},
      {"escapes and namespaces inside", escapes, "NFe", "infNFe", "infNFe", "</infNFe>",
       "</Signature></NFe>", dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1, sha1},
      {"xml:lang above", emLoteComLang, "NFe", "infNFe", "infNFe", "</infNFe>",
       "</Signature></NFe></lote>", dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1, sha1},
      // No Id: the whole document is signed and the signature left out of its own digest.
      {"whole document", "<a><b>São</b><c x=\"1\"/></a>", "", "", "", "</c>",
       "</Signature></a>", dfe::dgstSHA1, dfe::cmC14N_1_0, c14n, rsaSha1, sha1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ssl_.SetSSLDgst(c.digest);
    ssl_.SetSSLC14NMode(c.modo);
    const std::string assinado = ssl_.Assinar(c.xml, c.docElement, c.infElement);

    const bool comDeclaracao = c.xml.rfind(kDeclaracao, 0) == 0;
    EXPECT_EQ(assinado.rfind(kDeclaracao, 0) == 0, comDeclaracao);
    EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(
        assinado.find(c.fimAssinado + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"),
        std::string::npos);
    EXPECT_EQ(assinado.substr(assinado.size() - c.fimDocumento.size()), c.fimDocumento);
    if (c.c14nId == exc) {
      EXPECT_EQ(Ocorrencias(assinado, c14n), 0);
    }
    EXPECT_EQ(Ocorrencias(assinado, "Algorithm=\"" + c.c14nId + "\""), 2);
    EXPECT_EQ(Ocorrencias(assinado, "<SignatureMethod Algorithm=\"" + c.assinaturaId + "\">"), 1);
    EXPECT_EQ(Ocorrencias(assinado, "<DigestMethod Algorithm=\"" + c.digestId + "\">"), 1);
    const TSaida xmlsec = XmlsecVerifica(pasta_, assinado, c.idAttrXmlsec);
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.texto << "\n" << assinado;
    std::string msg;
    EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, msg, c.infElement)) << msg;

    // Signing the signed text replaces its signature.
    const std::string reassinado = ssl_.Assinar(assinado, c.docElement, c.infElement);
    EXPECT_EQ(Ocorrencias(reassinado, "<Signature xmlns="), 1);
    EXPECT_EQ(Ocorrencias(reassinado, "</Signature>"), 1);
    EXPECT_EQ(XmlsecVerifica(pasta_, reassinado, c.idAttrXmlsec).codigo, 0);
  }
}

TEST_F(AssinadorLibXml2, AssinadoGuardaOTextoDoDocumento) {
  const std::string assinado = ssl_.Assinar(nfe_, "NFe", "infNFe");
  // Everything before the signature is the input's bytes, accents and escapes included.
  EXPECT_EQ(assinado.substr(0, assinado.find("<Signature")),
            nfe_.substr(0, nfe_.find("</NFe>")));
  EXPECT_EQ(Entre(assinado, "X509Certificate"),
            Rodar("openssl x509 -in '" + PkiFile("client.pem") + "' -outform DER | base64 -w0")
                .texto);

  // An indented text comes back on one line and still verifies: its line breaks were taken
  // out before the digest.
  std::string indentado = nfe_;
  for (const char* tag : {"<ide>", "<emit>", "<det ", "</infNFe>"}) {
    const size_t p = indentado.find(tag);
    indentado.insert(p, "\r\n  ");
  }
  const std::string deUmaLinha = ssl_.Assinar(indentado, "NFe", "infNFe");
  EXPECT_EQ(deUmaLinha.find_first_of("\r\n"), std::string::npos);
  std::string msg;
  EXPECT_TRUE(ssl_.VerificarAssinatura(deUmaLinha, msg, "infNFe")) << msg;
}

TEST_F(AssinadorLibXml2, FalhasDeAssinatura) {
  struct Caso {
    const char* nome;
    std::string xml, docElement, infElement, esperado;
  };
  const Caso casos[] = {
      {"docElement absent", nfe_, "nfeProc", "infNFe", "Nenhum elemento encontrado"},
      {"infElement absent", nfe_, "NFe", "infCTe", "Erro: Falha ao localizar o nó de Assinatura"},
      // The last of the two errors xmllint reports for it; 77 is XML_ERR_TAG_NOT_FINISHED.
      {"not well formed", "<NFe><infNFe Id=\"NFe1\"></NFe>", "NFe", "infNFe",
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 77 - Premature end of data in tag "
       "NFe line 1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ErroXsLibXml2([&] { ssl_.Assinar(c.xml, c.docElement, c.infElement); }), c.esperado);
  }
}

TEST_F(AssinadorLibXml2, VerificaAssinaturaFeitaPeloXmlsec) {
  if (!TemPrograma("xmlsec1")) GTEST_SKIP() << "xmlsec1 not installed (scripts/deps installs it)";
  // A template for xmlsec1 to fill: the signature placed as the signer places it.
  const std::string modelo =
      nfe_.substr(0, nfe_.find("</NFe>")) +
      dfe::GerarTemplateAssinatura(kIdNFe, true, "", dfe::cmC14N_1_0, "", dfe::dgstSHA1) +
      "</NFe>";
  qvtest::WriteFile(pasta_.File("modelo.xml"), modelo);
  const TSaida assinatura =
      Rodar("xmlsec1 --sign --pkcs12 '" + PkiFile("client.pfx") + "' --pwd " +
            qvtest::kPkiPassword + " --id-attr:Id infNFe --output '" +
            pasta_.File("xmlsec.xml") + "' '" + pasta_.File("modelo.xml") + "'");
  ASSERT_EQ(assinatura.codigo, 0) << assinatura.texto;
  const std::string doXmlsec = qvtest::ReadFile(pasta_.File("xmlsec.xml"));
  ASSERT_NE(doXmlsec.find('\n', doXmlsec.find("<SignatureValue>")), std::string::npos)
      << "xmlsec1 writes its Base64 in lines; the check must read it so";

  std::string msg = "anterior";
  EXPECT_TRUE(ssl_.VerificarAssinatura(doXmlsec, msg, "infNFe"));
  EXPECT_EQ(msg, "");
  // The check unloads the certificate: signing afterwards loads the company's again.
  EXPECT_FALSE(ssl_.CertificadoLido());
  EXPECT_TRUE(ssl_.VerificarAssinatura(ssl_.Assinar(doXmlsec, "NFe", "infNFe"), msg, "infNFe"));
}

TEST_F(AssinadorLibXml2, AlteracaoDepoisDaAssinatura) {
  const std::string assinado = ssl_.Assinar(nfe_, "NFe", "infNFe");
  std::string msg;
  ASSERT_TRUE(ssl_.VerificarAssinatura(assinado, msg, "infNFe")) << msg;

  std::string conteudo = assinado;
  conteudo.replace(conteudo.find("Venda de"), 5, "Vendo");
  std::string valor = assinado;
  const size_t p = valor.find("<SignatureValue>") + 16;
  valor[p] = valor[p] == 'A' ? 'B' : 'A';
  struct Caso {
    const char* nome;
    std::string xml, esperado;
  };
  const Caso casos[] = {
      {"one character of infNFe",
       conteudo, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
      {"one character of SignatureValue", valor,
       "SignatureValue não confere com a chave pública do X509Certificate: a assinatura de "
       "\"infNFe\" não foi feita por esse certificado ou SignedInfo foi alterado"},
      {"no signature", nfe_, "Erro: Falha ao localizar o nó de Assinatura"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    msg = "anterior";
    EXPECT_FALSE(ssl_.VerificarAssinatura(c.xml, msg, "infNFe"));
    EXPECT_EQ(msg, c.esperado);
    if (TemPrograma("xmlsec1")) {
      EXPECT_NE(XmlsecVerifica(pasta_, c.xml, "infNFe").codigo, 0);
    }
  }
}

// The algorithm is read where the signature's text names it first: the tree gives it for a
// signature as signers write it; a text that could name one too leaves it to that text.
TEST_F(AssinadorLibXml2, AlgoritmoDaVerificacao) {
  const std::string assinado = ssl_.Assinar(nfe_, "NFe", "infNFe");
  const std::string metodo = "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#";
  const auto trocar = [&](const std::string& de, const std::string& para) {
    std::string xml = assinado;
    xml.replace(xml.find(de), de.size(), para);
    return xml;
  };
  // A SignedInfo changed after signing passes the digest, read with the right algorithm,
  // and then fails the signature.
  const std::string outroSignedInfo =
      "SignatureValue não confere com a chave pública do X509Certificate: a assinatura de "
      "\"infNFe\" não foi feita por esse certificado ou SignedInfo foi alterado";
  struct Caso {
    const char* nome;
    std::string xml, esperado;
  };
  const Caso casos[] = {
      {"rsa-sha1", assinado, ""},
      {"in capitals", trocar(metodo + "rsa-sha1", metodo + "RSA-SHA1"), outroSignedInfo},
      {"another root", trocar(metodo + "rsa-sha1",
                              "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/"
                              "xmldsig-more#rsa-sha1"),
       outroSignedInfo},
      // The first root wins over the other, wherever it stands.
      {"both roots", trocar(metodo + "rsa-sha1\">",
                            "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/"
                            "xmldsig-more#rsa-sha512\"></SignatureMethod>" +
                                metodo + "rsa-sha1\">"),
       outroSignedInfo},
      {"a comment naming another", trocar("<SignedInfo>",
                                          "<!--SignatureMethod Algorithm=\"http://www.w3.org/"
                                          "2000/09/xmldsig#rsa-sha256\"--><SignedInfo>"),
       "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
      {"a declaration before the attribute",
       trocar(metodo + "rsa-sha1\"", "<SignatureMethod xmlns:x=\"urn:x\" Algorithm=\""
                                     "http://www.w3.org/2000/09/xmldsig#rsa-sha1\""),
       "Exception: Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
      {"unknown", trocar(metodo + "rsa-sha1", metodo + "rsa-md5"),
       "Exception: Digest Algorithm, \"rsa-md5\" não suportado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string msg = "anterior";
    bool ok = false;
    const std::string erro =
        ErroXsLibXml2([&] { ok = ssl_.VerificarAssinatura(c.xml, msg, "infNFe"); });
    if (c.esperado.starts_with("Exception: ")) {
      EXPECT_EQ(erro, c.esperado.substr(11));
      continue;
    }
    EXPECT_EQ(erro, "(no ERUViDFeException)");
    EXPECT_EQ(ok, c.esperado.empty());
    EXPECT_EQ(msg, c.esperado);
  }
}

// The certificate of the last check is kept by its text; a check of another one, or of the
// same one written otherwise, reads that one.
TEST_F(AssinadorLibXml2, CertificadosAlternados) {
  dfe::TDFeSSL outro;
  outro.SetSSLCryptLib(dfe::cryOpenSSL);
  outro.SetSSLXmlSignLib(dfe::xsLibXml2);
  outro.SetDadosPFX(qvtest::ReadFile(PkiFile("other-client.pfx")));
  outro.SetSenha(qvtest::kPkiPassword);
  const std::string meu = ssl_.Assinar(nfe_, "NFe", "infNFe");
  const std::string dele = outro.Assinar(nfe_, "NFe", "infNFe");
  ASSERT_NE(Entre(meu, "X509Certificate"), Entre(dele, "X509Certificate"));
  std::string quebrado = meu;
  const std::size_t p = quebrado.find("<X509Certificate>") + 17 + 64;
  quebrado.insert(p, "\n");
  // Another signature under my certificate: it must fail after the right one was read.
  std::string trocado = dele;
  trocado.replace(trocado.find(Entre(dele, "X509Certificate")),
                  Entre(dele, "X509Certificate").size(), Entre(meu, "X509Certificate"));
  const struct {
    const std::string* xml;
    bool valido;
  } sequencia[] = {{&meu, true}, {&dele, true}, {&meu, true}, {&quebrado, true},
                   {&trocado, false}, {&dele, true}};
  for (const auto& passo : sequencia) {
    std::string msg;
    EXPECT_EQ(ssl_.VerificarAssinatura(*passo.xml, msg, "infNFe"), passo.valido) << msg;
  }
}

TEST_F(AssinadorLibXml2, ValidaContraSchemaComInclude) {
  // The same schema pair from a folder whose name has a blank and an accent.
  const std::string copia = pasta_.File("esquemas de validação");
  std::filesystem::create_directory(copia);
  for (const char* xsd : {"pedido.xsd", "tipos.xsd"})
    std::filesystem::copy_file(Fixture(xsd), copia + "/" + xsd);

  const std::string ns = "http://exemplo.com.br/pedido";
  struct Caso {
    const char* nome;
    std::string xml;
    bool valido;
    std::string msg;
  };
  const Caso casos[] = {
      {"valid", "<pedido xmlns=\"" + ns + "\"><cliente>João</cliente><cep>01310100</cep></pedido>",
       true, ""},
      // The text xmllint --schema prints for it; 1839 is XML_SCHEMAV_CVC_PATTERN_VALID.
      {"pattern of the included type",
       "<pedido xmlns=\"" + ns + "\"><cliente>João</cliente><cep>1234-567</cep></pedido>", false,
       " --> 1839 - Element '{" + ns + "}cep': [facet 'pattern'] The value '1234-567' is not "
       "accepted by the pattern '[0-9]{8}'."},
      {"not well formed", "<pedido>", false,
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 77 - Premature end of data in tag "
       "pedido line 1"},
  };
  for (const std::string& pasta : {Fixture(""), copia + "/"}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(pasta + " " + c.nome);
      std::string msg = "anterior";
      EXPECT_EQ(ssl_.Validar(c.xml, pasta + "pedido.xsd", msg), c.valido);
      EXPECT_EQ(msg, c.msg);
    }
  }
}

TEST_F(AssinadorLibXml2, DocumentoAssinadoValidoNoSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  const std::string schema = qvtest::SchemasDir() + "/nfe/4.00-PL_009o/inutNFe_v4.00.xsd";
  const std::string inut =
      std::string(kDeclaracao) +
      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
      "<infInut Id=\"ID35241234567800019555001000000001000000010\"><tpAmb>2</tpAmb>"
      "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano><CNPJ>12345678000195</CNPJ>"
      "<mod>55</mod><serie>1</serie><nNFIni>1</nNFIni><nNFFin>10</nNFFin>"
      "<xJust>Inutilização por falha na numeração</xJust></infInut></inutNFe>";
  std::string msg;
  ASSERT_FALSE(ssl_.Validar(inut, schema, msg)) << "the layout requires the signature";

  const std::string assinado = ssl_.Assinar(inut, "inutNFe", "infInut");
  EXPECT_TRUE(ssl_.Validar(assinado, schema, msg)) << msg;
  EXPECT_EQ(msg, "");
  if (TemPrograma("xmllint")) {
    qvtest::WriteFile(pasta_.File("inut.xml"), assinado);
    const TSaida xmllint =
        Rodar("xmllint --noout --nonet --schema '" + schema + "' '" + pasta_.File("inut.xml") +
              "'");
    EXPECT_EQ(xmllint.codigo, 0) << xmllint.texto;
  }
}

}  // namespace

// A note built through the document layer as the writers build it: the default namespace
// declared on the root but not bound, no declaration, empty elements as a pair of tags.
std::unique_ptr<dfe::TRUViXmlDocument> NotaEmMemoria(
    const std::function<void(dfe::TRUViXmlDocument&)>& mudar) {
  auto d = std::make_unique<dfe::TRUViXmlDocument>("NFe", "http://www.portalfiscal.inf.br/nfe");
  d->SetSaveOptions(dfe::xsoNoDecl | dfe::xsoNoEmpty);
  dfe::TRUViXmlNode* inf = d->Root()->AddChild("infNFe");
  inf->SetAttribute("Id", kIdNFe);
  inf->SetAttribute("versao", "4.00");
  dfe::TRUViXmlNode* emit = inf->AddChild("emit");
  emit->AddChild("xNome")->SetContent("Padaria São João & <Filhos> \"Ltda\"");
  emit->AddChild("xFant");
  emit->AddChild("obs")->SetAttribute("xCampo", "a\tb\"c São");
  d->Root()->AddChild("infNFeSupl")->AddChild("qrCode")->SetContent(
      "<![CDATA[https://exemplo/qr?p=1&x=2]]>");
  if (mudar) mudar(*d);
  return d;
}

TEST_F(AssinadorLibXml2, DocumentoEmMemoriaAssinadoComoOSeuTexto) {
  struct Caso {
    const char* nome;
    std::function<void(dfe::TRUViXmlDocument&)> mudar;
    bool noLugar;  // signed in the tree, not through its text
  };
  const auto assinaturaAntiga = [](dfe::TRUViXmlDocument& d) {
    dfe::TRUViXmlNode* s = d.Root()->AddChild("Signature");
    s->SetNamespace("http://www.w3.org/2000/09/xmldsig#");
    s->AddChild("SignatureValue")->SetContent("antiga");
  };
  // Without the tab and quote of obs, infNFe's children are saved as they canonicalise.
  const auto semObs = [](dfe::TRUViXmlDocument& d) {
    dfe::TRUViXmlNode* emit = d.Root()->Childrens().Items(0)->Childrens().Find("emit");
    emit->Childrens().Remove(emit->Childrens().Find("obs"));
  };
  const auto comSemObs = [semObs](std::function<void(dfe::TRUViXmlNode&)> mudarInf) {
    return [semObs, mudarInf](dfe::TRUViXmlDocument& d) {
      semObs(d);
      mudarInf(*d.Root()->Childrens().Items(0));
    };
  };
  const Caso casos[] = {
      {"as the writer builds it", nullptr, true},
      {"children saved as canonicalised", semObs, true},
      // Each of these writes infNFe's children otherwise in one of the two forms.
      {"attributes out of order",
       comSemObs([](dfe::TRUViXmlNode& inf) {
         dfe::TRUViXmlNode* e = inf.AddChild("det");
         e->SetAttribute("nItem", "1");
         e->SetAttribute("a", "2");
       }),
       true},
      {"a > in an attribute",
       comSemObs([](dfe::TRUViXmlNode& inf) { inf.AddChild("det")->SetAttribute("x", "a>b"); }),
       true},
      {"a tab in an attribute",
       comSemObs([](dfe::TRUViXmlNode& inf) { inf.AddChild("det")->SetAttribute("x", "a\tb"); }),
       true},
      {"a CDATA section",
       comSemObs([](dfe::TRUViXmlNode& inf) { inf.AddChild("obs")->SetContent("<![CDATA[a&b]]>"); }),
       true},
      {"a namespace declared below",
       comSemObs([](dfe::TRUViXmlNode& inf) { inf.AddChild("ext", "urn:ext")->SetContent("x"); }),
       true},
      {"a > and non-ASCII text",
       comSemObs([](dfe::TRUViXmlNode& inf) { inf.AddChild("obs")->SetContent("a > b, ação"); }),
       true},
      {"a previous signature, wrapped", assinaturaAntiga, true},
      {"an attribute ending in Id before infNFe's",
       [](dfe::TRUViXmlDocument& d) { d.Root()->SetAttribute("loteId", "L1"); }, true},
      {"a line break in a text",
       [](dfe::TRUViXmlDocument& d) {
         d.Root()->Childrens().Items(0)->AddChild("infAdic")->SetContent("linha 1\nlinha 2");
       },
       false},
      {"a control character",
       [](dfe::TRUViXmlDocument& d) {
         d.Root()->Childrens().Items(0)->AddChild("infAdic")->SetContent("a\x01z");
       },
       false},
      // The signed element is checked as it is canonicalised, the rest apart.
      {"a line break in an attribute of the signed element",
       [](dfe::TRUViXmlDocument& d) {
         d.Root()->Childrens().Items(0)->AddChild("det")->SetAttribute("x", "a\nb");
       },
       true},
      {"a line break outside the signed element",
       [](dfe::TRUViXmlDocument& d) {
         d.Root()->Childrens().Items(1)->AddChild("urlChave")->SetContent("a\nb");
       },
       false},
      {"an attribute named like a declaration in the signed element",
       [](dfe::TRUViXmlDocument& d) {
         d.Root()->Childrens().Items(0)->AddChild("det")->SetAttribute("xmlnsx", "1");
       },
       false},
      {"indented", [](dfe::TRUViXmlDocument& d) { d.SetSaveOptions(dfe::xsoFormat); }, false},
  };
  for (const Caso& c : casos) {
    for (const std::string& declaracao : {std::string(), std::string(kDeclaracao)}) {
      SCOPED_TRACE(std::string(c.nome) + (declaracao.empty() ? "" : ", declared"));
      auto texto = NotaEmMemoria(c.mudar);
      std::string esperado, erroEsperado;
      try {
        esperado = ssl_.Assinar(declaracao + texto->Xml(), "NFe", "infNFe");
      } catch (const ERUViDFeException& e) {
        erroEsperado = e.Message;
      }
      auto arvore = NotaEmMemoria(c.mudar);
      std::string obtido, erro;
      try {
        obtido = ssl_.AssinarDocumento(*arvore, "NFe", "infNFe", declaracao);
      } catch (const ERUViDFeException& e) {
        erro = e.Message;
      }
      EXPECT_EQ(erro, erroEsperado);
      EXPECT_EQ(obtido, esperado);
      if (!erro.empty()) continue;
      // In the tree the signature is there through the wrappers, once.
      // (The document's own text ends in a line break the signer does not write.)
      EXPECT_EQ(arvore->Xml() == obtido.substr(declaracao.size()) + "\n", c.noLugar);
      if (!c.noLugar) continue;
      int assinaturas = 0;
      for (const dfe::TRUViXmlNode& filho : arvore->Root()->Childrens())
        assinaturas += filho.Name() == "Signature" ? 1 : 0;
      EXPECT_EQ(assinaturas, 1);
      EXPECT_EQ(arvore->Root()->Childrens().Count(), 3);
    }
  }
}
