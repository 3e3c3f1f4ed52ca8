// The DANFCe on the banded engine: the roll receipt (paper width, QR code, totals, items and
// their adjustments, via, model 55) and the A4 receipt (stub, stored or computed QR code,
// taxes of law 12.741, consumer line, PDF names), judged by poppler and zbar.
#include "printing/banded/danfce_fortes.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/banded/danfce_fortes_a4.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::teste::PdfInfo;
using printing::teste::Junto;
using printing::teste::PdfTexto;

template <class D>
struct ReciboDanfceFortes : ::testing::Test {
  qvtest::TTempDir dir;
  nfe::TRUViNFe componente;
  D danfe;
  nfe::TNFe nota = printing::teste::NFCeAutorizada();
  ui::TScriptedUi tela;

  ReciboDanfceFortes() {
    danfe.SetRUViNFe(&componente);
    danfe.SetPathPDF(dir.Path() + "/pdf/");
    componente.Configuracoes().Geral().SetModeloDF(nfe::moNFCe);
    componente.Configuracoes().Geral().SetIdCSC("1");
    componente.Configuracoes().Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
    componente.Configuracoes().WebServices().SetUF("SP");
    ui::SetUi(&tela);
  }
  ~ReciboDanfceFortes() override { ui::SetUi(nullptr); }

  std::string Pdf(const nfe::TNFe& n, const std::string& nome) {
    danfe.SetNomeDocumento(nome);
    danfe.ImprimirDANFEPDF(&n);
    return danfe.ArquivoPDF();
  }
};

using Bobina = ReciboDanfceFortes<printing::TRUViNFeDANFCeFortes>;
using A4 = ReciboDanfceFortes<printing::TRUViNFeDANFCeFortesA4>;

TEST_F(Bobina, OitentaMilimetrosComOQRCodeGuardado) {
  ASSERT_EQ(danfe.LarguraBobina, 302);
  danfe.FormularioContinuo = true;
  const std::string pdf = Pdf(nota, "bobina.pdf");
  EXPECT_NE(PdfInfo(pdf).find("Page size:       226.772 x"), std::string::npos) << PdfInfo(pdf);
  const std::string t = Junto(PdfTexto(pdf));
  for (const std::string& s :
       {std::string("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), std::string("QTD. TOTAL DE ITENS 002"),
        std::string("FORMA DE PAGAMENTO"), std::string("Troco R$"), std::string("Consulte pela Chave de Acesso em"),
        std::string("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"),
        dfe::SepararChaveEmBlocos(nota.infNFe.ID), std::string("CONSUMIDOR"),
        std::string("Protocolo de Autorização: 135240000012345"), std::string("Projeto RUVi")}) {
    SCOPED_TRACE(s);
    EXPECT_NE(t.find(s), std::string::npos) << t;
  }
  // An authorised note prints no via.
  EXPECT_EQ(t.find(" Via "), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("QR-Code:" + nota.infNFeSupl->qrCode), std::string::npos);
}

TEST_F(Bobina, ViaTrocoAjustesEModelo55) {
  nfe::TNFe n = nota;
  n.procNFe = nfe::TProcDFe();
  n.procNFe.cStat = 100;
  n.pag.vTroco = 0;
  danfe.vTroco = 5;
  danfe.ViaConsumidor = false;
  nfe::TProd& p = n.Det.Items(0).Prod;
  p.vDesc = 1;
  p.vFrete = 2;
  const std::string t = Junto(PdfTexto(Pdf(n, "via.pdf")));
  EXPECT_NE(t.find("Via Empresa"), std::string::npos);
  EXPECT_NE(t.find("Troco R$ 5,00"), std::string::npos);
  // Discount and freight: the freight line carries the net value with both.
  EXPECT_NE(t.find("Desconto -1,00"), std::string::npos) << t;
  EXPECT_NE(t.find("Frete +2,00 Valor Líquido 13,90"), std::string::npos) << t;
  EXPECT_EQ(t.find("Desconto -1,00 Valor Líquido"), std::string::npos);
  danfe.vTroco = 0;
  EXPECT_EQ(Junto(PdfTexto(Pdf(n, "sem-troco.pdf"))).find("Troco R$"), std::string::npos);
  // The cancelled receipt prints its via whatever the protocol says.
  danfe.SetNomeDocumento("cancelado.pdf");
  danfe.ImprimirEVENTOPDF(&nota);
  const std::string c = Junto(PdfTexto(danfe.ArquivoPDF()));
  EXPECT_NE(c.find("DOCUMENTO CANCELADO"), std::string::npos);
  EXPECT_NE(c.find("Via Estabelecimento"), std::string::npos);
  // Model 55 on the roll.
  nfe::TNFe m = printing::teste::NotaAutorizada(1);
  m.infNFeSupl->qrCode = "https://qr.exemplo/p=1";
  m.Total.vNFTot = 99;
  const std::string t55 = Junto(PdfTexto(Pdf(m, "m55.pdf")));
  for (const char* s : {"DANFE Simplificado Tipo 2", "(+) CBS R$ 0,00", "(+) IBS R$ 0,00", "VALOR A PAGAR R$ 99,00",
                        "NF-e nº"}) {
    SCOPED_TRACE(s);
    EXPECT_NE(t55.find(s), std::string::npos);
  }
}

TEST_F(Bobina, ResumoSemItensEPdfDeCadaNota) {
  danfe.ImprimeItens = false;
  const std::string r = Junto(PdfTexto(Pdf(nota, "resumo.pdf")));
  EXPECT_EQ(r.find("Vl Total"), std::string::npos);
  EXPECT_EQ(r.find("P1001"), std::string::npos);
  danfe.ImprimeItens = true;
  danfe.SetImprimeEmUmaLinha(true);
  // One line: the description cut so that the quantities end the line.
  EXPECT_NE(Junto(PdfTexto(Pdf(nota, "uma-linha.pdf"))).find("001 P1001 PRODUTO DE 1 UN X 12,90 12,90"),
            std::string::npos);
  // A roll too narrow for the item line leaves it empty.
  danfe.LarguraBobina = 80;
  EXPECT_EQ(Junto(PdfTexto(Pdf(nota, "estreita.pdf"))).find("P1001"), std::string::npos);
  // Every loaded note to a file named by its key.
  printing::TRUViNFeDANFCeFortes semNome;
  semNome.SetRUViNFe(&componente);
  semNome.SetPathPDF(dir.Path() + "/pdf/");
  for (int i = 0; i < 3; ++i) printing::teste::Carregar(componente, printing::teste::NFCeAutorizada()).Ide.nNF = 50 + i;
  for (int i = 0; i < 3; ++i) printing::teste::Chavear(componente.NotasFiscais().Items(i).NFe());
  semNome.FIndexImpressaoIndividual = 2;
  semNome.ImprimirDANFEPDF(nullptr);
  EXPECT_EQ(semNome.FIndexImpressaoIndividual, 0);
  for (int i = 0; i < 3; ++i) {
    const nfe::TNFe& n = componente.NotasFiscais().Items(i).NFe();
    EXPECT_TRUE(rtl::FileExists(dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(n.infNFe.ID) + "-nfe.pdf"));
  }
  printing::TRUViNFeDANFCeFortes solto;
  try {
    solto.ImprimirDANFE(nullptr);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "Componente RUViNFe não atribuído");
  }
}

TEST_F(A4, QRCodeGuardadoOuCalculadoCanhotoETributos) {
  nfe::TNFe n = nota;
  n.Dest.CNPJCPF = nfe::exemplos::kCPFDestinatario;
  n.Dest.xNome = "Maria";
  n.infNFeSupl->qrCode = "https://qr.guardado/p=" + dfe::ChaveSemPrefixo(n.infNFe.ID) + "|2|1|1|ABC";
  danfe.vTribFed = 1;
  danfe.vTribEst = 2;
  const std::string pdf = Pdf(n, "a4.pdf");
  EXPECT_NE(PdfInfo(pdf).find("(A4)"), std::string::npos);
  const std::string t = Junto(PdfTexto(pdf));
  for (const std::string& s :
       {std::string("RECEBEMOS DE EMPRESA DE TESTES LTDA"), std::string("DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"),
        std::string("Não permite aproveitamento de crédito de ICMS"), std::string("Quantidade Total de Itens: 2"),
        std::string("Tributos aproxidamente R$: 1,00 Federal e 2,00 Estadual"), std::string("ÁREA DE MENSAGEM FISCAL"),
        std::string("CNPJ/CPF/ID Estrangeiro -123.456.789-09"), std::string("Consulta via leitor de QR Code")}) {
    SCOPED_TRACE(s);
    EXPECT_NE(t.find(s), std::string::npos) << t;
  }
  // The QR code the note carries, as the authority received it; computed only when it has none.
  const std::string codigos = printing::teste::CodigosNaPagina(pdf);
  EXPECT_NE(codigos.find("QR-Code:" + n.infNFeSupl->qrCode + "\n"), std::string::npos) << codigos;
  n.infNFeSupl->qrCode.clear();
  const std::string calculado = printing::teste::CodigosNaPagina(Pdf(n, "qr-calculado.pdf"));
  EXPECT_NE(calculado.find("QR-Code:" + componente.GetURLQRCode(n)), std::string::npos) << calculado;
  // No recipient name: no stub.
  n.Dest.xNome.clear();
  EXPECT_EQ(PdfTexto(Pdf(n, "sem-canhoto.pdf")).find("RECEBEMOS DE"), std::string::npos);
}

TEST_F(A4, FreteSomenteCanceladaENomes) {
  nfe::TNFe n = nota;
  n.Total.ICMSTot.vFrete = 3;
  const std::string t = Junto(PdfTexto(Pdf(n, "frete.pdf")));
  EXPECT_NE(t.find("Valor Acréscimo : R$ 0,00"), std::string::npos) << t;
  EXPECT_NE(t.find("Valor Frete : R$ 3,00"), std::string::npos);
  printing::TRUViNFeDANFCeFortesA4 semNome;
  semNome.SetRUViNFe(&componente);
  semNome.SetPathPDF(dir.Path() + "/pdf/");
  semNome.Cancelada = true;
  semNome.ImprimirDANFEPDF(&n);
  semNome.Cancelada = false;
  EXPECT_EQ(semNome.ArquivoPDF(), dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(n.infNFe.ID) + "-cancelado-nfe.pdf");
  EXPECT_NE(PdfTexto(semNome.ArquivoPDF()).find("NF-e CANCELADA"), std::string::npos);
  EXPECT_THROW(danfe.ImprimirEVENTO(&n), nfe::ERUViNFeException);
  printing::TRUViNFeDANFCeFortesA4 solto;
  EXPECT_THROW(solto.ImprimirDANFEPDF(&n), nfe::ERUViNFeException);
}

}  // namespace
