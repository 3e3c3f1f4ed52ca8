// The DANFCe reports of the send dialog: the ESC/POS receipt on the options' printer, with
// what changed in the options before the print, and the engines still to come refusing.
#include "app/relatorios_danfce.h"

#include <gtest/gtest.h>

#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/posprinter/tests/escpos_decodificador.h"
#include "printing/tests/notas_teste.h"

namespace {

TEST(RelatoriosDANFCe, CupomNaImpressoraDasOpcoes) {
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
  EXPECT_EQ(d.Todos("qr_dados"), std::vector<std::string>{nota.infNFeSupl.qrCode});
  EXPECT_EQ(d.Primeiro("qr_modulo")->Args[0], 4);

  for (auto motor : {emission::mdFortesBobina, emission::mdFortesA4}) {
    opcoes.Motor = motor;
    componente.SetDANFE(relatorios.Relatorio(opcoes));
    try {
      componente.NotasFiscais().Imprimir();
      FAIL();
    } catch (const nfe::ERUViNFeException& e) {
      EXPECT_NE(std::string(e.what()).find("ImprimirDANFE não disponível"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
