// The DANFCe reports of the send dialog: the ESC/POS receipt on the options' printer and the
// banded roll and A4 receipts, each with what changed in the options before the print.
#include "app/relatorios_danfce.h"

#include <gtest/gtest.h>

#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/posprinter/tests/escpos_decodificador.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/tests/notas_teste.h"

namespace {

TEST(RelatoriosDANFCe, CupomNaImpressoraDasOpcoesEBandas) {
  qvtest::TTempDir dir;
  emission::TOpcoesDANFCe opcoes;
  opcoes.Motor = emission::mdEscPos;
  opcoes.Impressora.Modelo = 1;  // EPSON
  opcoes.Impressora.Porta = dir.File("cupom.prn");
  opcoes.Sistema = "Sistema da Loja";
  monitor::TRelatoriosDANFCe relatorios;
  nfe::TRUViNFe componente;
  componente.SetDANFE(relatorios.Relatorio(opcoes));
  nfe::TNFe nota = printing::teste::NFCeAutorizada();
  nota.pag.vTroco = 0;
  printing::teste::Carregar(componente, nota);
  opcoes.vTroco = 7.5;  // set after the link, as the print action does
  componente.NotasFiscais().Imprimir();
  const auto d = qvtest::escpos::Decodificar(qvtest::ReadFile(dir.File("cupom.prn")));
  const std::string texto = d.Texto();
  EXPECT_NE(texto.find("Troco R$"), std::string::npos);
  EXPECT_NE(texto.find("7,50"), std::string::npos);
  EXPECT_NE(texto.find("Sistema da Loja"), std::string::npos);
  EXPECT_NE(texto.find("Cartão de Crédito Visa - Aut: 123456"), std::string::npos) << texto;
  EXPECT_EQ(d.Todos("qr_dados"), std::vector<std::string>{nota.infNFeSupl->qrCode});
  EXPECT_EQ(d.Primeiro("qr_modulo")->Args[0], 4);

  // The banded receipts take the same options, here to the preview (the A4 computes its QR
  // code with the company's CSC).
  componente.Configuracoes().Geral().SetModeloDF(nfe::moNFCe);
  componente.Configuracoes().Geral().SetIdCSC("1");
  componente.Configuracoes().Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
  componente.Configuracoes().WebServices().SetUF("SP");
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  const struct {
    emission::TMotorDANFCe motor;
    const char* troco;
  } bandas[] = {{emission::mdFortesBobina, "Troco R$ 7,50"}, {emission::mdFortesA4, "Troco : R$ 7,50"}};
  for (const auto& b : bandas) {
    opcoes.Motor = b.motor;
    componente.SetDANFE(relatorios.Relatorio(opcoes));
    componente.NotasFiscais().Imprimir();
    ASSERT_FALSE(tela.OpenedDocuments().empty());
    const std::string junto = printing::teste::Junto(printing::teste::PdfTexto(tela.OpenedDocuments().back()));
    EXPECT_NE(junto.find(b.troco), std::string::npos) << junto;
    EXPECT_NE(junto.find("Sistema da Loja"), std::string::npos);
  }
  ui::SetUi(nullptr);
}

}  // namespace
