#include "common/consultas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace {

// The desktop's "open" answering a chosen shell result.
class TUiAbre : public ui::TScriptedUi {
public:
  int Resultado = 42;
  std::string Aberto;
  int OpenDocument(const std::string& endereco) override {
    Aberto = endereco;
    return Resultado;
  }
};

class ConsultasTest : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&ui_); }
  void TearDown() override { ui::SetUi(nullptr); }
  TUiAbre ui_;
};

TEST_F(ConsultasTest, YesNoQuestions) {
  ui_.QueueAnswer(ui::mrYes);
  EXPECT_TRUE(common::Confirma("Deseja excluir", "o cliente 10", "Exclusão"));
  ui_.QueueAnswer(ui::mrNo);
  EXPECT_FALSE(common::Pergunta("Continuar?", "Atenção"));
  ui_.QueueAnswer(ui::mrCancel);
  EXPECT_FALSE(common::Pergunta("Continuar?", "Atenção"));
  ASSERT_EQ(ui_.Shown().size(), 3u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Deseja excluir o cliente 10 ?");
  EXPECT_EQ(ui_.Shown()[0].Caption, "Exclusão");
  EXPECT_EQ(ui_.Shown()[0].Type, ui::mtConfirmation);
  EXPECT_EQ(ui_.Shown()[0].Buttons, (ui::TMsgDlgButtons{ui::mbYes, ui::mbNo}));
  EXPECT_EQ(ui_.Shown()[1].Text, "Continuar?");
}

TEST_F(ConsultasTest, AcessarURLReportsTheShellResult) {
  struct Caso {
    int resultado;
    const char* mensagem;  // nullptr: success, no box
  };
  const Caso casos[] = {{33, nullptr},
                        {42, nullptr},
                        {32, "Erro No.:32 em AcessarURL"},
                        {0, "Memória Insuficiente para acessar a URL."},
                        {2, "Endereço URL não encontrado."},
                        {3, "Diretório não encontrado."},
                        {11, "Formato inválido de Arquivo."},
                        {5, "Erro No.:5 em AcessarURL"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resultado);
    ui_.Resultado = c.resultado;
    const std::size_t antes = ui_.Shown().size();
    common::AcessarURL("https://exemplo.com.br/a?b=1");
    EXPECT_EQ(ui_.Aberto, "https://exemplo.com.br/a?b=1");
    if (!c.mensagem) {
      EXPECT_EQ(ui_.Shown().size(), antes);
      continue;
    }
    ASSERT_EQ(ui_.Shown().size(), antes + 1);
    EXPECT_EQ(ui_.Shown().back().Caption, "Erro AcessarURL");
    EXPECT_EQ(ui_.Shown().back().Text, c.mensagem);
  }
}

TEST_F(ConsultasTest, TheBrowserWindowIsTheDesktopsBrowser) {
  common::AbreNavegador("Rastreamento", "https://exemplo.com.br/rastreio");
  EXPECT_EQ(ui_.Aberto, "https://exemplo.com.br/rastreio");
}

}  // namespace
