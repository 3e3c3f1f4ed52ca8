#include "common/atividade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/liberacao.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

using AtividadeTest = qvtest::TCadDbTest;

TEST_F(AtividadeTest, RegistraLogWritesOneRowAsTyped) {
  Cad()._empresa = 3;
  Cad()._usuario = 7;
  Cad()._setor = 2;
  const std::string antes = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());
  common::RegistraLog("CLIENTE 10-D'Ávila \"X\"; --", "A", "obs 'q'");
  common::RegistraLog("PRODUTO 5-CANETA", "E");
  const std::string depois = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());

  EXPECT_EQ(Valor("select count(*) from log"), "2");
  EXPECT_EQ(Valor("select concat_ws('|', empresa, usuario, setor, acao, obs) from log "
                  "order by codigo limit 1"),
            "3|7|2|A CLIENTE 10-D'Ávila \"X\"; --|obs 'q'");
  EXPECT_EQ(Valor("select concat_ws('|', acao, obs, obs is null) from log order by codigo desc "
                  "limit 1"),
            "E PRODUTO 5-CANETA||0");
  const std::string data = Valor("select date_format(data, '%Y-%m-%d') from log limit 1");
  EXPECT_TRUE(data == antes || data == depois) << data;
  EXPECT_EQ(Valor("select count(*) from log where hora is null"), "0");
}

TEST_F(AtividadeTest, RegistraLogFailureShowsTheStatementAndAborts) {
  Sql("drop table log");
  EXPECT_THROW(common::RegistraLog("X", "I", "segredo"), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_THAT(ui_.Shown()[0].Text,
              ::testing::StartsWith("ERRO, anote esta mensagem e ligue para o suporte.\r\n\r\n"
                                    "Query: \r\ninsert into log (empresa, usuario, setor, data, "
                                    "hora, acao, obs)\r\n"));
  EXPECT_THAT(ui_.Shown()[0].Text, ::testing::HasSubstr("\r\n\r\nErro: \r\n"));
  EXPECT_THAT(ui_.Shown()[0].Text, ::testing::Not(::testing::HasSubstr("segredo")));
}

class DireitoTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into direito (form, usuario, perfil) values "
        "('PODE EXCLUIR CLIENTE', 0, 5), ('PODE GERAR SENHA', 9, 0)");
    Cad()._supervisor = "N";
  }
};

TEST_F(DireitoTest, UserOrProfile) {
  struct Caso {
    const char* direito;
    int usuario, perfil;
    bool concedido;
  };
  const Caso casos[] = {
      {"PODE EXCLUIR CLIENTE", 7, 5, true},  // the profile's only
      {"PODE GERAR SENHA", 7, 5, false},     // another user's
      {"PODE GERAR SENHA", 9, 1, true},
      {"PODE EXCLUIR", 7, 5, false},
      {"PODE EXCLUIR CLIENTE' or '1'='1", 7, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.direito);
    EXPECT_EQ(common::VerificaDireito(c.direito, c.usuario, c.perfil, false), c.concedido);
  }
  EXPECT_TRUE(ui_.Shown().empty());

  EXPECT_FALSE(common::VerificaDireito("PODE GERAR SENHA", 7, 5, true));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Acesso negado");
  EXPECT_EQ(ui_.Shown()[0].Type, ui::mtWarning);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "Você não tem permissão para efetuar essa operação: PODE GERAR SENHA");
}

TEST_F(DireitoTest, ASupervisorPassesWithoutALookUp) {
  Cad()._supervisor = "S";
  Cad().erp.Disconnect();  // a look-up would fail
  EXPECT_TRUE(common::VerificaDireito("PODE INUTILIZAR NOTA", 7, 5, true));
  Cad().erp.Connect();
  EXPECT_FALSE(common::VerificaDireito("PODE INUTILIZAR NOTA", 7, 5, false, true));
}

// The release dialog, with passwords stored as the ERP stores them.
class LiberacaoTest : public DireitoTest {
protected:
  void SetUp() override {
    DireitoTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    qvtest::WriteFile(dir_.File("q.conf"), "[senhas]\nchave=$A5\n");
    common::Settings().Load(dir_.File("q.conf"));
    Usuario(21, "tec", "N", "S", 0);
    Usuario(22, "sup", "S", "N", 0);
    Usuario(23, "ana", "N", "N", 4);
    Usuario(24, "joao", "N", "N", 1);
    Sql("insert into direito (form, usuario, perfil) values ('PODE LIBERAR BLOQUEIO DE TELA', 0, 4)");
  }
  void TearDown() override {
    common::Settings().Load(dir_.File("ausente.conf"));
    DireitoTest::TearDown();
  }
  // Password "12#" for everyone: 0x31 0x32 0x23 each combined with 0xA5 gives the
  // Windows-1252 bytes 0x94 0x97 0x86.
  void Usuario(int codigo, const char* login, const char* supervisor, const char* tecnico,
               int perfil) {
    db::TQuery q(&Conn());
    q.SetSQL("insert into usuario (codigo, login, senha, supervisor, tecnico, perfil) "
             "values (:c, :l, :s, :sup, :t, :p)");
    q.ParamByName("c").SetAsInteger(codigo);
    q.ParamByName("l").SetAsString(login);
    q.ParamByName("s").SetAsString(rtl::Cp1252ToUtf8("\x94\x97\x86"));
    q.ParamByName("sup").SetAsString(supervisor);
    q.ParamByName("t").SetAsString(tecnico);
    q.ParamByName("p").SetAsInteger(perfil);
    q.ExecSQL();
  }
  void Digita(std::vector<std::optional<std::string>> entradas) {
    for (auto& e : entradas) ui_.QueueInput(std::move(e));
  }
  qvtest::TTempDir dir_;
};

TEST_F(LiberacaoTest, OnlyATechnicalUserReleasesForATechnicalUser) {
  struct Caso {
    const char* login;
    bool liberado;
  };
  for (const Caso& c : {Caso{"tec", true}, Caso{"sup", false}, Caso{"ana", false}}) {
    SCOPED_TRACE(c.login);
    Digita({c.login, "12#"});
    EXPECT_EQ(common::LiberaUsuarioTecnico(), c.liberado);
  }
  ASSERT_EQ(ui_.Inputs().size(), 6u);
  EXPECT_EQ(ui_.Inputs()[0].Caption, "Liberação com nível supervisor");
  EXPECT_THAT(ui_.Inputs()[0].Prompt,
              ::testing::StartsWith(" Permissão: \r\n LIBERAÇÃO USUÁRIO TÉCNICO"));
  EXPECT_TRUE(ui_.Inputs()[1].Password);
}

TEST_F(LiberacaoTest, ReleaseDialog) {
  struct Caso {
    const char* nome;
    std::vector<std::optional<std::string>> entradas;
    bool liberado, tecnico;
    int usuario;
    std::vector<std::string> mensagens;
  };
  const Caso casos[] = {
      {"supervisor", {"sup", "12#"}, true, false, 22, {}},
      {"technical", {"tec", "12#"}, true, true, 21, {}},
      {"right of the profile", {"ana", "12#"}, true, false, 23, {}},
      {"no right, asked again",
       {"joao", "12#", std::nullopt},
       false, false, 24,
       {"Você não tem permissão para efetuar essa operação: PODE LIBERAR BLOQUEIO DE TELA"}},
      {"wrong password, then right",
       {"sup", "12", "sup", "12#"},
       true, false, 22,
       {"Usuário não encontrado! Verifique o login."}},
      {"cancelled at the password", {"sup", std::nullopt}, false, false, 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::size_t antes = ui_.Shown().size();
    Digita(c.entradas);
    common::TForm_liberacaogeral form;
    EXPECT_EQ(form.ShowModal(), c.liberado ? ui::mrOk : ui::mrCancel);
    EXPECT_EQ(form.liberado, c.liberado);
    EXPECT_EQ(form.tecnico, c.tecnico);
    EXPECT_EQ(form._usuario, c.usuario);
    std::vector<std::string> mensagens;
    for (std::size_t i = antes; i < ui_.Shown().size(); ++i) mensagens.push_back(ui_.Shown()[i].Text);
    EXPECT_EQ(mensagens, c.mensagens);
  }
  EXPECT_EQ(ui_.Inputs().size(), 15u);  // every queued answer was asked for
}

}  // namespace
