#include "platform/ui/qt/view_bindings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/view_models.h"

namespace {

using ui::qt::TBinding;

TEST(MemoView, MirrorsTheLinesAddsAndClears) {
  ui::TMemo memo;
  memo.Add("");  // an empty first line must stay a line of its own
  memo.Add("Ciclo iniciado");
  auto view = std::make_unique<QPlainTextEdit>();
  TBinding binding = ui::qt::BindMemo(*view, memo);
  EXPECT_TRUE(view->isReadOnly());
  // Columns of the log line up: every glyph as wide as the others (some monospaced families,
  // Noto Sans Mono among them, do not carry the fixed-pitch flag Qt reads).
  const QFontMetrics metricas(view->font());
  EXPECT_EQ(metricas.horizontalAdvance('i'), metricas.horizontalAdvance('M'));
  EXPECT_EQ(metricas.horizontalAdvance('.'), metricas.horizontalAdvance('W'));
  EXPECT_EQ(view->toPlainText(), "\nCiclo iniciado");

  memo.Add("NF-e 123 autorizada\r\nNF-e 124 rejeitada");
  EXPECT_EQ(view->toPlainText(), "\nCiclo iniciado\nNF-e 123 autorizada\nNF-e 124 rejeitada");

  memo.Clear();
  EXPECT_EQ(view->toPlainText(), "");
  memo.Add("");
  memo.Add("após limpar");
  EXPECT_EQ(view->toPlainText(), QString::fromUtf8("\napós limpar"));
  EXPECT_EQ(view->document()->blockCount(), 2);

  view.reset();  // the window closed first
  memo.Add("sem janela");
  memo.Clear();
  binding = TBinding();
  EXPECT_FALSE(memo.OnAdd);
  EXPECT_FALSE(memo.OnClear);
}

TEST(ViewBindings, TwoWayBindingsFollowBothSides) {
  ui::TEdit edit;
  edit.SetText("12345678000195");
  QLineEdit line;
  int changes = 0;
  std::vector<TBinding> bindings;
  bindings.push_back(ui::qt::BindEdit(line, edit));
  edit.OnChange = [previous = edit.OnChange, &changes] {
    ++changes;
    previous();
  };
  EXPECT_EQ(line.text(), "12345678000195");
  edit.SetText("Série 1");
  EXPECT_EQ(line.text(), QString::fromUtf8("Série 1"));
  line.selectAll();
  line.insert("Série 2");  // as typed
  EXPECT_EQ(edit.Text(), "Série 2");
  EXPECT_EQ(changes, 2);
  edit.SetText("Raz\xe3o social");  // Windows-1252 bytes: shown decoded, the model's kept
  EXPECT_EQ(line.text(), QString::fromUtf8("Razão social"));
  EXPECT_EQ(edit.Text(), "Raz\xe3o social");

  ui::TCheckBoxModel check;
  check.SetCaption("Enviar e-mail");
  QCheckBox box;
  bindings.push_back(ui::qt::BindCheckBox(box, check));
  EXPECT_EQ(box.text(), "Enviar e-mail");
  EXPECT_FALSE(box.isChecked());
  box.click();
  EXPECT_TRUE(check.Checked());
  check.SetChecked(false);
  EXPECT_FALSE(box.isChecked());
  check.SetCaption("Enviar e-mail ao cliente");
  EXPECT_EQ(box.text(), "Enviar e-mail ao cliente");

  bindings.clear();
  EXPECT_FALSE(edit.OnChange);
  EXPECT_FALSE(check.OnChange);
  line.insert("x");
  EXPECT_EQ(edit.Text(), "Raz\xe3o social") << "the edit still writes to the model after release";
}

// A small monitor window built from the bindings, drawn to a PNG.
TEST(ViewBindings, WindowFromTheBindingsDrawsToAPng) {
  ui::TLabel status;
  status.SetCaption("<b>Última consulta</b>: 10:20");
  ui::TEdit cnpj;
  cnpj.SetText("12.345.678/0001-95");
  ui::TCheckBoxModel automatic;
  automatic.SetCaption("Envio automático");
  automatic.SetChecked(true);
  ui::TProgressModel progress;
  ui::TMemo log;
  log.Add("10:20:01 NF-e 123 autorizada");
  log.Add("10:20:02 NF-e 124 rejeitada: 539 Duplicidade");

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(&window);
  auto* edit = new QLineEdit(&window);
  auto* check = new QCheckBox(&window);
  auto* bar = new QProgressBar(&window);
  auto* memo = new QPlainTextEdit(&window);
  for (QWidget* w : std::vector<QWidget*>{label, edit, check, bar, memo}) layout->addWidget(w);
  std::vector<TBinding> bindings;
  bindings.push_back(ui::qt::BindLabel(*label, status));
  bindings.push_back(ui::qt::BindEdit(*edit, cnpj));
  bindings.push_back(ui::qt::BindCheckBox(*check, automatic));
  bindings.push_back(ui::qt::BindProgress(*bar, progress));
  bindings.push_back(ui::qt::BindMemo(*memo, log));

  progress.SetPercent(140);
  EXPECT_EQ(bar->value(), 100);
  progress.SetPercent(45);
  EXPECT_EQ(bar->value(), 45);
  status.SetCaption("<b>Próxima consulta</b>: 10:25");
  EXPECT_EQ(label->text(), QString::fromUtf8("<b>Próxima consulta</b>: 10:25"));
  EXPECT_EQ(label->textFormat(), Qt::PlainText);

  window.resize(420, 300);
  const qvtest::TTempDir dir;
  const QString path = QString::fromStdString(dir.File("monitor.png"));
  ASSERT_TRUE(window.grab().save(path, "PNG"));
  EXPECT_EQ(qvtest::ReadFile(dir.File("monitor.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
  const QImage image(path);
  ASSERT_EQ(image.size(), QSize(420, 300));
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  // Text, frames and the bar's fill: a blank or single-colour grab has one or two.
  EXPECT_GT(colours.size(), 20);
}

}  // namespace
