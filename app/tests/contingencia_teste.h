// What the contingency tests share: the send routines' fixture (company 1 with the test
// certificate, NFC-e 100 open, the program folder) with a local tax authority, the offline
// emission at the point of sale and one main cycle of the monitor's window with the NF-e
// duties and MONITORAR on. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_nfe.h"
#include "app/tela_quorvantix.h"
#include "app/tests/programa_teste.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/query.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/conexoes_teste.h"

namespace qvtest {

inline std::string Entre(const std::string& texto, const std::string& de, const std::string& ate) {
  const auto a = texto.find(de);
  if (a == std::string::npos) return "";
  const auto b = texto.find(ate, a + de.size());
  return b == std::string::npos ? "" : texto.substr(a + de.size(), b - a - de.size());
}

class TContingenciaTest : public TEnvioNFCeTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sefaz_ = std::make_unique<TSefazPeer>();
  }
  void TearDown() override {
    form_.reset();
    sefaz_.reset();
    if (contas_) ApagaContasPrograma(Conn());
    TEnvioNFCeTest::TearDown();
  }

  // The services INI of the program folder, where the monitor's NF-e duties take it.
  void Servicos(const std::string& ini) { WriteFile(Pasta() + "RUViNFeServicos.ini", ini); }

  // The point of sale sends NFC-e 100 while the authority does not answer: the note is
  // emitted offline and its row waits in contingency with the XML it issued.
  void EmiteOffline() {
    {
      auto fora = std::make_unique<TSefazPeer>();
      const std::string ini = fora->ServicosIni();
      fora.reset();
      Servicos(ini);
    }
    AbreNota();
    auto pdv = NovoForm();
    pdv->nfe().Configuracoes().Arquivos().SetIniServicos(Pasta() + "RUViNFeServicos.ini");
    emission::RespostaEnvioDFe r;
    emission::EnviaNFCe(*pdv, false, "", "", r);
    ASSERT_EQ(r.retCod, emission::kRetContingencia) << r.retTitulo << " " << r.retMsg;
    ASSERT_EQ(Valor("select concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus, ' ',"
                    " coalesce(tentativas_envio, 0)) from nota where codigo = 100"),
              "F CONTINGENCIA -1 0");
    xmlOffline_ = Valor("select nfe_xml from nota where codigo = 100");
    ASSERT_NE(xmlOffline_.find("<tpEmis>9</tpEmis>"), std::string::npos) << xmlOffline_;
    Servicos(sefaz_->ServicosIni());
  }

  // One main cycle of a window with the NF-e duties and MONITORAR on.
  void Ciclo() {
    if (!form_) {
      form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
      auto tarefas = std::make_unique<monitor::TTarefasNFe>();
      tarefas->PastaPrograma = Pasta();
      form_->SetTarefas(std::move(tarefas));
      form_->ckcontingencia.SetChecked(true);
    }
    Db().Configure(common::Cad().erp);
    form_->Evento([this] { form_->TimerTimer(); });
  }
  std::string Log() const { return form_ ? form_->MemoDados.Lines().Text() : std::string(); }

  // Kills every session of the test database but the test's own (the ERP connection's):
  // what a dropped link does to the send routines. Safe from the peer's thread while the
  // main thread waits for its answer.
  void DerrubaConexoes() { qvtest::DerrubaConexoes(Conn()); }

  // Status, status code and attempts of the row.
  std::string Estado() {
    return Valor("select concat(status, ' ', nfe_codstatus, ' ', coalesce(tentativas_envio, 0))"
                 " from nota where codigo = 100");
  }

  // The monitor program `exe` readied in the program folder for a second process: the
  // working folder "trabalho" (its ERP.INI with MONITORAR on) and the settings "monitor.conf"
  // (this test's, the accounts, the claim's time-out). The accounts go at TearDown.
  void PreparaPrograma(const std::string& exe, int reservaSegundos) {
    contas_ = true;
    trabalho_ = dir_.File("trabalho");
    configuracao_ = dir_.File("monitor.conf");
    WriteFile(configuracao_, ReadFile(dir_.File("q.conf")));
    qvtest::PreparaPrograma(Conn(), Db().Name(), exe, Pasta(), trabalho_, configuracao_,
                            "senha-teste", reservaSegundos);
    rtl::TMemIniFile ini(trabalho_ + "/ERP.INI");
    ini.WriteString("MONITOR", "MONITORAR", "1");
    ini.UpdateFile();
  }
  // One run of the program from the working folder; its output goes to `saida`.
  pid_t Inicia(const std::string& saida,
               const std::vector<std::string>& argumentos = {"--headless", "--once"}) {
    CriaContaPrograma(Conn(), "senha-teste");
    return IniciaPrograma(Pasta() + "quorvantix-monitor", trabalho_, configuracao_, saida,
                          argumentos);
  }

  std::unique_ptr<TSefazPeer> sefaz_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::string xmlOffline_;
  bool contas_ = false;
  std::string trabalho_, configuracao_;
};

}  // namespace qvtest
