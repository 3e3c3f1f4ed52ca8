// The detail-dataset writer and the instalment generator on the real database: the issue's
// worked instalments, the fixed and the server's dates, and loading and saving a key's rows
// in one transaction.
#include "erp/base/grava_dataset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/consultas.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace {

class GravaDataSetTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    parcelas_.AddFieldDef("parcela", db::TFieldType::ftInteger);
    parcelas_.AddFieldDef("valor", db::TFieldType::ftFloat);
    parcelas_.AddFieldDef("vencimento", db::TFieldType::ftDate);
    parcelas_.AddFieldDef("juros", db::TFieldType::ftFloat);
    parcelas_.CreateDataSet();
  }
  // "parcela|valor|dd/mm/yyyy|juros" per row.
  std::vector<std::string> Linhas() {
    std::vector<std::string> r;
    for (parcelas_.First(); !parcelas_.Eof(); parcelas_.Next())
      r.push_back(parcelas_.FieldByName("parcela").AsString() + "|" +
                  rtl::FormatFloat("0.00", parcelas_.FieldByName("valor").AsFloat()) + "|" +
                  rtl::FormatDateTime("dd/mm/yyyy", parcelas_.FieldByName("vencimento").AsDateTime()) +
                  "|" + rtl::FormatFloat("0.00", parcelas_.FieldByName("juros").AsFloat()));
    return r;
  }
  db::TMemTable parcelas_;
};

TEST_F(GravaDataSetTest, ParcelasDosExemplos) {
  Sql("insert into condicao (codigo, juros) values (1, 0), (2, 0), (3, 0), (4, 1.5)");
  Sql("insert into items_condicao (condicao, ordem, periodo, percentual_parcela, juros) values "
      "(1, 1, 30, 0, 0), (1, 2, 30, 0, 0), (1, 3, 30, 0, 0), "
      "(2, 1, 30, 30, 0), (2, 2, 30, 70, 2), "
      "(4, 1, 10, 0, 5), (4, 2, 10, 0, 5)");
  erp::TGravaDataSet g;
  const rtl::TDateTime data = rtl::EncodeDate(2025, 3, 1);

  g.GeraParcelas(parcelas_, "parcelas_nota", 100.00, 1, data, 0, 0);
  EXPECT_THAT(Linhas(), ::testing::ElementsAre("1|33,33|31/03/2025|0,00", "2|33,33|30/04/2025|0,00",
                                               "3|33,34|30/05/2025|0,00"));
  parcelas_.Last();
  EXPECT_DOUBLE_EQ(parcelas_.FieldByName("valor").AsFloat(), 33.34);

  g.GeraParcelas(parcelas_, "parcelas_nota", 100.00, 2, data, 0, 0);
  EXPECT_THAT(Linhas(), ::testing::ElementsAre("1|30,00|31/03/2025|0,00", "2|70,00|30/04/2025|1,40"));

  // Interest on the condition: equal shares and no instalment interest.
  g.GeraParcelas(parcelas_, "parcelas_nota", 10.00, 4, data, 0, 0);
  EXPECT_THAT(Linhas(), ::testing::ElementsAre("1|5,00|11/03/2025|0,00", "2|5,00|21/03/2025|0,00"));

  g.GeraParcelas(parcelas_, "parcelas_nota", 100.00, 3, data, 0, 0);  // no rows
  EXPECT_THAT(Linhas(), ::testing::ElementsAre(
                            "1|100,00|" + rtl::FormatDateTime("dd/mm/yyyy", common::DataServidor()) +
                            "|0,00"));

  g.GeraParcelas(parcelas_, "parcelas_nota", 100.00, 1, data, rtl::EncodeDate(2025, 12, 24), 0);
  EXPECT_THAT(Linhas(), ::testing::ElementsAre("1|100,00|24/12/2025|0,00"));

  g.GeraParcelas(parcelas_, "parcelas_nota", 0, 1, data, 0, 0);
  EXPECT_TRUE(parcelas_.IsEmpty());
}

TEST_F(GravaDataSetTest, Valor2DivideComoValorComORestoNaUltima) {
  Sql("insert into condicao (codigo, juros) values (1, 0)");
  Sql("insert into items_condicao (condicao, ordem, periodo) values (1, 1, 0), (1, 2, 0), (1, 3, 0)");
  db::TMemTable p;
  for (const char* c : {"parcela", "valor", "valor2"}) p.AddFieldDef(c, db::TFieldType::ftFloat);
  p.AddFieldDef("vencimento", db::TFieldType::ftDate);
  p.CreateDataSet();
  erp::TGravaDataSet g;
  g.GeraParcelas(p, "parcelas_compra", 10.00, 1, rtl::EncodeDate(2025, 1, 1), 0, 20.00);
  p.Last();
  EXPECT_DOUBLE_EQ(p.FieldByName("valor").AsFloat(), 3.34);
  EXPECT_DOUBLE_EQ(p.FieldByName("valor2").AsFloat(), 6.66);
}

TEST_F(GravaDataSetTest, AbreESalvaAsLinhasDaChave) {
  Sql("insert into items_condicao (condicao, ordem, periodo, parcela) values (7, 1, 30, 1), "
      "(7, 2, 60, 2), (8, 1, 15, 1)");
  db::TMemTable itens;
  itens.AddFieldDef("ordem", db::TFieldType::ftInteger);
  itens.AddFieldDef("periodo", db::TFieldType::ftInteger);
  itens.AddCalcField("dobro", db::TFieldType::ftInteger, [](db::TDataSet& d) -> db::TFieldValue {
    return int64_t{2 * d.FieldByName("periodo").AsInteger()};
  });
  int aposGravar = 0;
  itens.AfterPost = [&](db::TDataSet&) { ++aposGravar; };
  erp::TGravaDataSet g;
  g.Abre(itens, "items_condicao", "condicao", "7");
  ASSERT_EQ(itens.RecordCount(), 2);
  EXPECT_EQ(aposGravar, 0);  // not while loading
  itens.Last();
  EXPECT_EQ(itens.FieldByName("dobro").AsInteger(), 120);

  itens.Edit();
  itens.FieldByName("periodo").SetAsInteger(45);
  itens.Post();
  itens.Append();
  itens.FieldByName("ordem").SetAsInteger(3);
  itens.FieldByName("periodo").SetAsInteger(90);
  itens.Post();
  g.Salva(itens, "items_condicao", "condicao", "7");
  EXPECT_TRUE(itens.IsEmpty());
  EXPECT_EQ(Valor("select group_concat(concat(ordem, ':', periodo) order by ordem) from "
                  "items_condicao where condicao = 7"),
            "1:30,2:45,3:90");
  EXPECT_EQ(Valor("select count(*) from items_condicao where condicao = 8"), "1");

  g.Abre(itens, "items_condicao", "condicao", "");  // no key: empty and open
  EXPECT_TRUE(itens.Active());
  EXPECT_TRUE(itens.IsEmpty());
  g.Salva(itens, "items_condicao", "condicao", "8");  // empty: the key's rows go
  EXPECT_EQ(Valor("select count(*) from items_condicao where condicao = 8"), "0");
}

TEST_F(GravaDataSetTest, FalhaAoGravarNaoApagaNadaEEncerraAOperacao) {
  Sql("insert into items_condicao (condicao, ordem) values (7, 1)");
  db::TMemTable itens;
  itens.AddFieldDef("ordem", db::TFieldType::ftString);
  itens.CreateDataSet();
  itens.Append();
  itens.FieldByName("ordem").SetAsString("não é número");
  itens.Post();
  erp::TGravaDataSet g;
  EXPECT_THROW(g.Salva(itens, "items_condicao", "condicao", "7"), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_THAT(ui_.Shown()[0].Text,
              ::testing::StartsWith("Falha ao tentar gravar dados da tabela items_condicao no "
                                    "banco de dados\r\n"));
  EXPECT_EQ(Valor("select count(*) from items_condicao where condicao = 7"), "1");

  g.Abre(itens, "tabela_inexistente", "condicao", "7");
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_THAT(ui_.Shown()[1].Text,
              ::testing::StartsWith("Problemas na busca dos dados para o DataSet SQL : select * "
                                    "from tabela_inexistente where condicao = :chave\r\nErro: "));
}

}  // namespace
