#include "emission/validacao_notas_importadas.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/ui/dialogs.h"

namespace {

using emission::TForm_validacaonotasimportadas;

class ValidacaoNotasImportadas : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, fantasia, tabelapadrao) values (1, 'LOJA UM', 1),"
        " (2, 'LOJA DOIS', 1)");
    Sql("insert into cliente (codigo, razao) values (40, 'FORNECEDOR D''ÁGUA')");
    Sql("insert into naturezanota (codigo, descricao) values (1, 'COMPRA PARA REVENDA'),"
        " (2, 'COMPRA PARA USO')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (1102, '1102'), (1556, '1556')");
    Sql("insert into configura_cfop (cfop_saida, cfop_entrada, natureza) values (5102, 1556, 2)");
    Sql("insert into produto (codigo, nome, ativo, margemlucro, cod_barra) values"
        " (10, 'CANETA AZUL', 'S', 100, '7891000100103'), (11, 'CANETA VERMELHA', 'N', 0, '')");
    // Note 500 (company 1) has one item without product; note 501 (company 2) is validated.
    Sql("insert into nota (codigo, empresa, nota, serie, cliente, dataemissao, total,"
        " situacao_importacao, natureza, saidaentrada) values"
        " (500, 1, '321', '1', 40, curdate(), 180.02, 'P', 1, 'E'),"
        " (501, 2, '77', '1', 40, curdate() - interval 3 day, 10, 'V', 1, 'E'),"
        " (502, 1, '78', '1', 40, curdate() - interval 200 day, 10, 'P', 1, 'E')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, cfop_aux, natureza, quantidade,"
        " valor, valoripi, valoricmsst, desconto, indice) values"
        " (900, 500, 1, 0, '5102', 1102, 2, 60, 5.5, 14.52, 10, 12),"
        " (901, 500, 2, 10, '5102', 1102, 1, 5, 0, 0, 0, 0)");
    Cad()._empresa = 1;
    Cad().parametros.Close();
    Cad().parametros.Open();
  }

  std::string Codigos(db::TQuery& q) {
    std::string r;
    for (q.First(); !q.Eof(); q.Next()) r += q.FieldByName("codigo").AsString() + " ";
    return r;
  }
};

TEST_F(ValidacaoNotasImportadas, FiltrosDeTodasAsEmpresas) {
  TForm_validacaonotasimportadas f;
  f.FormShow();
  EXPECT_EQ(Codigos(f.Notas), "500 ");
  EXPECT_EQ(f.Notas.FieldByName("itenspendentes").AsInteger(), 1);
  EXPECT_EQ(f.Notas.FieldByName("nomefornecedor").AsString(), "FORNECEDOR D'ÁGUA");
  EXPECT_EQ(Codigos(f.Itens), "900 901 ");  // items without product first

  struct Caso {
    TForm_validacaonotasimportadas::TSituacao situacao;
    std::string busca, esperado;
  };
  const Caso kCasos[] = {
      {TForm_validacaonotasimportadas::sTodos, "", "500 501 "},
      {TForm_validacaonotasimportadas::sValidada, "", "501 "},
      {TForm_validacaonotasimportadas::sTodos, "D'Á", "500 501 "},
      {TForm_validacaonotasimportadas::sTodos, "77", "501 "},
      {TForm_validacaonotasimportadas::sTodos, "%", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.busca);
    f.Situacao = c.situacao;
    f.Busca = c.busca;
    f.FiltraNotas();
    EXPECT_EQ(Codigos(f.Notas), c.esperado);
  }
}

TEST_F(ValidacaoNotasImportadas, ValidaSoComTodosOsProdutos) {
  TForm_validacaonotasimportadas f;
  f.FormShow();
  f.MarcarComoValidada();
  ASSERT_FALSE(ui_.Shown().empty());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Existem itens desta nota sem produto vinculado. Vincule antes de validar.");

  // The pending item linked through the search: cost and sale price from its values.
  f.PesquisaProduto("caneta");
  EXPECT_EQ(Codigos(f.Produtos), "10 ");
  f.PesquisaProduto("7891000100103");
  EXPECT_EQ(Codigos(f.Produtos), "10 ");
  f.Itens.First();
  f.VinculaProdutoItem();
  EXPECT_EQ(Valor("select concat_ws('|', produto, descricao, round(custounitario, 4),"
                  " round(preco_venda, 4)) from items_nota where codigo = 900"),
            "10|CANETA AZUL|5.4175|10.8350");

  ui_.QueueAnswer(ui::mrYes);
  f.FiltraNotas();
  f.MarcarComoValidada();
  EXPECT_EQ(ui_.Shown().back().Text, "Marcar a nota 500 como validada?");
  EXPECT_EQ(Valor("select situacao_importacao from nota where codigo = 500"), "V");
  f.Situacao = TForm_validacaonotasimportadas::sValidada;
  f.FiltraNotas();
  f.MarcarComoValidada();
  EXPECT_EQ(ui_.Shown().back().Text, "Esta nota ja esta validada.");
  ui_.QueueAnswer(ui::mrYes);
  f.DesmarcarComoValidada();
  EXPECT_EQ(Valor("select situacao_importacao from nota where codigo = 500"), "P");
}

TEST_F(ValidacaoNotasImportadas, NaturezaReaplicaOsCfops) {
  TForm_validacaonotasimportadas f;
  f.FormShow();
  f.AlteraNatureza("COMPRA PARA USO");
  EXPECT_EQ(Valor("select concat(n.natureza, ':', group_concat(i.natureza order by i.item))"
                  " from nota n join items_nota i on i.cod_nota = n.codigo where n.codigo = 500"),
            "2:1556,1556");
  // A nature without correspondences leaves the CFOPs as they are.
  f.FiltraNotas();
  f.AlteraNatureza("COMPRA PARA REVENDA");
  EXPECT_EQ(Valor("select group_concat(natureza order by item) from items_nota where cod_nota = 500"),
            "1556,1556");
}

// The registers opened by name: the tag's code becomes the note's, the product register gets
// the item's supplier data; without a registered screen the note keeps its tag.
TEST_F(ValidacaoNotasImportadas, TagProdutoNovoEUnidade) {
  Sql("update items_nota set descproduto_aux = 'CANETA AZUL', produto_aux = 'A-100', ncm_aux ="
      " '96081000' where codigo = 900");
  TForm_validacaonotasimportadas f;
  f.FormShow();
  f.VinculaTag();
  EXPECT_EQ(Valor("select tag_contador from nota where codigo = 500"), "0");
  emission::TCamposTela produto;
  f.AbreTela = [&produto](const std::string& nome, emission::TCamposTela& campos) {
    if (nome == "Form_Tagcontador") campos["codigo"] = " 9 ";
    if (nome == "TForm_produto") produto = campos;
    return nome == "Form_Tagcontador" || nome == "TForm_produto";
  };
  f.VinculaTag();
  EXPECT_EQ(Valor("select tag_contador from nota where codigo = 500"), "9");

  f.Itens.First();
  f.CadastraProdutoNovo();
  EXPECT_EQ(produto["tag"] + "|" + produto["_nome"] + "|" + produto["_ncm"] + "|" +
                produto["_cod_fornecedor"] + "|" + produto["_unidade"],
            "5|CANETA AZUL|96081000|A-100|0");
  EXPECT_EQ(f.TextoPesquisa, "CANETA AZUL");
  EXPECT_EQ(f.Produtos.FieldByName("codigo").AsInteger(), 10);  // the search ran

  f.Itens.First();
  f.AlteraUnidadeItem(2);
  EXPECT_EQ(Valor("select unidade from items_nota where codigo = 900"), "2");
}

TEST(ValidacaoNotasImportadasCores, Casos) {
  using F = TForm_validacaonotasimportadas;
  EXPECT_EQ(F::CorCelula(true, false).fundo, 0xC8E6FFu);
  EXPECT_EQ(F::CorCelula(true, true).texto, 0x000080u);
  EXPECT_EQ(F::CorCelula(false, false).fundo, 0xFFFF80u);
  EXPECT_EQ(F::CorCelula(false, true).fundo, 0xC0FFC0u);
}

}  // namespace
