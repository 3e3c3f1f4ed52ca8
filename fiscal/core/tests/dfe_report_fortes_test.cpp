// The routines shared by the banded printouts: the job's options from the printed-form
// component, the PDF file name, the logo, shrinking a memo's font and spacing a text out.
#include "fiscal/core/dfe_report_fortes.h"

#include <gtest/gtest.h>

#include "fiscal/core/dfe_exception.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace {

using dfe::TDFeReportFortes;

TEST(DFeReportFortes, OpcoesDoTrabalhoDeImpressao) {
  dfe::TRUViDFeReport config;
  report::TReport r;
  config.MostraStatus = false;
  config.MostraSetup = true;
  config.MostraPreview = true;
  config.Impressora = "Fila2";
  config.SetNumCopias(0);
  r.PrintOptions.Printer = "Fila1";
  r.PrintOptions.Duplex = true;
  TDFeReportFortes::AjustarReport(r, config);
  EXPECT_FALSE(r.ShowProgress);
  EXPECT_FALSE(r.PrintDialog);  // the preview comes first
  EXPECT_EQ(r.PrintOptions.Printer, "Fila1");  // NumCopias 0 leaves the job as it was
  EXPECT_TRUE(r.PrintOptions.Duplex);

  config.MostraPreview = false;
  config.SetNumCopias(3);
  TDFeReportFortes::AjustarReport(r, config);
  EXPECT_TRUE(r.PrintDialog);
  EXPECT_EQ(r.PrintOptions.Printer, "Fila2");
  EXPECT_FALSE(r.PrintOptions.Duplex);
  EXPECT_EQ(r.PrintOptions.Copies, 3);
  // Another report keeps its own printer: nothing is process-wide.
  report::TReport outro;
  EXPECT_EQ(outro.PrintOptions.Printer, "");

  config.MargemSuperior = 1;
  config.MargemInferior = 2;
  config.MargemEsquerda = 3;
  config.MargemDireita = 4;
  TDFeReportFortes::AjustarMargem(r, config);
  EXPECT_EQ(r.Page.MarginTop, 1);
  EXPECT_EQ(r.Page.MarginBottom, 2);
  EXPECT_EQ(r.Page.MarginLeft, 3);
  EXPECT_EQ(r.Page.MarginRight, 4);
}

TEST(DFeReportFortes, ArquivoDoFiltroPdf) {
  qvtest::TTempDir dir;
  dfe::TRUViDFeReport config;
  config.MostraStatus = false;
  report::TPdfFilter filtro;
  filtro.FileName = "anterior.pdf";
  for (const char* vazio : {"", "   "}) {
    try {
      TDFeReportFortes::AjustarFiltroPDF(filtro, config, vazio);
      FAIL();
    } catch (const dfe::ERUViDFeException& e) {
      EXPECT_STREQ(e.what(), "Erro ao gerar PDF. Arquivo não informado");
    }
    EXPECT_EQ(filtro.FileName, "anterior.pdf");
  }
  TDFeReportFortes::AjustarFiltroPDF(filtro, config, " nota.pdf ");
  EXPECT_EQ(filtro.FileName, rtl::ProgramPath() + "nota.pdf");
  EXPECT_FALSE(filtro.ShowProgress);
  const std::string fundo = dir.File("a/b/c/nota.pdf");
  TDFeReportFortes::AjustarFiltroPDF(filtro, config, fundo);
  EXPECT_EQ(filtro.FileName, fundo);
  EXPECT_TRUE(rtl::DirectoryExists(dir.File("a/b/c")));
  qvtest::WriteFile(dir.File("arquivo"), "x");
  try {
    TDFeReportFortes::AjustarFiltroPDF(filtro, config, dir.File("arquivo/sub/nota.pdf"));
    FAIL();
  } catch (const dfe::ERUViDFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao gerar PDF. Diretório: " + dir.File("arquivo/sub/") + " não pode ser criado");
  }
  EXPECT_EQ(filtro.FileName, fundo);
}

TEST(DFeReportFortes, LogoDeArquivoOuDosBytes) {
  report::TReport r;
  report::TBand& b = r.AddBand(report::TBandType::Title, "b");
  b.Height = 20;
  // A PNG of our own drawing.
  report::TReport folha;
  folha.Page = report::TPageSetup::Sized(5, 5);
  const std::string png = folha.Prepare().PageToPNG(0, 96);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("logo.png"), png);

  report::TImage& img = b.AddImage("img");
  EXPECT_TRUE(TDFeReportFortes::CarregarLogo(img, dir.File("logo.png")));
  EXPECT_FALSE(img.Picture.Empty());
  EXPECT_FALSE(TDFeReportFortes::CarregarLogo(img, "   "));
  EXPECT_TRUE(img.Picture.Empty());
  EXPECT_TRUE(TDFeReportFortes::CarregarLogo(img, png));
  EXPECT_EQ(img.Picture.Width(), 19);
  EXPECT_FALSE(TDFeReportFortes::CarregarLogo(img, "não é uma figura nem um arquivo"));
  EXPECT_TRUE(img.Picture.Empty());

  img.Left = 7;
  img.Width = 9;
  dfe::TExpandeLogoMarcaConfig cfg;
  cfg.Dimensionar = true;
  cfg.Esticar = false;
  TDFeReportFortes::AjustarLogo(img, cfg);
  EXPECT_TRUE(img.Scaled);
  EXPECT_FALSE(img.Stretch);
  EXPECT_EQ(img.Left, 7);  // all sizes 0: position and size stay
  cfg.Topo = 2;
  TDFeReportFortes::AjustarLogo(img, cfg);
  EXPECT_EQ(img.Top, 2);
  EXPECT_EQ(img.Left, 0);
  EXPECT_EQ(img.Width, 0);
}

TEST(DFeReportFortes, FonteDoMemoDiminuiAteCaber) {
  report::TReport r;
  report::TBand& b = r.AddBand(report::TBandType::Title, "b");
  report::TMemo& m = b.AddMemo("m");
  m.Width = 400;
  m.Font.Size = 10;
  m.Caption = "curto";
  TDFeReportFortes::DiminuirFonteSeNecessario(m, 6);
  EXPECT_EQ(m.Font.Size, 10);
  m.Width = 80;
  m.Caption = "Um texto comprido que não cabe de jeito nenhum nesta largura";
  TDFeReportFortes::DiminuirFonteSeNecessario(m, 6);
  EXPECT_EQ(m.Font.Size, 6);
  m.Font.Size = 3;
  m.Width = 10;
  TDFeReportFortes::DiminuirFonteSeNecessario(m, 0);  // 0 counts as 1
  EXPECT_EQ(m.Font.Size, 1);
  m.Width = 120;
  m.Font.Size = 12;
  m.Caption = "Texto médio de teste";
  TDFeReportFortes::DiminuirFonteSeNecessario(m, 4);
  EXPECT_LT(m.Font.Size, 12);
  EXPECT_LE(report::TextWidth(m.Caption, m.Font), m.ClientWidth());
  report::TFont maior = m.Font;
  maior.Size += 1;
  EXPECT_GT(report::TextWidth(m.Caption, maior), m.ClientWidth());
}

TEST(DFeReportFortes, TextoEspacadoNosSeparadores) {
  struct Caso {
    const char* texto;
    int largura;
    const char* esperado;
  };
  const Caso casos[] = {{"A|B", 5, "A   B"},
                        {"sem separador", 15, "sem separador  "},
                        {"A|B|C", 8, "A  B   C"},  // the extra space on the last
                        {"  X|Y  ", 6, "X    Y"},
                        {"Total|10,00|", 14, "Total  10,00  "},
                        {"ÁÉ|ÍÓ", 6, "ÁÉ  ÍÓ"},
                        {"longo demais", 5, "longo"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(dfe::EspacarSeparadores(c.texto, c.largura), c.esperado);
  }
  report::TFont f;
  const std::string t = TDFeReportFortes::EspacejarTextoGrafico("A|B", 200, f);
  EXPECT_LT(report::TextWidth(t, f), 200);
  EXPECT_GE(report::TextWidth(dfe::EspacarSeparadores("A|B", static_cast<int>(t.size()) + 1), f), 200);
  EXPECT_EQ(t.front(), 'A');
  EXPECT_EQ(t.back(), 'B');
  // Never fewer characters than the text has.
  EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico("ABCDEFGH", 1, f), "ABCDEFGH");
}

}  // namespace
