// The Qt side of a TDBGridModel shared by the ERP's dialogs: a read-only row-selecting
// QTableWidget in the screens' colours, filled from the model's columns and its dataset's
// rows, with Enter sent to the model instead of the dialog's default button. Needs a
// QApplication; main thread only.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QPushButton;
class QTableWidget;
class QWidget;

namespace db {
class TDataSet;
}
namespace ui {
class TDBGridModel;
class TTela;
}

namespace erp {

// A dialog whose close box asks the model, which may refuse (a record being edited).
class TJanelaModelo : public QDialog {
public:
  std::function<void()> OnFechar;
  void reject() override {
    if (OnFechar) OnFechar();
    else QDialog::reject();
  }

  // For Evento: the typed values into the model first, the model drawn again after; the
  // screen whose release closes the dialog.
  std::function<void()> OnColeta, OnAtualiza;
  const ui::TTela* Tela = nullptr;
  // Runs a handler of the model as an event of its own: its failure is shown, an abort is
  // quiet; then the dialog closes when Tela was released, else OnAtualiza runs.
  void Evento(const std::function<void()>& f);
  // A button named `nome` whose click runs `f` through Evento.
  QPushButton* BotaoEvento(const char* nome, const char* texto, std::function<void()> f);
};

inline QString TextoQt(const std::string& s) { return QString::fromStdString(s); }

// A grid named `nome` under `pai`, its title clicks, double clicks and Enter going to `g`,
// and a moved cursor to `g`'s dataset (`ativo` false while the view fills it).
QTableWidget* CriaGradeQt(QWidget* pai, const char* nome, ui::TDBGridModel& g,
                          const bool& atualizando, std::function<void(std::function<void()>)> evento);

// The columns and, while the dataset is browsed, its rows with their colours; the dataset's
// cursor is put back and its row selected. Widths scaled by `escala` percent.
void PreencheGradeQt(QTableWidget& grade, ui::TDBGridModel& g, int escala);

}  // namespace erp
