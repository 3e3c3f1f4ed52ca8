#include <gtest/gtest.h>

#include <string>

#include "common/parcelas.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

class ParcelasTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Condition 1: 30/30/30 (its items inserted out of order); 2: no items; 3..5 interest.
    Sql("insert into condicao (codigo, juros, juros_tipo) values (1, 0, 'P'), (2, 0, 'P'), "
        "(3, 2, 'P'), (4, 7.5, 'V'), (5, 1.25, 'I '), (6, 0, 'V')");
    Sql("insert into items_condicao (condicao, ordem, periodo) values (1, 3, 30), (1, 1, 30), "
        "(1, 2, 30)");
    Sql("insert into parcelas_pedido (pedido, parcela, valor, empresa) values (40, 1, 999, null), "
        "(41, 1, 5, null)");
  }
  std::string Parcelas(int pedido) {
    return Valor(
        "select group_concat(concat(parcela, ':', valor, '@', coalesce(date_format("
        "vencimento, '%d/%m/%Y'), ''), if(dia is null and empresa is null, '', '!')) order by "
        "parcela "
        "separator ' ') from parcelas_pedido where pedido = " +
        std::to_string(pedido));
  }
};

TEST_F(ParcelasTest, CondicaoEmParcelasDeCentavos) {
  common::GeraParcelasCondicao("parcelas_pedido", "pedido", "40", "1", 300,
                               rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(Parcelas(40), "1:100@31/03/2025 2:100@30/04/2025 3:100@30/05/2025");
  common::GeraParcelasCondicao("parcelas_pedido", "pedido", "40", "1", 100,
                               rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(Parcelas(40), "1:33.33@31/03/2025 2:33.33@30/04/2025 3:33.34@30/05/2025");
  EXPECT_EQ(Parcelas(41), "1:5@");  // another movement's stay
  EXPECT_TRUE(ui_.Shown().empty());

  common::GeraParcelasCondicao("parcelas_pedido", "pedido", "40", "1", 0, rtl::Date());
  EXPECT_EQ(Parcelas(40), "1:33.33@31/03/2025 2:33.33@30/04/2025 3:33.34@30/05/2025");
}

TEST_F(ParcelasTest, CondicaoSemItensUmaParcelaHoje) {
  common::GeraParcelasCondicao("parcelas_pedido", "pedido", "40", "2", 250.5,
                               rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(Parcelas(40), "1:250.5@" + rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "Atenção! Não foi encontrado configuração da condição de pagamento e será gerado "
            "apenas uma parcela!");
}

TEST_F(ParcelasTest, ErroMostradoSemExcecao) {
  common::GeraParcelasCondicao("parcelas_inexistente", "pedido", "40", "1", 100, rtl::Date());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_EQ(ui_.Shown()[0].Text.rfind("Erro ao gerar parcelas. Erro: ", 0), 0u);
  common::GeraParcelasCondicao("parcelas_pedido", "pedido", "40 or 1=1", "1", 100, rtl::Date());
  EXPECT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(Parcelas(41), "1:5@");
}

void Preenche(db::TMemTable& t, int registros) {
  t.AddFieldDef("valor", db::TFieldType::ftFloat);
  t.AddFieldDef("vencimento", db::TFieldType::ftDate);
  t.CreateDataSet();
  for (int i = 0; i < registros; ++i) {
    t.Append();
    t.FieldByName("valor").SetAsFloat(0);
    t.Post();
  }
}

std::string ValoresParcelas(db::TMemTable& t) {
  std::string s;
  for (t.First(); !t.Eof(); t.Next()) s += t.FieldByName("valor").AsString() + " ";
  return s;
}

TEST(DistribuiValorParcelas, RestoNasOutrasEmCentavos) {
  db::TMemTable t;
  Preenche(t, 4);
  t.First();
  t.Edit();
  t.FieldByName("valor").SetAsFloat(400);  // pending: posted by the routine
  common::DistribuiValorParcelas(t, 1000);
  EXPECT_EQ(ValoresParcelas(t), "400 200 200 200 ");
  t.First();
  t.Edit();
  t.FieldByName("valor").SetAsFloat(0);
  t.Post();
  common::DistribuiValorParcelas(t, 100);
  EXPECT_EQ(ValoresParcelas(t), "0 33,33 33,33 33,34 ");

  db::TMemTable uma;
  Preenche(uma, 1);
  uma.First();
  uma.Edit();
  uma.FieldByName("valor").SetAsFloat(7);
  common::DistribuiValorParcelas(uma, 1000);
  EXPECT_EQ(ValoresParcelas(uma), "7 ");  // a single instalment keeps what the user typed
}

TEST(AjustaVencimentosMensais, CadaDataUmMesDepoisDaAnterior) {
  db::TMemTable t;
  Preenche(t, 4);
  t.First();
  t.Edit();
  t.FieldByName("vencimento").SetAsDateTime(rtl::EncodeDate(2025, 1, 31));
  common::AjustaVencimentosMensais(t);
  std::string datas;
  for (t.First(); !t.Eof(); t.Next()) datas += t.FieldByName("vencimento").AsString() + " ";
  EXPECT_EQ(datas, "31/01/2025 28/02/2025 28/03/2025 28/04/2025 ");
  db::TMemTable vazia;
  Preenche(vazia, 0);
  common::AjustaVencimentosMensais(vazia);
  EXPECT_TRUE(vazia.IsEmpty());
}

TEST_F(ParcelasTest, JurosDaCondicao) {
  const struct {
    int condicao;
    double valor, fator, juros;
  } kCasos[] = {
      {3, 150, 0, 3},       // percent: 2 % of 150
      {3, 33.33, 0, 0.67},  // 0.6666 in cents
      {4, 150, 0, 7.5},     // a fixed value
      {5, 150, 4, 5},       // per unit of the factor, its kind trimmed
      {5, 150, 0, 0},       // no factor
      {6, 150, 0, 0},       // no interest
      {3, 0, 0, 0},         // no value
      {0, 150, 0, 0},       // no condition
      {99, 150, 0, 0},      // a missing condition
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.condicao) + " " + std::to_string(c.valor));
    EXPECT_EQ(common::JurosCondicao(c.condicao, c.valor, c.fator), rtl::Currency(c.juros));
  }
}

TEST(DialogosDeCondicao, PeloGanchoOuNada) {
  int forma = 9, condicao = 9;
  common::EscolheFormaCondicao(forma, condicao);
  EXPECT_EQ(forma + condicao, 0);
  EXPECT_THROW(common::CalculaJurosSobreJuros(100), rtl::Exception);

  common::DialogoFormaCondicao = [](int& f, int& c) {
    f = 2;
    c = 3;
    return true;
  };
  common::DialogoJurosSobreJuros = [](double v) { return v * 1.1; };
  common::EscolheFormaCondicao(forma, condicao);
  EXPECT_EQ(forma * 10 + condicao, 23);
  EXPECT_DOUBLE_EQ(common::CalculaJurosSobreJuros(100), 110);
  common::DialogoFormaCondicao = nullptr;
  common::DialogoJurosSobreJuros = nullptr;
}

}  // namespace
