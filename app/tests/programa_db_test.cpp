// The program itself: quorvantix-monitor --headless --once in a temporary working folder
// (its ERP.INI) with a private settings file, against a fresh database. The log on standard
// output must show the start-up and one main cycle, and a box must never hold the run.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_database.h"
#include "tests/support/test_support.h"

namespace {

std::string Env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

struct TSaida {
  int status = -1;
  std::string texto;
};

// Runs the program in `pasta` with the settings file `config`; standard error joins the
// output.
TSaida Executa(const std::string& pasta, const std::string& config,
              const std::string& argumentos = "--once") {
  const std::string comando = "cd '" + pasta + "' && QUORVANTIX_SETTINGS='" + config + "' '" +
                              QV_MONITOR_EXE + "' --headless " + argumentos + " 2>&1";
  TSaida saida;
  FILE* p = ::popen(comando.c_str(), "r");
  if (!p) return saida;
  char bloco[4096];
  std::size_t n;
  while ((n = std::fread(bloco, 1, sizeof bloco, p)) > 0) saida.texto.append(bloco, n);
  const int estado = ::pclose(p);
  saida.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  return saida;
}

class ProgramaDb : public qvtest::TDatabaseTest {
protected:
  std::vector<std::string> SchemaFiles() const override {
    return qvtest::ErpSchemaFiles();
  }
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    qvtest::LockServerAccounts();
    Sql("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
    Sql("CREATE USER 'pelix'@'%' IDENTIFIED BY 'senha-pelix-e2e'");
    Sql("GRANT ALL ON *.* TO 'pelix'@'%' WITH GRANT OPTION");
    Sql("INSERT INTO parametros (empresa, cnpj, fantasia) VALUES (1, '12345678000191', 'Loja 1')");
    Sql("INSERT INTO parametros_nota (empresa, certificado, vencimento_cerficado) "
        "VALUES (1, 'pfx', '2030-06-30')");

    rtl::TMemIniFile ini(dir_.File("ERP.INI"));
    ini.WriteString("MONITOR", "HOST", Env("QV_DB_HOST"));
    ini.WriteString("MONITOR", "PORT", Env("QV_DB_PORT"));
    ini.WriteString("MONITOR", "DATABASE", Db().Name());
    ini.UpdateFile();
  }
  void TearDown() override {
    if (qvtest::TTestDatabase::Configured()) {
      try {
        Sql("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
      } catch (const std::exception&) {
      }
      qvtest::UnlockServerAccounts();
    }
    TDatabaseTest::TearDown();
  }

  void Sql(const std::string& sql) { Conn().ExecuteDirect(sql); }
  std::string Valor(const std::string& sql) {
    db::TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<nenhum>" : q.Fields(0).AsString();
  }
  std::string Configuracao(const std::string& senhaPelix) {
    const std::string arquivo = dir_.File("quorvantix.conf");
    qvtest::WriteFile(arquivo, "[monitor]\nsenha_pelix=" + senhaPelix +
                                   "\nsenha_monitor=senha-monitor-e2e\n");
    ::chmod(arquivo.c_str(), 0600);
    return arquivo;
  }

  qvtest::TTempDir dir_;
};

TEST_F(ProgramaDb, UmCicloSemJanela) {
  const TSaida saida = Executa(dir_.Path(), Configuracao("senha-pelix-e2e"));
  EXPECT_EQ(saida.status, 0) << saida.texto;
  EXPECT_NE(saida.texto.find("] Monitor iniciado: versão "), std::string::npos) << saida.texto;
  EXPECT_NE(saida.texto.find("] NÃO tentou Download xml EMP 1 : "), std::string::npos)
      << saida.texto;
  EXPECT_NE(saida.texto.find("] Ciclo principal concluído."), std::string::npos) << saida.texto;
  EXPECT_EQ(saida.texto.find("senha-"), std::string::npos) << "a password reached the log";
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM parametros_nota WHERE monitorparado IS NOT NULL "
                  "AND hora_sefaz IS NOT NULL"), "1");
}

TEST_F(ProgramaDb, CaixaDeFalhaNaoSeguraOInicio) {
  const TSaida saida = Executa(dir_.Path(), Configuracao("errada"));
  EXPECT_EQ(saida.status, 1) << saida.texto;
  EXPECT_NE(saida.texto.find("[dialog] Importante - Falha: Usuario pelix NÃO foi criado nesse "
                             "banco de dados. "),
            std::string::npos)
      << saida.texto;
  EXPECT_NE(saida.texto.find("] Inicialização interrompida"), std::string::npos) << saida.texto;
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM parametros_nota WHERE monitorparado IS NOT NULL"), "0");
}

// One action of the menu, by its caption, instead of the cycle.
TEST_F(ProgramaDb, AcaoDoMenuSemJanela) {
  TSaida saida = Executa(dir_.Path(), Configuracao("senha-pelix-e2e"),
                         "--acao 'CIOT - Disparar CIOT'");
  EXPECT_EQ(saida.status, 0) << saida.texto;
  EXPECT_NE(saida.texto.find("] Envio manual de CIOT concluído."), std::string::npos) << saida.texto;
  EXPECT_NE(saida.texto.find("] Ação concluída: CIOT - Disparar CIOT."), std::string::npos);

  saida = Executa(dir_.Path(), Configuracao("senha-pelix-e2e"), "--acao 'Nada'");
  EXPECT_EQ(saida.status, 2) << saida.texto;
  EXPECT_NE(saida.texto.find("nenhuma ação do menu se chama \"Nada\""), std::string::npos);
}

}  // namespace
