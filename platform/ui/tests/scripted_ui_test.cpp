#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/user_interface.h"

namespace ui {
namespace {

std::vector<TMsgDlgBtn> Items(const TMsgDlgButtons& set) {
  return std::vector<TMsgDlgBtn>(set.begin(), set.end());
}

TDialogRequest Box(TMsgDlgButtons buttons, std::string text = "Texto") {
  TDialogRequest r;
  r.Type = mtConfirmation;
  r.Caption = "Monitor";
  r.Text = std::move(text);
  r.Buttons = buttons;
  return r;
}

TEST(MsgDlgButtons, IteratesInEnumOrderWhateverTheListOrder) {
  EXPECT_EQ(Items({mbClose, mbCancel, mbYes, mbNo, mbYes}),
            (std::vector<TMsgDlgBtn>{mbYes, mbNo, mbCancel, mbClose}));
  EXPECT_EQ(Items({mbClose}), std::vector<TMsgDlgBtn>{mbClose});  // the last bit
  EXPECT_TRUE(Items({}).empty());
  EXPECT_TRUE(TMsgDlgButtons{}.Empty());

  const TMsgDlgButtons set{mbYes, mbHelp};
  EXPECT_TRUE(set.Contains(mbYes));
  EXPECT_TRUE(set.Contains(mbHelp));
  EXPECT_FALSE(set.Contains(mbNo));
  EXPECT_FALSE(set.Contains(static_cast<TMsgDlgBtn>(40)));
  EXPECT_EQ(TMsgDlgButtons({static_cast<TMsgDlgBtn>(40)}), TMsgDlgButtons{});
}

TEST(MsgDlgButtons, EachButtonEndsTheBoxWithItsResult) {
  struct Case {
    TMsgDlgBtn button;
    int result;
  };
  const Case kCases[] = {
      {mbYes, 6},   {mbNo, 7},       {mbOK, 1},         {mbCancel, 2},
      {mbAbort, 3}, {mbRetry, 4},    {mbIgnore, 5},     {mbAll, 12},
      {mbNoToAll, 13}, {mbYesToAll, 14}, {mbHelp, 0},  // help leaves the box open
      {mbClose, 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(ModalResultOf(c.button), c.result);
  }
}

TEST(ScriptedUi, WithoutQueuedAnswersNeverGoesAhead) {
  struct Case {
    TMsgDlgButtons buttons;
    int result;
  };
  const Case kCases[] = {
      {{mbOK}, mrOk},
      {{mbYes, mbNo}, mrNo},
      {{mbYes, mbNo, mbCancel}, mrNo},
      {{mbOK, mbCancel}, mrCancel},
      {{mbYes, mbYesToAll, mbNoToAll}, mrNoToAll},
      {{mbRetry, mbCancel}, mrCancel},
      {{mbAbort, mbRetry, mbIgnore}, mrAbort},
      {{mbAbort, mbClose}, mrClose},
      {{mbYes, mbAll}, mrOk},
      {{mbOK, mbHelp}, mrOk},
      {{}, mrOk},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(Items(c.buttons)));
    TScriptedUi ui;
    EXPECT_EQ(ui.ShowDialog(Box(c.buttons)), c.result);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Result, c.result);
  }
}

TEST(ScriptedUi, AnswersFromTheQueueInOrderThenByDefault) {
  TScriptedUi ui;
  ui.QueueAnswer(mrYes);
  ui.QueueAnswer(mrRetry);  // as given, though the box has no retry button

  TDialogRequest first = Box({mbYes, mbNo}, "Cancelar a nota?");
  first.Type = mtWarning;
  first.ButtonCaptions = {"Sim, cancelar", ""};
  EXPECT_EQ(ui.ShowDialog(first), mrYes);
  EXPECT_EQ(ui.ShowDialog(Box({mbYes, mbNo})), mrRetry);
  EXPECT_EQ(ui.ShowDialog(Box({mbYes, mbNo})), mrNo);

  ASSERT_EQ(ui.Shown().size(), 3u);
  const TShownDialog& s = ui.Shown()[0];
  EXPECT_EQ(s.Type, mtWarning);
  EXPECT_EQ(s.Caption, "Monitor");
  EXPECT_EQ(s.Text, "Cancelar a nota?");
  EXPECT_EQ(s.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(s.ButtonCaptions, (std::vector<std::string>{"Sim, cancelar", ""}));
  EXPECT_EQ(s.Result, mrYes);
}

TEST(ScriptedUi, InputQueryChangesTheValueOnlyWhenConfirmed) {
  TScriptedUi ui;
  ui.QueueInput(std::string("1234"));
  ui.QueueInput(std::nullopt);

  std::string value = "inicial";
  EXPECT_TRUE(ui.InputQuery("Certificado", "Senha:", value, true));
  EXPECT_EQ(value, "1234");
  EXPECT_FALSE(ui.InputQuery("Certificado", "Senha:", value, true));
  EXPECT_EQ(value, "1234");
  EXPECT_FALSE(ui.InputQuery("Série", "Número:", value));  // queue empty: cancelled
  EXPECT_EQ(value, "1234");

  ASSERT_EQ(ui.Inputs().size(), 3u);
  EXPECT_EQ(ui.Inputs()[0].Value, "inicial");
  EXPECT_TRUE(ui.Inputs()[0].Password);
  EXPECT_EQ(ui.Inputs()[0].Answer, std::optional<std::string>("1234"));
  EXPECT_EQ(ui.Inputs()[1].Answer, std::nullopt);
  EXPECT_EQ(ui.Inputs()[2].Caption, "Série");
  EXPECT_FALSE(ui.Inputs()[2].Password);
}

TEST(ScriptedUi, LogsOneLinePerBox) {
  struct Case {
    std::string caption, text, line;
  };
  const Case kCases[] = {
      {"Monitor", "Nota 123 rejeitada", "[dialog] Monitor: Nota 123 rejeitada"},
      {"Monitor", "Linha 1\r\nLinha 2\nLinha 3\r\r\n", "[dialog] Monitor: Linha 1 Linha 2 Linha 3"},
      {"Monitor", "\r\nAtenção:\r\n\r\nsem rede", "[dialog] Monitor: Atenção: sem rede"},
      {"", "Sem título", "[dialog] Sem título"},
      {"Aviso", "", "[dialog] Aviso: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TScriptedUi ui;
    std::vector<std::string> lines;
    ui.OnLog = [&](const std::string& l) { lines.push_back(l); };
    TDialogRequest r = Box({mbOK}, c.text);
    r.Caption = c.caption;
    ui.ShowDialog(r);
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }

  TScriptedUi ui;
  std::vector<std::string> lines;
  ui.OnLog = [&](const std::string& l) { lines.push_back(l); };
  std::string value;
  ui.InputQuery("Série", "Número da série:", value);
  EXPECT_EQ(lines, std::vector<std::string>{"[dialog] Série: Número da série:"});
}

TEST(ScriptedUi, WaitWindowIsCreatedOnceAndClosedOnce) {
  TScriptedUi ui;
  ui.CloseWait();  // none open: nothing happens
  EXPECT_FALSE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitWindowsCreated(), 0);

  ui.ShowWait("Enviando lote...");
  ui.ShowWait("Consultando recibo...");
  EXPECT_TRUE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitText(), "Consultando recibo...");
  EXPECT_EQ(ui.WaitWindowsCreated(), 1);

  ui.CloseWait();
  EXPECT_FALSE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitText(), "");
  ui.CloseWait();
  EXPECT_FALSE(ui.WaitOpen());

  ui.ShowWait("");  // an empty text still opens the window
  EXPECT_TRUE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitWindowsCreated(), 2);
  EXPECT_EQ(ui.WaitTexts(),
            (std::vector<std::string>{"Enviando lote...", "Consultando recibo...", ""}));
}

TEST(ScriptedUi, RecordsDesktopRequests) {
  TScriptedUi ui;
  std::vector<std::string> lines;
  ui.OnLog = [&](const std::string& l) { lines.push_back(l); };
  EXPECT_GT(ui.OpenDocument("/tmp/danfe.pdf"), 32);
  ui.Notify("Monitor", "3 notas autorizadas");
  ui.Notify("NFCE: 12 COM ERRO. VERIFIQUE!\rTentativa de envio: 2", "Rejeição   ", nkWarning,
            10000000);
  ui.Notify("FALHA NA conexão COM SERVIDOR.", "sem rota", nkError, 600000);
  ui.ProcessMessages();
  ui.ProcessMessages();
  EXPECT_FALSE(ui.Terminated());
  ui.Terminate();

  EXPECT_EQ(ui.OpenedDocuments(), std::vector<std::string>{"/tmp/danfe.pdf"});
  ASSERT_EQ(ui.Notifications().size(), 3u);
  EXPECT_EQ(ui.Notifications()[0].Title, "Monitor");
  EXPECT_EQ(ui.Notifications()[0].Body, "3 notas autorizadas");
  EXPECT_EQ(ui.Notifications()[0].Kind, nkInformation);
  EXPECT_EQ(ui.Notifications()[0].DurationMs, kNotifyDefaultMs);
  EXPECT_EQ(ui.Notifications()[1].Kind, nkWarning);
  EXPECT_EQ(ui.Notifications()[1].DurationMs, 10000000);
  EXPECT_EQ(ui.Notifications()[2].Kind, nkError);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[notify] information 10000 ms: Monitor: 3 notas autorizadas",
                       "[notify] warning 10000000 ms: NFCE: 12 COM ERRO. VERIFIQUE! Tentativa "
                       "de envio: 2: Rejeição   ",
                       "[notify] error 600000 ms: FALHA NA conexão COM SERVIDOR.: sem rota"}));
  EXPECT_EQ(ui.MessagesProcessed(), 2);
  EXPECT_TRUE(ui.Terminated());
}

TEST(UserInterface, SetUiReplacesTheDefaultUntilCleared) {
  IUserInterface& fallback = Ui();
  EXPECT_EQ(fallback.ShowDialog(Box({mbYes, mbNo})), mrNo);  // the default answers unattended

  TScriptedUi mine;
  mine.QueueAnswer(mrYes);
  SetUi(&mine);
  EXPECT_EQ(&Ui(), &mine);
  EXPECT_EQ(Ui().ShowDialog(Box({mbYes, mbNo})), mrYes);
  SetUi(nullptr);
  EXPECT_EQ(&Ui(), &fallback);
}

}  // namespace
}  // namespace ui
