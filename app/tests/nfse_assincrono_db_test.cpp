// The monitor's asynchronous NFS-e duty against a fresh database, with the query of each
// note replaced by a script: which service notes are asked about, what a failed answer
// shows, the pause after every note, and the heartbeat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/nfse_assincrono.h"
#include "app/tela_quorvantix.h"
#include "common/dados_nfe.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/user_interface.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kChaveAssincrono = "0123456789abcdef0123456789abcdef";

class NFSeAssincronoDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    maker_.UseForSettings();
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", kChaveAssincrono, 1);
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    Sql("insert into parametros (empresa, cnpj, fantasia) values (1, '12345678000195', 'Loja')");
    Sql("insert into parametros_nota (empresa, metodo_envio, certificado, vencimento_cerficado)"
        " values (1, 1, 'pfx', '2030-06-30')");
    // Pending: 301. Not: without receipt, already 100, too many attempts, issued, an NF-e.
    const char* const linhas[] = {
        "(301, 1, 1, '401', 'A', '7', 7, 0, 5)",   "(302, 1, 1, '402', 'A', '', 7, 0, 5)",
        "(303, 1, 1, '403', 'A', '7', 100, 0, 5)", "(304, 1, 1, '404', 'A', '7', 7, 4, 5)",
        "(305, 1, 1, '405', 'F', '7', 7, 0, 5)",   "(306, 1, 2, '406', 'A', '7', 7, 0, 5)"};
    for (const char* l : linhas)
      Sql(std::string("insert into nota (codigo, empresa, tipo, nota, status, nfe_recibo,"
                      " nfe_codstatus, tentativas_envio, usuario) values ") + l);
    form_->parametros.Close();
    form_->parametros.Open();
  }
  void TearDown() override {
    form_.reset();
    cadnfe_.reset();
    TCadDbTest::TearDown();
    ::unsetenv("QUORVANTIX_SERVICOS_API_CHAVE");
  }

  // The query of each note answers `resposta` with `retCod` (-1 a failure; nothing when
  // `resposta` is empty).
  void Executa(const std::string& resposta, int retCod = -1) {
    monitor::VerificarNFSeAssincrono(
        *form_,
        [&](int codigo) {
          consultadas_.push_back(codigo);
          emission::TRespostaNotaServico r;
          if (!resposta.empty()) {
            r.retCod = retCod;
            r.retTitulo = "Falha ao consultar nota " + std::to_string(codigo);
            r.retMsg = resposta;
          }
          return r;
        },
        [&](uint32_t ms) { pausas_.push_back(ms); });
  }

  qvtest::TMakerPeer maker_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::vector<int> consultadas_;
  std::vector<uint32_t> pausas_;
};

TEST_F(NFSeAssincronoDb, AsksOnlyThePendingServiceNotes) {
  Executa("");
  EXPECT_EQ(consultadas_, std::vector<int>{301});
  EXPECT_EQ(pausas_, std::vector<uint32_t>{2000});
  EXPECT_TRUE(ui_.Notifications().empty());
  EXPECT_NE(Valor("select monitorparado from parametros_nota where empresa = 1"), "");
}

TEST_F(NFSeAssincronoDb, AFailedAnswerRaisesItsClassifiedBalloon) {
  Executa("Erro Interno: 12002 - Tempo esgotado");
  ASSERT_EQ(ui_.Notifications().size(), 1u);
  const auto& b = ui_.Notifications()[0];
  EXPECT_EQ(b.Kind, ui::nkWarning);
  EXPECT_EQ(b.Title, "NFSe: 401 COM ERRO. VERIFIQUE!\rTentativa de envio: 0");
  EXPECT_EQ(b.Body, "Erro Interno: 12002 - Tempo esgotado\rERRO POR TIMEOUT   ");
}

// A query that ran and tells of the note warns of nothing: the same balloon only informs.
TEST_F(NFSeAssincronoDb, AnAnswerThatRanOnlyInforms) {
  Executa("NFS-e 77 autorizada", 0);
  ASSERT_EQ(ui_.Notifications().size(), 1u);
  const auto& b = ui_.Notifications()[0];
  EXPECT_EQ(b.Kind, ui::nkInformation);
  EXPECT_EQ(b.Title, "NFSe: 401 COM ERRO. VERIFIQUE!\rTentativa de envio: 0");
  EXPECT_EQ(b.Body, "NFS-e 77 autorizada   ");
}

TEST_F(NFSeAssincronoDb, SynchronousCompaniesAreNotAskedButStillPaused) {
  Sql("update parametros_nota set metodo_envio = 0");
  Executa("");
  EXPECT_TRUE(consultadas_.empty());
  EXPECT_EQ(pausas_, std::vector<uint32_t>{2000});
}

// A lote or a cancellation that went out without its recorded answer is settled whatever
// the send method, and whatever the row's receipt or attempts, for a company on this road;
// another company's open rows are its own road's to settle.
TEST_F(NFSeAssincronoDb, TheJournalsOpenRowsAreAskedWhateverTheMethod) {
  Sql("update parametros_nota set metodo_envio = 0");
  Sql("update nota set envio_pendente = 'S' where codigo in (302, 304)");
  Sql("insert into envio_evento (tabela, registro, chave, id_evento, tipo, xml, pendente,"
      " data_envio) values ('nota', 305, '405', 'NFSE305-405-CANC', 'CancNFSe', '<x/>', 'S',"
      " now()), ('nota', 303, '403', 'NFSE303-403-CANC', 'CancNFSe', '<x/>', 'N', now())");
  Executa("");
  EXPECT_TRUE(consultadas_.empty());
  Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'N', 1)");
  pausas_.clear();
  Executa("");
  EXPECT_EQ(consultadas_, (std::vector<int>{302, 304, 305}));
  EXPECT_EQ(pausas_.size(), 4u);  // 301, selected and not asked, still pauses
}

TEST(ClassificaRetornoNFSe, FirstTextContainedDecides) {
  const struct {
    const char* retorno;
    const char* classe;
  } casos[] = {{"x 12007 - y", "ERRO POR conexão"},
               {"erro http: 500 e 12029 - ", "ERRO POR LIMITE DE TEMPO DE conexão"},
               {"Erro HTTP: 404", "ERRO HTTP GENÉRICO"},
               {"erro nao catalogado", "ERRO DE TRATAMENTO DO WEBSERVICE"},
               {"RPS inexistente", ""}};
  for (const auto& c : casos) EXPECT_EQ(monitor::ClassificaRetornoNFSe(c.retorno), c.classe) << c.retorno;
}

}  // namespace
