#include <gtest/gtest.h>

#include <string>

#include "common/clonagem.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/query.h"

namespace {

class ClonagemTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, codigoproduto) values (1, 300), (2, 900)");
    Sql("insert into cliente (codigo, razao, fantasia, ativo, data, cnpj) values "
        "(12, 'Mercado Bom Preço', 'Bom Preço', 'N', '2020-01-01', '11222333000181')");
    Sql("insert into produto (codigo, nome, ativo) values (7, 'Parafuso', 'N')");
    Sql("insert into condicao (codigo, descricao) values (3, '30/60/90')");
    Sql("insert into items_condicao (condicao, parcela, dias) values (3, 1, 30), (3, 2, 60), "
        "(3, 3, 90), (4, 1, 10)");
    Cad()._empresa = 1;
    Cad()._usuario = 5;
  }
};

TEST_F(ClonagemTest, ClienteClonadoComAsMarcasDoClone) {
  const int novo = common::ClonaRegistro("cliente", "codigo", "12", nullptr, false, "", "", 0);
  EXPECT_GT(novo, 12);
  EXPECT_EQ(Valor("select concat_ws('|', razao, fantasia, ativo, data = curdate(), cnpj) "
                  "from cliente where codigo = " +
                  std::to_string(novo)),
            "Mercado Bom Preço CLONE|Bom Preço|S|1|11222333000181");
  EXPECT_EQ(Valor("select acao from log"), "I CLONADO cliente codigo:12");
}

TEST_F(ClonagemTest, ProdutoTomaOProximoCodigoDaEmpresa) {
  EXPECT_EQ(common::ClonaRegistro("produto", "codigo", "7", nullptr, false, "", "", 0), 300);
  EXPECT_EQ(common::ClonaRegistro("produto", "codigo", "7", nullptr, false, "", "", 0), 301);
  // Every company's counter moves.
  EXPECT_EQ(Valor("select group_concat(codigoproduto order by empresa) from parametros"),
            "302,902");
  EXPECT_EQ(Valor("select group_concat(concat(codigo, ':', nome) order by codigo) from produto"),
            "7:Parafuso,300:Parafuso CLONE,301:Parafuso CLONE");
}

TEST_F(ClonagemTest, OutroBancoColunasQueFaltamEChaveMantida) {
  // A destination without fantasia and cnpj; the row keeps its key.
  qvtest::TTestDatabase outro;
  outro.Connection().ExecuteDirect(
      "create table cliente (codigo int not null auto_increment primary key, "
      "razao varchar(150), ativo char(1), data date, empresa int)");
  db::TConnection destino;
  outro.Configure(destino);
  destino.Connect();
  EXPECT_EQ(common::ClonaRegistro("cliente", "codigo", "12", &destino, true, "", "", 4), 12);
  db::TQuery q(&outro.Connection());
  q.SetSQL("select concat_ws('|', codigo, razao, ativo, empresa) from cliente");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "12|Mercado Bom Preço CLONE|S|4");

  // Already there: its key, and nothing written.
  outro.Connection().ExecuteDirect("update cliente set razao = 'já existe'");
  EXPECT_EQ(common::ClonaRegistro("cliente", "codigo", "12", &destino, true, "", "", 4), 12);
  q.Close();
  q.SetSQL("select concat(count(*), ':', max(razao)) from cliente");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "1:já existe");
}

TEST_F(ClonagemTest, FalhaDizOQueNaoFoiClonado) {
  try {
    common::ClonaRegistro("cliente", "codigo", "999", nullptr, false, "", "", 0);
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Erro ao clonar clienteEro: registro 999 não encontrado");
  }
  EXPECT_THROW(
      common::ClonaRegistro("cliente; drop table log", "codigo", "12", nullptr, false, "", "", 0),
      rtl::Exception);
  EXPECT_EQ(Valor("select count(*) from cliente"), "1");
}

TEST_F(ClonagemTest, ItensDaCondicaoParaONovoMestre) {
  common::ClonaItens("items_condicao", "condicao", 3, 8, nullptr, "", 0);
  EXPECT_EQ(Valor("select group_concat(concat(parcela, ':', dias) order by parcela) "
                  "from items_condicao where condicao = 8"),
            "1:30,2:60,3:90");
  EXPECT_EQ(Valor("select count(*) from items_condicao"), "7");
}

TEST_F(ClonagemTest, ItensDeVariosMestresNumeradosEmSequencia) {
  // Orders 1 (2 items) and 2 (3 items) into order 9, on a destination whose columns come in
  // another order and lack one (the master column first, no obs): columns go by name.
  Sql("insert into items_pedido (pedido, item, produto, quantidade, obs) values "
      "(1, 1, 11, 1, 'a'), (1, 2, 12, 2, 'b'), (2, 1, 21, 3, 'c'), (2, 2, 22, 4, 'd'), "
      "(2, 3, 23, 5, 'e'), (3, 1, 31, 6, 'f')");
  qvtest::TTestDatabase outro;
  outro.Connection().ExecuteDirect(
      "create table items_pedido (pedido int, quantidade double, produto int, item int, "
      "codigo int not null auto_increment primary key)");
  db::TConnection destino;
  outro.Configure(destino);
  destino.Connect();
  common::ClonaItensLista("items_pedido", "pedido", "1, 2", 9, &destino, "", 0);
  db::TQuery q(&outro.Connection());
  q.SetSQL("select group_concat(concat(pedido, ':', item, ':', produto, 'x', quantidade) "
           "order by item) from items_pedido");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "9:1:11x1,9:2:12x2,9:3:21x3,9:4:22x4,9:5:23x5");

  // Into the same table the key is left to the database, with the company given.
  common::ClonaItensLista("items_pedido", "pedido", "2", 10, nullptr, "", 1);
  EXPECT_EQ(Valor("select group_concat(concat(item, ':', produto) order by item) "
                  "from items_pedido where pedido = 10"),
            "1:21,2:22,3:23");
  EXPECT_THROW(common::ClonaItensLista("items_pedido", "pedido", "1) or (1=1", 11, nullptr, "", 1),
               rtl::Exception);
  EXPECT_EQ(Valor("select count(*) from items_pedido where pedido = 11"), "0");
}

}  // namespace
