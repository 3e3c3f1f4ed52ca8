#include "platform/ui/qt/controle_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/formulario.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace ui::qt {

namespace {

using ui::TTipoControle;

std::string TextoMoeda(const ui::TControle& c) {
  return rtl::FormatFloat(c.DisplayFormat.empty() ? "#,##0.00" : c.DisplayFormat, c.Valor);
}

template <class W>
W& Widget(QWidget& w, const ui::TControle& c) {
  if (auto* x = qobject_cast<W*>(&w)) return *x;
  throw rtl::Exception("O controle " + c.Name() + " não pode ser mostrado por " +
                       w.metaObject()->className());
}

TBinding Linha(QLineEdit& e, ui::TControle& c) {
  const bool moeda = c.Tipo() == TTipoControle::tcMoeda;
  auto mostra = [target = QPointer<QLineEdit>(&e), &c, moeda] {
    if (!target) return;
    const QString t = ToQString(moeda ? TextoMoeda(c) : c.Text);
    if (target->text() != t) target->setText(t);
  };
  mostra();
  QMetaObject::Connection ligacao;
  if (moeda) {
    ligacao = QObject::connect(&e, &QLineEdit::editingFinished, [&e, &c, mostra] {
      double v = 0;
      // "1.234,56" as typed; what does not read keeps the value, shown again.
      std::string t = FromQString(e.text());
      std::string semMilhar;
      for (char ch : t)
        if (ch != '.') semMilhar += ch;
      if (rtl::TryStrToFloat(semMilhar, v)) c.Valor = v;
      mostra();
    });
  } else {
    ligacao = QObject::connect(&e, &QLineEdit::textEdited,
                               [&c](const QString& t) { c.Text = FromQString(t); });
  }
  c.OnChange = mostra;
  return TBinding([ligacao, &c] {
    QObject::disconnect(ligacao);
    c.OnChange = nullptr;
  });
}

TBinding Combo(QComboBox& b, ui::TControle& c) {
  auto mostra = [target = QPointer<QComboBox>(&b), &c] {
    if (!target) return;
    const QSignalBlocker bloqueio(target.data());
    target->clear();
    for (const std::string& i : c.Items) target->addItem(ToQString(i));
    target->setCurrentIndex(c.ItemIndex);
  };
  mostra();
  const auto ligacao = QObject::connect(&b, QOverload<int>::of(&QComboBox::currentIndexChanged),
                                        [&c](int i) { c.SetItemIndex(i); });
  c.OnChange = mostra;
  return TBinding([ligacao, &c] {
    QObject::disconnect(ligacao);
    c.OnChange = nullptr;
  });
}

TBinding Caixa(QCheckBox& b, ui::TControle& c) {
  auto mostra = [target = QPointer<QCheckBox>(&b), &c] {
    if (!target) return;
    const QSignalBlocker bloqueio(target.data());
    target->setChecked(c.Checked);
  };
  mostra();
  const auto ligacao = QObject::connect(&b, &QCheckBox::toggled, [&c](bool v) { c.Checked = v; });
  c.OnChange = mostra;
  return TBinding([ligacao, &c] {
    QObject::disconnect(ligacao);
    c.OnChange = nullptr;
  });
}

TBinding Memo(QPlainTextEdit& m, ui::TControle& c) {
  auto mostra = [target = QPointer<QPlainTextEdit>(&m), &c] {
    if (!target) return;
    const QString t = ToQString(c.Text);
    if (target->toPlainText() != t) {
      const QSignalBlocker bloqueio(target.data());
      target->setPlainText(t);
    }
  };
  mostra();
  const auto ligacao = QObject::connect(&m, &QPlainTextEdit::textChanged,
                                        [&m, &c] { c.Text = FromQString(m.toPlainText()); });
  c.OnChange = mostra;
  return TBinding([ligacao, &c] {
    QObject::disconnect(ligacao);
    c.OnChange = nullptr;
  });
}

TBinding Rotulo(QLabel& l, ui::TControle& c) {
  const bool imagem = c.Tipo() == TTipoControle::tcImagem;
  if (!imagem) l.setTextFormat(Qt::PlainText);
  auto mostra = [target = QPointer<QLabel>(&l), &c, imagem] {
    if (!target) return;
    if (!imagem) {
      target->setText(ToQString(c.Text));
      return;
    }
    QPixmap p;
    if (!c.Imagem.empty() &&
        p.loadFromData(reinterpret_cast<const uchar*>(c.Imagem.data()), static_cast<uint>(c.Imagem.size())))
      target->setPixmap(p);
    else
      target->clear();
  };
  mostra();
  c.OnChange = mostra;
  return TBinding([&c] { c.OnChange = nullptr; });
}

}  // namespace

TBinding BindControle(QWidget& widget, ui::TControle& c) {
  switch (c.Tipo()) {
    case TTipoControle::tcEdit:
    case TTipoControle::tcMascara:
    case TTipoControle::tcData:
    case TTipoControle::tcMoeda:
      return Linha(Widget<QLineEdit>(widget, c), c);
    case TTipoControle::tcCombo:
    case TTipoControle::tcRadioGroup:
      return Combo(Widget<QComboBox>(widget, c), c);
    case TTipoControle::tcCheckBox:
      return Caixa(Widget<QCheckBox>(widget, c), c);
    case TTipoControle::tcMemo:
      return Memo(Widget<QPlainTextEdit>(widget, c), c);
    case TTipoControle::tcRotulo:
    case TTipoControle::tcImagem:
      return Rotulo(Widget<QLabel>(widget, c), c);
    default:
      throw rtl::Exception("O controle " + c.Name() + " não tem vista");
  }
}

}  // namespace ui::qt
