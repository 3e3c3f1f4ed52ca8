// The bytes the libxml2 signer produces, pinned for each way the document families call it:
// the digests and canonicalisations the facade offers, a prefixed element, the whole
// document, the Id texts of the signature, an indented input, a document that holds other
// elements and signatures around the one signed, a signed text signed again, and a text
// without declaration or in another encoding. The signed text is compared with its golden
// text with SignatureValue and X509Certificate masked (the parts that depend on the key),
// and must verify. Regenerating is deliberate: QV_REGRAVAR_GOLDEN=1, then the diff is read.
#include "fiscal/core/dfe_xs_lib_xml2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/tests/assinado_golden.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

std::string Golden(const std::string& nome) {
  return qvtest::FixturePath("dfe/assinador_golden/" + nome);
}

struct TCaso {
  const char* nome = "";
  std::string xml{}, docElement{}, infElement{};
  dfe::TSSLDgst digest = dfe::dgstSHA1;
  dfe::TSSLC14NMode modo = dfe::cmC14N_1_0;
  std::string idSignature{}, idAttr{}, idSignatureValue{};
};

std::string Nfe() {
  return qvtest::ReadFile(qvtest::FixturePath("dfe/dfe_xs_lib_xml2/nfe.xml"));
}

std::string SemDeclaracao(const std::string& xml) { return xml.substr(xml.find("?>") + 2); }

std::vector<TCaso> Casos() {
  const std::string nfe = Nfe();
  const std::string corpo = SemDeclaracao(nfe);
  std::string indentado = nfe;
  for (const char* tag : {"<ide>", "<emit>", "<det ", "</infNFe>"})
    indentado.insert(indentado.find(tag), "\r\n  ");
  const std::string lote =
      "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
      "<indSinc>1</indSinc>" + corpo + "</enviNFe>";
  const std::string evento =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><envEvento xmlns=\"http://www.portalfiscal.inf."
      "br/nfe\" versao=\"1.00\"><idLote>1</idLote><evento versao=\"1.00\"><infEvento Id=\"ID1101"
      "113524011234567800019555001000000001100000001901\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
      "<CNPJ>12345678000195</CNPJ><chNFe>35240112345678000195550010000000011000000019</chNFe>"
      "<dhEvento>2024-01-15T10:30:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
      "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancela"
      "mento</descEvento><nProt>135240000000001</nProt><xJust>Erro na digitação dos valores"
      "</xJust></detEvento></infEvento></evento></envEvento>";
  const std::string rps =
      "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps id=\"L1\" "
      "versao=\"2.02\"><NumeroLote>1</NumeroLote><ListaRps><Rps><InfDeclaracaoPrestacaoServico "
      "id=\"R1\"><Competencia>2024-05-10</Competencia><Servico><Discriminacao>Serviço &lt;A&gt; "
      "&amp; \"B\"</Discriminacao></Servico></InfDeclaracaoPrestacaoServico></Rps></ListaRps>"
      "</LoteRps></EnviarLoteRpsEnvio>";
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe xmlns=\"http://www.portalfiscal.inf."
      "br/nfe\"><infNFe Id=\"NFe35240112345678000195550010000000011000000019\" versao=\"4.00\">"
      "<emit><xNome>Padaria S\xE3o Jo\xE3o</xNome></emit></infNFe></NFe>";
  return {
      {"nfe-sha1", nfe, "NFe", "infNFe"},
      {"nfe-sha256", nfe, "NFe", "infNFe", dfe::dgstSHA256},
      {"nfe-sha512", nfe, "NFe", "infNFe", dfe::dgstSHA512},
      {"nfe-exclusiva", nfe, "NFe", "infNFe", dfe::dgstSHA1, dfe::cmC14N_EXCLUSIVE},
      {"nfe-sem-declaracao", corpo, "NFe", "infNFe"},
      {"nfe-indentada", indentado, "NFe", "infNFe"},
      {"nfe-ids", nfe, "NFe", "infNFe", dfe::dgstSHA1, dfe::cmC14N_1_0, " Id=\"Ass1\"", "",
       " Id=\"Val1\""},
      {"nfe-prefixo", nfe, "NFe", "nfe:infNFe"},
      {"nfe-latin1", latin1, "NFe", "infNFe"},
      {"lote-nfe", lote, "NFe", "infNFe"},
      {"lote-inteiro", lote, "", "enviNFe"},
      {"documento-inteiro", "<a><b>São</b><c x=\"1\"/></a>", "", ""},
      {"evento", evento, "evento", "infEvento"},
      {"rps-id-minusculo", rps, "Rps", "InfDeclaracaoPrestacaoServico", dfe::dgstSHA1,
       dfe::cmC14N_1_0, "", "id"},
      {"rps-lote", rps, "EnviarLoteRpsEnvio", "LoteRps", dfe::dgstSHA1, dfe::cmC14N_1_0, "",
       "id"},
  };
}

TEST(AssinadorLibXml2Golden, AssinadoIgualAoGolden) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  ssl.SetSenha(qvtest::kPkiPassword);
  for (const TCaso& c : Casos()) {
    SCOPED_TRACE(c.nome);
    ssl.SetSSLDgst(c.digest);
    ssl.SetSSLC14NMode(c.modo);
    const std::string assinado = ssl.Assinar(c.xml, c.docElement, c.infElement, "", "",
                                             c.idSignature, c.idAttr, c.idSignatureValue);
    const std::string obtido =
        qvtest::Mascarar(qvtest::Mascarar(assinado, "SignatureValue"), "X509Certificate");
    qvtest::ConferirGolden(Golden(std::string(c.nome) + ".xml"), obtido);
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, c.infElement)) << msg;
    ssl.CarregarCertificado();

    // Signed again: the one signature is replaced, and the text comes out the same.
    const std::string reassinado = ssl.Assinar(assinado, c.docElement, c.infElement, "", "",
                                               c.idSignature, c.idAttr, c.idSignatureValue);
    EXPECT_EQ(reassinado, assinado);
  }
}

}  // namespace
