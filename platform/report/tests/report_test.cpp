// The banded engine: layout (page breaks above the footers, children, sub-details, columns,
// growing memos, roll paper, chained reports) and its output judged by outside tools
// (pdftotext, pdfinfo, pdffonts, pdftoppm with zbarimg).
#include "platform/report/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/report/report_internal.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace {

using report::TBand;
using report::TBandType;
using report::TReport;

bool Rodar(const std::string& comando, std::string& saida) {
  saida.clear();
  FILE* p = popen((comando + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return false;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  return pclose(p) == 0;
}

std::string Saida(const std::string& comando) {
  std::string s;
  Rodar(comando, s);
  return s;
}

std::string Todos(const report::TPreparedPages& pages, int page) {
  std::string t;
  for (const std::string& s : pages.PageTexts(page)) t += s + "\n";
  return t;
}

report::TLabel& Rotulo(report::TBand& b, const std::string& nome, const std::string& texto,
                       double y = 0, double w = 300, double h = 18) {
  report::TLabel& l = b.AddLabel(nome);
  l.Top = y;
  l.Width = w;
  l.Height = h;
  l.Caption = texto;
  return l;
}

TEST(Relatorio, QuebraDePaginaAcimaDoRodapeComNumeracao) {
  TReport r;
  r.Page.MarginTop = r.Page.MarginBottom = 10;
  TBand& titulo = r.AddBand(TBandType::Title, "titulo");
  titulo.Height = 100;
  Rotulo(titulo, "t", "TÍTULO");
  report::TBand& detalhe = r.AddBand(TBandType::Detail, "detalhe");
  detalhe.Height = 30;
  report::TLabel& item = Rotulo(detalhe, "item", "");
  r.NeedData = [&](int rec) {
    item.Caption = "Item " + std::to_string(rec + 1);
    return rec < 80;
  };
  report::TBand& rodape = r.AddBand(TBandType::PageFooter, "rodape");
  rodape.Height = 40;
  report::TSystemInfo& folha = rodape.AddSystemInfo("folha");
  folha.Width = 200;
  folha.Height = 20;
  folha.Format = "Folha {page}/{pages}";

  report::TPreparedPages& pages = r.Prepare();
  ASSERT_EQ(pages.PageCount(), 3);
  int itens = 0;
  for (int p = 0; p < pages.PageCount(); ++p) {
    SCOPED_TRACE(p);
    const auto& page = *pages.Pages()[static_cast<std::size_t>(p)];
    const double rodapeY = page.Height - 10 * report::kPixelsPerMm - 40;
    for (const auto& op : page.Ops) {
      if (op.Text.rfind("Item ", 0) == 0) {
        ++itens;
        EXPECT_LE(op.Y + 30, rodapeY + 0.01);
      }
    }
    EXPECT_NE(Todos(pages, p).find("Folha " + std::to_string(p + 1) + "/3"), std::string::npos);
    EXPECT_EQ(Todos(pages, p).find("TÍTULO") != std::string::npos, p == 0);
  }
  EXPECT_EQ(itens, 80);
}

TEST(Relatorio, FilhosSubDetalhesEColunas) {
  TReport r;
  TBand& titulo = r.AddBand(TBandType::Title, "titulo");
  titulo.Height = 20;
  TBand& filho = titulo.AddChild("filho");
  filho.Height = 20;
  Rotulo(filho, "f", "FILHO");
  TBand& neto = filho.AddChild("neto");
  neto.Height = 20;
  Rotulo(neto, "n", "NETO");
  // A sub-detail without records prints nothing, its header included.
  report::TSubDetail& vazio = r.AddSubDetail(titulo);
  vazio.NeedData = [](int) { return false; };
  Rotulo(vazio.AddHeader("cabVazio"), "cv", "CABEÇALHO VAZIO").Height = 10;
  // Five records side by side in two columns.
  report::TSubDetail& dup = r.AddSubDetail(filho);
  dup.Columns = 2;
  Rotulo(dup.AddHeader("cab"), "c", "DUPLICATAS").Band().Height = 20;
  report::TBand& linha = dup.AddDetail("linha");
  linha.Height = 15;
  report::TLabel& l = Rotulo(linha, "l", "", 0, 100, 15);
  dup.NeedData = [&](int rec) {
    l.Caption = "D" + std::to_string(rec + 1);
    return rec < 5;
  };

  report::TPreparedPages& pages = r.Prepare();
  std::vector<const report::detail::TOp*> ds;
  for (const auto& op : pages.Pages()[0]->Ops)
    if (!op.Text.empty() && op.Text[0] == 'D' && op.Text.size() == 2) ds.push_back(&op);
  ASSERT_EQ(ds.size(), 5u);
  EXPECT_DOUBLE_EQ(ds[0]->Y, ds[1]->Y);  // side by side
  EXPECT_GT(ds[1]->X, ds[0]->X);
  EXPECT_GT(ds[2]->Y, ds[0]->Y);  // next row
  const std::string t = Todos(pages, 0);
  EXPECT_EQ(t.find("CABEÇALHO VAZIO"), std::string::npos);
  EXPECT_LT(t.find("FILHO"), t.find("DUPLICATAS"));
  EXPECT_LT(t.find("DUPLICATAS"), t.find("NETO"));

  // A band left out leaves out its children.
  filho.Visible = false;
  const std::string sem = Todos(r.Prepare(), 0);
  EXPECT_EQ(sem.find("NETO"), std::string::npos);
  EXPECT_EQ(sem.find("D1"), std::string::npos);
}

TEST(Relatorio, MemoQueCresceLevaABandaEOsQuadrosQueAcompanham) {
  TReport r;
  TBand& b = r.AddBand(TBandType::Title, "b");
  b.Height = 20;
  report::TMemo& m = b.AddMemo("m");
  m.Width = 120;
  m.Height = 20;
  m.AutoStretch = true;
  m.Caption = "Um texto longo que quebra em muitas linhas dentro de uma coluna estreita do "
              "relatório, bem mais alta que a banda.";
  report::TShape& quadro = b.AddShape("quadro");
  quadro.Left = 130;
  quadro.Width = 50;
  quadro.Height = 20;
  quadro.StretchWithBand = true;
  TBand& depois = r.AddBand(TBandType::Summary, "depois");
  depois.Height = 10;
  Rotulo(depois, "d", "DEPOIS");

  const auto& page = *r.Prepare().Pages()[0];
  double memoH = 0, quadroH = 0, depoisY = 0;
  for (const auto& op : page.Ops) {
    if (op.Kind == report::detail::TOp::kText && op.Text.rfind("Um texto", 0) == 0) memoH = op.H;
    if (op.Kind == report::detail::TOp::kRect && op.X == 130) quadroH = op.H;
    if (op.Text == "DEPOIS") depoisY = op.Y;
  }
  EXPECT_GT(memoH, 40);
  EXPECT_DOUBLE_EQ(quadroH, memoH);
  EXPECT_NEAR(depoisY, memoH, 0.01);
}

TEST(Relatorio, BobinaSemAlturaLimiteEmUmaPagina) {
  TReport r;
  r.Page = report::TPageSetup::Roll(80);
  r.Page.MarginLeft = r.Page.MarginRight = 2;
  TBand& d = r.AddBand(TBandType::Detail, "d");
  d.Height = 20;
  Rotulo(d, "l", "linha", 0, 200);
  r.NeedData = [](int rec) { return rec < 100; };
  TBand& f = r.AddBand(TBandType::PageFooter, "f");
  f.Height = 20;
  Rotulo(f, "fim", "FIM");
  report::TPreparedPages& pages = r.Prepare();
  ASSERT_EQ(pages.PageCount(), 1);
  EXPECT_NEAR(pages.PageWidthMm(0), 80, 0.01);
  EXPECT_NEAR(pages.PageHeightMm(0), 101 * 20 / report::kPixelsPerMm, 0.01);
}

TEST(Relatorio, RelatoriosEncadeadosNumeradosAParte) {
  auto novo = [](TReport& r, int linhas, const std::string& nome) {
    TBand& d = r.AddBand(TBandType::Detail, "d");
    d.Height = 400;
    Rotulo(d, "l", nome);
    r.NeedData = [linhas](int rec) { return rec < linhas; };
    TBand& f = r.AddBand(TBandType::PageFooter, "f");
    f.Height = 20;
    report::TSystemInfo& s = f.AddSystemInfo("s");
    s.Width = 100;
    s.Height = 20;
    s.Format = "{page}/{pages}";
  };
  TReport a, b;
  novo(a, 4, "A");
  novo(b, 1, "B");
  report::TCompositeReport c;
  c.Add(a);
  c.Add(b);
  report::TPreparedPages& pages = c.Prepare();
  ASSERT_EQ(pages.PageCount(), 3);
  EXPECT_NE(Todos(pages, 1).find("2/2"), std::string::npos);
  EXPECT_NE(Todos(pages, 2).find("1/1"), std::string::npos);
}

// One page with every kind of content, for the outside tools.
struct TPaginaCompleta {
  TReport r;
  TPaginaCompleta() {
    r.Page = report::TPageSetup::A5Landscape();
    r.Page.MarginLeft = r.Page.MarginTop = 5;
    r.Watermark.Text = "SEM VALOR FISCAL";
    TBand& b = r.AddBand(TBandType::Title, "b");
    b.Height = 500;
    report::TLabel& l = Rotulo(b, "l", "Nota Fiscal Eletrônica — ação, coração e preço: R$ 1.234,56", 0, 600, 20);
    l.Font.Size = 11;
    l.Font.Bold = true;
    report::TLabel& v = Rotulo(b, "v", "RECEBEMOS DE", 30, 20, 150);
    v.Angle = 90;
    v.Left = 700;
    const struct {
      report::TBarcode::TKind kind;
      const char* data;
    } barras[] = {{report::TBarcode::TKind::Code128C, "35240511222333000181550010000012341123456789"},
                  {report::TBarcode::TKind::Code128B, "Nota-123/abc"},
                  {report::TBarcode::TKind::Code128A, "ABC-123"},
                  {report::TBarcode::TKind::Interleaved2of5, "12345"}};
    double y = 30;
    int i = 0;
    for (const auto& c : barras) {
      report::TBarcode& bc = b.AddBarcode("bc" + std::to_string(i++));
      bc.Kind = c.kind;
      bc.Caption = c.data;
      bc.Top = y;
      bc.Width = 420;
      bc.Height = 45;
      y += 60;
    }
    report::TQRCode& q = b.AddQRCode("qr");
    q.Left = 460;
    q.Top = 200;
    q.Width = q.Height = 150;
    q.Data = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524051122233300018165001|2|2";
  }
};

TEST(Relatorio, PdfJulgadoPeloPoppler) {
  TPaginaCompleta p;
  qvtest::TTempDir dir;
  const std::string pdf = dir.File("pagina.pdf");
  report::TPdfOptions o;
  o.Title = "Nota Fiscal Eletrônica";
  o.Subject = "Assunto";
  o.Keywords = "DANFE NF-e";
  o.Author = "Quorvantix";
  p.r.Prepare().SaveToPDF(pdf, o);

  const std::string texto = Saida("pdftotext -layout " + pdf + " -");
  EXPECT_NE(texto.find("Nota Fiscal Eletrônica — ação, coração e preço: R$ 1.234,56"), std::string::npos) << texto;
  EXPECT_NE(texto.find("RECEBEMOS DE"), std::string::npos);

  const std::string info = Saida("pdfinfo " + pdf);
  EXPECT_NE(info.find("Title:           Nota Fiscal Eletrônica"), std::string::npos) << info;
  EXPECT_NE(info.find("Keywords:        DANFE NF-e"), std::string::npos);
  EXPECT_NE(info.find("Author:          Quorvantix"), std::string::npos);
  EXPECT_NE(info.find("Page size:       595.276 x 419.528 pts"), std::string::npos);

  // The slanted watermark is grey ink across the page's centre, where nothing else is.
  report::TPicture pagina;
  pagina.LoadFromBytes(p.r.Prepared().PageToPNG(0, 96));
  const std::vector<uint8_t> claros = pagina.Monochrome(230), escuros = pagina.Monochrome(128);
  const int linha = (pagina.Width() + 7) / 8;
  int cinza = 0;
  for (int y = pagina.Height() / 2 - 40; y < pagina.Height() / 2 + 40; ++y)
    for (int x = pagina.Width() / 2 - 60; x < pagina.Width() / 2 + 60; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * linha + x / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      if ((claros[at] & bit) && !(escuros[at] & bit)) ++cinza;
    }
  EXPECT_GT(cinza, 100);

  // pdffonts: one line per font after the two header lines, "emb" the fourth column.
  const std::string fontes = Saida("pdffonts " + pdf);
  int embutidas = 0, linhas = 0;
  std::size_t at = fontes.find('\n', fontes.find('\n') + 1);
  while (at != std::string::npos && at + 1 < fontes.size()) {
    const std::size_t fim = fontes.find('\n', at + 1);
    const std::string linha = fontes.substr(at + 1, fim - at - 1);
    at = fim;
    if (linha.empty()) continue;
    ++linhas;
    if (linha.find(" yes yes ") != std::string::npos) ++embutidas;
  }
  EXPECT_GE(linhas, 2) << fontes;
  EXPECT_EQ(embutidas, linhas) << fontes;
}

TEST(Relatorio, CodigosDeBarrasEQRLidosPeloZbar) {
  TPaginaCompleta p;
  qvtest::TTempDir dir;
  const std::string pdf = dir.File("pagina.pdf");
  p.r.Prepare().SaveToPDF(pdf);
  std::string lixo;
  ASSERT_TRUE(Rodar("pdftoppm -r 300 -png -singlefile " + pdf + " " + dir.File("pagina"), lixo));
  const std::string lidos = Saida("zbarimg -q " + dir.File("pagina.png"));
  for (const char* esperado :
       {"CODE-128:35240511222333000181550010000012341123456789", "CODE-128:Nota-123/abc",
        "CODE-128:ABC-123", "I2/5:012345",
        "QR-Code:https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524051122233300018165001|2|2"})
    EXPECT_NE(lidos.find(esperado), std::string::npos) << esperado << "\n" << lidos;
  // The page's own PNG export reads the same.
  qvtest::WriteFile(dir.File("direto.png"), p.r.Prepared().PageToPNG(0, 200));
  EXPECT_NE(Saida("zbarimg -q " + dir.File("direto.png")).find("CODE-128:Nota-123/abc"), std::string::npos);
}

TEST(Relatorio, CodigoDeBarrasInvalidoRecusado) {
  TReport r;
  TBand& b = r.AddBand(TBandType::Title, "b");
  report::TBarcode& bc = b.AddBarcode("bc");
  bc.Width = bc.Height = 40;
  bc.Kind = report::TBarcode::TKind::Code128C;
  bc.Caption = "12345";
  try {
    r.Prepare();
    FAIL() << "aceitou um número ímpar de dígitos";
  } catch (const report::EReport& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Código de barras inválido", 0), 0u) << e.what();
  }
}

// A BMP of w x h pixels, 24 bits, the given colour (0xRRGGBB).
std::string Bmp24(int w, int h, uint32_t cor) {
  const int linha = ((w * 3 + 3) / 4) * 4;
  std::string b(54 + static_cast<std::size_t>(linha) * h, '\0');
  auto u32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  u32(2, static_cast<uint32_t>(b.size()));
  u32(10, 54);
  u32(14, 40);
  u32(18, static_cast<uint32_t>(w));
  u32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * linha + x * 3;
      b[at] = static_cast<char>(cor & 0xFF);
      b[at + 1] = static_cast<char>((cor >> 8) & 0xFF);
      b[at + 2] = static_cast<char>((cor >> 16) & 0xFF);
    }
  return b;
}

TEST(Relatorio, FigurasPngJpegEBmpReconhecidasPeloConteudo) {
  report::TPicture bmp;
  bmp.LoadFromBytes(Bmp24(8, 4, 0x000000));
  EXPECT_EQ(bmp.Width(), 8);
  EXPECT_EQ(bmp.Height(), 4);
  EXPECT_EQ(bmp.Monochrome(), std::vector<uint8_t>(4, 0xFF));

  // A page with that black picture, written as PNG and as JPEG (pdftoppm), read back.
  TReport r;
  r.Page = report::TPageSetup::Sized(20, 20);
  report::TBand& b = r.AddBand(TBandType::Title, "b");
  b.Height = 40;
  report::TImage& img = b.AddImage("img");
  img.Width = img.Height = 40;
  img.Stretch = true;
  img.Picture = bmp;
  const std::string png = r.Prepare().PageToPNG(0, 96);
  report::TPicture lido;
  lido.LoadFromBytes(png);
  EXPECT_EQ(lido.Width(), 76);
  const std::vector<uint8_t> bits = lido.Monochrome();
  EXPECT_EQ(bits[static_cast<std::size_t>(10 * 10 + 1)] & 0x20, 0x20);  // (10, 10) in the picture
  EXPECT_EQ(bits[static_cast<std::size_t>(60 * 10 + 9)] & 1, 0);  // far from it, white paper

  qvtest::TTempDir dir;
  r.Prepared().SaveToPDF(dir.File("f.pdf"));
  std::string lixo;
  ASSERT_TRUE(Rodar("pdftoppm -r 96 -jpeg -singlefile " + dir.File("f.pdf") + " " + dir.File("f"), lixo));
  report::TPicture jpeg;
  jpeg.LoadFromFile(dir.File("f.jpg"));
  EXPECT_EQ(jpeg.Width(), 76);
  EXPECT_EQ(jpeg.Monochrome()[static_cast<std::size_t>(10 * 10 + 1)] & 0x20, 0x20);  // (10, 10)

  for (const char* lixoBytes : {"", "GIF89a....", "BM\x01"}) {
    report::TPicture p;
    EXPECT_THROW(p.LoadFromBytes(lixoBytes), report::EReport) << lixoBytes;
    EXPECT_TRUE(p.Empty());
  }
}

TEST(Relatorio, HtmlComTextosEFiguras) {
  TPaginaCompleta p;
  const std::string html = p.r.Prepare().ToHTML("Página & teste");
  EXPECT_NE(html.find("<title>Página &amp; teste</title>"), std::string::npos);
  EXPECT_NE(html.find("Nota Fiscal Eletrônica — ação"), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64,"), std::string::npos);
}

TEST(Relatorio, MedidaDeTexto) {
  report::TFont f;
  const double curto = report::TextWidth("Valor", f);
  EXPECT_GT(curto, 0);
  EXPECT_GT(report::TextWidth("Valor total", f), curto);
  f.Bold = true;
  EXPECT_GT(report::TextWidth("Valor", f), curto);
  f.Size = 16;
  EXPECT_GT(report::TextHeight("Valor", f), report::TextHeight("Valor", report::TFont()));
}

}  // namespace
