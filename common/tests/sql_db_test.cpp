#include "common/sql.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/tests/cad_db_fixture.h"

namespace {

class SqlTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (codigo, empresa, sincronizado) values (1, 1, 'S'), (2, 2, 'S'), "
        "(3, 3, NULL)");
  }
};

TEST_F(SqlTest, ModesAndFirstValue) {
  struct Caso {
    const char* sql;
    const char* modo;
    const char* esperado;
  };
  const Caso casos[] = {
      {"select codigo from parametros where empresa = 99", "C", ""},
      {"select sincronizado from parametros where empresa = 3", "C", ""},
      {"select empresa, codigo from parametros order by empresa desc", "C", "3"},
      {"select sincronizado, empresa from parametros order by codigo", "X", "S"},
      {"update parametros set sincronizado = 'N' where empresa = 2", "E", "OK"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(common::ExecutaSQL(c.sql, c.modo), c.esperado);
    EXPECT_FALSE(Cad().qauxret.Active());
  }
  EXPECT_EQ(Valor("select sincronizado from parametros where empresa = 2"), "N");
}

TEST_F(SqlTest, LowerCaseEOpensAndFailsQuotingTheStatement) {
  try {
    common::ExecutaSQL("delete from parametros where empresa = 3", "e");
    FAIL() << "no error";
  } catch (const common::EErroSQL& e) {
    EXPECT_EQ(e.Message,
              "Erro na execução do SQL: \r \"delete from parametros where empresa = 3\r\n\" \r"
              " ERRO: Can not open a Resultset");
  }
  EXPECT_EQ(Valor("select count(*) from parametros where empresa = 3"), "1");
}

TEST_F(SqlTest, AfterAFailureOnAnotherConnectionTheNextCallRunsOnErp) {
  Db().Configure(Cad().servidornota);
  Cad().servidornota.Database.clear();
  Cad().servidornota.Connect();
  EXPECT_THROW(common::ExecutaSQL("select count(*) from parametros", "C", &Cad().servidornota),
               common::EErroSQL);
  EXPECT_EQ(Cad().qauxret.Connection(), &Cad().erp);
  EXPECT_EQ(common::ExecutaSQL("select database()", "C"), Db().Name());
}

TEST_F(SqlTest, Integer) {
  struct Caso {
    const char* sql;
    const char* modo;
    int esperado;
  };
  const Caso casos[] = {
      {"select max(codigo) from parametros", "C", 3},
      {"select codigo from parametros where empresa = 99", "C", 0},
      {"select 'abc'", "C", 0},
      {"select 3000000000", "C", 0},
      {"select -7", "C", -7},
      {"update parametros set sincronizado = 'X' where empresa = 1", "E", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(common::ExecutaSQLInteiro(c.sql, c.modo), c.esperado);
  }
  EXPECT_EQ(Valor("select sincronizado from parametros where empresa = 1"), "X");
}

TEST_F(SqlTest, BoundValuesAreStoredAsTypedAndNeverShownInErrors) {
  const std::string campo = "CAMPO 'COM' \"ASPAS\"; --";
  EXPECT_EQ(common::ExecutaSQL("insert into parametrizacao (campo, valor, empresa) "
                               "values (:campo, :valor, :empresa)",
                               "E", {{"campo", campo}, {"valor", nullptr}, {"empresa", 4}}),
            "OK");
  EXPECT_EQ(common::ExecutaSQL("select empresa from parametrizacao where campo = :campo", "C",
                               {{"campo", campo}}),
            "4");
  EXPECT_EQ(Valor("select count(*) from parametrizacao where valor is null"), "1");
  // The query is shared: a parameter left out is NULL, not the value of the call before.
  const std::string conta = "select count(*) from parametrizacao where campo <=> :campo";
  EXPECT_EQ(common::ExecutaSQL(conta, "C", {{"campo", campo}}), "1");
  EXPECT_EQ(common::ExecutaSQL(conta, "C", common::TParametrosSQL{}), "0");

  // A text into an integer column: the server quotes the value back.
  try {
    common::ExecutaSQL("insert into parametros (empresa) values (:empresa)", "E",
                       {{"empresa", "segredo-9f3k"}});
    FAIL() << "no error";
  } catch (const common::EErroSQL& e) {
    EXPECT_THAT(e.Message, ::testing::StartsWith(
                               "Erro na execução do SQL: \r \"insert into parametros (empresa) "
                               "values (:empresa)\r\n\" \r ERRO: "));
    EXPECT_THAT(e.Message, ::testing::HasSubstr("'***'"));
    EXPECT_THAT(e.Message, ::testing::Not(::testing::HasSubstr("segredo")));
  }
  EXPECT_THROW(common::ExecutaSQL("select 1", "C", {{"naoexiste", 1}}), common::EErroSQL);
}

TEST_F(SqlTest, StatusAberto) {
  Sql("create table status_teste (codigo int primary key, status char(1))");
  Sql("insert into status_teste values (1, 'A'), (2, 'F'), (3, NULL)");
  struct Caso {
    int codigo;
    const char* tabela;
    bool aberto;
  };
  const Caso casos[] = {{1, "status_teste", true},
                        {2, "status_teste", false},
                        {99, "status_teste", true},
                        {2, "STATUS_TESTE", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(common::StatusAberto(c.codigo, c.tabela), c.aberto);
  }
  for (const char* tabela : {"status_teste where 1=1", "status_teste;", "", "status-teste"}) {
    SCOPED_TRACE(tabela);
    EXPECT_THROW(common::StatusAberto(1, tabela), rtl::Exception);
  }
}

TEST_F(SqlTest, UsuarioMySQLExiste) {
  EXPECT_TRUE(common::UsuarioMySQLExiste(std::getenv("QV_DB_USER")));
  EXPECT_FALSE(common::UsuarioMySQLExiste("nenhum' or '1'='1"));
  EXPECT_TRUE(Cad().Query(10).Active());
}

}  // namespace
