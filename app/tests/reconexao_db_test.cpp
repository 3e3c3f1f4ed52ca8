// The monitor's duties after a database outage, on a fresh database reached through a relay
// that stops answering (the server frozen, the link kept open): the transport tick and the
// main cycle with the tax-table duty fail to reconnect for a few ticks, and each duty runs
// again, by itself, at its first tick after the database is back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_quorvantix.h"
#include "app/tarefas_tabelas.h"
#include "app/tela_quorvantix.h"
#include "app/tests/tabelas_teste.h"
#include "app/tests/transporte_teste.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/strings.h"
#include "tests/peers/maker_peer.h"
#include "tests/peers/tabelas_peer.h"
#include "tests/support/tcp_proxy.h"

namespace {

constexpr const char* kQueda = "Falha na conexão com o banco de dados: ";
constexpr const char* kVolta = "Conexão com o banco de dados restabelecida.";
constexpr const char* kTransporte = "=== INICIO CICLO TRANSPORTE ===";
constexpr const char* kTabelas =
    "Atualização NCM: ativou os grupos fiscais que vieram do WS e inativou os que sairam;";

class ReconexaoDb : public qvtest::TCadDbTest {
protected:
  ReconexaoDb()
      : ibpt_(qvtest::kTokenIBPTTeste, qvtest::kCnpjIBPTTeste),
        ncm_(R"({"Nomenclaturas": [{"Codigo": "0101.21.00", "Descricao": "Reprodutores"}]})") {}

  void SetUp() override {
    maker_.UseForSettings();
    qvtest::ApontaServicosTabelas(ibpt_.Url(), ncm_.Url(), tmp_.File("RUViNCM.json"));
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!Cad().erp.Socket.empty() || Cad().erp.HostName.empty()) GTEST_SKIP() << "no TCP settings";

    qvtest::InsereEmpresaTransporte(Conn());
    // The hourly gate open (the tax tables run after it), and a stored IBPT table older than
    // the one the IBPT publishes: a refresh is due.
    Sql("update parametros_nota set hora_sefaz = subtime(current_time, '02:00:30')");
    Sql("insert into tabela_ibpt (empresa, ncm, ex, uf, vigenciafim, ativo) values"
        " (1, '01012100', '0', 'SP', '2026-01-31', 'S')");
    ibpt_.SetVigencia("01/01/2027", "30/06/2027");
    ibpt_.Adicionar({"01012100", 0, "Reprodutores", 1.5, 2.5, 3.5, 0});
    qvtest::WriteFile(tmp_.File("ERP.INI"), "[WebService]\nAmbiente=1\n");

    // The central connection through the relay; a frozen server fails a reconnection within
    // a second.
    relay_ = std::make_unique<qvtest::TTcpProxy>(static_cast<int>(Cad().erp.Port));
    Cad().erp.Disconnect();
    Cad().erp.HostName = "127.0.0.1";
    Cad().erp.Port = static_cast<unsigned>(relay_->Porta());
    Cad().erp.ReadTimeoutSeconds = 1;

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->ArquivoIni = tmp_.File("ERP.INI");
    auto tarefas = std::make_unique<monitor::TTarefasQuorvantix>();
    tarefas->PastaPrograma = tmp_.Path() + "/";
    tarefas->Tabelas().ProcessaMensagens = [] {};
    tarefas->Tabelas().Pausa = [](int) {};
    form_->SetTarefas(std::move(tarefas));
    // Every line as it is written: the main cycle clears the memo.
    form_->MemoDados.OnAdd = [this](const std::string& linha) {
      linhas_.push_back(linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha);
    };
    form_->ckGnre.SetChecked(true);
    form_->ckibpt.SetChecked(true);
    form_->RearmaTimers();  // as at the end of the start-up
  }
  void TearDown() override {
    form_.reset();
    TCadDbTest::TearDown();
    relay_.reset();
    qvtest::SoltaServicosTabelas();
  }

  // The lines written since `desde` that start with `inicio`.
  int Linhas(const std::string& inicio, std::size_t desde = 0) const {
    int n = 0;
    for (std::size_t i = desde; i < linhas_.size(); ++i) n += rtl::StartsStr(inicio, linhas_[i]);
    return n;
  }
  std::string Todas() const {
    std::string r;
    for (const std::string& l : linhas_) r += l + "\n";
    return r;
  }

  qvtest::TMakerPeer maker_;
  qvtest::TIBPTPeer ibpt_;
  qvtest::TNCMPeer ncm_;
  qvtest::TTempDir tmp_;
  std::unique_ptr<qvtest::TTcpProxy> relay_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::vector<std::string> linhas_;
};

// A failed reconnection switched the transport timer off until the next main cycle, and its
// pause held every later tax-table refresh until a restart.
TEST_F(ReconexaoDb, CadaDeverVoltaNoPrimeiroTickAposOBancoVoltar) {
  form_->TimerTransporte.Fire();
  ASSERT_EQ(Linhas(kTransporte), 1) << Todas();
  ASSERT_EQ(Linhas("Nenhuma GNRE(s) para enviar."), 1) << Todas();

  // The database stops answering: a main cycle, then two transport ticks, each armed again.
  relay_->Congela();
  form_->Timer.Fire();
  EXPECT_TRUE(form_->Timer.Enabled());
  EXPECT_TRUE(form_->TimerTransporte.Enabled());
  for (int tick = 0; tick < 2; ++tick) {
    SCOPED_TRACE(tick);
    form_->TimerTransporte.Fire();
    EXPECT_TRUE(form_->TimerTransporte.Enabled());
    EXPECT_TRUE(form_->Timer.Enabled());
  }
  EXPECT_EQ(Linhas(kTransporte), 1) << Todas();
  EXPECT_EQ(Linhas(kTabelas), 0) << Todas();
  EXPECT_TRUE(form_->_pausa);

  // Back: the transport tick runs its queues, then the main cycle refreshes the tax tables.
  relay_->Solta();
  const std::size_t volta = linhas_.size();
  form_->TimerTransporte.Fire();
  EXPECT_EQ(Linhas(kTransporte, volta), 1) << Todas();
  EXPECT_EQ(Linhas("Nenhuma GNRE(s) para enviar.", volta), 1) << Todas();
  EXPECT_FALSE(form_->_pausa);
  form_->Timer.Fire();
  EXPECT_EQ(Linhas(kTabelas, volta), 1) << Todas();
  EXPECT_EQ(Linhas("Atualizou IBPT do NCM: 01012100", volta), 1) << Todas();
  EXPECT_EQ(Valor("select concat(ncm, ':', ativo) from grupofiscal"), "01012100:S");
  EXPECT_TRUE(form_->Timer.Enabled());
  EXPECT_TRUE(form_->TimerTransporte.Enabled());

  // One line for the outage, with its cause, and one for the return, before the duties ran.
  EXPECT_EQ(Linhas(kQueda), 1) << Todas();
  EXPECT_EQ(Linhas(kQueda + std::string("Lost connection")), 1) << Todas();
  EXPECT_EQ(Linhas(kVolta), 1) << Todas();
  EXPECT_EQ(Linhas(kVolta, volta), 1) << Todas();
  EXPECT_EQ(linhas_[volta], kVolta) << Todas();
}

}  // namespace
