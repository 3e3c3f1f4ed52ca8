// The printed guide: the rules of its boxes, the three copies on one A4 page as PDF judged by
// pdftotext (captions and texts) and by pdftoppm + zbarimg (the Interleaved 2 of 5 bar code
// and the PIX QR code), and the PDF file names.
#include "fiscal/gnre/print/gnre_guia_rl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace gnre {
namespace {

using Form = TfrlGuiaRLRetrato;

constexpr const char* kBarras = "85800000001020000123456789012345678901234567";
constexpr const char* kPix =
    "00020101021226830014br.gov.bcb.pix2561qrpix.example.com.br/qr/v2/cobv/9d36b84f-c70b-478f"
    "-b95c-12729b90ca255204000053039865802BR5909GNRE TESTE6008CUIABA62070503***6304ABCD";

TGNRERetorno GuiaGnreGuiaRl() {
  TGNRERetorno g;
  g.UFFavorecida = "MT";
  g.CodReceita = 100102;
  g.RazaoSocialEmitente = "EMPRESA TESTE LTDA";
  g.TipoDocEmitente = 2;
  g.DocEmitente = "12345678000195";
  g.MunicipioEmitenteNome = "São Paulo";
  g.NumeroControle = "2024000000000001";
  g.DataVencimento = "20052024";
  g.DataLimitePagamento = "00000000";
  g.PeriodoReferencia = "0";
  g.MesAnoReferencia = "052024";
  g.Parcela = 1;
  g.ValorPrincipal = rtl::Currency(1234.56);
  g.valorGNRE = rtl::Currency(1234.56);
  g.RepresentacaoNumerica = "858000000015020000123452678901234567890123456789";
  g.CodigoBarras = kBarras;
  g.qrcodePayload = kPix;
  g.IdentificadorGuia = "12";
  return g;
}

std::string Textos(TGNRERetorno g) {
  TRUViGNREGuiaRL config;
  Form form(g, config);
  std::string t;
  for (const std::string& s : form.Report().Prepare().PageTexts(0)) t += s + "\n";
  return t;
}

TEST(GuiaImpressa, RegrasDasCaixas) {
  const struct {
    std::string obtido, esperado;
  } casos[] = {
      {Form::Data("20/05/2024"), "20/05/2024"},
      {Form::Data("20052024"), "20/05/2024"},
      {Form::Periodo("", "052024"), "Mensal-05/2024"},
      {Form::Periodo("0", "052024"), "Mensal-05/2024"},
      {Form::Periodo("7", "052024"), "-05/2024"},
      {Form::Periodo("3", ""), "1o Decêndio"},
      {Form::Parcela(1), "001"},
      {Form::Parcela(12345), "123"},
      {Form::Documento(0, "11144477735"), "111.444.777-35"},
      {Form::Documento(2, "12345678000195"), "12.345.678/0001-95"},
      {Form::Documento(3, "000123"), "123"},
      {Form::Documento(7, "000123"), ""},
      {Form::LinhaDigitavel("858000000015020000123452678901234567890123456789"),
       "85800000001 5 02000012345 2 67890123456 7 89012345678 9"},
      {Form::LinhaDigitavel("  "), ""},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);

  // Interest and fines: the tax's and the fund's together, empty only when both are zero.
  TGNRERetorno g = GuiaGnreGuiaRl();
  const std::string semNada = Textos(g);
  g.JurosFCP = rtl::Currency(5);
  EXPECT_NE(Textos(g).find("R$ 5,00"), std::string::npos);
  g.Juros = rtl::Currency(2);
  g.MultaFCP = rtl::Currency(0.5);
  const std::string comJuros = Textos(g);
  EXPECT_NE(comJuros.find("R$ 7,00"), std::string::npos);
  EXPECT_NE(comJuros.find("R$ 0,50"), std::string::npos);
  EXPECT_EQ(semNada.find("R$ 0,00"), std::string::npos);

  // Without a deadline of its own ("00000000" or none) the guide is valid until its due
  // date: both boxes of the three copies show it.
  for (const char* limite : {"00000000", ""}) {
    TGNRERetorno h = GuiaGnreGuiaRl();
    h.DataLimitePagamento = limite;
    const std::string t = Textos(h);
    int n = 0;
    for (std::size_t p = t.find("20/05/2024"); p != std::string::npos; p = t.find("20/05/2024", p + 1)) ++n;
    EXPECT_EQ(n, 6) << limite;
  }
}

TEST(GuiaImpressa, TresViasNumaPaginaA4) {
  qvtest::TTempDir tmp;
  TRUViGNRE gnre;
  TRUViGNREGuiaRL impressora;
  impressora.SetPathPDF(tmp.Path());
  gnre.SetGNREGuia(&impressora);
  TGuiaRetorno& item = gnre.GuiasRetorno().Add();
  item.GNRE = GuiaGnreGuiaRl();
  TGNRERetorno invalida = GuiaGnreGuiaRl();
  invalida.qrcodePayload.clear();
  invalida.InfoCabec.Ambiente = 9;
  invalida.IdentificadorGuia = "13";
  gnre.GuiasRetorno().Add().GNRE = invalida;
  gnre.GuiasRetorno().ImprimirPDF();

  const std::string pdf = tmp.File("12-guia.pdf");
  ASSERT_TRUE(rtl::FileExists(pdf));
  ASSERT_TRUE(rtl::FileExists(tmp.File("13-guia.pdf")));
  const teste::TVeredito info = teste::Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(teste::Junto(info.mensagens).find("Pages: 1 "), std::string::npos) << info.mensagens;
  EXPECT_NE(info.mensagens.find("595.276 x 841.89"), std::string::npos) << info.mensagens;  // A4
  const std::string texto = teste::Executar("pdftotext -layout '" + pdf + "' -").mensagens;
  for (const char* s : {"1ª via - Banco", "2ª via - Contribuinte", "3ª via - Contribuinte/Fisco",
                        "Guia Nacional de Recolhimento de Tributos Estaduais - GNRE",
                        "Dados do Contribuinte Emitente", "Dados do Destinatário",
                        "Reservado à Fiscalização", "Mensal-05/2024", "R$ 1.234,56",
                        "12.345.678/0001-95", "20/05/2024", "São Paulo"}) {
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  }
  EXPECT_EQ(texto.find("Guia Inválida"), std::string::npos);
  EXPECT_EQ(texto.find("UF não emite QR Code PIX"), std::string::npos);

  teste::Executar("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + tmp.File("pagina") + "'");
  const std::string codigos = teste::Executar("zbarimg -q '" + tmp.File("pagina.png") + "'").mensagens;
  EXPECT_NE(codigos.find(std::string("I2/5:") + kBarras), std::string::npos) << codigos;
  EXPECT_NE(codigos.find(std::string("QR-Code:") + kPix), std::string::npos) << codigos;

  const std::string outro =
      teste::Junto(teste::Executar("pdftotext -raw '" + tmp.File("13-guia.pdf") + "' -").mensagens);
  EXPECT_NE(outro.find("Guia Inválida para Pagamento"), std::string::npos) << outro;
  std::size_t sem = 0;
  for (std::size_t p = outro.find("UF não emite QR Code PIX"); p != std::string::npos;
       p = outro.find("UF não emite QR Code PIX", p + 1))
    ++sem;
  EXPECT_EQ(sem, 3u);
}

// What the portal did not authorise never prints as a payable guide.
TEST(GuiaImpressa, SoGuiaAutorizadaPeloPortal) {
  const struct {
    const char* nome;
    std::function<void(TGNRERetorno&)> mudar;
    std::string motivo;
  } casos[] = {
      {"autorizada", [](TGNRERetorno&) {}, ""},
      {"situacao-0-explicita", [](TGNRERetorno& g) { g.SituacaoGuia = "0"; }, ""},
      {"invalidada", [](TGNRERetorno& g) { g.SituacaoGuia = "1"; },
       "Guia 12 não autorizada pelo portal GNRE: situação 1"},
      {"com-motivo", [](TGNRERetorno& g) { AcrescentarMotivoRejeicao(g, 201, "Receita não permitida para a UF"); },
       "Guia 12 não autorizada pelo portal GNRE: 201 - Receita não permitida para a UF"},
      {"barras-de-zeros", [](TGNRERetorno& g) { g.CodigoBarras = std::string(44, '0'); },
       "Guia 12 não autorizada pelo portal GNRE: sem código de barras"},
      {"sem-barras", [](TGNRERetorno& g) { g.CodigoBarras.clear(); g.IdentificadorGuia.clear(); g.SequencialGuia = 3; },
       "Guia 3 não autorizada pelo portal GNRE: sem código de barras"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TGNRERetorno g = GuiaGnreGuiaRl();
    c.mudar(g);
    EXPECT_EQ(MotivoGuiaNaoAutorizada(g), c.motivo);
  }
}

// The guides of recorded 402 results, each with a processed guide and a refused one: the
// processed one prints its own bar code, the refused one is refused with the portal's reasons
// and writes no file.
TEST(GuiaImpressa, ResultadoComGuiaRecusada) {
  const struct {
    const char* arquivo;
    const char* barras;
    std::vector<std::string> textos;
    std::string recusa;
  } casos[] = {
      {"resultado_402_v200.xml", "85800000001020000123456789012345678901234567",
       {"INDÚSTRIA & COMÉRCIO TESTE LTDA", "12.345.678/0001-95", "R$ 102,00", "31/05/2024"},
       "Guia 2 não autorizada pelo portal GNRE: 201 - Receita não permitida para a UF; 202 - Data de vencimento "
       "inválida"},
      {"resultado_402_v100.xml", "85800000001020000123456789012345678901234567",
       {"INDÚSTRIA E COMÉRCIO TESTE LTDA", "12.345.678/0001-95"},
       "Guia 0000000002 não autorizada pelo portal GNRE: 201 - Receita não permitida para a UF"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    qvtest::TTempDir tmp;
    TRUViGNRE gnre;
    TRUViGNREGuiaRL impressora;
    impressora.SetPathPDF(tmp.Path());
    gnre.SetGNREGuia(&impressora);
    const std::string resultado = qvtest::ReadFile(qvtest::FixturePath(std::string("gnre/") + c.arquivo));
    if (std::string(c.arquivo).find("v200") != std::string::npos) {
      gnre.GuiasRetorno().LerRetornoXML(resultado);
    } else {
      rtl::TStringList linhas;
      linhas.SetText(teste::FolhasXml(resultado).at("TResultLote_GNRE/resultado[1]"));
      gnre.GuiasRetorno().LerRetornoTXT(linhas);
    }
    ASSERT_EQ(gnre.GuiasRetorno().Count(), 2);
    EXPECT_EQ(teste::Erro([&] { gnre.GuiasRetorno().ImprimirPDF(); }), c.recusa);
    const auto pdfs = rtl::FindFiles(tmp.Path(), "*.pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string pdf = tmp.Path() + "/" + rtl::ExtractFileName(pdfs[0]);
    const std::string texto = teste::Junto(teste::Executar("pdftotext -layout '" + pdf + "' -").mensagens);
    for (const std::string& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    teste::Executar("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + tmp.File("pagina") + "'");
    const std::string codigos = teste::Executar("zbarimg -q '" + tmp.File("pagina.png") + "' 2>/dev/null").mensagens;
    EXPECT_NE(codigos.find(std::string("I2/5:") + c.barras), std::string::npos) << codigos;
    // The refused guide alone is refused, whatever the printer.
    EXPECT_EQ(teste::Erro([&] { gnre.GuiasRetorno().Imprimir(gnre.GuiasRetorno().Items(1)); }), c.recusa);
  }
}

TEST(GuiaImpressa, NomesDosArquivosPDF) {
  qvtest::TTempDir tmp;
  TRUViGNREGuiaRL impressora;
  impressora.SetPathPDF(tmp.Path());
  TGNRERetorno g = GuiaGnreGuiaRl();
  EXPECT_EQ(impressora.NomeArquivoPDF(g), tmp.Path() + "/12-guia.pdf");
  impressora.ArquivoPDF = "  guia ";
  EXPECT_EQ(impressora.NomeArquivoPDF(g), tmp.Path() + "/guia.pdf");
  impressora.ArquivoPDF = tmp.Path() + "/sub/x.pdf";
  impressora.ImprimirGuiaPDF(&g);
  EXPECT_TRUE(rtl::FileExists(tmp.Path() + "/sub/x.pdf"));
  EXPECT_EQ(teste::Erro([&] { impressora.ImprimirGuiaPDF(); }), "(nenhum erro)");  // no component
}

}  // namespace
}  // namespace gnre
