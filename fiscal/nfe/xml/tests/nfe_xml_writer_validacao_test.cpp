// The independent judges of the whole writer: each main shape, signed with the test
// certificate the way a note is (generate, sign infNFe, keep the signature in the model,
// generate again), must be accepted by the official schema (xmllint) and its signature by
// xmlsec1; once authorised, its nfeProc by the processed-note schema.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/files.h"
#include "tests/peers/peers.h"

namespace nfe {
namespace {

// The build writes the test PKI into <build>/pki, and this program lives below <build>.
struct TForma {
  const char* nome;
  std::function<TNFe()> nota;
  const char* pacote;
};

// A note of the tax reform with every group an NF-e item and its identification may carry
// besides the IBS/CBS computation: government purchase, referenced document, selective tax,
// presumed credit, item total and the note's total with the taxes on top.
TNFe NotaReformaCompleta() {
  TNFe n = exemplos::NotaIBSCBS();
  TgCompraGov& gov = n.Ide.gCompraGov;
  gov.tpEnteGov = dfe::tcgEstados;
  gov.pRedutor = 5;
  gov.tpOperGov = dfe::togFornecimento;
  for (TDetCollectionItem& d : n.Det) {
    TgIBSCBS& g = d.Imposto.IBSCBS->gIBSCBS;
    g.gTribCompraGov = {0.095, 0.1, 0, 0, 0.855, 0.9};
    d.vItem = d.Prod.vProd;
  }
  TDetCollectionItem& d = n.Det.Items(0);
  *d.DFeReferenciado = {"35240511222333000181550010000012341123456789", 1};
  *d.Imposto.ISel = {"000", "000001", 100, 10, 0, "", 0, 10};
  n.Total.ISTot.vIS = 10;
  TgCredPresOper& cred = d.Imposto.IBSCBS->gCredPresOper;
  cred.vBCCredPres = 100;
  cred.cCredPres = dfe::cp01;
  cred.gCBSCredPres = {1, 1, 0};
  n.Total.vNFTot = n.Total.ICMSTot.vNF.ToDouble() + 10;
  return n;
}

class NFeXmlWriterValidacao : public ::testing::TestWithParam<TForma> {};

TEST_P(NFeXmlWriterValidacao, AssinadaValidaPeloSchemaEPeloXmlsec) {
  QV_REQUIRE_SCHEMAS();
  const std::string pki = qvtest::PkiDir();
  if (!exemplos::Executar("command -v xmlsec1").valido) GTEST_SKIP() << "xmlsec1 not installed";

  TNFe n = GetParam().nota();
  const bool nfce = n.Ide.modelo == 65;
  // The NFC-e's QR code goes in after signing, as its text depends on the signature.
  const std::string qrCode = n.infNFeSupl->qrCode;
  n.infNFeSupl->qrCode.clear();
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  TNFeXmlWriter w(n);
  w.SetModeloDF(nfce ? moNFCe : moNFe);
  w.SetTimeZoneConf(tz);
  w.GerarXml();
  EXPECT_EQ(exemplos::Alertas(w), std::vector<std::string>{});

  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  std::string assinado;
  try {
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    ssl.SetArquivoPFX(pki + "/client.pfx");
    ssl.SetSenha(qvtest::kPkiPassword);
    assinado = ssl.Assinar(w.Document().Xml(), "NFe", "infNFe");
  } catch (const dfe::ERUViDFeException& e) {
    if (std::string(e.what()).find("não registrado") != std::string::npos)
      GTEST_SKIP() << "the libxml2 signer is not registered: " << e.what();
    throw;
  }
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(assinado);
  dfe::LerAssinatura(doc.Root()->Childrens().FindAnyNs("Signature"), n.signature);
  ASSERT_FALSE(n.signature.SignatureValue.empty());
  n.infNFeSupl->qrCode = qrCode;
  w.GerarXml();
  const std::string xml = w.Document().Xml();

  qvtest::TTempDir dir;
  auto conferir = [&](const std::string& texto, const std::string& xsd) {
    const exemplos::TResultadoSchema schema =
        exemplos::ValidarSchema(texto, GetParam().pacote, xsd);
    EXPECT_TRUE(schema.valido) << schema.mensagens << texto;
    const std::string arquivo = dir.File(xsd);
    qvtest::WriteFile(arquivo, texto);
    const exemplos::TResultadoSchema assinatura =
        exemplos::Executar("xmlsec1 --verify --trusted-pem '" + pki +
                           "/ca.pem' --id-attr:Id infNFe '" + arquivo + "'");
    EXPECT_TRUE(assinatura.valido) << assinatura.mensagens;
  };
  conferir(xml, "nfe_v4.00.xsd");

  TProtocoloDFe& prot = n.procNFe;
  prot.tpAmb = dfe::taHomologacao;
  prot.verAplic = "SP_NFE_PL009_V4";
  prot.chDFe = n.infNFe.ID.substr(3);
  prot.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  prot.nProt = "135240000012345";
  prot.digVal = n.signature.DigestValue;
  prot.cStat = 100;
  prot.xMotivo = "Autorizado o uso da NF-e";
  w.GerarXml();
  ASSERT_EQ(w.Document().Root()->Name(), "nfeProc");
  conferir(w.Document().Xml(), "procNFe_v4.00.xsd");
}

INSTANTIATE_TEST_SUITE_P(
    Formas, NFeXmlWriterValidacao,
    ::testing::Values(
        TForma{"RegimeNormal", exemplos::NotaRegimeNormal, exemplos::kPacoteClassico},
        TForma{"SimplesNacional", exemplos::NotaSimplesNacional, exemplos::kPacoteClassico},
        TForma{"NFCe", exemplos::NotaNFCe, exemplos::kPacoteClassico},
        TForma{"InterestadualDifal", exemplos::NotaInterestadualDifal, exemplos::kPacoteClassico},
        TForma{"IBSCBS", exemplos::NotaIBSCBS, exemplos::kPacoteReforma},
        TForma{"IBSCBSCompleta", NotaReformaCompleta, exemplos::kPacoteReforma}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace nfe
