#include "common/filtro_consulta.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace {

class FiltroTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("create table lista (codigo int primary key, empresa int, nome varchar(50), obs varchar(50), "
        "data date)");
    Sql("insert into lista values (0, 1, 'Nada', '', '2024-01-01'), (7, 1, 'Mesa 50%', '', '2024-03-10'), "
        "(8, 2, 'Cadeira D''Ávila', '', '2024-03-11'), (9, 1, 'Mesa 50 cm', 'ok', '2024-03-12')");
    Sql("insert into parametros (empresa, empresa_matriz) values (1, 1), (2, 1)");
    Cad()._empresa = 1;
    consulta_.SetConnection(&Cad().erp);
    base_.Tabela = "l";
    base_.CampoChave = "codigo";
    base_.CampoData = "l.data";
    base_.Campo1 = "l.nome";
    base_.CamposExtras = "obs";
    base_.SqlBase = "select l.codigo from lista l";
  }
  // The codes found, in order, joined by ",".
  std::string Codigos() {
    std::string s;
    for (consulta_.First(); !consulta_.Eof(); consulta_.Next())
      s += (s.empty() ? "" : ",") + consulta_.Fields(0).AsString();
    return s;
  }
  std::string Filtra(const common::TFiltroConsulta& f) {
    common::FiltraConsulta(f, nullptr, consulta_);
    return Codigos();
  }
  std::string Pesquisa(const common::TFiltroConsulta& f) {
    common::PesquisaConsulta(f, nullptr, consulta_);
    return Codigos();
  }

  common::TFiltroConsulta base_;
  db::TQuery consulta_;
};

TEST_F(FiltroTest, CodigoTextoEDatas) {
  struct Caso {
    const char* nome;
    const char* chave;
    const char* pesquisa;
    const char* de;
    const char* ate;
    const char* esperado;
  };
  const Caso casos[] = {
      {"nothing typed: every row but key 0", "", "", "", "", "7,8,9"},
      {"key 0", "0", "", "", "", "7,8,9"},
      {"key of blanks", "   ", "", "", "", "7,8,9"},
      {"key with a letter", "7a", "", "", "", "7,8,9"},
      {"key with leading zeros", "007", "", "", "", "7"},
      {"quote in the text stays data", "", "D'Á", "", "", "8"},
      {"percent keeps its pattern meaning", "", "50%", "", "", "7,9"},
      {"further column of the list", "", "ok", "", "", "9"},
      {"injection stays data", "", "' or 1=1 -- ", "", "", ""},
      {"date to includes its day", "", "", "", "11/03/2024", "7,8"},
      {"date from includes its day", "", "", "11/03/2024", "  /  /    ", "8,9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    common::TFiltroConsulta f = base_;
    f.Chave = c.chave;
    f.Pesquisa = c.pesquisa;
    f.DataDe = c.de;
    f.DataAte = c.ate;
    f.Ordem = "l.codigo";
    EXPECT_EQ(Filtra(f), c.esperado);
  }
}

TEST_F(FiltroTest, EmpresaDaMatrizEDasTabelasREP) {
  common::TFiltroConsulta f = base_;
  f.FiltraEmpresa = true;
  f.Ordem = "l.codigo";
  EXPECT_EQ(Filtra(f), "7,8,9");  // the head office sees every company
  Cad()._empresa = 2;
  EXPECT_EQ(Filtra(f), "8");

  // "r" and "p" are always restricted by the search, never by the list filter alone.
  Cad()._empresa = 1;
  f.Tabela = "p";
  f.SqlBase = "select p.codigo from lista p";
  f.CampoData = "p.data";
  f.Campo1 = "p.nome";
  f.Ordem = "p.codigo";
  EXPECT_EQ(Filtra(f), "7,8,9");
  EXPECT_EQ(Pesquisa(f), "7,9");
}

TEST_F(FiltroTest, LimiteDaPesquisaSoQuandoInteiroPositivo) {
  struct Caso {
    const char* valor;
    const char* esperado;
  };
  const Caso casos[] = {{"2", "7,8"}, {"0", "7,8,9"}, {"-1", "7,8,9"}, {"abc", "7,8,9"},
                        {"1; drop table lista", "7,8,9"}, {"", "7,8,9"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    Sql("delete from parametrizacao");
    Sql(std::string("insert into parametrizacao (campo, valor, empresa) values ('LIMITE_PESQUISA', '") +
        c.valor + "', 1)");
    common::TFiltroConsulta f = base_;
    f.Ordem = "l.codigo";
    EXPECT_EQ(Pesquisa(f), c.esperado);
  }
  // Without an order there is no limit.
  common::TFiltroConsulta f = base_;
  Sql("update parametrizacao set valor = '1'");
  EXPECT_EQ(Pesquisa(f).size(), 5u);
}

TEST_F(FiltroTest, ErrosEOLogDaPesquisa) {
  common::TFiltroConsulta f = base_;
  f.DataDe = "31/02/2024";
  EXPECT_THROW(Filtra(f), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text.rfind("Ocorreu o erro : \r\n", 0), 0u);

  f = base_;
  f.GravaLog = true;
  f.ClausulaExtra = " and l.codigo > 7 ";
  f.Ordem = "l.codigo";
  EXPECT_EQ(Pesquisa(f), "8,9");
  EXPECT_EQ(Valor("select acao from log"), "A LOG SQL");
  EXPECT_NE(Valor("select obs from log").find("l.codigo > 7"), std::string::npos);
}

}  // namespace
