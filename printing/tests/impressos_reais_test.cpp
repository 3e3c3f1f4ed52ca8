// Printed forms of documents shaped like those other systems issue, loaded with the project's
// readers and printed with the program's classes and settings, judged from outside: the text
// pdftotext reads (key, issuer, total) and the codes zbarimg reads at 300 dpi (the QR code the
// document carries or its public link); and the refusals of what is no printable document,
// by their messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/banded/danfce_fortes.h"
#include "printing/banded/danfce_fortes_a4.h"
#include "printing/nfse/danfse_rl_class.h"
#include "printing/nfse_legacy/danfse_rl_class.h"
#include "printing/templates/danfe_fr.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::teste::CodigosNaPagina;
using printing::teste::Junto;
using printing::teste::PdfTexto;

// What the fixtures hold (tests/fixtures/nfe/impressos, tests/fixtures/nfse), as their
// issuers wrote it.
constexpr const char* kChaveNFCe = "3524 0511 2223 3300 0181 6500 1000 0043 2118 7654 3216";
constexpr const char* kQRCodeNFCe =
    "https://www.nfce.fazenda.sp.gov.br/qrcode?p=35240511222333000181650010000043211876543216|2|1|1|"
    "D519272C609E47CD43FED073F0B60F2E1D73A42D";
constexpr const char* kChaveNFSe = "35503082211222333000181000000000004524050000000457";
// The national environment's public consultation (restricted production) of that key.
constexpr const char* kLinkNFSe =
    "https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave="
    "35503082211222333000181000000000004524050000000457";

// The program's components for one printout each; no CSC is configured, as for a note
// received from another system.
struct ImpressosReais : ::testing::Test {
  qvtest::TTempDir dir;
  ui::TScriptedUi tela;
  nfe::TRUViNFe nfe;

  ImpressosReais() {
    ui::SetUi(&tela);
    nfe.Configuracoes().Geral().SetModeloDF(nfe::moNFCe);
    nfe.Configuracoes().WebServices().SetUF("SP");
  }
  ~ImpressosReais() override { ui::SetUi(nullptr); }

  nfe::TNFe& NFCeDeOutroSistema() {
    nfe.NotasFiscais().Clear();
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromFile(qvtest::FixturePath("nfe/impressos/nfce-outro-sistema.xml")))
        << nfe.NotasFiscais().MotivoCarga();
    return nfe.NotasFiscais().Items(0).NFe();
  }

  // Through the NF-e component, as the console and the send dialog print.
  std::string DanfcePdf(printing::TRUViDFeDANFeReport& d, const std::string& nome) {
    d.SetPathPDF(dir.Path() + "/pdf/");
    d.SetNomeDocumento(nome);
    nfe.SetDANFE(&d);
    NFCeDeOutroSistema();
    nfe.NotasFiscais().ImprimirPDF();
    return d.ArquivoPDF();
  }

  // A national NFS-e read with the component's own services table (the carried one), set up
  // as the send routine sets up the national layout.
  std::string DanfseNacionalPdf() {
    nfse::TRUViNFSeX nfse;
    printing::TRUViNFSeXDANFSeRL danfse;
    nfse.SetDANFSE(&danfse);
    danfse.SetPathPDF(dir.Path() + "/pdf/");
    danfse.MostraPreview = false;
    nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().SetIniServicos(dir.File("sem-arquivo/RUViNFSeXServicos.ini"));
    c.WebServices().SetAmbiente(dfe::taHomologacao);
    c.Geral().SetLayoutNFSe(nfse::lnfsPadraoNacionalv1);
    c.Geral().SetCodigoMunicipio(3550308);
    EXPECT_TRUE(nfse.NotasFiscais().LoadFromString(qvtest::ReadFile(qvtest::FixturePath("nfse/x_nacional_nfse.xml")),
                                                   false));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Link, kLinkNFSe);
    danfse.SetNomeDocumento("nacional.pdf");
    nfse.NotasFiscais().Items(0).ImprimirPDF();
    return danfse.ArquivoPDF();
  }
};

TEST_F(ImpressosReais, CadaFormularioComAChaveOEmitenteEOQRCodeDoDocumento) {
  struct Caso {
    const char* nome;
    std::function<std::string()> pdf;
    std::vector<std::string> textos, codigos;
  };
  printing::TRUViNFeDANFCeFortes bobina;
  printing::TRUViNFeDANFCeFortesA4 a4;
  printing::TRUViNFeDANFEFR modelo;  // the console's NFC-e on A4, with no logo set
  modelo.FastFile() = std::string(QV_REPORT_DIR) + "/DANFeNFCeA4.fr3";
  modelo.SetTipoDANFE(dfe::tiNFCe);
  bobina.FormularioContinuo = true;
  const std::vector<std::string> nfce = {kChaveNFCe, "11.222.333/0001-81", "MERCADINHO BOA VISTA LTDA", "29,87"};
  const Caso casos[] = {
      {"bobina", [&] { return DanfcePdf(bobina, "bobina.pdf"); }, nfce, {std::string("QR-Code:") + kQRCodeNFCe}},
      {"a4", [&] { return DanfcePdf(a4, "a4.pdf"); }, nfce, {std::string("QR-Code:") + kQRCodeNFCe}},
      {"a4-modelo-sem-logo",
       [&] { return DanfcePdf(modelo, "modelo.pdf"); },
       {kChaveNFCe, "MERCADINHO BOA VISTA LTDA", "11.222.333/0001-81", "110042490114",
        "AVENIDA BRIGADEIRO LUIS ANTONIO", "29,87"},
       {std::string("QR-Code:") + kQRCodeNFCe}},
      {"danfse-nacional",
       [&] { return DanfseNacionalPdf(); },
       {kChaveNFSe, "11.222.333/0001-81", "Oficina Nacional de Manutenção Ltda", "R$ 1.000,00"},
       {std::string("QR-Code:") + kLinkNFSe}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string pdf = c.pdf();
    ASSERT_TRUE(rtl::FileExists(pdf)) << pdf;
    const std::string texto = Junto(PdfTexto(pdf));
    for (const std::string& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    const std::string codigos = CodigosNaPagina(pdf);
    for (const std::string& q : c.codigos) EXPECT_NE(codigos.find(q + "\n"), std::string::npos) << q << "\n" << codigos;
  }
}

TEST_F(ImpressosReais, RecusasDoQueNaoEDocumentoImprimivel) {
  const auto erro = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("(nenhum erro)");
  };
  printing::TRUViNFeDANFCeFortesA4 a4;
  a4.SetRUViNFe(&nfe);
  a4.SetPathPDF(dir.Path() + "/pdf/");
  nfse_legacy::TRUViNFSe legado;
  legado.Configuracoes().Geral().SetPathIniCidades(qvtest::FixturePath("nfse_legacy"));
  printing::TRUViNFSeDANFSeRL danfseLegado;
  danfseLegado.SetRUViNFSe(&legado);
  danfseLegado.SetPathPDF(dir.Path() + "/pdf/");
  const struct {
    const char* nome;
    std::function<void()> acao;
    std::string mensagem;
  } casos[] = {
      // Without the QR code it carries, the note's is computed, and without a CSC it cannot be.
      {"nfce-sem-qrcode-e-sem-csc",
       [&] {
         nfe::TNFe& n = NFCeDeOutroSistema();
         n.infNFeSupl->qrCode.clear();
         a4.ImprimirDANFEPDF(&n);
       },
       "CSC não informado"},
      // An answer of a municipality the settings files do not know, with none configured.
      {"nfse-legado-sem-municipio",
       [&] {
         std::string xml = qvtest::ReadFile(qvtest::FixturePath("nfse_legacy/compnfse_abrasf_v1.xml"));
         xml = rtl::StringReplace(xml, "<CodigoMunicipio>3550308</CodigoMunicipio>",
                                  "<CodigoMunicipio>4106902</CodigoMunicipio>", rtl::rfReplaceAll);
         legado.NotasFiscais().LoadFromString(xml);
       },
       "Nenhuma NFS-e ou RPS lida do XML: nenhum provedor configurado para o município"},
      {"danfse-legado-sem-numero",
       [&] {
         // The load above kept no note.
         EXPECT_EQ(legado.NotasFiscais().Count(), 0);
         legado.NotasFiscais().Add().NFSe().Tomador.RazaoSocial = "TOMADOR EXEMPLO LTDA";
         danfseLegado.ImprimirDANFSePDF(nullptr);
       },
       "NFS-e sem número: não há nota emitida a imprimir"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string mensagem = erro(c.acao);
    EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << mensagem;
  }
  // The refused note printed no file.
  EXPECT_TRUE(rtl::FindFiles(dir.Path() + "/pdf", "*.pdf").empty());
}

}  // namespace
