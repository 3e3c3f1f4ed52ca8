// The CF-e receipts: the shared base and formats, the ESC/POS tag text (its bytes pinned by a
// fixture) and the banded PDF judged by pdftotext, pdftoppm and zbarimg.
#include "fiscal/sat/print/sat_extrato.h"

#include <gtest/gtest.h>

#include <functional>

#include "fiscal/sat/print/sat_extrato_escpos.h"
#include "fiscal/sat/print/sat_extrato_fortes.h"
#include "fiscal/sat/sat.h"
#include "fiscal/sat/sat_class.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace {

using namespace sat;

const char* const kChave = "35201211444777000161590001234560000426543217";

void CarregarVenda(TCFe& cfe) {
  cfe.LoadFromFile(qvtest::FixturePath("sat/cfe_completo_008.xml"));
}

TEST(SATExtrato, FormatosEConteudoDoQRCode) {
  TRUViSATExtratoClass e;
  const rtl::TDateTime momento = rtl::EncodeDateTime(2024, 1, 31, 14, 30, 15, 0);
  EXPECT_EQ(e.CalcularConteudoQRCode(kChave, momento, 12.5, "  ", "ASS=="),
            std::string(kChave) + "|20240131143015|12.50||ASS==");
  EXPECT_EQ(e.CalcularConteudoQRCode(kChave, momento, 1234.5, " 12345678909 ", "A"),
            std::string(kChave) + "|20240131143015|1234.50|12345678909|A");
  EXPECT_EQ(EspacarColunas("TOTAL R$|" + FormatarMascara(12.5), 24), "TOTAL R$" + std::string(11, ' ') + "12,50");
  EXPECT_EQ(EspacarColunas("a|b|c", 9), "a   b   c");
  EXPECT_EQ(EspacarColunas("a|b|c", 8), "a  b   c");  // the blank left over goes to the right
  EXPECT_EQ(EspacarColunas("sem barras", 12), "sem barras  ");
  EXPECT_EQ(Caracteres(EspacarColunas("Ação|1,00", 20)), 20);
  EXPECT_EQ(QuebrarLinhas("uma frase curta demais", 10), "uma frase \ncurta \ndemais");
  EXPECT_EQ(QuebrarLinhas("abcdefghijkl", 5), "abcde\nfghij\nkl");
  EXPECT_EQ(FormatarCEPCFe(1001000), "01001-000");
  EXPECT_EQ(FormatarCEPCFe(12345), "12345-000");
  EXPECT_EQ(FormatarCEPCFe(123), "00123-000");
  EXPECT_EQ(FormatarSerieSAT(900001234), "900.001.234");
  EXPECT_EQ(FormatarCPFCNPJCFe("123.456.789-09"), "123.456.789-09");
  EXPECT_EQ(FormatarCPFCNPJCFe("11444777000161"), "11.444.777/0001-61");
  EXPECT_EQ(NeutralizarTags("<corte> 1 < 2 </n>"), "< corte> 1 < 2 < /n>");
  EXPECT_NE(MensagemAppQRCode(35).find("aplicativo  \"De olho na nota\""), std::string::npos);
  EXPECT_NE(MensagemAppQRCode(33).find("\"Sua Nota Tem Valor\""), std::string::npos);

  e.UsaSeparadorPathPDF = true;
  EXPECT_EQ(e.PathPDF(), rtl::ProgramPath() + "pdf/SAT/");
}

TEST(SATExtrato, LigacaoComOComponenteSAT) {
  TRUViSAT sat;
  TRUViSATExtratoESCPOS a, b;
  sat.SetExtrato(&a);
  EXPECT_EQ(a.RUViSAT(), &sat);
  b.SetRUViSAT(&sat);  // a second receipt takes the place of the first
  EXPECT_EQ(sat.Extrato(), &b);
  EXPECT_EQ(a.RUViSAT(), nullptr);
  sat.SetExtrato(nullptr);
  EXPECT_EQ(b.RUViSAT(), nullptr);
  try {
    sat.ImprimirExtrato();
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_STREQ(e.what(), "Nenhum componente \"RUViSATExtrato\" associado");
  }
  sat.SetExtrato(&a);
  try {
    sat.ImprimirExtrato();
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_STREQ(e.what(), "Nenhum CFe carregado na memória");
  }
  TRUViSATExtratoClass solto;
  try {
    solto.ImprimirExtrato(nullptr);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Componente RUViSAT não atribuído");
  }
  // A message set beforehand is kept; an empty one follows the state.
  TCFe cfe;
  CarregarVenda(cfe);
  solto.ImprimirExtrato(&cfe);
  EXPECT_EQ(solto.MsgAppQRCode, MensagemAppQRCode(35));
  TRUViSATExtratoClass proprio;
  proprio.MsgAppQRCode = "Consulte no site";
  cfe.ide.cUF = 33;
  proprio.ImprimirExtrato(&cfe);
  EXPECT_EQ(proprio.MsgAppQRCode, "Consulte no site");
}

class SATExtratoEscPos : public ::testing::Test {
protected:
  void SetUp() override {
    impressora_.SetModelo(posprinter::ppEscPosEpson);
    impressora_.SetPorta(dir_.File("impressora.bin"));
    impressora_.LinhasEntreCupons = 0;
    extrato_.PosPrinter = &impressora_;
    extrato_.ImprimeQRCode = true;
    extrato_.ImprimeChaveEmUmaLinha = rSim;
    extrato_.ImprimeLogoLateral = false;
    extrato_.ImprimeQRCodeLateral = false;
    extrato_.ImprimeEmUmaLinha = false;
    extrato_.ImprimeDescAcrescItem = true;
    extrato_.Sistema = "Quorvantix";
    extrato_.Site = "www.quorvantix.example";
    CarregarVenda(cfe_);
  }
  std::string Texto() {
    impressora_.Buffer.Clear();
    extrato_.MontarExtrato();
    const std::string t = rtl::StringReplace(impressora_.Buffer.Text(), "\r\n", "\n", rtl::rfReplaceAll);
    impressora_.Buffer.Clear();
    return t;
  }

  qvtest::TTempDir dir_;
  posprinter::TRUViPosPrinter impressora_;
  TRUViSATExtratoESCPOS extrato_;
  TCFe cfe_;
};

TEST_F(SATExtratoEscPos, CupomDeVendaFixadoEmBytes) {
  cfe_.Det.Items(0).Prod.xProd = "Café <corte> torrado";
  extrato_.ImprimirExtrato(&cfe_);
  const std::string bytes = qvtest::ReadFile(dir_.File("impressora.bin"));
  const std::string fixture = qvtest::FixturePath("sat/extrato_escpos.bin");
  EXPECT_EQ(bytes, qvtest::ReadFile(fixture));

  const std::string t = Texto();
  EXPECT_NE(t.find("EXTRATO No. <e>000000</e> do CUPOM FISCAL ELETRÔNICO - SAT"), std::string::npos);
  EXPECT_NE(t.find(" = T E S T E =\n \n" + std::string(48, '>') + "\n"), std::string::npos);
  EXPECT_NE(t.find("Café < corte> torrado"), std::string::npos);  // data never becomes a tag
  EXPECT_EQ(t.find("<corte>"), std::string::npos);
  EXPECT_NE(t.find("CPF/CNPJ do Consumidor: 123.456.789-09"), std::string::npos);
  EXPECT_NE(t.find("<code128c>" + std::string(kChave) + "</code128c>"), std::string::npos);
  EXPECT_NE(t.find("<qrcode>" + std::string(kChave) + "|20201215143005|"), std::string::npos);
  EXPECT_NE(t.find("</ae></fn><e>TOTAL R$ "), std::string::npos);
  EXPECT_NE(t.find("desconto sobre item"), std::string::npos);
  EXPECT_NE(t.find("</ce><c>Quorvantix - www.quorvantix.example"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 18), "</corte>\n</reset>\n");
}

TEST_F(SATExtratoEscPos, ResumidoCancelamentoETextoSemTags) {
  extrato_.ImprimeCPFNaoInformado = false;
  cfe_.Dest.CNPJCPF.clear();
  cfe_.Dest.xNome.clear();
  TRUViSATExtratoClass& base = extrato_;
  base.ImprimirExtratoResumido(&cfe_);
  const std::string resumido = Texto();
  EXPECT_EQ(resumido.find("#|COD|DESC"), std::string::npos);
  EXPECT_EQ(resumido.find("*Valor aproximado dos tributos do item"), std::string::npos);
  EXPECT_EQ(resumido.find("Consumidor"), std::string::npos);
  EXPECT_NE(resumido.find("TOTAL R$"), std::string::npos);

  TCFeCanc canc;
  canc.LoadFromFile(qvtest::FixturePath("sat/cfe_canc_completo_008.xml"));
  canc.ide.nCFe = 123;
  cfe_.ide.tpAmb = dfe::taProducao;
  base.ImprimirExtratoCancelamento(&cfe_, &canc);
  const std::string c = Texto();
  EXPECT_NE(c.find("EXTRATO No. <e>000123</e>"), std::string::npos);
  EXPECT_NE(c.find("</ce></fn><n>CANCELAMENTO</n>"), std::string::npos);
  EXPECT_NE(c.find("</ae></fn><n>TOTAL R$</n> "), std::string::npos);
  EXPECT_NE(c.find("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), std::string::npos);
  EXPECT_NE(c.find("<code128c>" + canc.infCFe.ID + "</code128c>"), std::string::npos);
  EXPECT_EQ(c.find("T E S T E"), std::string::npos);

  cfe_.ide.tpAmb = dfe::taHomologacao;
  const std::string simples = extrato_.GerarImpressaoFiscalMFe(&cfe_);
  EXPECT_EQ(simples.find('<'), std::string::npos);
  EXPECT_NE(simples.find("EXTRATO No. 000000"), std::string::npos);
  EXPECT_EQ(impressora_.Buffer.Count(), 0);
  EXPECT_TRUE(extrato_.ImprimeQRCode);

  rtl::TMemoryStream ms;
  try {
    extrato_.ImprimirExtrato(ms, &cfe_);
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_STREQ(e.what(), "Este componente de impressão não da suporte a impressão em Stream");
  }
  extrato_.PosPrinter = nullptr;
  try {
    extrato_.ImprimirExtrato(&cfe_);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Componente PosPrinter não associado");
  }
}

TEST_F(SATExtratoEscPos, LogoEQRCodeAoLadoConformeOModelo) {
  extrato_.ImprimeLogoLateral = true;
  extrato_.ImprimeQRCodeLateral = true;
  extrato_.ImprimeChaveEmUmaLinha = rAuto;
  TRUViSATExtratoClass& base = extrato_;
  base.ImprimirExtrato(&cfe_);
  const std::string lado = Texto();
  EXPECT_EQ(lado.rfind("</zera><mp>", 0), 0u);  // the logo's region first
  EXPECT_NE(lado.find("<n>Bom Preço</n>"), std::string::npos);
  EXPECT_NE(lado.find("<n>Consumidor:</n> 123.456.789-09 - "), std::string::npos);
  EXPECT_NE(lado.find("<n>No.Série do SAT:</n>000.123.456"), std::string::npos);
  EXPECT_EQ(lado.find("CPF/CNPJ do Consumidor"), std::string::npos);  // beside the QR code instead
  EXPECT_NE(lado.find("<code128c>" + std::string(kChave) + "</code128c>"), std::string::npos);

  // A model without page mode or subset C: the consumer in the header, two automatic barcodes.
  impressora_.SetModelo(posprinter::ppEscDaruma);
  const std::string sem = Texto();
  EXPECT_EQ(sem.find("<mp>"), std::string::npos);
  EXPECT_NE(sem.find("CPF/CNPJ do Consumidor: 123.456.789-09"), std::string::npos);
  EXPECT_NE(sem.find("<code128>" + std::string(kChave).substr(0, 22) + "</code128>\n<code128>" +
                     std::string(kChave).substr(22) + "</code128>"),
            std::string::npos);
}

std::string RodarSatExtrato(const std::string& comando) { return sattest::Rodar(comando).texto; }

TEST(SATExtratoBandas, PdfDoCupomComQRCodeEBarras) {
  for (const char* programa : {"pdftotext", "pdftoppm", "zbarimg"})
    if (!sattest::TemPrograma(programa)) GTEST_SKIP() << programa << " não instalado";
  qvtest::TTempDir dir;
  TCFe cfe;
  CarregarVenda(cfe);
  TRUViSATExtratoFortes e;
  e.Filtro = fiPDF;
  e.MostraPreview = false;
  e.ImprimeQRCodeLateral = false;
  e.SetPathPDF(dir.File("pdf"));
  EXPECT_DOUBLE_EQ(e.LarguraPapelMm(), 80);
  e.ImprimirExtrato(&cfe);
  const std::string pdf = dir.File("pdf/CFe-3520_1211_4447_7700_0161_5900_0123_4560_0004_2654_3217.pdf");
  ASSERT_EQ(e.ArquivoPDF(), pdf);
  ASSERT_TRUE(rtl::FileExists(pdf));

  const std::string texto = RodarSatExtrato("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(texto.find("=TESTE="), std::string::npos);  // the letters spaced by the font, not by blanks
  for (const char* t : {"EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT",
                        "Café torrado 500 g", "TOTAL R$", "3520 1211 4447 7700 0161 5900 0123 4560 0004 2654 3217",
                        "SAT N°: 000.123.456"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  RodarSatExtrato("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + dir.File("pg") + "'");
  const std::string codigos = RodarSatExtrato("zbarimg -q '" + dir.File("pg.png") + "'");
  const std::string qr = e.CalcularConteudoQRCode(kChave, cfe.ide.dEmi() + cfe.ide.hEmi(),
                                                  cfe.Total.vCFe.ToDouble(), cfe.Dest.CNPJCPF,
                                                  cfe.ide.assinaturaQRCODE);
  EXPECT_NE(codigos.find("QR-Code:" + qr + "\n"), std::string::npos) << codigos;  // no byte-order mark
  EXPECT_NE(codigos.find("CODE-128:" + std::string(kChave).substr(0, 22)), std::string::npos) << codigos;
  EXPECT_NE(codigos.find("CODE-128:" + std::string(kChave).substr(22)), std::string::npos) << codigos;

  // Summarised: no legend, no items; into a stream whatever the filter.
  e.Filtro = fiHTML;
  rtl::TMemoryStream ms;
  e.ImprimirExtratoResumido(ms, &cfe);
  EXPECT_EQ(e.Filtro, fiHTML);
  ASSERT_GT(ms.Size(), 4);
  std::string bytes(static_cast<std::size_t>(ms.Size()), '\0');
  ms.Seek(0, rtl::soBeginning);
  ms.ReadBuffer(bytes.data(), ms.Size());
  qvtest::WriteFile(dir.File("resumido.pdf"), bytes);
  const std::string resumido = RodarSatExtrato("pdftotext -layout '" + dir.File("resumido.pdf") + "' -");
  EXPECT_EQ(resumido.find("#|COD|DESC"), std::string::npos);
  EXPECT_EQ(resumido.find("Café torrado"), std::string::npos);
  EXPECT_NE(resumido.find("TOTAL R$"), std::string::npos);

  // The cancellation: its own name, the number without leading zeros in production.
  TCFeCanc canc;
  canc.LoadFromFile(qvtest::FixturePath("sat/cfe_canc_completo_008.xml"));
  canc.ide.nCFe = 123;
  cfe.ide.tpAmb = dfe::taProducao;
  e.Filtro = fiPDF;
  e.ImprimirExtratoCancelamento(&cfe, &canc);
  EXPECT_EQ(rtl::ExtractFileName(e.ArquivoPDF()).rfind("CFeCan-3520_1211_", 0), 0u);
  const std::string textoCanc = RodarSatExtrato("pdftotext -layout '" + e.ArquivoPDF() + "' -");
  EXPECT_NE(textoCanc.find("EXTRATO N° 123 do CUPOM"), std::string::npos) << textoCanc;
  EXPECT_NE(textoCanc.find("CANCELAMENTO"), std::string::npos);
}

// A sale or a cancellation the device has not authorised has no key: no receipt of any kind is
// printed for it, and nothing reaches the printer or the folder.
TEST(SATExtratoBandas, SemChaveNaoHaExtrato) {
  qvtest::TTempDir dir;
  TCFe venda;
  venda.LoadFromFile(qvtest::FixturePath("sat/cfe_aplicacao_008.xml"));
  ASSERT_TRUE(rtl::OnlyNumber(venda.infCFe.ID).empty());
  TCFe autorizada;
  CarregarVenda(autorizada);
  TCFeCanc pedido;
  pedido.LoadFromFile(qvtest::FixturePath("sat/cfe_canc_aplicacao_008.xml"));

  TRUViSATExtratoFortes fortes;
  fortes.Filtro = fiPDF;
  fortes.MostraPreview = false;
  fortes.SetPathPDF(dir.File("pdf"));
  posprinter::TRUViPosPrinter impressora;
  impressora.SetModelo(posprinter::ppEscPosEpson);
  impressora.SetPorta(dir.File("impressora.bin"));
  TRUViSATExtratoESCPOS escpos;
  escpos.PosPrinter = &impressora;

  struct TCaso {
    const char* nome;
    std::function<void()> imprimir;
    const char* mensagem;
  };
  rtl::TMemoryStream ms;
  const TCaso casos[] = {
      {"Fortes, venda", [&] { fortes.ImprimirExtrato(&venda); }, kVendaSemChave},
      {"Fortes, resumido", [&] { fortes.ImprimirExtratoResumido(&venda); }, kVendaSemChave},
      {"Fortes, em stream", [&] { fortes.ImprimirExtrato(ms, &venda); }, kVendaSemChave},
      {"Fortes, cancelamento", [&] { fortes.ImprimirExtratoCancelamento(&autorizada, &pedido); },
       kCancelamentoSemChave},
      {"ESC/POS, venda", [&] { escpos.ImprimirExtrato(&venda); }, kVendaSemChave},
      {"ESC/POS, resumido", [&] { escpos.ImprimirExtratoResumido(&venda); }, kVendaSemChave},
      {"ESC/POS, cancelamento", [&] { escpos.ImprimirExtratoCancelamento(&autorizada, &pedido); },
       kCancelamentoSemChave},
  };
  for (const TCaso& c : casos) {
    try {
      c.imprimir();
      ADD_FAILURE() << c.nome << ": impresso";
    } catch (const ERUViSATErro& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
    }
  }
  EXPECT_FALSE(rtl::DirectoryExists(dir.File("pdf")) && !rtl::FindFiles(dir.File("pdf"), "*").empty());
  EXPECT_FALSE(rtl::FileExists(dir.File("impressora.bin")) &&
               !qvtest::ReadFile(dir.File("impressora.bin")).empty());
  EXPECT_EQ(ms.Size(), 0);
}

// A cancellation as devices return it, indented and with its attributes on separate lines,
// prints its own key: in blocks, in the two bar codes and at the head of the QR code.
TEST(SATExtratoBandas, CancelamentoIndentadoComSuaChave) {
  for (const char* programa : {"pdftotext", "pdftoppm", "zbarimg"})
    if (!sattest::TemPrograma(programa)) GTEST_SKIP() << programa << " não instalado";
  const std::string chave = "35230511444777000161590009876540001240123458";
  qvtest::TTempDir dir;
  TCFe cfe;  // the sale it cancels
  cfe.LoadFromFile(qvtest::FixturePath("sat/cfe_simples_009.xml"));
  TCFeCanc canc;
  canc.LoadFromFile(qvtest::FixturePath("sat/cfe_canc_quebra_008.xml"));
  TRUViSATExtratoFortes e;
  e.Filtro = fiPDF;
  e.MostraPreview = false;
  e.ImprimeQRCodeLateral = false;
  e.SetPathPDF(dir.File("pdf"));
  e.ImprimirExtratoCancelamento(&cfe, &canc);
  const std::string pdf = e.ArquivoPDF();
  EXPECT_EQ(rtl::ExtractFileName(pdf), "CFeCan-3523_0511_4447_7700_0161_5900_0987_6540_0012_4012_3458.pdf");
  ASSERT_TRUE(rtl::FileExists(pdf));

  const std::string texto = RodarSatExtrato("pdftotext -layout '" + pdf + "' -");
  for (const char* t : {"CANCELAMENTO", "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO",
                        "3523 0511 4447 7700 0161 5900 0987 6540 0012 4012 3458",
                        "3523 0511 4447 7700 0161 5900 0987 6540 0012 3012 3459", "Empório Sabor",
                        "CNPJ:11444777000161"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  RodarSatExtrato("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + dir.File("pg") + "'");
  const std::string codigos = RodarSatExtrato("zbarimg -q '" + dir.File("pg.png") + "'");
  EXPECT_NE(codigos.find("CODE-128:" + chave.substr(0, 22) + "\n"), std::string::npos) << codigos;
  EXPECT_NE(codigos.find("CODE-128:" + chave.substr(22) + "\n"), std::string::npos) << codigos;
  EXPECT_NE(codigos.find("QR-Code:" + chave + "|20230518092010|66.44|33123456000106|"), std::string::npos)
      << codigos;
}

}  // namespace
