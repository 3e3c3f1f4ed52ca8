#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emission/nota_fiscal.h"
#include "emission/tests/nota_db_fixture.h"
#include "platform/db/query.h"
#include "tests/support/test_database.h"

namespace {

using emission::TNotaFiscal;

class GeraNotaTest : public qvtest::TNotaDbTest {
 protected:
  int Gera(const std::string& tipo, const std::string& codigos, bool multipla = false,
           bool pedidoAberto = false) {
    TNotaFiscal nf(0, 0, "", "", 0);
    nf.OnLog = [this](const std::string& t) { log_.push_back(t); };
    return nf.GeraNota(tipo, codigos, "", msg_, multipla, false, false, pedidoAberto, false, false);
  }
  std::string NadaGravado() {
    return Valor(
        "select concat_ws('|', (select count(*) from nota), "
        "(select count(*) from items_nota), (select count(*) from parcelas_nota), "
        "(select count(*) from baixas_nota), (select count(*) from log))");
  }

  std::string msg_ = "texto de uma chamada anterior";
  std::vector<std::string> log_;
};

TEST_F(GeraNotaTest, PedidoGravaNotaItensTributadosParcelasEReferencias) {
  Pedido(50, 2, {100, 100, 100});
  Sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values "
      "(50, 1, curdate() + interval 30 day, 150), (50, 2, curdate() + interval 60 day, 150)");
  Sql("insert into ct_receber (movimento, tipo, valor) values (50, 'PEDIDO', 150), "
      "(50, 'COMPRA', 1)");
  Sql("insert into items_atendimento (cod, pedido) values (1, 50)");

  const int codigo = Gera("PEDIDO", "50");
  ASSERT_GT(codigo, 0) << msg_;
  EXPECT_EQ(msg_, "");
  const std::string c = std::to_string(codigo);

  // The order's condition (2) is not the company's default (1).
  EXPECT_EQ(Valor("select concat_ws('|', status, tipoenvio, sincronizado, proprioterceiro, "
                  "concat('[', nota, ']'), tipo, serie, natureza, movimento, tipomovimento, "
                  "cliente, condicao, condicao_pagto, forma_pagto, empresa, empresageradora, "
                  "saidaentrada, especie, usuario, presencial) from nota"),
            "A|1|N|0|[]|2|1|5|50|PEDIDO|10|2|1|6|1|1|S|VOLUME|7|0");
  // ICMS 18 % of 100.00; PIS and COFINS on the value less the ICMS (82.00).
  EXPECT_EQ(Valor("select group_concat(concat_ws('|', item, produto, natureza, situa_tribut, "
                  "baseicms, valoricms, basepis, valorpis, valorcofins, total, valorcontabil) "
                  "order by item separator ' ; ') from items_nota where cod_nota = " +
                  c),
            "1|100|5102|00|100|18|82|1.35|6.23|100|100 ; "
            "2|101|5102|00|100|18|82|1.35|6.23|100|100 ; "
            "3|102|5102|00|100|18|82|1.35|6.23|100|100");
  // The totals are plain sums of the items' doubles.
  EXPECT_EQ(Valor("select concat_ws('|', total, totalproduto, basecalculoicms, valoricms, "
                  "round(totalpis, 2), round(totalcofins, 2), round(pesobruto, 2), "
                  "round(pesoliquido, 2)) from nota"),
            "300|300|300|54|4.05|18.69|2.10|1.35");
  EXPECT_EQ(Valor("select group_concat(concat_ws(':', parcela, valor, "
                  "datediff(vencimento, curdate())) order by parcela) from parcelas_nota "
                  "where nota = " +
                  c),
            "1:150:30,2:150:60");
  // The NF-e's one placeholder payment.
  EXPECT_EQ(Valor("select concat_ws('|', count(*), max(valor), max(condicao), max(form_pagto)) "
                  "from baixas_nota where nota = " +
                  c),
            "1|0|3|0");
  EXPECT_EQ(Valor("select concat_ws('|', (select cod_nota from pedido where codigo = 50), "
                  "(select group_concat(cod_nota order by tipo) from ct_receber), "
                  "(select nota from items_atendimento))"),
            c + "|0," + c + "|" + c);
  EXPECT_EQ(Valor("select concat_ws('|', empresa, usuario, acao) from log"),
            "1|7|G GERACAO DA NOTA ");
}

TEST_F(GeraNotaTest, FreteDeDezEmTresItensIguaisFecha333333334) {
  Pedido(51, 2, {100, 100, 100}, 10);
  const int codigo = Gera("PEDIDO", "51");
  ASSERT_GT(codigo, 0) << msg_;
  EXPECT_EQ(Valor("select group_concat(concat_ws(':', valfrete, round(percfrete, 4)) "
                  "order by item) from items_nota"),
            "3.33:33.3333,3.33:33.3333,3.34:33.3333");
  // Each item's share (3.33) entered its ICMS base: 18 % of 103.33 is 18.5994.
  EXPECT_EQ(Valor("select group_concat(concat_ws(':', baseicms, valoricms) order by item) "
                  "from items_nota"),
            "103.33:18.6,103.33:18.6,103.33:18.6");
  EXPECT_EQ(Valor("select total from nota"), "310");
}

TEST_F(GeraNotaTest, IcmsDesoneradoDoClienteSuframaBaixaOTotal) {
  // The item's relieved ICMS must reach items_nota, or the note keeps its full value and
  // its total no longer matches the items' less the relief.
  Sql("update cliente set suframa = 'S' where codigo = 10");
  Pedido(52, 2, {100});
  const int codigo = Gera("PEDIDO", "52");
  ASSERT_GT(codigo, 0) << msg_;
  EXPECT_EQ(Valor("select concat_ws('|', valoricms, valoricmsdeson) from items_nota"), "0|18");
  EXPECT_EQ(Valor("select total from nota"), "82");
}

TEST_F(GeraNotaTest, NadaParaFaturarDevolveZeroComAMensagem) {
  Sql("insert into pedido (codigo, cliente, tipomovimento, nota) values (52, 10, 1, 2)");
  Sql("insert into items_pedido (pedido, item, produto, quantidade, valor, total, bonificacao) "
      "values (52, 1, 100, 1, 10, 10, 'S')");
  EXPECT_EQ(Gera("PEDIDO", "52"), 0);
  EXPECT_EQ(msg_, "\r\r Nenhum produto localizado! Verifique! ");
  EXPECT_EQ(log_, std::vector<std::string>{" Nenhum produto localizado! Verifique! "});
  EXPECT_EQ(NadaGravado(), "0|0|0|0|0");

  // Interactive, the same refusal shows nothing.
  TNotaFiscal nf(0, 0, "", "", 0);
  std::string msg;
  EXPECT_EQ(nf.GeraNota("PEDIDO", "52", "", msg, false, true, false, false, false, false), 0);
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(GeraNotaTest, ClasseAcimaDeCincoNaoEGerada) {
  Pedido(53, 5, {100});
  EXPECT_EQ(Gera("PEDIDO", "53"), 0);
  EXPECT_EQ(msg_, "\r\r Este tipo de nota não pode ser gerado!");
  EXPECT_EQ(NadaGravado(), "0|0|0|0|0");

  TNotaFiscal nf(0, 0, "", "", 0);
  std::string msg;
  EXPECT_EQ(nf.GeraNota("PEDIDO", "53", "", msg, false, true, false, false, false, false), 0);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Este tipo de nota não pode ser gerado!");
  EXPECT_EQ(msg, "");
}

TEST_F(GeraNotaTest, FalhaDepoisDosItensNaoDeixaNenhumaLinha) {
  Pedido(54, 2, {100, 100});
  Sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values "
      "(54, 1, curdate() + interval 30 day, 200)");
  // The instalment is the first row written after the items and the totals.
  Sql("alter table parcelas_nota add constraint ck_teste check (valor < 0)");

  EXPECT_EQ(Gera("PEDIDO", "54"), 0);
  // The note existed (its code is in the message) before everything was rolled back.
  EXPECT_THAT(msg_, ::testing::ContainsRegex("^\r\rErro ao gerar nota [0-9]+ erro: .+"));
  EXPECT_EQ(NadaGravado(), "0|0|0|0|0");
  EXPECT_EQ(Valor("select cod_nota from pedido where codigo = 54"), "0");
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(GeraNotaTest, ConfiguracaoAusenteNomeiaOItemENaoReusaAAnterior) {
  // Product 101 moves to a fiscal group of its own; the configuration covers only the NCM
  // of the first item, so the second must fail rather than take the first one's taxes.
  Sql("insert into grupofiscal (codigo, ncm, ex) values (2, '22021000', '0')");
  Sql("update produto set grupofiscal = 2 where codigo = 101");
  Sql("update config_tributaria set ncm = '22030000'");
  Pedido(55, 2, {100, 100});

  EXPECT_EQ(Gera("PEDIDO", "55"), 0);
  EXPECT_NE(msg_.find("Configuração tributária não encontrada!\r\nNCM: 22021000\r\nEX: 0\r\n"
                      "UF: PR\r\nNatureza: 5\r\nProduto: 101"),
            std::string::npos)
      << msg_;
  EXPECT_EQ(NadaGravado(), "0|0|0|0|0");
}

TEST_F(GeraNotaTest, ListaDeCodigosQueNaoEDeInteirosEhRecusada) {
  Pedido(56, 2, {100});
  for (const char* lista : {"56) or (1=1", "56,", ",56", "", "56 ,57", "56;drop table nota"}) {
    SCOPED_TRACE(lista);
    EXPECT_EQ(Gera("PEDIDO", lista), 0);
    EXPECT_EQ(msg_,
              std::string("\r\rErro ao gerar nota  erro: Lista de códigos inválida: ") + lista);
  }
  EXPECT_EQ(Linhas("nota"), "0");
  EXPECT_GT(Gera("PEDIDO", "56,999"), 0) << msg_;
}

TEST_F(GeraNotaTest, ParcelasEPagamentosConformeClasseEForma) {
  Sql("insert into naturezanota (codigo, cfop, padrao, consumidor) values (7, 5102, 0, 'S')");
  struct Caso {
    const char* nome;
    int nota;                      // document type of the order
    int forma;                     // payment form
    std::vector<int> vencimentos;  // days from today of the order's instalments
    std::vector<double> trocos;    // the order's payments (value 30 each), by change
    bool multipla, aberto;
    const char* parcelas;  // parcela:valor:days
    const char* baixas;    // valor:condicao:form_pagto:days or "-" for a null date
  };
  const Caso casos[] = {
      {"NF-e with one instalment due today is paid in cash",
       2,
       6,
       {0},
       {},
       false,
       false,
       "",
       "0:3:0:-"},
      {"NF-e by duplicata keeps the order's instalments",
       2,
       6,
       {10, 40},
       {},
       false,
       false,
       "1:50:10,2:50:40",
       "0:3:0:-"},
      {"NF-e in cash gets no instalment", 2, 1, {10, 40}, {}, false, false, "", "0:3:0:-"},
      {"NF-e multiple by boleto: one instalment of the total due today",
       2,
       5,
       {10, 40},
       {},
       true,
       false,
       "1:100:0",
       "0:3:0:-"},
      {"NFC-e paid with one payment without change takes the total",
       4,
       1,
       {},
       {0},
       false,
       false,
       "",
       "100:1:1:0"},
      {"NFC-e with change keeps each payment's value",
       4,
       1,
       {},
       {0, 2},
       false,
       false,
       "",
       "30:1:1:0,30:1:1:0"},
      {"NFC-e of an open order without payments: one cash payment",
       4,
       1,
       {},
       {},
       false,
       true,
       "",
       "100:1:1:0"},
      {"NFC-e of a paid order without payment rows: none", 4, 1, {}, {}, false, false, "", ""},
  };
  int pedido = 60;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ++pedido;
    const std::string p = std::to_string(pedido);
    Pedido(pedido, k.nota, {60, 40}, 0, k.forma);
    int parcela = 0;
    for (const int dias : k.vencimentos)
      Sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values (" + p + ", " +
          std::to_string(++parcela) + ", curdate() + interval " + std::to_string(dias) +
          " day, 50)");
    for (const double troco : k.trocos)
      Sql("insert into baixas_venda (movimento, tipo, valor, form_pagto, condicao, troco, data) "
          "values (" +
          p + ", 'PEDIDO', 30, 1, 2, " + std::to_string(troco) + ", curdate())");
    const int codigo = Gera("PEDIDO", p, k.multipla, k.aberto);
    ASSERT_GT(codigo, 0) << msg_;
    const std::string c = std::to_string(codigo);
    EXPECT_EQ(Valor("select coalesce(group_concat(concat_ws(':', parcela, valor, "
                    "datediff(vencimento, curdate())) order by parcela), '') from parcelas_nota "
                    "where nota = " +
                    c),
              k.parcelas);
    EXPECT_EQ(Valor("select coalesce(group_concat(concat_ws(':', valor, condicao, form_pagto, "
                    "coalesce(datediff(data, curdate()), '-')) order by codigo), '') "
                    "from baixas_nota where nota = " +
                    c),
              k.baixas);
  }
}

TEST_F(GeraNotaTest, CabecalhoFreteCondicaoEMensagemPadrao) {
  Sql("update mensagens set msg_nota = 'Crédito de %ICMS, R$VALOR.'");
  Sql("update parametros set percaproveitaicms = 1.25");
  Sql("insert into mensagenspadrao (codigo, mensagem) values (5, '[natureza 5]')");
  struct Caso {
    const char* nome;
    const char* ciffob;
    int condicao;
    const char* esperado;  // freteporconta|valorfrete|condicao_pagto
  };
  const Caso casos[] = {
      {"freight by the issuer", "0", 2, "0|10|1"},
      {"ciffob 7 is paid by the recipient", "7", 2, "1|10|1"},
      {"ciffob 1: the recipient pays, no freight value", "1", 2, "1|0|1"},
      {"the default condition", "0", 1, "0|10|0"},
  };
  int pedido = 80;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ++pedido;
    Pedido(pedido, 2, {1000}, 10);
    Sql("update pedido set ciffob = '" + std::string(k.ciffob) +
        "', condicao = " + std::to_string(k.condicao) +
        ", soma = 1000, complemento = 'Entregar pela manhã' "
        "where codigo = " +
        std::to_string(pedido));
    const int codigo = Gera("PEDIDO", std::to_string(pedido));
    ASSERT_GT(codigo, 0) << msg_;
    const std::string c = std::to_string(codigo);
    // valorfrete as the header left it: the totals keep it.
    EXPECT_EQ(Valor("select concat_ws('|', freteporconta, valorfrete, condicao_pagto) "
                    "from nota where codigo = " +
                    c),
              k.esperado);
    // 1.25 % of the header's 1000.00, in the Brazilian format.
    EXPECT_EQ(Valor("select dadosadicionais from nota where codigo = " + c),
              "Crédito de 1,25%, R$12,50. Entregar pela manhã[natureza 5]");
  }
}

TEST_F(GeraNotaTest, VendaDeBalcaoPelaPessoaDoCliente) {
  Sql("update cliente set cidade = 1 where codigo = 11");
  Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop, "
      "situa_tribut_icms, icms) values (1, 'PR', '', '0', 6, 5102, '00', 18)");
  struct Caso {
    int cliente;
    const char* esperado;  // tipo|serie|natureza
  };
  // A company buys on an NF-e (series of NF-e, 1), a person on an NFC-e (series 2); a
  // counter sale takes the default consumer nature either way.
  const Caso casos[] = {{10, "2|1|6"}, {11, "4|2|6"}};
  int venda = 90;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cliente);
    ++venda;
    const std::string v = std::to_string(venda);
    Sql("insert into items_atendimento (cod, cliente, produto, valor, adicional, entregue, total, "
        "taxaentrega, status) values (" +
        v + ", " + std::to_string(k.cliente) + ", 100, 9.99, 0.01, 2, 20, 8, 'A'), (" + v + ", " +
        std::to_string(k.cliente) + ", 101, 5, 0, 1, 5, 8, 'A'), (" + v + ", " +
        std::to_string(k.cliente) + ", 102, 5, 0, 0, 0, 8, 'A')");
    const int codigo = Gera("ITEMS_ATENDIMENTO", v);
    ASSERT_GT(codigo, 0) << msg_;
    const std::string c = std::to_string(codigo);
    EXPECT_EQ(Valor("select concat_ws('|', tipo, serie, natureza) from nota where codigo = " + c),
              k.esperado);
    // The line not delivered stays out; the whole delivery fee sits on the last item.
    EXPECT_EQ(Valor("select group_concat(concat_ws(':', produto, quantidade, valor, total, "
                    "percfrete, valfrete) order by item) from items_nota where cod_nota = " +
                    c),
              "100:2:10:20:0:0,101:1:5:5:100:8");
    EXPECT_EQ(Valor("select count(*) from items_atendimento where nota = " + c), "3");
  }
}

TEST_F(GeraNotaTest, LocalDeEntregaDoPedidoInteiroOuNada) {
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* bairro;    // of the order's delivery place
    const char* esperado;  // the note's delivery columns
  };
  // The order keeps the postal code as text; the note as its digits.
  const char* completo = "Loja Centro|Rua XV de Novembro|100|Centro|1|80010000|sala 2|11222333000181";
  const Caso casos[] = {
      {"an order's note", "PEDIDO", "Centro", completo},
      {"a receivable's note", "CT_RECEBER", "Centro", completo},
      {"without a district nothing is taken", "CT_RECEBER", "", "|||||||"},
  };
  int pedido = 100;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ++pedido;
    const std::string p = std::to_string(pedido);
    Pedido(pedido, 2, {100});
    Sql("update pedido set entrega_nome = 'Loja Centro', entrega_endereco = 'Rua XV de "
        "Novembro', entrega_numero = '100', entrega_bairro = '" +
        std::string(k.bairro) +
        "', entrega_cidade = 1, entrega_cep = '80010-000', entrega_complemento = 'sala 2', "
        "entrega_cnpj_cpf = '11222333000181' where codigo = " +
        p);
    TNotaFiscal nf(0, 0, "", "", 0);
    const int codigo =
        nf.GeraNota(k.tipo, p, "7", msg_, false, false, false, false, false, false);
    ASSERT_GT(codigo, 0) << msg_;
    EXPECT_EQ(Valor("select concat_ws('|', coalesce(entrega_nome, ''), "
                    "coalesce(entrega_endereco, ''), coalesce(entrega_numero, ''), "
                    "coalesce(entrega_bairro, ''), coalesce(entrega_cidade, ''), "
                    "coalesce(entrega_cep, ''), coalesce(entrega_complemento, ''), "
                    "coalesce(entrega_cnpj_cpf, '')) from nota where codigo = " +
                    std::to_string(codigo)),
              k.esperado);
  }
}

TEST_F(GeraNotaTest, CompraDeEntradaPrecificaParaRevenda) {
  Sql("update produto set natur_entrada = 8, margemlucro = 30 where codigo = 100");
  Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop, "
      "situa_tribut_icms) values (1, 'PR', '', '0', 8, 1102, '90')");
  Sql("insert into compra (codigo, cliente, documento, nota, soma, totalproduto) "
      "values (40, 10, '123', 2, 20, 20)");
  Sql("insert into items_compra (compra, item, produto, quantidade, valor, total) "
      "values (40, 1, 100, 2, 10, 20)");
  const int codigo = Gera("COMPRA", "40");
  ASSERT_GT(codigo, 0) << msg_;
  EXPECT_EQ(Valor("select concat_ws('|', saidaentrada, natureza, tipomovimento) from nota"),
            "E|0|COMPRA");
  // Resale: 10.00 plus 30 %; unit cost 10.00 (no freight, IPI or ST).
  EXPECT_EQ(Valor("select concat_ws('|', natureza, valor_aux, quantidade_aux, margemlucro_aux, "
                  "preco_venda, custounitario) from items_nota"),
            "1102|10|2|30|13|10");
}

// The invoice rows go to a second database on the same server.
class ServidorNotaTest : public GeraNotaTest {
 protected:
  void Servidor() {
    servidor_ = std::make_unique<qvtest::TTestDatabase>(qvtest::ErpSchemaFiles());
    Sql("insert into servidores (codigo, empresa, host, base, porta, usuario, senha) values "
        "(1, 0, '" +
        Conn().HostName + "', '" + servidor_->Name() + "', '" + std::to_string(Conn().Port) +
        "', '" + Conn().User + "', '" + Conn().Password + "')");
  }
  std::string Remoto(const std::string& sql) {
    db::TQuery q(&servidor_->Connection());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
  }
  // A transfer of two units of product 100 to the company's own branch (client 20).
  void Transferencia() {
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cpf, cidade, opcao, ativo) values "
        "(20, 'Filial Norte', 0, '11444777000161', '', 1, 'CLIENTE', 'S')");
    Sql("insert into items_tabela (tabela, produto, valor) values (1, 100, 10)");
    Sql("insert into items_transferencia (transferencia, produto, quantidade) values (3, 100, 2)");
  }

  std::unique_ptr<qvtest::TTestDatabase> servidor_;
};

// The natures dialog answered by the test.
class TEscolhaNatureza : public emission::IEditorNota {
 public:
  explicit TEscolhaNatureza(std::function<int()> escolhe) : escolhe_(std::move(escolhe)) {}
  int EscolheNatureza() override { return escolhe_(); }

 private:
  std::function<int()> escolhe_;
};

TEST_F(ServidorNotaTest, TransferenciaSemCondicaoDePagamento) {
  Servidor();
  Transferencia();
  TEscolhaNatureza natureza([] { return 5; });
  TNotaFiscal nf(0, 1, "", "", 0);
  nf.SetEditor(&natureza);
  std::string msg;
  const int codigo =
      nf.GeraNota("TRANSFERENCIA", "3", "", msg, false, true, false, false, false, false);
  ASSERT_GT(codigo, 0) << msg;
  EXPECT_TRUE(ui_.Shown().empty());
  EXPECT_EQ(Remoto("select concat_ws('|', n.tipomovimento, n.movimento, n.natureza, n.condicao, "
                   "c.razao, i.quantidade, i.total) from nota n join cliente c on c.codigo = "
                   "n.cliente join items_nota i on i.cod_nota = n.codigo"),
            "TRANSFERENCIA|3|5|0|Filial Norte|2|20");
}

TEST_F(ServidorNotaTest, SessaoPerdidaNoMeioDaGeracaoNaoPrendeOErp) {
  Servidor();
  Transferencia();
  // The note server's session dies while the user chooses the nature, who then gives up.
  TEscolhaNatureza natureza([this] {
    db::TQuery q(&Cad().servidornota);
    q.SetSQL("select connection_id()");
    q.Open();
    Sql("kill " + q.Fields(0).AsString());
    return 0;
  });
  TNotaFiscal nf(0, 1, "", "", 0);
  nf.SetEditor(&natureza);
  std::string msg;
  int codigo = -1;
  EXPECT_NO_THROW(
      codigo = nf.GeraNota("TRANSFERENCIA", "3", "", msg, false, true, false, false, false, false));
  EXPECT_EQ(codigo, 0);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Você não selecionou a natureza. Não será gerado nota.");
  // The ERP side was rolled back too, and its connection is free for the next generation.
  EXPECT_FALSE(Cad().erp.InTransaction());
  EXPECT_EQ(Linhas("log"), "0");
  EXPECT_EQ(Valor("select codigoproduto from parametros"), "500");
}

TEST_F(ServidorNotaTest, DocumentoVazioNaoIdentificaOCliente) {
  Servidor();
  Sql("insert into condicao (codigo, descricao) values (2, '30/60')");
  // Client 10 marked as a person by mistake: its CPF is empty, its CNPJ is not.
  Sql("update cliente set tipo = 1 where codigo = 10");
  servidor_->Connection().ExecuteDirect(
      "insert into cliente (codigo, razao, tipo, cpf, cnpj, opcao) values "
      "(1, 'Outra Pessoa', 1, '', '', 'CLIENTE'), "
      "(2, 'Mercado Bom Preço Ltda', 0, '', '11222333000181', 'CLIENTE')");
  Pedido(71, 2, {100});
  TNotaFiscal nf(0, 1, "", "", 0);
  std::string msg;
  const int codigo = nf.GeraNota("PEDIDO", "71", "", msg, false, false, false, false, false, false);
  ASSERT_GT(codigo, 0) << msg;
  EXPECT_EQ(Remoto("select cliente from nota"), "2");
  EXPECT_EQ(Remoto("select count(*) from cliente"), "2");
}

TEST_F(ServidorNotaTest, OProprioBancoDoErpNaoEhServidorDeNotas) {
  Sql("insert into servidores (codigo, empresa, host, base, porta) values (1, 0, '" +
      Conn().HostName + "', upper('" + Db().Name() + "'), '3306'), (2, 3, '" + Conn().HostName +
      "', '" + Db().Name() + "', '3306')");
  const TNotaFiscal mesmo(0, 1, "", "", 0);
  EXPECT_EQ(mesmo.servidor, 0);
  EXPECT_EQ(mesmo._empresa, 1);
  const TNotaFiscal outraEmpresa(0, 2, "", "", 0);
  EXPECT_EQ(outraEmpresa._empresa, 3);
  const TNotaFiscal multiEmpresa(0, 0, "", "", 4);
  EXPECT_EQ(multiEmpresa._empresa, 4);
}

TEST_F(ServidorNotaTest, NotaNoServidorComOsCadastrosCopiados) {
  qvtest::TTestDatabase servidor(qvtest::ErpSchemaFiles());
  Sql("insert into condicao (codigo, descricao) values (2, '30/60')");
  Sql("insert into items_condicao (condicao, parcela, dias) values (2, 1, 30), (2, 2, 60)");
  Sql("insert into servidores (codigo, empresa, host, base, porta, usuario, senha) values "
      "(1, 0, '" +
      Conn().HostName + "', '" + servidor.Name() + "', '" + std::to_string(Conn().Port) + "', '" +
      Conn().User + "', '" + Conn().Password + "')");
  Pedido(70, 2, {100, 100});

  TNotaFiscal nf(0, 1, "", "", 0);
  ASSERT_EQ(nf.servidor, 1);
  std::string msg;
  const int codigo = nf.GeraNota("PEDIDO", "70", "", msg, false, false, false, false, false, false);
  ASSERT_GT(codigo, 0) << msg;

  const auto remoto = [&servidor](const std::string& sql) {
    db::TQuery q(&servidor.Connection());
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0).AsString();
  };
  EXPECT_EQ(Linhas("nota"), "0");
  EXPECT_EQ(Valor("select cod_nota from pedido where codigo = 70"), std::to_string(codigo));
  // The client, its city and the condition are copied under their own names; the products
  // take the company's next product codes.
  EXPECT_EQ(
      remoto("select concat_ws('|', c.razao, c.cnpj, ci.nome, ci.uf, co.descricao, "
             "(select count(*) from items_condicao where condicao = co.codigo), "
             "n.base_origem) from nota n join cliente c on c.codigo = n.cliente "
             "join cidade ci on ci.codigo = c.cidade join condicao co on co.codigo = n.condicao"),
      "Mercado Bom Preço Ltda|11222333000181|Curitiba|PR|30/60|2|" + Db().Name());
  EXPECT_EQ(remoto("select group_concat(concat_ws(':', i.produto, p.nome, i.valoricms) "
                   "order by i.item) from items_nota i join produto p on p.codigo = i.produto"),
            "500:Cerveja lata:18,501:Cerveja long neck:18");
}

TEST_F(GeraNotaTest, ImpressaoAntigaNaoImprimeEAvisaSoNoCupom) {
  TNotaFiscal nf(50, 0, "", "", 0);
  nf.setReimpressao(true);
  nf.setCodigoNota(1);
  for (const int tipo : {1, 2, 3}) nf.ImprimeNotaFiscal(tipo);
  EXPECT_TRUE(ui_.Shown().empty());
  nf.ImprimeNotaFiscal(4);
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[0].Text, "ENTROU");
  EXPECT_EQ(ui_.Shown()[1].Text, "Movimento não selecionado!");
}

}  // namespace
