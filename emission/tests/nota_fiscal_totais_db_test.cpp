#include <gtest/gtest.h>

#include <string>

#include "emission/nota_fiscal.h"
#include "emission/tests/nota_db_fixture.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace {

using emission::TNotaFiscal;

class TotaisTest : public qvtest::TNotaDbTest {
 protected:
  // The note 1 and its items as the editor holds them.
  void Abre() {
    nota_.SetConnection(&Conn());
    itens_.SetConnection(&Conn());
    nota_.SetSQL("select * from nota where codigo = 1");
    nota_.Open();
    itens_.SetSQL("select * from items_nota where cod_nota = 1 order by item");
    itens_.Open();
  }

  db::TQuery nota_, itens_;
};

// An incoming item of 16.00 under situation 10 with a fixed ST base of 10.00 at 10 % (ST
// 1.00), IPI 10 % on 16.00 + 4.00 of freight (2.00), and a note whose whole freight of 4.00
// falls on it: the worked example of the resale price.
TEST_F(TotaisTest, RecalculaItemDeEntradaGravaCustoEPrecoDeVenda) {
  Sql("insert into produto (codigo, nome, servico) values (7, 'Peça', 'N')");
  Sql("insert into items_tabela (tabela, produto, valor) values (1, 7, 39.9)");
  Sql("insert into nota (codigo, saidaentrada, proprioterceiro, valorfrete, totalproduto) "
      "values (1, 'E', 1, 4, 26)");
  Sql("insert into items_nota (cod_nota, item, produto, quantidade, valor, situa_tribut, "
      "icmsst, pauta, ipi, valfrete, valor_aux, quantidade_aux, margemlucro_aux) values "
      "(1, 1, 7, 1, 16, '10', 10, 10, 10, 4, 10, 2, 30), "
      "(1, 2, 7, 1, 16, '10', 10, 10, 10, 4, 10, 2, 0)");
  Abre();
  TNotaFiscal nf(0, 0, "", "", 0);
  for (itens_.First(); !itens_.Eof(); itens_.Next()) {
    itens_.Edit();
    nf.RecalculaItem(nota_, itens_, "COMPRA", false, false);
    itens_.Post();
  }
  EXPECT_DOUBLE_EQ(nf.pauta, 10);
  // K = 10 + 4/2 + 2/2 + 1/2 = 13.50; B = 10 + 1 + 10/2 + 4/2 = 18.00, plus 30 % = 23.40.
  // Without a margin the resale price is the product's in the company's price table.
  EXPECT_EQ(Valor("select group_concat(concat_ws(':', valoripi, valoricmsst, baseicmsst, "
                  "valfrete, round(custounitario, 2), round(preco_venda, 2)) order by item) "
                  "from items_nota"),
            "2:1:10:4:13.50:23.40,2:1:10:4:13.50:39.90");
}

TEST_F(TotaisTest, TotalizaItensNotaSomaNaNotaEGuardaOPesoDado) {
  Sql("update parametros set tipoempresa = 0");
  Sql("insert into nota (codigo, valorfrete, pesobruto, pesoliquido, valordesconto, "
      "dadosadicionais) values (1, 0, 12.5, 0, 1, 'Obs')");
  // Simples Nacional: the ICMS of situation 60 stays out; CST 410 has no IBS/CBS.
  Sql("insert into items_nota (cod_nota, item, servico, quantidade, valor, total, valorcontabil, "
      "situa_tribut, baseicms, valoricms, cst_ibs_cbs, valorcbs, desconto, peso_liquido, iss, "
      "icms) "
      "values (1, 1, 'N', 2, 50, 100, 110, '101', 100, 18, '000', 0.9, 0.5, 1.5, 0, 18), "
      "(1, 2, 'N', 1, 40, 40, 40, '60', 40, 7, '410', 0.36, 0.5, 2, 0, 12), "
      "(1, 3, 'S', 1, 30, 30, 0, '', 0, 0, '000', 0.27, 0, 0, 5, 0)");
  Abre();
  TNotaFiscal nf(0, 0, "", "", 0);
  nf.obs_item = "\rMensagem fiscal";
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  nf.TotalizaItensNota(nota_, itens_, "PEDIDO");
  ui::SetUi(nullptr);
  // The screen is let to repaint once per item.
  EXPECT_EQ(tela.MessagesProcessed(), 3);
  EXPECT_EQ(Valor("select concat_ws('|', totalproduto, totalservico, basecalculoicms, valoricms, "
                  "round(totalcbs, 2), total, valordesconto, pesobruto, pesoliquido, "
                  "aliquotaiss, aliquotaicms, dadosadicionais) from nota"),
            "140|30|100|18|1.17|180|2|12.5|5|5|0|Obs\r\rMensagem fiscal");
}

// The older routine: the freight the items carry is corrected on the last item (10.00 of
// 9.99), the total adds the expenses, and the screen repaints once per item.
TEST_F(TotaisTest, TotalizaCorrigeOFreteDoUltimoItem) {
  Sql("insert into nota (codigo, valorfrete, valordespesas) values (1, 10, 2)");
  Sql("insert into items_nota (cod_nota, item, quantidade, valor, total, valorcontabil, "
      "valfrete) values (1, 1, 1, 60, 60, 60, 3.33), (1, 2, 1, 40, 40, 40, 6.66)");
  Abre();
  TNotaFiscal nf(0, 0, "", "", 0);
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  nf.Totaliza(nota_, itens_);
  ui::SetUi(nullptr);
  EXPECT_EQ(tela.MessagesProcessed(), 2);
  EXPECT_EQ(Valor("select group_concat(round(valfrete, 2) order by item) from items_nota"),
            "3.33,6.67");
  EXPECT_EQ(Valor("select concat_ws('|', totalproduto, round(total, 2)) from nota"), "100|112.00");
}

TEST_F(TotaisTest, RecalculaFreteitemSemCorrigirOUltimo) {
  Sql("insert into nota (codigo, valorfrete, totalproduto) values (1, 10, 300)");
  Sql("insert into items_nota (cod_nota, item, total) values (1, 1, 100), (1, 2, 100), (1, 3, "
      "100)");
  TNotaFiscal nf(0, 0, "", "", 0);
  nf.RecalculaFreteitem(1);
  EXPECT_EQ(Valor("select group_concat(valfrete order by item) from items_nota"), "3.33,3.33,3.33");
  Sql("update nota set valorfrete = 0");
  nf.RecalculaFreteitem(1);
  EXPECT_EQ(Valor("select group_concat(concat(valfrete, ':', percfrete) order by item) "
                  "from items_nota"),
            "0:0,0:0,0:0");
}

}  // namespace
