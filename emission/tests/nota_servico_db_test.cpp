#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_entrega.h"
#include "emission/tests/nota_db_fixture.h"

namespace {

using emission::TNotaFiscal;

// Services of company 1: product 900 (fiscal group 2) stands for a receivable; the group's
// row of the older configuration gives ISS 3 % for the default service nature 9.
class NotaServicoTest : public qvtest::TNotaDbTest {
 protected:
  void SetUp() override {
    TNotaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("update parametros set produto_servico = 900, duplicata = 6, issqn = 5");
    Sql("insert into grupofiscal (codigo, ncm) values (2, '')");
    Sql("insert into produto (codigo, nome, servico, grupofiscal, unidade) values "
        "(900, 'Serviço prestado', 'S', 2, 3), (901, 'Instalação', 'S', 2, 3)");
    Sql("insert into naturezanota (codigo, descricao, padrao, servico) values "
        "(9, 'Prestação de serviço', 1, 1)");
    Sql("insert into config_tributo_nota (empresa, grupofiscal, uf, cfop_cliente, cfop, icms, "
        "situa_tribut_icms, mensagem) values (1, 2, 'PR', 9, 5933, 3, 0, 'ISS retido na fonte')");
    Sql("insert into mensagens (codigo, msg_nota) values (2, 'segunda mensagem')");
  }
  std::string Nota(int codigo, const std::string& colunas) {
    return Valor("select concat_ws('|', " + colunas +
                 ") from nota where codigo = " + std::to_string(codigo));
  }
};

TEST_F(NotaServicoTest, SemPedidosNemContasNadaEhGerado) {
  TNotaFiscal nf(0, 0, "", "", 0);
  EXPECT_EQ(nf.GeraNotaServico("CT_RECEBER", "", "", "", "", false, false, false, 0), 0);
  // A receivable of another kind is not selected.
  Sql("insert into ct_receber (codigo, cliente, tipo, valor) values (80, 10, 'AVULSO', 500)");
  EXPECT_EQ(nf.GeraNotaServico("CT_RECEBER", "80", "PEDIDO", "", "80", false, false, false, 0), 0);
  EXPECT_EQ(Linhas("nota"), "0");
}

TEST_F(NotaServicoTest, ContaAReceberViraNotaDeServicoComUmaParcela) {
  Sql("insert into ct_receber (codigo, cliente, tipo, movimento, valor, valor_recebido, "
      "vencimento, forma_pagto, obs) values "
      "(80, 10, 'PEDIDO', 0, 500, 0, curdate() + interval 10 day, 6, 'Referente a março')");
  // No retention rate on the note: the ISS is the company's rate of the month.
  Sql("insert into tabela_aliquota_iss (empresa, data, aliquota) values "
      "(1, curdate() - interval 1 year, 9), (1, curdate(), 3)");
  TNotaFiscal nf(0, 0, "", "", 0);
  const int codigo =
      nf.GeraNotaServico("CT_RECEBER", "80", "PEDIDO", "", "80", false, false, false, 0);
  ASSERT_GT(codigo, 0);
  // A client without ISS situation or withholding party: 2 for both.
  EXPECT_EQ(Nota(codigo,
                 "tipo, serie, tiporps, status, movimento, tipomovimento, natureza, "
                 "situacaotributaria, respretencao, forma_pagto, total, totalservico, "
                 "valorissqn, especie, freteporconta"),
            "1|1|1|A|80|PEDIDO|9|2|2|6|500|500|15|VOLUME|1");
  EXPECT_EQ(Valor("select concat_ws('|', item, produto, descricao, quantidade, valor, total, "
                  "iss, valoriss, natureza, observacao, situa_tribut) from items_nota"
                  " where cod_nota = " +
                  std::to_string(codigo)),
            "1|900|Serviço prestado|1|500|500|3|15|5933|Referente a março|00");
  EXPECT_EQ(Valor("select concat_ws('|', parcela, valor, datediff(vencimento, curdate())) "
                  "from parcelas_nota where nota = " +
                  std::to_string(codigo)),
            "1|500|10");
  EXPECT_EQ(Valor("select cod_notaservico from ct_receber where codigo = 80"),
            std::to_string(codigo));
  EXPECT_EQ(nf.obs_item, "\rISS retido na fonte");
}

TEST_F(NotaServicoTest, PedidoComItensDeServico) {
  Sql("update cliente set perc_retencao_iss = 'abc', ir = 1.5 where codigo = 10");
  // The delivery postal code is kept as text on the order.
  Sql("insert into pedido (codigo, cliente, condicao, forma_pagto, soma, entrega_cep) values "
      "(60, 10, 1, 6, 200, '80010-000')");
  Sql("insert into items_pedido (pedido, item, tipo, produto, quantidade, valor, total) values "
      "(60, 1, 'S', 901, 2, 100, 200), (60, 2, 'S', 100, 1, 10, 10)");
  // One instalment due today: paid at once, no instalment on the note.
  Sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values "
      "(60, 1, curdate(), 200)");
  Sql("insert into ct_receber (codigo, movimento, tipo, valor) values (81, 60, 'PEDIDO', 200)");
  TNotaFiscal nf(0, 0, "", "", 0);
  const int codigo = nf.GeraNotaServico("PEDIDO", "", "", "60", "", false, false, false, 0);
  ASSERT_GT(codigo, 0);
  const std::string c = std::to_string(codigo);
  // A retention rate that is not a whole number counts as 2, and that rate is the ISS.
  EXPECT_EQ(Nota(codigo,
                 "tipo, movimento, tipomovimento, condicao_pagto, aliquotaiss, total, "
                 "entrega_cep"),
            "1|60|PEDIDO|0|2|200|80010000");
  // Only the service line; its withholding of IR on the order's total.
  EXPECT_EQ(Valor("select concat_ws('|', count(*), max(produto), max(valoriss), max(ir), "
                  "max(valorir)) from items_nota where cod_nota = " +
                  c),
            "1|901|4|1.5|3");
  EXPECT_EQ(Linhas("parcelas_nota"), "0");
  EXPECT_EQ(Valor("select concat_ws('|', (select cod_notaservico from pedido where codigo = 60), "
                  "(select cod_notaservico from ct_receber where codigo = 81))"),
            c + "|" + c);
}

TEST_F(NotaServicoTest, PedidoComContasRetemTambemNosItensDasContas) {
  Sql("update cliente set ir = 1.5, csll = 1, pis = 0.65, cofins = 3 where codigo = 10");
  Sql("insert into pedido (codigo, cliente, condicao, forma_pagto, soma) values (61, 10, 1, 6, "
      "100)");
  Sql("insert into items_pedido (pedido, item, tipo, produto, quantidade, valor, total) values "
      "(61, 1, 'S', 901, 1, 100, 100)");
  Sql("insert into ct_receber (codigo, cliente, movimento, tipo, valor) values "
      "(83, 10, 61, 'PEDIDO', 300)");
  TNotaFiscal nf(0, 0, "", "", 0);
  const int codigo = nf.GeraNotaServico("PEDIDO", "", "", "61", "83", false, false, false, 0);
  ASSERT_GT(codigo, 0);
  // The receivable's item (2) withholds IR, CSLL, PIS and COFINS on its own 300.00.
  EXPECT_EQ(Valor("select concat_ws('|', produto, valor, ir, valorir, csll, valorcsll, pis, "
                  "valorpis, cofins, valorcofins) from items_nota where item = 2 and cod_nota = " +
                  std::to_string(codigo)),
            "900|300|1.5|4.5|1|3|0.65|1.95|3|9");
}

TEST_F(NotaServicoTest, FalhaNoItemNaoDeixaOCabecalho) {
  Sql("update produto set grupofiscal = 0 where codigo = 900");
  Sql("insert into ct_receber (codigo, cliente, tipo, valor) values (82, 10, 'PEDIDO', 100)");
  TNotaFiscal nf(0, 0, "", "", 0);
  try {
    nf.GeraNotaServico("CT_RECEBER", "82", "PEDIDO", "", "82", false, false, false, 0);
    FAIL() << "no exception";
  } catch (const emission::ENotaFiscal& e) {
    EXPECT_EQ(e.Message, "Atenção! Grupo fiscal não configurado no produto 900!");
  }
  EXPECT_EQ(Linhas("nota"), "0");
  EXPECT_EQ(Valor("select cod_notaservico from ct_receber where codigo = 82"), "0");

  // With the screen open the message is shown instead and nothing is generated.
  EXPECT_EQ(nf.GeraNotaServico("CT_RECEBER", "82", "PEDIDO", "", "82", false, true, false, 0), 0);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Atenção! Grupo fiscal não configurado no produto 900!");
  EXPECT_EQ(Linhas("nota"), "0");
}

TEST_F(NotaServicoTest, AgendaGeraNotaSemItens) {
  Sql("update mensagens set msg_nota = 'Crédito de %ICMS' where codigo = 1");
  Sql("insert into agenda (codigo, empresa, cliente) values (5, 1, 10)");
  TNotaFiscal nf(0, 0, "", "", 0);
  const int codigo = nf.GeraNotaServicoAgenda("5", false);
  ASSERT_GT(codigo, 0);
  // The standard message goes in with its placeholders as they are.
  EXPECT_EQ(Nota(codigo,
                 "tipo, movimento, cliente, tipomovimento, natureza, forma_pagto, "
                 "aliquotaiss, aliquotaicms, respretencao, situacaotributaria, total, "
                 "dadosadicionais"),
            "1|5|10|AGENDA|9|6|5|18|2|2|0| Crédito de %ICMS");
  EXPECT_EQ(Linhas("items_nota"), "0");
  EXPECT_EQ(Valor("select cod_nota from agenda where codigo = 5"), std::to_string(codigo));
  EXPECT_TRUE(ui_.Shown().empty());
}

// Without a send road the hand-over refuses loudly instead of doing nothing; with one, the
// road gets the note and its answer comes back.
TEST_F(NotaServicoTest, EntregaPelaRotaDadaOuRecusa) {
  TNotaFiscal nf(0, 0, "", "", 0);
  try {
    nf.enviaNotaServico(80, "5", false, 1);
    FAIL() << "no exception";
  } catch (const emission::ENotaFiscal& e) {
    EXPECT_NE(e.Message.find("não disponível"), std::string::npos) << e.Message;
  }
  EXPECT_THROW(nf.consultaNotaServico(80, "5", 1), emission::ENotaFiscal);

  struct TRota : emission::IEntregaNotaServico {
    emission::RespostaEnvioDFe Envia(int movimento, const std::string& codigo, bool naomostra,
                                     bool imprimir) override {
      chamadas.push_back("envia " + std::to_string(movimento) + " " + codigo + " " +
                         std::to_string(naomostra) + std::to_string(imprimir));
      return {emission::kRetSucesso, "Retorno Envio", "ok"};
    }
    emission::RespostaEnvioDFe Consulta(int movimento, const std::string& codigo,
                                        bool naomostra) override {
      chamadas.push_back("consulta " + std::to_string(movimento) + " " + codigo + " " +
                         std::to_string(naomostra));
      return {emission::kRetFalha, "Falha", "fora do ar"};
    }
    std::vector<std::string> chamadas;
  } rota;
  nf.SetEntregaServico(&rota);
  EXPECT_EQ(nf.enviaNotaServico(80, "5", false, 1).retMsg, "ok");
  EXPECT_EQ(nf.consultaNotaServico(80, "5", 0).retCod, emission::kRetFalha);
  EXPECT_EQ(rota.chamadas, (std::vector<std::string>{"envia 80 5 10", "consulta 80 5 0"}));
}

TEST(NotaServicoEntregue, SoQuandoANotaSaiu) {
  struct Caso {
    int retCod;
    const char* retMsg;
    bool entregue;
  };
  const Caso casos[] = {
      {emission::kRetSucesso, "autorizada", true},
      {emission::kRetLoteEmProcessamento, "lote 3", true},
      {emission::kRetContingencia, "", true},
      {emission::kRetNadaExecutado, "", true},  // the service-note dialog ran its action
      {emission::kRetNadaExecutado, "Atenção! O total do item X está incorreto!", false},
      {emission::kRetFalha, "Timeout", false},
      {emission::kRetRecusada, "Não foi possível carregar as configurações.", false},
      {emission::kRetDenegada, "denegada", false},
      {emission::kRetServidorForaDoAr, "fora do ar", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.retCod) + " " + c.retMsg);
    EXPECT_EQ(emission::NotaServicoEntregue({c.retCod, "", c.retMsg}), c.entregue);
  }
}

}  // namespace
