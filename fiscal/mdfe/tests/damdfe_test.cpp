// The DAMDFE and the event printout on the templates the program ships, judged from
// outside: pdfinfo, pdftotext, and the QR code read back by pdftoppm and zbarimg.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/print/damdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace mdfe {
namespace {

using exemplos::Executar;

bool Tem(const char* programa) {
  return Executar(std::string("command -v ") + programa).codigo == 0;
}

class DAMDFE : public ::testing::Test {
protected:
  void SetUp() override {
    TConfiguracoesMDFe& c = mdfe_.Configuracoes();
    c.Geral().SetSSLLib(dfe::libOpenSSL);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(dfe::taHomologacao);
    c.Arquivos().SetSalvar(false);
    damdfe_.MostraPreview = false;
    damdfe_.FastFile = std::string(QV_MDFE_REPORT_DIR) + "/DAMDFe_Retrato.fr3";
    damdfe_.FastFileEvento = std::string(QV_MDFE_REPORT_DIR) + "/EVENTOS_MDFe.fr3";
    damdfe_.SetPathPDF(pasta_.Path());
    damdfe_.SetRUViMDFe(&mdfe_);
  }

  TManifesto& Novo() {
    TManifesto& m = mdfe_.Manifestos().Add();
    exemplos::PreencherRodo(m.MDFe());
    m.MDFe().lacres.Clear();
    m.MDFe().lacres.New().nLacre = "A1";
    m.MDFe().lacres.New().nLacre = "B2";
    m.GerarXML();  // the key
    m.MDFe().infMDFeSupl.qrCodMDFe = mdfe_.GetURLQRCode(m.MDFe());
    return m;
  }

  std::string Texto(const std::string& pdf) {
    return Executar("pdftotext -layout '" + pdf + "' -").texto;
  }

  std::string QRCode(const std::string& pdf) {
    Executar("pdftoppm -r 200 -png -f 1 -l 1 '" + pdf + "' '" + pasta_.File("pagina") + "'");
    const auto paginas = rtl::FindFiles(pasta_.Path(), "pagina*.png");
    if (paginas.empty()) return "";
    // zbarimg's complaints about the desktop bus go to its standard error, kept out.
    return rtl::Trim(
        Executar("(zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + paginas[0] + "' 2>/dev/null)").texto);
  }

  qvtest::TTempDir pasta_;
  TRUViMDFe mdfe_;
  TRUViMDFeDAMDFEFR damdfe_;
};

TEST_F(DAMDFE, PDFDoManifestoPeloNomeDaChave) {
  if (!Tem("pdftotext") || !Tem("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
  const std::string chave = Novo().NumID();
  mdfe_.Manifestos().ImprimirPDF();
  const std::string pdf = rtl::IncludeTrailingPathDelimiter(pasta_.Path()) + chave + "-mdfe.pdf";
  ASSERT_EQ(damdfe_.ArquivoPDF(), pdf);
  ASSERT_TRUE(rtl::FileExists(pdf));
  EXPECT_NE(Executar("pdfinfo '" + pdf + "'").texto.find("Manifesto de Documento Eletrônico"),
            std::string::npos);
  const std::string texto = Texto(pdf);
  EXPECT_NE(texto.find(dfe::SepararChaveEmBlocos(chave)), std::string::npos) << texto;
  EXPECT_NE(texto.find("MDFe sem Autorização de Uso da SEFAZ"), std::string::npos);
  EXPECT_NE(texto.find("PESO TOTAL (Kg)"), std::string::npos);
  EXPECT_NE(texto.find("A1; B2"), std::string::npos);
  if (Tem("pdftoppm") && Tem("zbarimg")) {
    EXPECT_EQ(QRCode(pdf), mdfe_.Manifestos().Items(0).MDFe().infMDFeSupl.qrCodMDFe);
  }
}

// In contingency the QR code carries the key signed with the certificate's key.
TEST_F(DAMDFE, QRCodeEmContingenciaAssinaAChave) {
  TManifesto& m = Novo();
  m.MDFe().Ide.tpEmis = dfe::teContingencia;
  const std::string qr = mdfe_.GetURLQRCode(m.MDFe());
  const std::string chave = m.NumID();
  const std::string base = "chMDFe=" + chave + "&tpAmb=2&sign=";
  ASSERT_NE(qr.find(base), std::string::npos) << qr;
  if (!Tem("openssl")) GTEST_SKIP() << "openssl not installed";
  const std::string assinatura = qr.substr(qr.find(base) + base.size());
  qvtest::WriteFile(pasta_.File("chave.txt"), chave);
  qvtest::WriteFile(pasta_.File("sign.b64"), assinatura + "\n");
  Executar("openssl base64 -d -A -in '" + pasta_.File("sign.b64") + "' -out '" + pasta_.File("sign.bin") + "'");
  Executar("openssl x509 -pubkey -noout -in '" + qvtest::PkiFile("client.pem") + "' > '" +
           pasta_.File("pub.pem") + "'");
  EXPECT_EQ(Executar("openssl dgst -sha1 -verify '" + pasta_.File("pub.pem") + "' -signature '" +
                     pasta_.File("sign.bin") + "' '" + pasta_.File("chave.txt") + "'")
                .codigo,
            0);
}

TEST_F(DAMDFE, ModelosAusentesOuEmTexto) {
  Novo();
  damdfe_.FastFile = pasta_.File("nao-existe.FR3");
  try {
    mdfe_.Manifestos().ImprimirPDF();
    ADD_FAILURE() << "sem erro";
  } catch (const ERUViMDFeDAMDFEFR& e) {
    EXPECT_EQ(e.Message, "Caminho do arquivo de impressão do DAMDFe \"" + damdfe_.FastFile + "\" inválido.");
  }
  damdfe_.FastFile = "";
  EXPECT_THROW(mdfe_.Manifestos().ImprimirPDF(), ERUViMDFeDAMDFEFR);
  // A template given as text; CANCELADO follows the protocol's status as well as the flag.
  damdfe_.FastFile =
      "<Relatorio><Pagina Nome=\"P\"><Banda Nome=\"T\" Tipo=\"Titulo\" Altura=\"10\">"
      "<Texto X=\"0\" Y=\"0\" L=\"100\" A=\"5\">[Identificacao.&quot;Id&quot;] C=[CANCELADO]</Texto>"
      "</Banda></Pagina></Relatorio>";
  mdfe_.Manifestos().Items(0).MDFe().procMDFe.cStat = 101;
  mdfe_.Manifestos().ImprimirPDF();
  EXPECT_TRUE(rtl::FileExists(damdfe_.ArquivoPDF()));
  if (Tem("pdftotext")) {
    EXPECT_NE(Texto(damdfe_.ArquivoPDF()).find("C=S"), std::string::npos);
  }
  // The base alone refuses by the operation's name.
  TRUViMDFeDAMDFeReport base;
  EXPECT_THROW(base.ImprimirDAMDFe(nullptr), rtl::Exception);
}

// The rows the templates read: the protocol line by case, the documents with their units.
TEST_F(DAMDFE, DadosDaIdentificacaoEDosDocumentos) {
  TManifesto& m = Novo();
  TMDFe& d = m.MDFe();
  struct {
    dfe::TRUViTipoEmissao tpEmis;
    std::string protocoloDAMDFE, nProt;
    std::string esperado;
  } casos[] = {
      {dfe::teNormal, "", "", "MDFe sem Autorização de Uso da SEFAZ"},
      {dfe::teContingencia, "", "",
       "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão "
       "(16/01/2025 10:30:00)"},
      {dfe::teNormal, "999", "935250000000001", "999"},
  };
  for (const auto& c : casos) {
    d.Ide.tpEmis = c.tpEmis;
    damdfe_.Protocolo = c.protocoloDAMDFE;
    d.procMDFe.nProt = c.nProt;
    damdfe_.MDFe = &d;
    damdfe_.CarregaDados();
    EXPECT_EQ(damdfe_.DataSet("Identificacao")->FieldByName("Protocolo").AsString(), c.esperado);
  }
  EXPECT_EQ(damdfe_.DataSet("Identificacao")->FieldByName("Lacres").AsString(), "A1; B2");
  EXPECT_EQ(damdfe_.DataSet("Emitente")->FieldByName("xMun").AsString(), "SAO PAULO");

  // A document with two transport units, one cargo unit each: two rows.
  TinfMunDescargaCollectionItem& mun = d.infDoc.infMunDescarga.Items(0);
  mun.infCTe.Clear();
  TinfNFeCollectionItem& nfe = mun.infNFe.New();
  nfe.chNFe = exemplos::kChaveNFe;
  for (const char* id : {"T1", "T2"}) {
    TinfUnidTranspCollectionItem& u = nfe.infUnidTransp.New();
    u.idUnidTransp = id;
    u.infUnidCarga.New().idUnidCarga = std::string("C") + id;
  }
  damdfe_.CarregaDados();
  db::TMemTable& docs = *damdfe_.DataSet("Documentos");
  ASSERT_EQ(docs.RecordCount(), 2);
  docs.First();
  EXPECT_EQ(docs.FieldByName("Tipo").AsString(), "NFe");
  EXPECT_EQ(docs.FieldByName("idUnidTransp").AsString(), "T1");
  EXPECT_EQ(docs.FieldByName("idUnidCarga").AsString(), "CT1");
  docs.Next();
  EXPECT_EQ(docs.FieldByName("Chave").AsString(), "");
  EXPECT_EQ(docs.FieldByName("idUnidTransp").AsString(), "T2");
  EXPECT_EQ(docs.FieldByName("idUnidCarga").AsString(), "CT2");
  // Layout 1.00 has no insurance rows.
  d.infMDFe.versao = 1;
  damdfe_.CarregaDados();
  EXPECT_EQ(damdfe_.DataSet("Seg")->RecordCount(), 0);
}

// A manifest received from another system and loaded as the console loads it (read, then
// regenerated from its fields) prints the key the authority authorised: here its issuer
// built the key on the last evening of July and stamped the issue a few minutes into August,
// so the fields alone would give another key.
TEST_F(DAMDFE, ManifestoLidoImprimeAChaveAutorizada) {
  if (!Tem("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  const std::string autorizada = "12240711222333000181580020000000151908070607";
  std::string xml = qvtest::ReadFile(qvtest::FixturePath("mdfe/manifestos/aereo_proc_300.xml"));
  const std::string emissao = "<dhEmi>2024-07-10T14:00:00-05:00</dhEmi>";
  ASSERT_NE(xml.find(emissao), std::string::npos);
  xml = rtl::StringReplace(xml, emissao, "<dhEmi>2024-08-01T00:04:00-05:00</dhEmi>", rtl::rfReplaceAll);
  ASSERT_TRUE(mdfe_.Manifestos().LoadFromString(xml, true));
  const TMDFe& m = mdfe_.Manifestos().Items(0).MDFe();
  ASSERT_NE(dfe::ChaveSemPrefixo(m.infMDFe.Id), autorizada);  // what the fields make
  mdfe_.Manifestos().ImprimirPDF();
  const std::string pdf = rtl::IncludeTrailingPathDelimiter(pasta_.Path()) + autorizada + "-mdfe.pdf";
  ASSERT_EQ(damdfe_.ArquivoPDF(), pdf);
  ASSERT_TRUE(rtl::FileExists(pdf));
  const std::string texto = Texto(pdf);
  EXPECT_NE(texto.find(dfe::SepararChaveEmBlocos(autorizada)), std::string::npos) << texto;
  EXPECT_EQ(texto.find(dfe::SepararChaveEmBlocos(m.infMDFe.Id)), std::string::npos) << texto;
  if (Tem("pdftoppm") && Tem("zbarimg")) {
    EXPECT_EQ(QRCode(pdf), "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + autorizada + "&tpAmb=2");
  }
}

TEST_F(DAMDFE, PDFDoEventoPeloId) {
  const std::string chave = Novo().NumID();
  TInfEvento& e = mdfe_.EventoMDFe().Evento().New().InfEvento;
  e.chMDFe = chave;
  e.tpAmb = dfe::taHomologacao;
  e.tpEvento = dfe::teEncerramento;
  e.nSeqEvento = 1;
  e.Id = "ID110112" + chave + "01";
  mdfe_.ImprimirEventoPDF();
  const std::string pdf =
      rtl::IncludeTrailingPathDelimiter(pasta_.Path()) + "110112" + chave + "01-procEventoMDFe.pdf";
  EXPECT_EQ(damdfe_.ArquivoPDF(), pdf);
  ASSERT_TRUE(rtl::FileExists(pdf));
  if (Tem("pdftotext")) {
    const std::string texto = Texto(pdf);
    EXPECT_NE(texto.find("ENCERRAMENTO"), std::string::npos);
    EXPECT_NE(texto.find("SEM VALOR FISCAL"), std::string::npos);
  }
}

}  // namespace
}  // namespace mdfe
