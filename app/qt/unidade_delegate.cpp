#include "app/qt/unidade_delegate.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <utility>

#include "emission/importador_xml.h"

namespace monitor {

namespace {

class TUnidadeDelegate : public QStyledItemDelegate {
public:
  TUnidadeDelegate(QObject* pai, std::function<void(int, int)> escolhe)
      : QStyledItemDelegate(pai), escolhe_(std::move(escolhe)) {}

  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* c = new QComboBox(pai);
    c->setObjectName("cbUnidade");
    for (const auto& [codigo, descricao] : emission::UnidadesCadastradas())
      c->addItem(QString::fromStdString(descricao), codigo);
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    auto* c = static_cast<QComboBox*>(editor);
    c->setCurrentIndex(c->findText(i.data().toString()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
    auto* c = static_cast<QComboBox*>(editor);
    if (c->currentIndex() < 0) return;
    m->setData(i, c->currentText());
    if (escolhe_) escolhe_(i.row(), c->currentData().toInt());
  }

private:
  std::function<void(int, int)> escolhe_;
};

}  // namespace

QStyledItemDelegate* NovoDelegateUnidade(QObject* pai, std::function<void(int, int)> escolhe) {
  return new TUnidadeDelegate(pai, std::move(escolhe));
}

}  // namespace monitor
