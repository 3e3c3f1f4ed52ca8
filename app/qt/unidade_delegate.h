// The "UNIDADE CONTROLE" cell of the entry screens: a choice among the registered units by
// description; the chosen unit's code goes to `escolhe` with the cell's row.
#pragma once

#include <functional>

#include <QStyledItemDelegate>

namespace monitor {

QStyledItemDelegate* NovoDelegateUnidade(QObject* pai, std::function<void(int linha, int codigo)> escolhe);

}  // namespace monitor
