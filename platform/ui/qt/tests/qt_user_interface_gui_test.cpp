#include "platform/ui/qt/qt_user_interface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

using ui::qt::TQtUserInterface;

// Answers the modal dialogs the code under test opens: each step gets the next one shown. A
// dialog still open when the steps run out is rejected, so a fault fails the test instead
// of hanging it.
class TDialogDriver {
public:
  using TStep = std::function<void(QWidget&)>;
  explicit TDialogDriver(std::vector<TStep> steps) : steps_(std::move(steps)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Tick(); });
    poll_.start(10);
  }
  std::size_t StepsRun() const { return next_; }

private:
  void Tick() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) return;
    if (next_ < steps_.size()) {
      steps_[next_++](*dialog);
      return;
    }
    ADD_FAILURE() << "a dialog was still open after the last step";
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  }

  std::vector<TStep> steps_;
  std::size_t next_ = 0;
  QTimer poll_;
};

// What the box showed, its buttons left to right.
struct TSeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  std::vector<QAbstractButton*> buttons;
  std::vector<QString> captions;
  QFont textFont;
  bool buttonsInside = false;
  QPoint centre, screenCentre;
};

TSeenBox Look(QMessageBox& box) {
  TSeenBox seen;
  seen.icon = box.icon();
  seen.title = box.windowTitle();
  seen.text = box.text();
  seen.format = box.textFormat();
  for (QAbstractButton* b : box.buttons())
    if (b->isVisible()) seen.buttons.push_back(b);
  std::sort(seen.buttons.begin(), seen.buttons.end(),
            [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
  seen.buttonsInside = true;
  for (QAbstractButton* b : seen.buttons) {
    seen.captions.push_back(b->text());
    const QRect inBox(b->mapTo(&box, QPoint(0, 0)), b->size());
    seen.buttonsInside &= box.rect().contains(inBox);
  }
  for (QLabel* label : box.findChildren<QLabel*>())
    if (label->text() == box.text()) seen.textFont = label->font();
  seen.centre = box.frameGeometry().center();
  seen.screenCentre = box.screen()->availableGeometry().center();
  return seen;
}

TDialogDriver::TStep Click(const QString& caption) {
  return [caption](QWidget& w) {
    auto* box = qobject_cast<QMessageBox*>(&w);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == caption) {
        b->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
  };
}

TDialogDriver::TStep PressEscape() {
  return [](QWidget& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
  };
}

TDialogDriver::TStep CloseWindow() {
  return [](QWidget& w) { w.close(); };
}

struct TBoxCase {
  const char* name;
  ui::TDialogRequest request;
  std::vector<TDialogDriver::TStep> steps;
  std::vector<QString> captions;  // left to right, as shown
  QMessageBox::Icon icon;
  QString text;  // as shown
  int result;
};

ui::TDialogRequest Box(ui::TMsgDlgType type, const std::string& text, ui::TMsgDlgButtons buttons,
                       std::vector<std::string> captions = {}) {
  ui::TDialogRequest r;
  r.Type = type;
  r.Text = text;
  r.Buttons = buttons;
  r.ButtonCaptions = std::move(captions);
  return r;
}

ui::TFont Font(const std::string& name, int size, bool bold) {
  ui::TFont f;
  f.Name = name;
  f.Size = size;
  f.Bold = bold;
  return f;
}

std::vector<TBoxCase> BoxCases() {
  using namespace ui;
  std::vector<TBoxCase> cases;
  cases.push_back({"custom captions replace the standard ones in order",
                   Box(mtConfirmation, "Gravar a nota?", {mbYes, mbNo, mbCancel}, {"Gravar", "", "Descartar"}),
                   {Click("Descartar")},
                   {"Gravar", "&Não", "Descartar"},
                   QMessageBox::Question,
                   "Gravar a nota?",
                   mrCancel});
  cases.push_back({"captions beyond the last button are ignored",
                   Box(mtWarning, "Certificado vence em 5 dias", {mbOK, mbCancel}, {"", "Voltar", "Sobra"}),
                   {Click("OK")},
                   {"OK", "Voltar"},
                   QMessageBox::Warning,
                   "Certificado vence em 5 dias",
                   mrOk});
  cases.push_back({"buttons in the set's order whatever order they were named in",
                   Box(mtInformation, "Reenviar?", {mbYesToAll, mbAll, mbNoToAll},
                       {"Todas as notas", "", "Sim, todas"}),
                   {Click("Sim, todas")},
                   {"Todas as notas", "Não &para todos", "Sim, todas"},
                   QMessageBox::Information,
                   "Reenviar?",
                   mrYesToAll});
  cases.push_back({"closing the window answers mrCancel; text is plain with its line breaks",
                   Box(mtError, "Rejeição 539\r\nDuplicidade\rde <b>NF-e</b>\n", {mbYes, mbNo}),
                   {CloseWindow()},
                   {"&Sim", "&Não"},
                   QMessageBox::Critical,
                   "Rejeição 539\nDuplicidade\nde <b>NF-e</b>\n",
                   mrCancel});
  cases.push_back({"escape presses No when there is no Cancel",
                   Box(mtConfirmation, "Cancelar a nota?", {mbYes, mbNo}),
                   {PressEscape()},
                   {"&Sim", "&Não"},
                   QMessageBox::Question,
                   "Cancelar a nota?",
                   mrNo});
  cases.push_back({"help leaves the box open",
                   Box(mtCustom, "Sem conexão", {mbOK, mbHelp}, {"Entendi"}),
                   {Click("A&juda"), Click("Entendi")},
                   {"Entendi", "A&juda"},
                   QMessageBox::NoIcon,
                   "Sem conexão",
                   mrOk});
  cases[0].request.Caption = "Nota 123";
  cases[5].request.Font = Font("DejaVu Serif", 15, true);
  return cases;
}

TEST(QtUserInterface, BoxShowsTheRequestAndAnswersTheButtonsModalResult) {
  TQtUserInterface ui;
  for (TBoxCase& c : BoxCases()) {
    SCOPED_TRACE(c.name);
    std::optional<TSeenBox> seen;
    std::vector<TDialogDriver::TStep> steps = c.steps;
    const TDialogDriver::TStep act = steps.front();
    steps.front() = [&seen, act](QWidget& w) {
      seen = Look(*qobject_cast<QMessageBox*>(&w));
      act(w);
    };
    const std::size_t stepCount = steps.size();
    TDialogDriver driver(std::move(steps));

    EXPECT_EQ(ui.ShowDialog(c.request), c.result);
    EXPECT_EQ(driver.StepsRun(), stepCount);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->captions, c.captions);
    EXPECT_EQ(seen->icon, c.icon);
    EXPECT_EQ(seen->title.toStdString(), c.request.Caption);
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_EQ(seen->text, c.text);
    EXPECT_TRUE(seen->buttonsInside);
    EXPECT_LE((seen->centre - seen->screenCentre).manhattanLength(), 2);
    if (c.request.Font) {
      EXPECT_EQ(seen->textFont.family(), "DejaVu Serif");
      EXPECT_EQ(seen->textFont.pointSize(), 15);
      EXPECT_TRUE(seen->textFont.bold());
    }
  }
}

// With custom captions each button is its caption's width plus 10 pixels, 10 pixels after
// the previous one, in the button's own font.
TEST(QtUserInterface, CustomCaptionsSizeEachButtonToItsCaption) {
  struct TCase {
    const char* name;
    std::optional<ui::TFont> font;
  };
  const TCase cases[] = {{"standard font", std::nullopt},
                         {"large bold font", Font("", 20, true)}};
  TQtUserInterface ui;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> widths, expected, gaps;
    std::vector<int> fontSizes;
    TDialogDriver driver({[&](QWidget& w) {
      TSeenBox seen = Look(*qobject_cast<QMessageBox*>(&w));
      for (std::size_t i = 0; i < seen.buttons.size(); ++i) {
        QAbstractButton* b = seen.buttons[i];
        widths.push_back(b->width());
        expected.push_back(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 10);
        fontSizes.push_back(b->font().pointSize());
        if (i > 0) gaps.push_back(b->x() - seen.buttons[i - 1]->geometry().right() - 1);
      }
      EXPECT_TRUE(seen.buttonsInside);
      Click("Sim, enviar agora")(w);
    }});
    ui::TDialogRequest request =
        Box(ui::mtConfirmation, "Enviar?", {ui::mbYes, ui::mbNo, ui::mbCancel},
            {"Sim, enviar agora", "Não", "Cancelar o lote inteiro"});
    request.Font = c.font;
    EXPECT_EQ(ui.ShowDialog(request), ui::mrYes);
    EXPECT_EQ(widths, expected);
    EXPECT_EQ(gaps, (std::vector<int>{10, 10}));
    if (c.font) {
      EXPECT_EQ(fontSizes, (std::vector<int>{20, 20, 20}));
    }
  }
}

TEST(QtUserInterface, InputQueryReturnsTheTextOnlyWhenConfirmed) {
  TQtUserInterface ui;
  struct TCase {
    bool password;
    bool confirm;
    bool result;
    std::string value;  // after the call
  };
  const TCase cases[] = {{false, true, true, "Série 2"}, {true, false, false, "inicial"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.password ? "password, cancelled" : "plain, confirmed");
    QLineEdit::EchoMode echo = QLineEdit::NoEcho;
    QString prefilled;
    TDialogDriver driver({[&](QWidget& w) {
      auto* dialog = qobject_cast<QInputDialog*>(&w);
      ASSERT_NE(dialog, nullptr);
      echo = dialog->textEchoMode();
      prefilled = dialog->textValue();
      dialog->setTextValue(QString::fromUtf8("Série 2"));
      c.confirm ? dialog->accept() : dialog->reject();
    }});
    std::string value = "inicial";
    EXPECT_EQ(ui.InputQuery("Lote", "Série:", value, c.password), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(echo, c.password ? QLineEdit::Password : QLineEdit::Normal);
    EXPECT_EQ(prefilled, "inicial");
  }
}

QWidget* NewTopLevel(const QWidgetList& before) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!before.contains(w)) return w;
  return nullptr;
}

QString LabelText(QWidget& window) {
  QLabel* label = window.findChild<QLabel*>();
  return label ? label->text() : QString();
}

TEST(QtUserInterface, WaitWindowIsOneWindowWhoseTextChangesUntilClosed) {
  TQtUserInterface ui;
  const QWidgetList before = QApplication::topLevelWidgets();
  ui.CloseWait();  // none open: nothing happens
  EXPECT_FALSE(ui.WaitOpen());

  ui.ShowWait("Consultando notas...");
  ASSERT_EQ(QApplication::topLevelWidgets().size(), before.size() + 1);
  const QPointer<QWidget> window = NewTopLevel(before);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(LabelText(*window), "Consultando notas...");
  auto* busy = window->findChild<QProgressBar*>();
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->maximum(), 0);  // no range: the busy animation
  EXPECT_TRUE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitText(), "Consultando notas...");

  ui.ShowWait("Enviando lote 2\r\nAguarde");
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before.size() + 1);
  ASSERT_TRUE(window);
  EXPECT_EQ(LabelText(*window), "Enviando lote 2\nAguarde");
  EXPECT_EQ(ui.WaitText(), "Enviando lote 2\r\nAguarde");

  ui.CloseWait();
  EXPECT_FALSE(window);  // destroyed, not hidden
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before.size());
  EXPECT_FALSE(ui.WaitOpen());
  EXPECT_EQ(ui.WaitText(), "");

  ui.ShowWait("");
  EXPECT_TRUE(ui.WaitOpen());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before.size() + 1);
  ui.CloseWait();
}

TEST(QtUserInterface, OpenDocumentAnswersNotFoundWithoutCallingTheDesktop) {
  TQtUserInterface ui;
  const qvtest::TTempDir dir;
  for (const char* missing : {"", "/nao/existe/nota.pdf", "nota-sem-pasta.pdf",
                              "file:///nao/existe/nota.pdf", "C:\\Notas\\nota.pdf"}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(ui.OpenDocument(missing), 2);
  }
}

}  // namespace
