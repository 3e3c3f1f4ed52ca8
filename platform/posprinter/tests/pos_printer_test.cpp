// The receipt-printer driver: its tags read back by the published ESC/POS commands, the code
// page, the models' missing tags, the sizes it computes, and its file and device ports.
#include "platform/posprinter/pos_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posprinter/tests/escpos_decodificador.h"
#include "tests/support/test_support.h"

namespace {

using posprinter::TRUViPosPrinter;
using qvtest::escpos::Decodificar;

struct TEpson : TRUViPosPrinter {
  TEpson() { SetModelo(posprinter::ppEscPosEpson); }
};

TEST(PosPrinter, TagsViramComandosESCPOS) {
  TRUViPosPrinter p;
  p.SetModelo(posprinter::ppEscPosEpson);
  p.EspacoEntreLinhas = 50;
  p.LinhasEntreCupons = 4;
  const auto d = Decodificar(p.TraduzirTags(
      "</zera></ce><n>Negrito</n> normal\n<c>condensado<e>largo</e></fn>\n</ad>direita</ae>\n"
      "</linha_simples></linha_dupla></lf></corte_parcial></corte>"));
  ASSERT_GE(d.Comandos.size(), 4u);
  EXPECT_EQ(d.Comandos[0].Nome, "inicializar");
  EXPECT_EQ(d.Comandos[1].Nome, "pagina");
  EXPECT_EQ(d.Comandos[1].Args[0], 2);  // 850
  EXPECT_EQ(d.Comandos[2].Nome, "espaco");
  EXPECT_EQ(d.Comandos[2].Args[0], 50);
  const auto linhas = d.Linhas();
  ASSERT_GE(linhas.size(), 5u);
  EXPECT_EQ(linhas[0].first, "Negrito normal");
  EXPECT_EQ(linhas[0].second, 0x08);  // emphasised at the start of the line
  EXPECT_EQ(linhas[1].first, "condensadolargo");
  EXPECT_EQ(linhas[1].second, 0x01);
  EXPECT_EQ(linhas[3].first, std::string(48, '-'));
  EXPECT_EQ(linhas[4].first, std::string(48, '='));
  std::vector<int> alinhamentos;
  for (const auto& c : d.Comandos)
    if (c.Nome == "alinhamento") alinhamentos.push_back(c.Args[0]);
  EXPECT_EQ(alinhamentos, (std::vector<int>{1, 2, 0}));
  std::vector<int> cortes;
  for (const auto& c : d.Comandos)
    if (c.Nome == "corte") cortes.push_back(c.Args[0]);
  EXPECT_EQ(cortes, (std::vector<int>{1, 0}));
  EXPECT_EQ(d.Conta("avanco"), 2);
  EXPECT_EQ(d.Primeiro("avanco")->Args[0], 4);
}

// The bytes written by hand from the Epson command reference: ESC @, ESC t 2 (page 850),
// ESC 2, ESC a 1, ESC ! 8, the text in page 850 (0x80 is Ç), ESC ! 0, LF, ESC d 21, GS V 0.
TEST(PosPrinter, FluxoDeReferencia) {
  TEpson p;
  const std::string esperado = std::string("\x1B@\x1Bt\x02\x1B" "2\x1B" "a\x01\x1B!\x08") +
                               "\x80" "AIXA" + std::string("\x1B!\x00\n\x1B" "d\x15\x1DV\x00\n", 11);
  p.Buffer.Add("</ce><n>ÇAIXA</n>");
  p.Buffer.Add("</corte>");
  qvtest::TTempDir dir;
  p.SetPorta(dir.File("p.prn"));
  p.Imprimir();
  EXPECT_EQ(qvtest::ReadFile(dir.File("p.prn")), esperado);
}

TEST(PosPrinter, CaracteresForaDaPaginaSubstituidos) {
  struct Caso {
    posprinter::TPosPaginaCodigo pagina;
    int escT;
    const char* esperado;
  };
  const Caso casos[] = {{posprinter::pc850, 2, "Ação ñ Ó ? ?"},
                        {posprinter::pc1252, 16, "Ação ñ Ó € ?"},
                        {posprinter::pc860, 3, "Ação ñ Ó ? ?"},
                        {posprinter::pcNone, -1, "Acao n O ? ?"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escT);
    TEpson p;
    p.PaginaDeCodigo = c.pagina;
    const auto d = Decodificar(p.TraduzirTags("Ação ñ Ó € ő"));
    const auto* pag = d.Primeiro("pagina");
    if (c.escT < 0) {
      EXPECT_EQ(pag, nullptr);
    } else {
      ASSERT_NE(pag, nullptr);
      EXPECT_EQ(pag->Args[0], c.escT);
    }
    EXPECT_EQ(d.Texto(), c.esperado);
  }
}

TEST(PosPrinter, QRCodeCode128EModoPagina) {
  TEpson p;
  p.ConfigQRCode.LarguraModulo = 4;
  const std::string url = "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=35240511222333000181650010000012341|2|1";
  const auto d = Decodificar(p.TraduzirTags(
      "<mp>" + p.ConfigurarRegiaoModoPagina(10, 0, 300, 260) +
      "<qrcode_tipo>2</qrcode_tipo><qrcode_error>1</qrcode_error><qrcode_largura>5</qrcode_largura>"
      "<qrcode>" + url + "</qrcode></mp>"
      "<code128c>35240511222333000181</code128c><code128>Nota {1}</code128>"));
  EXPECT_EQ(d.Todos("qr_dados"), std::vector<std::string>{url});
  EXPECT_EQ(d.Primeiro("qr_modelo")->Args[0], 50);
  EXPECT_EQ(d.Primeiro("qr_modulo")->Args[0], 5);
  EXPECT_EQ(d.Primeiro("qr_erro")->Args[0], 49);
  EXPECT_EQ(d.Conta("qr_imprime"), 1);
  EXPECT_EQ(d.Conta("modo_pagina"), 1);
  EXPECT_EQ(d.Conta("imprime_pagina"), 1);
  EXPECT_EQ(d.Primeiro("area")->Args, (std::vector<int>{10, 0, 260, 300}));
  EXPECT_EQ(d.Primeiro("direcao")->Args[0], 0);
  const auto barras = d.Todos("code128");
  ASSERT_EQ(barras.size(), 2u);
  // Subset C: the digits in pairs, one byte each.
  std::string c = "{C";
  for (int par : {35, 24, 5, 11, 22, 23, 33, 0, 1, 81}) c += static_cast<char>(par);
  EXPECT_EQ(barras[0], c);
  EXPECT_EQ(barras[1], "{BNota {{1}");
}

TEST(PosPrinter, TagsQueOModeloNaoTem) {
  TRUViPosPrinter daruma;
  daruma.SetModelo(posprinter::ppEscDaruma);
  EXPECT_EQ(daruma.TagsNaoSuportadas(), (std::vector<std::string>{"<mp>", "<code128c>"}));
  const auto d = Decodificar(daruma.TraduzirTags("<mp>texto</mp><code128c>1234</code128c>"));
  EXPECT_EQ(d.Conta("modo_pagina"), 0);
  EXPECT_EQ(d.Todos("code128"), std::vector<std::string>{"{B1234"});

  // Plain text: no command at all, the tags gone.
  TRUViPosPrinter texto;
  EXPECT_EQ(texto.TraduzirTags("</zera><n>Total</n>\n</linha_simples></corte>"),
            "Total\n" + std::string(48, '-') + "\n" + std::string(21, '\n'));
  EXPECT_EQ(TEpson().TagsNaoSuportadas(), std::vector<std::string>{});
}

TEST(PosPrinter, ColunasAlturasELogo) {
  TEpson p;
  p.SetColunasFonteNormal(42);
  EXPECT_EQ(p.ColunasFonteCondensada(), 56);
  EXPECT_EQ(p.ColunasFonteExpandida(), 21);
  EXPECT_EQ(p.CalcularAlturaTexto(3), 90);
  p.EspacoEntreLinhas = 50;
  EXPECT_EQ(p.CalcularAlturaTexto(3), 150);
  p.ConfigQRCode.LarguraModulo = 4;
  // 29 bytes pass version 2's 26 at level M and fit version 3 (29 modules a side).
  EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM("https://exemplo.gov.br/qr?p=1"), 29 * 4);
  EXPECT_GT(p.CalcularAlturaQRCodeAlfaNumM(std::string(599, 'a')), 29 * 4);
  try {
    p.CalcularAlturaQRCodeAlfaNumM(std::string(600, 'a'));
    FAIL();
  } catch (const posprinter::EPosPrinter& e) {
    EXPECT_STREQ(e.what(), "QRCode muito grande");
  }

  const auto logo = Decodificar(p.TraduzirTags("</logo>"));
  ASSERT_NE(logo.Primeiro("logo"), nullptr);
  EXPECT_EQ(logo.Primeiro("logo")->Args, (std::vector<int>{32, 32}));
  p.ConfigLogo.IgnorarLogo = true;
  EXPECT_EQ(Decodificar(p.TraduzirTags("</logo>")).Conta("logo"), 0);
}

// A 1-bit BMP of 16 x 2: the first row all black, the second black on its left half.
std::string BmpMonocromatico() {
  std::string b(62 + 8, '\0');
  auto u32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  u32(2, static_cast<uint32_t>(b.size()));
  u32(10, 62);
  u32(14, 40);
  u32(18, 16);
  u32(22, 2);
  b[26] = 1;
  b[28] = 1;
  u32(54, 0x000000);  // palette 0 black
  u32(58, 0xFFFFFF);  // palette 1 white
  // Rows bottom-up, 4 bytes each: row 1 (left half black), then row 0 (all black).
  b[62] = 0x00;
  b[63] = static_cast<char>(0xFF);
  b[66] = 0x00;
  b[67] = 0x00;
  return b;
}

TEST(PosPrinter, FiguraBmp) {
  qvtest::TTempDir dir;
  const std::string bmp = dir.File("logo.bmp");
  qvtest::WriteFile(bmp, BmpMonocromatico());
  qvtest::WriteFile(dir.File("logo.png"), "\x89PNG\r\n\x1a\nnada");
  TEpson p;
  EXPECT_TRUE(p.ValidaLogoBmp(bmp));
  EXPECT_FALSE(p.ValidaLogoBmp(dir.File("logo.png")));
  EXPECT_FALSE(p.ValidaLogoBmp(dir.File("falta.bmp")));
  EXPECT_FALSE(p.ValidaLogoBmp(""));
  const auto d = Decodificar(p.TraduzirTags("<bmp>" + bmp + "</bmp>"));
  const auto* r = d.Primeiro("raster");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Args, (std::vector<int>{2, 2}));
  EXPECT_EQ(r->Dados, std::string("\xFF\xFF\xFF\x00", 4));
}

TEST(PosPrinter, PortaArquivoCopiasEBufferVazio) {
  qvtest::TTempDir dir;
  TEpson p;
  p.SetPorta(dir.File("cupom.prn"));
  p.Buffer.Add("linha 1");
  p.Imprimir("fim", true, true, true, 3);
  EXPECT_EQ(p.Buffer.Count(), 0);
  const std::string uma = p.TraduzirTags("linha 1\nfim\n");
  EXPECT_EQ(qvtest::ReadFile(dir.File("cupom.prn")), uma + uma + uma);
  // The port appends: a second receipt follows the first.
  p.Imprimir("de novo");
  EXPECT_EQ(qvtest::ReadFile(dir.File("cupom.prn")), uma + uma + uma + p.TraduzirTags("de novo"));

  struct Caso {
    const char* porta;
    const char* erro;
  };
  const Caso falhas[] = {
      {"COM1", "Porta COM1 não existe no Linux"},
      {"", "Porta da impressora não informada"},
      {"RAW:", "Fila de impressão não informada"},
      {"/nao/existe/lp0", "Erro ao abrir a porta /nao/existe/lp0: "},
  };
  for (const Caso& c : falhas) {
    SCOPED_TRACE(c.porta);
    TEpson q;
    q.SetPorta(c.porta);
    q.Buffer.Add("perdido?");
    try {
      q.Imprimir();
      FAIL() << "imprimiu";
    } catch (const posprinter::EPosPrinter& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.erro, 0), 0u) << e.what();
    }
    EXPECT_EQ(q.Buffer.Count(), 0);
    EXPECT_FALSE(q.Ativo());
  }
}

}  // namespace
