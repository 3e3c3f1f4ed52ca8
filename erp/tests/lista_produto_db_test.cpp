// The product lookup lists: the typed text taken apart, the margin, and the purchase list on
// the real database (two words in any order, barcodes with a check character, closing and
// choosing, a quoted table without exchange rate, the closed purchases, linking to a table).
#include "erp/base/lista_produto.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "erp/telas_erp.h"
#include "platform/ui/telas.h"
#include "tests/support/test_support.h"

namespace {

TEST(DivideTextoBuscaTest, PalavrasECandidatosDeCodigoDeBarras) {
  struct Caso {
    const char* texto;
    bool barraPadrao;
    int digitos;
    const char *primeira, *resto, *barra, *misto;
  };
  const Caso casos[] = {
      {"PARAFUSO", false, 0, "PARAFUSO", "", "PARAFUSO", "PARAFUS"},
      {"INOX SEXTAVADO M8", false, 0, "INOX", "SEXTAVADO M8", "INOX SEXTAVADO M8", "INOX SEXTAVADO M"},
      {"7891234567895", true, 0, "7891234567895", "", "789123456789", "789123456789"},
      {"7891234567895", false, 0, "7891234567895", "", "7891234567895", "789123456789"},
      {"7891234567895", true, 7, "7891234567895", "", "7891234", "789123456789"},
      {"", true, 0, "", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const erp::TTextoBusca t = erp::DivideTextoBusca(c.texto, c.barraPadrao, c.digitos);
    EXPECT_EQ(t.Primeira, c.primeira);
    EXPECT_EQ(t.Resto, c.resto);
    EXPECT_EQ(t.CodBarra, c.barra);
    EXPECT_EQ(t.Misto, c.misto);
  }
}

TEST(MargemLucroTest, SobreOCusto) {
  EXPECT_EQ(erp::MargemLucro(80, 50), "60,00%");  // the Brazilian display
  EXPECT_EQ(erp::MargemLucro(80, 0), "0.00%");
  EXPECT_EQ(erp::MargemLucro(80, -1), "0.00%");
}

class TListaSimplesEscolhe : public ui::TTela {
public:
  int ShowModal() override {
    tag = Tag;
    Tag = escolha;
    return 1;
  }
  static inline int escolha = 0, tag = 0;
};

class ListaProdutoCompraTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "S";
    Cad()._empresa = 1;
    Sql("insert into parametros (empresa, barrapadrao) values (1, 'S')");
    Sql("insert into marca (codigo, descricao) values (1, 'GERDAU')");
    Sql("insert into produto (codigo, nome, marca, cod_barra, ativo) values "
        "(15, 'PARAFUSO SEXTAVADO INOX', 1, '', 'S'), (16, 'PORCA SEXTAVADA', 0, '', 'S'), "
        "(17, 'ARRUELA INOX', 0, '789123456789', 'S'), (18, 'PARAFUSO INOX ANTIGO', 0, '', 'N')");
    Sql("insert into tabela_preco (codigo, cotacao) values (1, 'N'), (2, 'S')");
    Sql("insert into items_tabela (tabela, produto, valor) values (1, 15, 4), (2, 15, 4)");
    Sql("insert into cliente (codigo, razao) values (9, 'METAIS SA')");
    Sql("insert into compra (codigo, empresa, data, cliente, documento, status) values "
        "(1, 1, '2025-01-10', 9, '100', 'F'), (2, 1, '2025-03-01', 9, '200', 'A')");
    Sql("insert into items_compra (compra, produto, quantidade, valor, total) values "
        "(1, 15, 100, 2.5, 250), (2, 15, 10, 3.1, 31)");
    Sql("insert into setor (codigo, estoque) values (1, 'N'), (2, 'S')");
    Sql("insert into est_items (produto, setor, empresa, tipo, quantidade) values "
        "(15, 1, 1, 'E', 50), (15, 2, 1, 'E', 1000), (15, 1, 2, 'E', 7)");
    Sql("insert into pedido (codigo, status) values (1, 'A'), (2, 'F')");
    Sql("insert into items_pedido (pedido, produto, quantidade) values (1, 15, 5), (2, 15, 9)");
  }
  void Abre(erp::TForm_ListaProdutoCompra& t, int tabela, const std::string& texto) {
    t.PastaPrograma = dir_.Path();
    t.tabela = tabela;
    t.Prepara();
    t.Edit1.Text = texto;
    t.Button2Click();
  }
  std::string Codigos(erp::TForm_ListaProdutoCompra& t) {
    std::string s;
    for (t.query1.First(); !t.query1.Eof(); t.query1.Next()) s += t.query1.FieldByName("codigo").AsString() + " ";
    return s;
  }
  qvtest::TTempDir dir_;
};

TEST_F(ListaProdutoCompraTest, PalavrasEmQualquerOrdemECodigoDeBarrasComDigito) {
  erp::TForm_ListaProdutoCompra t;
  Abre(t, 1, "INOX SEXTAVADO");
  EXPECT_EQ(Codigos(t), "15 ");
  t.Edit1.Text = "INOX";
  t.Button2Click();
  EXPECT_EQ(Codigos(t), "17 15 ");  // active only, by name
  t.MostraInativos = true;
  t.Button2Click();
  EXPECT_EQ(Codigos(t), "17 18 15 ");
  t.Edit1.Text = "7891234567895";  // the check digit dropped (barrapadrao "S")
  t.Button2Click();
  EXPECT_EQ(Codigos(t), "17 ");
  t.Edit1.Text = "GERDAU";
  t.Button2Click();
  EXPECT_EQ(Codigos(t), "15 ");
  t.Edit1.Text = "X' OR '1'='1";
  t.Button2Click();
  EXPECT_EQ(Codigos(t), "");
}

TEST_F(ListaProdutoCompraTest, ValoresDaLinhaECompraFechadas) {
  erp::TForm_ListaProdutoCompra t;
  Abre(t, 1, "PARAFUSO SEXTAVADO");
  ASSERT_EQ(t.query1.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("venda").AsFloat(), 4);
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("estoque").AsFloat(), 50);  // counted sectors, company 1
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("reservado").AsFloat(), 5);  // open orders
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("saldo").AsFloat(), 45);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", t.query1.FieldByName("ultimacompra").AsDateTime()),
            "2025-03-01");
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("val_ultimacompra").AsFloat(), 3.1);
  EXPECT_EQ(t.query1.FieldByName("forne_ultima_compra").AsString(), "METAIS SA");
  EXPECT_NE(t.Resumo().find("Fornecedor: METAIS SA"), std::string::npos) << t.Resumo();
  ASSERT_EQ(t.qcompras.RecordCount(), 1);  // only the closed purchase
  EXPECT_EQ(t.qcompras.FieldByName("compra").AsInteger(), 1);

  erp::TForm_ListaProdutoCompra cotada;
  Abre(cotada, 2, "PARAFUSO SEXTAVADO");  // quoted, and no exchange rate
  EXPECT_DOUBLE_EQ(cotada.query1.FieldByName("venda").AsFloat(), 0);
  Sql("insert into cambio (data, valor) values ('2000-01-01', 5.25)");
  erp::TForm_ListaProdutoCompra comCambio;
  Abre(comCambio, 2, "PARAFUSO SEXTAVADO");
  EXPECT_DOUBLE_EQ(comCambio.query1.FieldByName("venda").AsFloat(), 21);
}

// The purchase screen of the purchases module, as opened from the closed purchases' menu.
class TCompraAberta : public ui::TTela {
public:
  int ShowModal() override {
    visto = std::to_string(Tag) + "|" + Campo("valcod") + "|" + Campo("empresa");
    return 1;
  }
  static inline std::string visto;
};

TEST_F(ListaProdutoCompraTest, VisualizarCompraDoMenuDasComprasFechadas) {
  ui::TRegistroTelas telas;
  ui::SetTelas(&telas);
  Sql("update compra set empresa = 3 where codigo = 1");
  erp::TForm_ListaProdutoCompra t;
  Abre(t, 1, "PARAFUSO SEXTAVADO");
  ASSERT_EQ(t.AcoesDetalhe.size(), 1u);
  EXPECT_EQ(t.AcoesDetalhe[0].Botao.Caption, "Visualizar compra");
  EXPECT_THROW(
      {
        try {
          t.AcoesDetalhe[0].Executa();
        } catch (const rtl::Exception& e) {
          EXPECT_EQ(e.Message, "Compras não disponível.");
          throw;
        }
      },
      rtl::Exception);
  telas.Registra<TCompraAberta>("TForm_Compra");
  t.AcoesDetalhe[0].Executa();
  EXPECT_EQ(TCompraAberta::visto, "1|1|3");  // tag 1, purchase 1 of company 3
  telas.LiberaTodas();
  ui::SetTelas(nullptr);
}

TEST_F(ListaProdutoCompraTest, FecharDevolveOProdutoSemPrecoEEnterComAUltimaCompra) {
  erp::TForm_ListaProdutoCompra vazia;
  vazia.PastaPrograma = dir_.Path();
  vazia.Prepara();
  vazia.Fecha();
  EXPECT_EQ(vazia.Tag, 0);
  EXPECT_FALSE(rtl::FileExists(dir_.File("ERP.INI")));  // nothing changed, nothing written

  erp::TForm_ListaProdutoCompra fechada;
  Abre(fechada, 1, "PARAFUSO SEXTAVADO");
  fechada.Acao("bfechar").Executa();
  EXPECT_EQ(fechada.Tag, 15);
  EXPECT_DOUBLE_EQ(fechada.CampoFloat("valorselecionado"), 0);

  erp::TForm_ListaProdutoCompra escolhida;
  Abre(escolhida, 1, "PARAFUSO SEXTAVADO");
  char enter = 13;
  escolhida.DBGrid1.KeyPress(enter);
  EXPECT_EQ(escolhida.Tag, 15);
  EXPECT_DOUBLE_EQ(escolhida.CampoFloat("valorselecionado"), 3.1);
  EXPECT_EQ(escolhida.Campo("query1nome"), "PARAFUSO SEXTAVADO INOX");
  // The last text comes back at the next opening.
  erp::TForm_ListaProdutoCompra outra;
  outra.PastaPrograma = dir_.Path();
  outra.Prepara();
  EXPECT_EQ(outra.Edit1.Text, "PARAFUSO SEXTAVADO");
  EXPECT_EQ(outra.query1.RecordCount(), 1);
}

TEST_F(ListaProdutoCompraTest, VincularATabela) {
  ui::TRegistroTelas telas;
  ui::SetTelas(&telas);
  telas.Registra<TListaSimplesEscolhe>("TForm_ListaProdSimples");
  erp::TForm_ListaProdutoCompra t;
  Abre(t, 1, "PORCA");
  TListaSimplesEscolhe::escolha = 15;  // already in table 1
  t.VincularTabelaClick();
  EXPECT_EQ(TListaSimplesEscolhe::tag, 3);
  EXPECT_EQ(ui_.Shown().back().Text, "Este produto já está vinculado a essa tabela de preços!");
  EXPECT_TRUE(ui_.Inputs().empty());

  TListaSimplesEscolhe::escolha = 16;
  ui_.QueueInput("sem valor");
  ui_.QueueInput("1.234,5");
  t.VincularTabelaClick();
  EXPECT_EQ(ui_.Inputs().size(), 2u);  // asked again until a digit was typed
  EXPECT_EQ(Valor("select concat_ws('|', valor, empresa) from items_tabela where produto = 16"),
            "1234.5|1");
  TListaSimplesEscolhe::escolha = 17;
  ui_.QueueInput("12,3,4");
  t.VincularTabelaClick();
  EXPECT_EQ(ui_.Shown().back().Text, "Valor inválido: 12,3,4");
  t.VincularTabelaClick();  // cancelled: nothing linked
  EXPECT_EQ(Valor("select count(*) from items_tabela where produto = 17"), "0");
  telas.LiberaTodas();
  ui::SetTelas(nullptr);
}

// The multi-company list: each company's stock sector and first price table, the stock
// columns titled by the companies, the title-click order, the margin and the answer.
TEST_F(ListaProdutoCompraTest, MultiEmpresaEstoquesPrecosOrdemEResposta) {
  Sql("insert into empresa (codigo, nome, setor_estoque) values (1, 'MATRIZ CENTRO LTDA', 1), "
      "(2, 'FILIAL NORTE', 3), (3, 'FILIAL SUL', 4)");
  Sql("insert into est_items (produto, setor, empresa, tipo, quantidade) values (15, 3, 2, 'E', 8), "
      "(16, 1, 1, 'E', 2)");
  Sql("update produto set custo_atual = 50 where codigo = 15");
  Sql("update items_tabela set valor = 80 where tabela = 1 and produto = 15");
  Sql("update tabela_preco set empresa = 1 where codigo = 1");
  Sql("insert into est_mov (codigo, sigla) values (1, 'COMPRA'), (2, 'VENDA')");
  Sql("insert into est_items (est_mov, produto, empresa, tipo, valor) values (1, 15, 1, 'E', 7.5), "
      "(2, 15, 1, 'E', 9)");
  erp::TForm_ListaProdutomultempresa t;
  t.PastaPrograma = dir_.Path();
  t.Prepara();
  EXPECT_EQ(t.DBGrid1.FindColumn("estoque1")->Title, "MATRIZ CEN");
  t.Edit1.Text = "SEXTAVAD";
  t.Button2Click();
  ASSERT_EQ(t.query1.RecordCount(), 2);
  EXPECT_EQ(t.query1.FieldByName("codigo").AsInteger(), 15);  // by name
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("estoque1").AsFloat(), 50);
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("estoque2").AsFloat(), 8);
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("venda1").AsFloat(), 80);
  EXPECT_EQ(t.DBGrid1.Texto(2), "58,000");  // "Saldo Total"
  EXPECT_EQ(t.Margem, "60,00%");
  EXPECT_EQ(t.Resumo(), "Custo : 50,00    Margem Lucro : 60,00%");
  t.DBGrid1.TitleClick(1);  // "Produto/Serviço": by name descending
  EXPECT_EQ(t.query1.FieldByName("codigo").AsInteger(), 16);
  t.DBGrid1.TitleClick(1);  // ascending again
  EXPECT_EQ(t.query1.FieldByName("codigo").AsInteger(), 15);
  t.DBGrid1.TitleClick(2);
  EXPECT_EQ(ui_.Shown().back().Text, "Não é possível a ordenação por este campo!");
  EXPECT_EQ(t.campoordenar, "");
  t.query1.Locate("codigo", {"15"});
  t.DBGrid1DblClick();
  EXPECT_EQ(t.Tag, 15);
  EXPECT_DOUBLE_EQ(t.CampoFloat("query1venda1"), 80);
  EXPECT_DOUBLE_EQ(t.CampoFloat("qcustovalor"), 7.5);  // the last purchase entry, not the sale's
}

TEST_F(ListaProdutoCompraTest, LotePorLoteEVencimentoEmVermelhoSemSaldo) {
  Sql("update produto set empresa = 1, est_min = 10");
  Sql("delete from est_items");
  Sql("insert into est_items (produto, empresa, quantidade, lote, vencimento) values "
      "(15, 1, 3, 'L2', '2026-06-01'), (15, 1, 4, 'L1', '2026-01-01'), (15, 1, 30, 'L1', "
      "'2026-01-01'), (16, 1, 2, 'P1', '2027-01-01')");
  erp::TForm_ListaProdutoLote t;
  t.PastaPrograma = dir_.Path();
  t.tabela = 1;
  t.Prepara();
  t.Edit1.Text = "PARAFUSO SEXTAVADO";
  t.Button2Click();
  ASSERT_EQ(t.query1.RecordCount(), 2);
  EXPECT_EQ(t.query1.FieldByName("lote").AsString(), "L1");
  EXPECT_DOUBLE_EQ(t.query1.FieldByName("estoque").AsFloat(), 34);
  EXPECT_EQ(t.DBGrid1.Aparencia(0, 0).Fonte, ui::clBlack);
  t.DBGrid1.TitleClick(4);  // the order stays name, lot, expiry
  EXPECT_EQ(t.query1.FieldByName("lote").AsString(), "L1");
  t.query1.Next();
  EXPECT_EQ(t.DBGrid1.Aparencia(0, 0).Fonte, ui::clRed);  // 3 is below the minimum 10
  t.DBGrid1DblClick();
  EXPECT_EQ(t.Tag, 15);
  EXPECT_EQ(t.Campo("Query2lote"), "L2");
  EXPECT_EQ(t.Campo("Query2vencimento"), "2026-06-01");
  EXPECT_DOUBLE_EQ(t.CampoFloat("query1venda"), 4);
}

TEST_F(ListaProdutoCompraTest, DravimoServicosDaMarcaEModeloEComLoteSoServico) {
  Sql("update parametros set controlalote = 'S', cadastraproduto = 'N'");
  Sql("insert into produto (codigo, nome, servico, marca, modelo, ativo) values "
      "(30, 'REVISAO SEXTAVADA', 'S', 1, 2, 'S'), (31, 'REVISAO OUTRA MARCA', 'S', 3, 2, 'S')");
  erp::TForm_ListaProdutoDravimo t;
  t.PastaPrograma = dir_.Path();
  t.marca = 1;
  t.modelo = 2;
  t.tabela = 1;
  t.Prepara();
  EXPECT_FALSE(t.query1.Active());  // waits for "Localizar"
  EXPECT_FALSE(t.Acao("bnovo").Botao.Visible);
  t.Edit1.Text = "SEXTAVAD";
  t.Button2Click();
  std::string s;
  for (t.query1.First(); !t.query1.Eof(); t.query1.Next()) s += t.query1.FieldByName("codigo").AsString() + " ";
  EXPECT_EQ(s, "15 16 30 ");
  ASSERT_TRUE(t.query1.Locate("codigo", {"15"}));
  t.DBGrid1DblClick();  // a product: nothing with lot control
  EXPECT_EQ(t.Tag, 0);
  ASSERT_TRUE(t.query1.Locate("codigo", {"30"}));
  t.DBGrid1DblClick();
  EXPECT_EQ(t.Tag, 30);
  t.somenteproduto = "S";
  t.Button2Click();
  EXPECT_EQ(t.query1.RecordCount(), 2);
}

TEST_F(ListaProdutoCompraTest, DravimoFotoMaisNovaDoProdutoELimpaAoMudarDeLinha) {
  Sql("insert into fotos (produto, foto) values (15, x'FFD8FF01'), (15, x'FFD8FF02'), "
      "(16, x'FFD8FF03'), (15, null)");
  erp::TForm_ListaProdutoDravimo t;
  t.PastaPrograma = dir_.Path();
  t.tabela = 1;
  t.Prepara();
  EXPECT_TRUE(t.TemFoto);
  t.Acao("Button8").Executa();  // no list yet: no picture
  EXPECT_TRUE(t.Foto.empty());
  t.Edit1.Text = "SEXTAVAD";
  t.Button2Click();
  ASSERT_TRUE(t.query1.Locate("codigo", {"15"}));
  t.Acao("Button8").Executa();
  EXPECT_EQ(t.Foto, std::string("\xFF\xD8\xFF\x02"));  // the newest stored picture
  t.query1AfterScroll();
  EXPECT_TRUE(t.Foto.empty());
}

// Every product list registered by the ERP has its caption and columns here, as the
// screens are described; a new member fails until it is added.
TEST_F(ListaProdutoCompraTest, CadaListaRegistradaTemSeuModelo) {
  struct TModelo {
    const char *classe, *caption, *colunas;
  };
  const TModelo modelos[] = {
      {"TForm_ListaProdutoCompra", "Listagem de produtos para compra",
       "Código|Descrição|Marca|Cod Fabrica|Vlr ult. compra|Custo Atual|Preço venda|Qtde.|Resserv.|"
       "Saldo|Est. Mín.|"},
      {"TForm_ListaProdutomultempresa", "Lista de produtos / serviços multi-empresa",
       "Código|Produto/Serviço|Saldo Total|Valor|"},
      {"TForm_ListaProdutoLote", "Lista de produtos por Lote",
       "Código|Produto/Serviço|Valor|Vlr Mín|Lote|Vencimento|Tempo|Estoque|Reservado|Saldo|"
       "Estoq mín|Fabricação|Qtde Lote|"},
      {"TForm_ListaProdutoDravimo", "Lista de produtos / serviços ",
       "Código|Produto/Serviço|Marca|Cód Fábrica|Horas|Valor|Qtde.|Estoq mín|"},
  };
  ui::TRegistroTelas telas;
  erp::RegistraTelasErp(telas);
  int membros = 0;
  for (const std::string& classe : telas.Classes()) {
    if (classe.rfind("TForm_ListaProduto", 0) != 0) continue;
    ++membros;
    SCOPED_TRACE(classe);
    const TModelo* m = nullptr;
    for (const TModelo& x : modelos)
      if (classe == x.classe) m = &x;
    ASSERT_NE(m, nullptr) << "no model for this product list";
    auto* lista = dynamic_cast<erp::TListaProduto*>(telas.Cria(classe));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Caption, m->caption);
    std::string titulos;
    for (int i = 0; i < lista->DBGrid1.ColumnCount(); ++i)
      // The company stock columns are titled when shown.
      if (const std::string& f = lista->DBGrid1.Columns(i).FieldName;
          lista->DBGrid1.Columns(i).Visible && f != "estoque1" && f != "estoque2" && f != "estoque3")
        titulos += lista->DBGrid1.Columns(i).Title + "|";
    EXPECT_EQ(titulos, m->colunas);
  }
  EXPECT_EQ(membros, 4);
  telas.LiberaTodas();
}

}  // namespace
