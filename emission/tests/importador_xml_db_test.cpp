#include "emission/importador_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "tests/support/test_support.h"

namespace {

using emission::TCamposTela;
using emission::TForm_importaxml;

std::string Substitui(std::string texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

class ImportadorXml : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    arquivo_ = qvtest::FixturePath("nfe/entrada/nfe-entrada-frete.xml");
    xml_ = qvtest::ReadFile(arquivo_);
    Sql("insert into parametros (empresa, cnpj, uf, tabelapadrao, dinheiro, cheque_avista,"
        " cartao_avista, duplicata, boleto, deposito, condicao, controlagrade,"
        " atualizaprodutosnotaentrada) values (1, '12.345.678/0001-95', 'SP', 1, 1, 2, 4, 5, 6,"
        " 7, 2, 'S', 1)");
    Sql("insert into parametros_nota (empresa) values (1)");
    Sql("insert into unidade (codigo, descricao, coeficiente) values (1, 'UN', 1),"
        " (2, 'CX 12', 12)");
    Sql("insert into marca (codigo, descricao) values (1, 'CHAMEX')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '48025610', ''), (2, '61091000', ''),"
        " (3, '61091000', '')");
    Sql("insert into produto (codigo, nome, ativo, margemlucro, ponto_pedido, custo1, marca,"
        " grupofiscal, unidade) values (10, 'PAPEL SULFITE A4', 'S', 50, 20, 3, 1, 1, 1),"
        " (20, 'CAMISA', 'S', 0, 0, 0, 0, 0, 1)");
    Sql("insert into atributo (codigo, descricao) values (5, 'AZUL'), (7, 'M')");
    Sql("insert into grade_produto (produto, cor, tamanho, cod_barra) values"
        " (20, 5, 7, '7891234567895'), (20, 6, 8, '7891234567000')");
    Sql("insert into tabela_preco (codigo, descricao) values (1, 'VAREJO')");
    Sql("insert into items_tabela (tabela, produto, valor) values (1, 10, 19.9), (1, 20, 44)");
    // natureza codes unlike the CFOP numbers, so that a number stored as a code shows.
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (1102, '1102'), (31, '5405'),"
        " (32, '1403')");
    Sql("insert into configura_cfop (cfop_saida, cfop_entrada, empresa) values (5102, 1102, 1)");
    Sql("insert into naturezanota (codigo, descricao) values (1, 'COMPRA PARA REVENDA')");
    Cad()._empresa = 1;
    Cad()._usuario = 3;
    Cad().parametros.Close();
    Cad().parametros.Open();
  }

  // The wizard with its registers answered by the test: the unit register creates the unit it
  // was given, the product register a product of the given name in the given unit.
  void Prepara(TForm_importaxml& f) {
    f.EscolheArquivo = [this] { return arquivo_; };
    f.AbreTela = [this](const std::string& nome, TCamposTela& campos) {
      telas_ += nome + " ";
      if (nome == "TForm_Unidade" && !campos["_und"].empty()) {
        Sql("insert into unidade (descricao, coeficiente) values ('" + campos["_und"] + "', 1)");
        return true;
      }
      if (nome == "TForm_produto") {
        // In boxes of 12, whatever unit the row suggested.
        Sql("insert into produto (codigo, nome, ativo, unidade) values (30, 'CANETA AZUL D''ÁGUA',"
            " 'S', 2)");
        return true;
      }
      if (nome == "TForm_importadornotas") {
        campos["codigo"] = "7";
        campos["xml"] = xml_;
        return true;
      }
      return false;
    };
  }

  int Conta(const std::string& tabela) { return std::stoi(Valor("select count(*) from " + tabela)); }
  std::string Ultima() { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }

  std::string arquivo_, xml_, telas_;
};

// A file read, every step settled and the note stored.
TEST_F(ImportadorXml, DoArquivoAteFinalizar) {
  TForm_importaxml f;
  Prepara(f);
  ui_.QueueAnswer(ui::mrYes);  // "Importar de arquivo XML"
  f.FormShow();
  ASSERT_TRUE(f.NotaCarregada) << Ultima();
  EXPECT_EQ(ui_.Shown().front().Text, "Selecione o método de importação!");

  // Header: model 55, freight by the recipient, the last volume, a new supplier and carrier.
  const emission::TInseridor& c = f.Cabecalho;
  EXPECT_EQ(c.AsStr("tipo") + "|" + c.AsStr("freteporconta") + "|" + c.AsStr("quantidade") + "|" +
                c.AsStr("especie") + "|" + c.AsStr("nota") + "|" + c.AsStr("tipomovimento"),
            "2|2|3|PACOTE|322|XML_IMPORTADO");
  EXPECT_EQ(c.Find("situacao_importacao"), nullptr);  // a file is not a received row
  EXPECT_EQ(Valor("select concat(opcao, '|', razao) from cliente where codigo = " +
                  c.AsStr("cliente")),
            "FORNECEDOR|FORNECEDOR D'ÁGUA & CIA LTDA");
  EXPECT_GT(c.AsInt("transportadora"), 0);
  EXPECT_EQ(f.QtdeRegistros(), 3);

  // Item 1 matched nothing, item 2 by its name, item 3 by the grade barcode of its GTIN.
  ASSERT_EQ(f.Itens.size(), 3u);
  const emission::TInseridor& i1 = f.Itens[0].Linha;
  const emission::TInseridor& i2 = f.Itens[1].Linha;
  const emission::TInseridor& i3 = f.Itens[2].Linha;
  EXPECT_EQ(i1.AsInt("produto"), 0);
  EXPECT_EQ(i2.AsInt("produto"), 10);
  EXPECT_EQ(i3.AsStr("produto") + "/" + i3.AsStr("cor") + "/" + i3.AsStr("tamanho"), "20/5/7");
  EXPECT_EQ(f.DescricaoAtributo(5) + f.DescricaoAtributo(7), "AZULM");
  // While reading, "CX" takes the first unit that begins with it.
  EXPECT_EQ(i1.AsInt("unidade"), 2);
  EXPECT_EQ(i1.AsFloat("indice"), 12);
  ASSERT_EQ(f.ProdutosNaoEncontrados.size(), 1u);
  EXPECT_EQ(f.ProdutosNaoEncontrados[0].codigo + "|" + f.ProdutosNaoEncontrados[0].origem + "|" +
                f.ProdutosNaoEncontrados[0].importado,
            "A-100|0|NÃO");
  ASSERT_EQ(f.UnidadesNaoEncontradas.size(), 1u);
  EXPECT_EQ(f.UnidadesNaoEncontradas[0], "PCT");
  ASSERT_EQ(f.ParesCFOP.size(), 1u);
  EXPECT_EQ(f.ParesCFOP[0].cfop_saida, 5405);
  EXPECT_EQ(i3.AsInt("natureza"), 0);
  EXPECT_EQ(i3.AsStr("situa_tribut"), "102");
  // The note's freight shared by the items' totals: 50 / 270 of 27.
  EXPECT_NEAR(i2.AsFloat("valfrete"), 5, 1e-9);
  EXPECT_NEAR(i2.AsFloat("custounitario"), 11, 1e-9);
  EXPECT_NEAR(i2.AsFloat("preco_venda"), 16.5, 1e-9);
  ASSERT_EQ(f.Parcelas.size(), 2u);
  EXPECT_NEAR(f.Parcelas[1].AsFloat("valor"), 157.02, 1e-9);
  ASSERT_EQ(f.Pagamentos.size(), 1u);
  EXPECT_EQ(f.Pagamentos[0].AsInt("form_pagto"), 6);  // boleto
  EXPECT_EQ(f.Pagamentos[0].AsInt("condicao"), 2);

  // Step 2: the typed pair is stored as natureza codes.
  ASSERT_TRUE(f.ProximoPasso());
  f.ParesCFOP[0].cfop_entrada = 1999;  // no such CFOP: the step stays
  EXPECT_FALSE(f.ProximoPasso());
  EXPECT_EQ(Ultima(), "O CFOP 1999 não está cadastrado ou não está ativo. Verifique!");
  EXPECT_EQ(f.Passo, 2);
  f.ParesCFOP[0].cfop_entrada = 1403;
  ASSERT_TRUE(f.ProximoPasso());
  EXPECT_EQ(Valor("select concat(cfop_saida, '>', cfop_entrada) from configura_cfop where"
                  " cfop_saida = 31"),
            "31>32");
  // Leaving step 2 again stores no second row of the same pair.
  f.PassoAnterior();
  ASSERT_TRUE(f.ProximoPasso());
  EXPECT_EQ(Valor("select count(*) from configura_cfop where cfop_saida = 31"), "1");
  // Step 3: the unit registered leaves the list; leaving takes it and the new correspondence.
  f.ImportaUnidadeSelecionada(0);
  EXPECT_EQ(Ultima(), "Unidade importada com sucesso!");
  EXPECT_TRUE(f.UnidadesNaoEncontradas.empty());
  ASSERT_TRUE(f.ProximoPasso());
  EXPECT_GT(f.Itens[2].Linha.AsInt("unidade"), 2);
  EXPECT_EQ(f.Itens[2].Linha.AsInt("natureza"), 32);
  // Step 4: the product registered, then linked by its name when the step is left, in the
  // product's own unit.
  f.ImportaProdutoSelecionado(0);
  EXPECT_EQ(f.ProdutosNaoEncontrados[0].importado, "SIM");
  ASSERT_TRUE(f.ProximoPasso());
  EXPECT_EQ(f.Itens[0].Linha.AsInt("produto"), 30);
  EXPECT_EQ(f.Itens[0].Linha.AsInt("unidade"), 2);
  // Step 5: an entry CFOP changed by hand is learnt once, products updated (rounded to
  // hundredths) and the costs recomputed.
  f.Itens[1].Linha.SetInt("natureza", 32);
  ASSERT_TRUE(f.ProximoPasso()) << Ultima();
  f.PassoAnterior();
  ASSERT_TRUE(f.ProximoPasso()) << Ultima();
  EXPECT_EQ(f.Passo, 6);
  EXPECT_EQ(Valor("select count(*) from configura_cfop where cfop_saida = 5102 and"
                  " cfop_entrada = 32"),
            "1");
  EXPECT_EQ(Valor("select concat(round(valor, 2)) from items_tabela where produto = 10"), "16.50");
  // (11 freight + 5.50 IPI + 14.52 ST - 10 discount) / 2 + 60, in boxes of 12.
  EXPECT_NEAR(f.Itens[0].Linha.AsFloat("custounitario"), 70.51 / 12, 1e-9);

  // Step 6 and the store.
  f.Finalizar();
  EXPECT_EQ(Ultima(), "É necessário definir uma natureza para poder continuar.");
  f.DefineNatureza(1);
  f.Finalizar();
  EXPECT_EQ(Ultima(), "Importação finalizada com sucesso!");
  ASSERT_GT(f.codigo, 0);
  EXPECT_EQ(f.numero, "322");
  EXPECT_TRUE(f.Fechou);
  const std::string n = std::to_string(f.codigo);
  EXPECT_EQ(Valor("select concat_ws('|', natureza, freteporconta, saidaentrada, tipo,"
                  " coalesce(situacao_importacao, '-'), chave_nfe) from nota where codigo = " + n),
            "1|2|E|2|-|35241211222333000181550010000003221123456705");
  EXPECT_EQ(Valor("select group_concat(concat_ws('/', item, produto, natureza, cor, tamanho)"
                  " order by item) from items_nota where cod_nota = " + n),
            "1/30/1102/0/0,2/10/32/0/0,3/20/32/5/7");
  EXPECT_EQ(Valor("select group_concat(valor order by parcela) from parcelas_nota where nota = " + n),
            "150,157.02");
  EXPECT_EQ(Valor("select count(*) from baixas_nota where nota = " + n), "1");
  // The XML stored as it was read (the file's line breaks outside the root aside).
  std::string lido = xml_;
  std::erase(lido, '\n');
  EXPECT_EQ(Valor("select nfe_xml from nota where codigo = " + n), lido);
}

TEST_F(ImportadorXml, FixturaNoSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  const std::string comando = "xmllint --noout --schema '" + qvtest::SchemasDir() +
                              "/nfe/4.00-PL_010b/procNFe_v4.00.xsd' '" + arquivo_ +
                              "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
}

// The three refusals of a note stop the reading before anything is written.
TEST_F(ImportadorXml, RecusasDaLeitura) {
  struct Caso {
    const char* nome;
    std::string preparo, xml, mensagem;
  };
  const std::string chave = "35241211222333000181550010000003221123456705";
  const Caso kCasos[] = {
      {"ja importado", "insert into nota (empresa, chave_nfe, serie) values (1, '" + chave + "', '1')",
       xml_, "Atenção! Este xml já foi importado! Verifique!"},
      {"na compra", "insert into compra (codigo, chave_nfe, status) values (44, '" + chave + "', 'A')",
       xml_, "Atenção! Esta NF-e já foi importada na compra 44. Verifique!"},
      {"outro destinatario", "", Substitui(xml_, "<CNPJ>12345678000195</CNPJ>", "<CNPJ>99888777000166</CNPJ>"),
       "Atenção! O destinatário desta nota difere da empresa logada. Verifique!"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    Sql("delete from nota");
    Sql("delete from compra");
    if (!k.preparo.empty()) Sql(k.preparo);
    TForm_importaxml f;
    EXPECT_FALSE(f.CarregaXML(k.xml, 0));
    EXPECT_EQ(Ultima(), k.mensagem);
    EXPECT_FALSE(ui_.WaitOpen());
    EXPECT_EQ(Conta("cliente") + Conta("transportadora"), 0);
    EXPECT_TRUE(f.Itens.empty());
  }
  // A cancelled purchase does not block.
  Sql("delete from compra");
  Sql("insert into compra (codigo, chave_nfe, status) values (45, '" + chave + "', 'C')");
  TForm_importaxml f;
  EXPECT_TRUE(f.CarregaXML(xml_, 0)) << Ultima();
}

// From a received row: the picker's row becomes the note's origin and the note is validated;
// a second reading of the same supplier reuses the supplier and the carrier.
TEST_F(ImportadorXml, DoServidorEValidada) {
  TForm_importaxml f;
  Prepara(f);
  ui_.QueueAnswer(ui::mrNo);  // "Importar de servidor"
  f.FormShow();
  ASSERT_TRUE(f.NotaCarregada) << Ultima();
  EXPECT_EQ(f.Cabecalho.AsStr("situacao_importacao") + "|" + f.Cabecalho.AsStr("nota_importada") +
                "|" + f.Cabecalho.AsStr("movimento"),
            "V|7|7");
  const int fornecedor = f.Cabecalho.AsInt("cliente");
  TForm_importaxml outra;
  ASSERT_TRUE(outra.CarregaXML(xml_, 0));
  EXPECT_EQ(outra.Cabecalho.AsInt("cliente"), fornecedor);
  EXPECT_EQ(Conta("cliente"), 2);  // supplier and carrier, once each
  EXPECT_EQ(Conta("transportadora"), 1);

  // Step 6's payments: "Sem pagto" is form 0, condition 3, no value; a double click takes a
  // payment back out.
  f.Pagamentos.clear();
  f.AdicionaPagamento(4, 2, 99.5, TForm_importaxml::cAPrazo);
  f.AdicionaPagamento(4, 2, 99.5, TForm_importaxml::cSemPagto);
  ASSERT_EQ(f.Pagamentos.size(), 2u);
  auto pagamento = [](const emission::TInseridor& p) {
    return p.AsStr("form_pagto") + "/" + p.AsStr("condicao") + "/" + p.AsStr("valor") + "/" +
           p.AsStr("cartao");
  };
  EXPECT_EQ(pagamento(f.Pagamentos[1]), "0/3/0/0");
  EXPECT_EQ(pagamento(f.RetiraPagamento(0)), "4/1/99,5/2");
  EXPECT_EQ(f.Pagamentos.size(), 1u);

  // Escape on step 2 goes back; on step 1 it asks, and only a confirmed exit cancels.
  f.Passo = 2;
  EXPECT_FALSE(f.TeclaEscape());
  EXPECT_EQ(f.Passo, 1);
  ui_.QueueAnswer(ui::mrNo);
  EXPECT_FALSE(f.TeclaEscape());
  EXPECT_FALSE(f._cancelou);
  EXPECT_EQ(Ultima(), "Tem certeza que deseja sair do importador? Todos os dados serão perdidos.");
  ui_.QueueAnswer(ui::mrYes);
  EXPECT_TRUE(f.TeclaEscape());
  EXPECT_TRUE(f._cancelou);
}

// Finalizar refuses without a note and with an item lacking its CFOP, and a failing insert
// leaves no row behind.
TEST_F(ImportadorXml, FinalizarRecusaENaoDeixaMetade) {
  {
    TForm_importaxml vazio;
    vazio.DefineNatureza(1);
    vazio.Finalizar();
    EXPECT_EQ(Ultima(), "Nenhuma nota carregada. Selecione o arquivo XML no passo 1.");
  }
  TForm_importaxml f;
  ASSERT_TRUE(f.CarregaXML(xml_, 0));
  f.DefineNatureza(1);
  f.Itens[2].Linha.SetStr("descricao", "CAMISA");
  f.Finalizar();
  EXPECT_EQ(Ultima(), "O produto CAMISA está sem cfop verifique!");
  EXPECT_EQ(Conta("nota"), 0);

  // A nature-specific correspondence settles the item when the note is stored.
  Sql("insert into configura_cfop (cfop_saida, cfop_entrada, natureza) values (31, 32, 1)");
  f.Itens[1].Linha.SetStr("coluna_que_nao_existe", "x");
  f.Finalizar();
  EXPECT_EQ(Ultima().rfind("Erro ao salvar dados dos itens : ", 0), 0u) << Ultima();
  EXPECT_EQ(Conta("nota") + Conta("items_nota") + Conta("parcelas_nota") + Conta("baixas_nota"), 0);
  EXPECT_EQ(f.codigo, 0);
  f.Itens[1].Linha.Remove("coluna_que_nao_existe");
  f.Finalizar();
  ASSERT_GT(f.codigo, 0) << Ultima();
  EXPECT_EQ(Conta("nota"), 1);
  EXPECT_EQ(Valor("select natureza from items_nota where item = 3"), "32");
}

// The freight, quantity and unit rules of an item's cost.
TEST_F(ImportadorXml, CustoDoItem) {
  TForm_importaxml f;
  ASSERT_TRUE(f.CarregaXML(xml_, 0));
  f.ItemAtual = 1;  // PAPEL SULFITE A4: 5 x 10.00, table price 19.90, markup 50
  struct Caso {
    const char* porConta;
    double quantidade;
    int unidade;
    double frete, custo, preco;
  };
  const Caso kCasos[] = {
      {"1", 5, 1, 0, 10, 15},      // paid by the issuer: no freight in the cost
      {"2", 5, 1, 5, 11, 16.5},    // by the recipient: its share of 27
      {"5", 5, 2, 5, 11.0 / 12, 11.0 / 12 * 1.5},
      {"2", 0, 1, 5, 0, 19.9},     // no quantity: no cost, the table's price
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.porConta) + " " + std::to_string(k.quantidade));
    f.Cabecalho.SetStr("freteporconta", k.porConta);
    emission::TInseridor& l = f.Itens[1].Linha;
    l.SetFloat("valfrete", 0);
    l.SetFloat("quantidade", k.quantidade);
    l.SetInt("unidade", k.unidade);
    f.RecalculaItem();
    EXPECT_NEAR(l.AsFloat("valfrete"), k.frete, 1e-9);
    EXPECT_NEAR(l.AsFloat("custounitario"), k.custo, 1e-9);
    EXPECT_NEAR(l.AsFloat("preco_venda"), k.preco, 1e-9);
  }
  EXPECT_EQ(f.Itens[1].Linha.AsFloat("indice"), 1);
  // A note without a products total shares no freight.
  f.Cabecalho.SetStr("freteporconta", "2");
  f.Cabecalho.SetFloat("totalproduto", 0);
  f.Itens[1].Linha.SetFloat("valfrete", 0);
  f.Itens[1].Linha.SetFloat("quantidade", 5);
  f.RecalculaItem();
  EXPECT_EQ(f.Itens[1].Linha.AsFloat("valfrete"), 0);
}

// Grade codes: the digits of a sibling's code, a barcode in two grades, an inactive grade
// product, and the check that keeps a graded item without colour and size on step 5.
TEST_F(ImportadorXml, Grades) {
  struct Caso {
    std::string codigo;
    int n, m, esperado;
  };
  const Caso kCasos[] = {{"002007", 4, 2, 20}, {"00200", 4, 2, 0}, {"00201", 4, 0, 20},
                         {"0020", 4, 0, 0},    {"00A007", 4, 2, 0}, {" 002007 ", 4, 2, 20},
                         {"002007", 0, 2, 0}};
  for (const Caso& k : kCasos)
    EXPECT_EQ(TForm_importaxml::CodigoProdutoDoCodigo(k.codigo, k.n, k.m), k.esperado) << k.codigo;

  Sql("insert into grade_produto (produto, cor, tamanho, cod_barra) values (10, 1, 1, '7891234567895')");
  TForm_importaxml f;
  ASSERT_TRUE(f.CarregaXML(xml_, 0));
  Sql("delete from grade_produto where produto = 10");
  bool avisou = false;
  for (const auto& d : ui_.Shown())
    avisou = avisou || d.Text == "Item 3: o código 7891234567895 está em mais de uma grade de"
                                 " produto.\rO item não foi vinculado automaticamente. Verifique"
                                 " o cadastro da grade.";
  EXPECT_TRUE(avisou);
  // Not linked by the grade, and no other rule finds it.
  EXPECT_EQ(f.Itens[2].Linha.AsInt("produto"), 0);

  // Linked by hand to the graded product with a code of no grade row: step 5 stays.
  f.ItemAtual = 2;
  f.PesquisaProduto("camisa");
  ASSERT_FALSE(f.Produtos.IsEmpty());
  f.VinculaProdutoPesquisado();  // asks the attribute register, which is not registered
  EXPECT_EQ(Ultima(), "Cadastro de atributos não disponível.");
  f.ItemAtual = 2;
  EXPECT_EQ(f.Itens[2].Linha.AsInt("produto"), 20);
  EXPECT_TRUE(f.ItemSemGrade());
  f.Itens[2].Linha.SetInt("unidade", 1);
  f.Itens[0].Linha.SetInt("produto", 10);
  f.Passo = 5;
  EXPECT_FALSE(f.ProximoPasso());
  EXPECT_EQ(Ultima(),
            "Atenção! O item 3 (C-300 - CAMISETA BASICA) foi vinculado ao produto 20, que tem grade"
            " de tamanho, e está sem COR/TAMANHO.\r\rSelecione o item na grade de baixo e clique"
            " em \"Cor / Tamanho\".");
  // The grade barcode typed in the search gives the pair.
  f.ItemAtual = 2;
  f.PesquisaProduto("7891234567000");
  ASSERT_FALSE(f.Produtos.IsEmpty());
  f.VinculaProdutoPesquisado();
  EXPECT_EQ(f.Itens[2].Linha.AsStr("cor") + "/" + f.Itens[2].Linha.AsStr("tamanho"), "6/8");

  // "Cor / Tamanho": a size with one colour in the grade takes it without a second question;
  // with two colours the colour is asked and must be in the grade.
  Sql("insert into grade_produto (produto, cor, tamanho) values (20, 9, 8)");
  std::string perguntas;
  int cor = 0;
  f.AbreTela = [&perguntas, &cor](const std::string& nome, TCamposTela& campos) {
    if (nome != "TForm_Atributo") return false;
    perguntas += campos["tipo"];
    campos["codigo"] = campos["tipo"] == "2" ? (cor == 0 ? "7" : "8") : std::to_string(cor);
    campos["descricao"] = "X";
    return true;
  };
  f.ItemAtual = 2;
  f.CorTamanho();
  EXPECT_EQ(perguntas, "2");
  EXPECT_EQ(f.Itens[2].Linha.AsStr("cor") + "/" + f.Itens[2].Linha.AsStr("tamanho"), "5/7");
  cor = 5;  // size 8 has colours 6 and 9: colour 5 is not in it
  f.CorTamanho();
  EXPECT_EQ(perguntas, "221");
  EXPECT_EQ(Ultima(), "Esta cor/tamanho não está cadastrada na grade do produto 20.");
  EXPECT_EQ(f.Itens[2].Linha.AsStr("cor") + "/" + f.Itens[2].Linha.AsStr("tamanho"), "5/7");
  cor = 9;
  f.CorTamanho();
  EXPECT_EQ(f.Itens[2].Linha.AsStr("cor") + "/" + f.Itens[2].Linha.AsStr("tamanho"), "9/8");

  // An inactive product's grade barcode is refused with its message.
  Sql("update produto set ativo = 'N' where codigo = 20");
  TForm_importaxml g;
  ASSERT_TRUE(g.CarregaXML(xml_, 0));
  EXPECT_EQ(g.Itens[2].Linha.AsInt("produto"), 0);
  bool inativo = false;
  for (const auto& d : ui_.Shown())
    inativo = inativo || d.Text == "Item 3: o código 7891234567895 é da grade do produto 20, que"
                                   " está inativo.\rO item não foi vinculado automaticamente.";
  EXPECT_TRUE(inativo);
}

}  // namespace
