#include "common/dados.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"

namespace {

// A loopback port that nothing listens on: bound by the kernel's choice, then released.
unsigned PortaFechada() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

using DadosTest = qvtest::TCadDbTest;

TEST_F(DadosTest, CompanySwitchThenOpenGivesThatCompanyAndPostMarksUnsynchronised) {
  Sql("insert into parametros (codigo, empresa, sincronizado) values (10, 1, 'S'), (20, 2, 'S')");
  Cad()._empresa = 1;
  Cad().parametros.Open();
  EXPECT_EQ(Cad().parametros.FieldByName("codigo").AsInteger(), 10);
  Cad()._empresa = 2;
  // Opened before the switch: still the old company's row.
  EXPECT_EQ(Cad().parametros.FieldByName("empresa").AsInteger(), 1);
  Cad().parametros.Close();
  Cad().parametros.Open();
  ASSERT_EQ(Cad().parametros.RecordCount(), 1);
  EXPECT_EQ(Cad().parametros.FieldByName("codigo").AsInteger(), 20);

  Cad().parametros.Edit();
  Cad().parametros.Post();
  EXPECT_EQ(Cad().parametros.FieldByName("sincronizado").AsString(), "N");
  // Cached: nothing written before ApplyUpdates.
  EXPECT_EQ(Valor("select sincronizado from parametros where codigo = 20"), "S");
  Cad().parametros.ApplyUpdates();
  EXPECT_EQ(Valor("select sincronizado from parametros where codigo = 20"), "N");
  EXPECT_EQ(Valor("select sincronizado from parametros where codigo = 10"), "S");
}

TEST_F(DadosTest, NewRowsTakeTheCurrentCompany) {
  Cad()._empresa = 7;
  struct Caso {
    const char* tabela;
    db::TQuery* dataset;
  };
  const Caso casos[] = {{"parametros_nota", &Cad().parametros_nota},
                        {"parametros_producao", &Cad().qparametros_producao},
                        {"parametrosfranquia", &Cad().paramfranquia},
                        {"parametrosclube", &Cad().parametrosclube}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    c.dataset->Open();
    c.dataset->Append();
    c.dataset->Post();
    EXPECT_EQ(Valor(std::string("select group_concat(empresa) from ") + c.tabela), "7");
  }
}

TEST_F(DadosTest, SatActivationCodeAndSignature) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("q.conf"), "[sat]\ncodigo_ativacao=00000000\n");
  common::Settings().Load(dir.File("q.conf"));
  Sql("insert into parametros_nota (empresa, sat_ambiente, sat_codativacao, sat_chavetravenquist) "
      "values (1, 2, '111111', 'ASSINATURAçã'), (2, 1, '222222', 'X')");

  std::string codigo, assinatura;
  Cad()._empresa = 1;
  Cad().GetcodigoDeAtivacao(codigo);
  Cad().GetsignAC(assinatura);
  EXPECT_EQ(codigo, "00000000");
  EXPECT_EQ(assinatura, "ASSINATURA\xE7\xE3");  // Windows-1252 bytes

  Cad().parametros_nota.Close();
  Cad()._empresa = 2;
  Cad().GetcodigoDeAtivacao(codigo);
  EXPECT_EQ(codigo, "222222");
  common::Settings().Load(dir.File("ausente.conf"));
}

class WatchdogTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._logado = true;
  }
  void DerrubaErp() {
    Cad().erp.Disconnect();
    Cad().erp.Socket.clear();
    Cad().erp.HostName = "127.0.0.1";
    Cad().erp.Port = PortaFechada();
  }
  void Falhas(int n) {
    for (int i = 0; i < n; ++i) Cad().TimerConexao.Fire();
  }
  int Dialogos() const { return static_cast<int>(ui_.Shown().size()); }
};

const char* const kPergunta =
    "Tentamos uma reconexão com o banco de dados mas sem sucesso. Faça essas verificações pra "
    "detectar o problema:\r\r  1 - Conexão de rede do PC\r  2 - Conexão com internet (Servidor "
    "cloud)\r  3 - Conexão com a VPN (Servidor cloud)\r\rDeseja Fechar o Sistema ou Tentar "
    "Novamente?";

TEST_F(WatchdogTest, StartsOnceAndWaitsForALogin) {
  Cad()._logado = false;
  DerrubaErp();
  Cad().IniciarReconexao();
  EXPECT_TRUE(Cad()._sem_conexao);
  EXPECT_TRUE(Cad().TimerConexao.Enabled());
  EXPECT_EQ(Cad().TimerConexao.Interval(), 3000);
  EXPECT_EQ(ui_.WaitText(),
            "Sua conexão com o banco de dados caiu.\rEstamos tentando reconectar automaticamente...");
  Falhas(3);
  EXPECT_EQ(Cad().TimerConexao.Tag, 0);
  Cad()._logado = true;
  Falhas(2);
  Cad().IniciarReconexao();
  EXPECT_EQ(Cad().TimerConexao.Tag, 2);
  EXPECT_EQ(ui_.WaitWindowsCreated(), 1);
}

TEST_F(WatchdogTest, SlowsOnTheFifthFailureAndAsksOnTheEighteenth) {
  DerrubaErp();
  Cad().IniciarReconexao();
  Falhas(4);
  EXPECT_EQ(Cad().TimerConexao.Interval(), 3000);
  Falhas(1);
  EXPECT_EQ(Cad().TimerConexao.Interval(), 10000);
  Falhas(12);
  EXPECT_EQ(Cad().TimerConexao.Tag, 17);
  EXPECT_EQ(Dialogos(), 0);
  EXPECT_TRUE(Cad().TimerConexao.Enabled());

  ui_.QueueAnswer(ui::mrNo);  // "Tentar"
  Falhas(1);
  ASSERT_EQ(Dialogos(), 1);
  const ui::TShownDialog& d = ui_.Shown()[0];
  EXPECT_EQ(d.Text, kPergunta);
  EXPECT_EQ(d.Type, ui::mtConfirmation);
  EXPECT_EQ(d.Buttons, (ui::TMsgDlgButtons{ui::mbYes, ui::mbNo}));
  EXPECT_THAT(d.ButtonCaptions, ::testing::ElementsAre("Fechar", "Tentar"));
  // Trying again starts over.
  EXPECT_TRUE(Cad()._sem_conexao);
  EXPECT_TRUE(Cad().TimerConexao.Enabled());
  EXPECT_EQ(Cad().TimerConexao.Tag, 0);
  EXPECT_EQ(Cad().TimerConexao.Interval(), 3000);
  EXPECT_TRUE(ui_.WaitOpen());
  EXPECT_FALSE(ui_.Terminated());

  ui_.QueueAnswer(ui::mrYes);  // "Fechar"
  Falhas(18);
  EXPECT_EQ(Dialogos(), 2);
  EXPECT_TRUE(ui_.Terminated());
  EXPECT_FALSE(Cad().TimerConexao.Enabled());
  EXPECT_FALSE(ui_.WaitOpen());
}

TEST_F(WatchdogTest, ASuccessfulPingResetsAndReopensTheParameters) {
  Sql("insert into parametros (empresa) values (1)");
  Cad()._empresa = 1;
  DerrubaErp();
  Cad().IniciarReconexao();
  Falhas(6);
  EXPECT_EQ(Cad().TimerConexao.Interval(), 10000);

  Db().Configure(Cad().erp);
  Falhas(1);
  EXPECT_TRUE(Cad().erp.Connected());
  EXPECT_FALSE(Cad().TimerConexao.Enabled());
  EXPECT_EQ(Cad().TimerConexao.Tag, 0);
  EXPECT_EQ(Cad().TimerConexao.Interval(), 3000);
  EXPECT_FALSE(Cad()._sem_conexao);
  EXPECT_FALSE(ui_.WaitOpen());
  EXPECT_TRUE(Cad().parametros.Active());
  EXPECT_TRUE(Cad().qsistema_config.Active());
  EXPECT_TRUE(Cad().qparametros_producao.Active());
  EXPECT_EQ(Dialogos(), 0);
}

}  // namespace
