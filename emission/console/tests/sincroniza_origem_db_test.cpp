// The origin-database write-back on the real server, across two schemas: the order and output
// lines of the database an order came from get the note's number, or lose it when the note
// is cancelled; names that are not plain, the ERP's own database, other movements and an
// ERP database without the column do nothing; a failure is logged and goes no further.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "emission/console/enviar_nota_eletronica.h"
#include "emission/console/tests/console_teste.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_database.h"

namespace {

class SincronizaOrigemDb : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    origem_ = std::make_unique<qvtest::TTestDatabase>(qvtest::ErpSchemaFiles());
    console_ = NovoConsole();
  }
  void TearDown() override {
    console_.reset();
    origem_.reset();
    TConsoleTest::TearDown();
  }

  void Origem(const std::string& sql) { origem_->Connection().ExecuteDirect(sql); }
  std::string NaOrigem(const std::string& sql) {
    db::TQuery q(&origem_->Connection());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
  }
  // The order and its output line in the origin, the note authorised or not in the ERP.
  void Prepara(const std::string& base, const std::string& tipomovimento, int codstatus,
               const std::string& status, const std::string& numnota = "") {
    Origem("delete from pedido");
    Origem("delete from items_nota_saida");
    Origem("insert into pedido (codigo, cod_nota, numnota) values (600, 0, " +
           (numnota.empty() ? std::string("null") : "'" + numnota + "'") + ")");
    Origem("insert into items_nota_saida (tipo, movimento, numnota) values ('PEDIDO', 600, " +
           (numnota.empty() ? std::string("null") : "'" + numnota + "'") + ")");
    Sql("update nota set nota = '15', base_origem = '" + base + "', tipomovimento = '" +
        tipomovimento + "', nfe_codstatus = " + std::to_string(codstatus) + ", status = '" +
        status + "' where codigo = 200");
  }
  std::string Pedido() {
    return NaOrigem("select concat_ws('|', coalesce(numnota, 'null'), cod_nota) from pedido");
  }
  std::string Saida() { return NaOrigem("select coalesce(numnota, 'null') from items_nota_saida"); }

  std::unique_ptr<qvtest::TTestDatabase> origem_;
  std::unique_ptr<emission::TForm_EnviarNotaEletronica> console_;
};

TEST_F(SincronizaOrigemDb, NumeroNoPedidoDeOrigem) {
  const std::string base = origem_->Name();
  struct Caso {
    const char* nome;
    int codstatus;
    const char* status;
    const char* numnotaAntes;
    const char *pedido, *saida;
  };
  const Caso kCasos[] = {
      {"autorizada", 100, "F", "", "15|200", "15"},
      {"autorizada fora de prazo", 150, "F", "", "15|200", "15"},
      {"cancelada 135", 135, "F", "15", "null|0", "null"},
      {"status C", 100, "C", "15", "null|0", "null"},
      {"cancelada com outro número", 101, "C", "16", "16|0", "16"},
      {"nem autorizada nem cancelada", 204, "R", "", "null|0", "null"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Prepara(base, "PEDIDO", c.codstatus, c.status, c.numnotaAntes);
    console_->SincronizarBaseOrigem(200);
    EXPECT_EQ(Pedido(), c.pedido);
    EXPECT_EQ(Saida(), c.saida);
  }
}

TEST_F(SincronizaOrigemDb, OrigensQueNaoSeUsam) {
  const struct {
    const char* nome;
    std::string base;
    const char* tipomovimento;
  } kCasos[] = {
      {"a própria base em outra caixa", rtl::UpperCase(Db().Name()), "PEDIDO"},
      {"vazia", "", "PEDIDO"},
      {"com espaço", origem_->Name() + " x", "PEDIDO"},
      {"com hífen", origem_->Name() + "-x", "PEDIDO"},
      {"com aspas", origem_->Name() + "`.pedido set numnota = 1; --", "PEDIDO"},
      {"de contas a receber", origem_->Name(), "CT_RECEBER"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Prepara("", c.tipomovimento, 100, "F");
    db::TQuery q(&Conn());
    q.SetSQL("update nota set base_origem = :base where codigo = 200");
    q.ParamByName("base").SetAsString(c.base);
    q.ExecSQL();
    console_->SincronizarBaseOrigem(200);
    EXPECT_EQ(Pedido(), "null|0");
  }
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

TEST_F(SincronizaOrigemDb, SemAColunaPerguntaUmaVez) {
  Prepara(origem_->Name(), "PEDIDO", 100, "F");
  Sql("alter table nota drop column base_origem");
  console_->SincronizarBaseOrigem(200);
  EXPECT_EQ(console_->_existe_base_origem, 2);
  Sql("alter table nota add column base_origem varchar(64)");
  Sql("update nota set base_origem = '" + origem_->Name() + "' where codigo = 200");
  console_->SincronizarBaseOrigem(200);
  EXPECT_EQ(Pedido(), "null|0");
}

TEST_F(SincronizaOrigemDb, FalhaVaiParaOLog) {
  Prepara(origem_->Name(), "PEDIDO", 100, "F");
  Origem("drop table items_nota_saida");
  EXPECT_NO_THROW(console_->SincronizarBaseOrigem(200));
  const std::string obs = Valor("select obs from log order by codigo desc limit 1");
  EXPECT_EQ(obs.rfind("Chamado 31129 sinc origem nota 200: ", 0), 0u) << obs;
  EXPECT_LE(obs.size(), 250u * 2);
}

}  // namespace
