#include "common/dialogos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/memo.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace {

class DialogosTest : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&ui_); }
  void TearDown() override { ui::SetUi(nullptr); }
  ui::TScriptedUi ui_;
};

TEST_F(DialogosTest, MessageBoxesByKind) {
  struct Caso {
    void (*mostra)(const std::string&);
    ui::TMsgDlgType tipo;
    const char* titulo;
  };
  const Caso casos[] = {{common::MensagemInformacao, ui::mtInformation, "Informação"},
                        {common::MensagemFalha, ui::mtError, "Importante - Falha"},
                        {common::MensagemAlerta, ui::mtWarning, "Importante - Alerta"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    c.mostra("texto\r\nsegunda linha");
    const ui::TShownDialog& d = ui_.Shown().back();
    EXPECT_EQ(d.Type, c.tipo);
    EXPECT_EQ(d.Caption, c.titulo);
    EXPECT_EQ(d.Text, "texto\r\nsegunda linha");
    EXPECT_EQ(d.Buttons, (ui::TMsgDlgButtons{ui::mbOK}));
  }
}

TEST_F(DialogosTest, ButtonsWithFewerCaptionsThanButtons) {
  ui_.QueueAnswer(ui::mrNo);
  const int r = common::MensagemBotoes("Selecione o método de importação!", ui::mtConfirmation,
                                       {ui::mbYes, ui::mbNo, ui::mbCancel}, {"XML", "Chave"});
  EXPECT_EQ(r, 7);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  const ui::TShownDialog& d = ui_.Shown()[0];
  EXPECT_EQ(d.Buttons, (ui::TMsgDlgButtons{ui::mbYes, ui::mbNo, ui::mbCancel}));
  // The third button has no caption of its own, so the box keeps its standard one.
  EXPECT_THAT(d.ButtonCaptions, ::testing::ElementsAre("XML", "Chave"));
}

TEST_F(DialogosTest, WaitWindowIsOneWindow) {
  common::FechaAguarde();
  EXPECT_FALSE(ui_.WaitOpen());
  common::MostraAguarde("Primeiro");
  common::MostraAguarde("Segundo");
  EXPECT_EQ(ui_.WaitWindowsCreated(), 1);
  EXPECT_EQ(ui_.WaitText(), "Segundo");
  common::FechaAguarde();
  EXPECT_FALSE(ui_.WaitOpen());
  common::FechaAguarde();
  EXPECT_FALSE(ui_.WaitOpen());
  EXPECT_EQ(ui_.WaitWindowsCreated(), 1);
}

TEST(GravaLogMemo, WithAndWithoutTheTimeStamp) {
  ui::TMemo memo;
  common::GravaLogMemo(memo, "Processamento de boletos finalizado.", true);
  common::GravaLogMemo(memo, "--------------", false);
  ASSERT_EQ(memo.Count(), 2);
  EXPECT_THAT(memo.Lines()[0],
              ::testing::MatchesRegex(
                  R"(\[[0-3][0-9]/[01][0-9]/2[0-9]{3} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\] )"
                  R"(Processamento de boletos finalizado\.)"));
  EXPECT_EQ(memo.Lines()[1], "--------------");
}

TEST(FormataXML, EmptyAndBrokenText) {
  ui::TMemo memo;
  memo.Add("anterior");
  common::FormataXML("", memo);
  EXPECT_EQ(memo.Count(), 0);

  memo.Add("anterior");
  common::FormataXML("<nfe><ide>1</nfe>", memo);
  ASSERT_EQ(memo.Count(), 1);
  EXPECT_THAT(memo.Lines()[0], ::testing::StartsWith("Erro ao formatar XML: "));
  EXPECT_GT(memo.Lines()[0].size(), std::string("Erro ao formatar XML: ").size());
}

TEST(CentralizaPainel, MeioDaAreaEmMetadesInteiras) {
  ui::TPanelModel painel;
  painel.Width = 101;
  painel.Height = 40;
  int avisos = 0;
  painel.OnChange = [&] { ++avisos; };
  common::CentralizaPainel(800, 601, painel, false);
  EXPECT_EQ(painel.Left, 350);  // 400 - 50
  EXPECT_EQ(painel.Top, 280);   // 300 - 20
  EXPECT_FALSE(painel.Visible);
  EXPECT_EQ(avisos, 1);
}

}  // namespace
