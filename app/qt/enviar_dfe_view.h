// TEnviarDFeView: the Qt dialog of a TForm_EnviarDFe, "Envio de Documento Eletrônico", a
// fixed 770 x 481 tool window bound to the form's models: the title (dark blue, red after a
// failed answer), the answer pages "Retorno Envio XML", "Retorno Envio TXT" and
// "TXT Respostas", and "Fechar". While it runs, the form's Timer1 and Timer2 tick on the Qt
// event loop; "Fechar", Esc and the close box go through the form, and the dialog ends when
// the form's OnClose runs. Needs a QApplication; the form must outlive the view. Main thread
// only.
//
// TComplementosEnviarDFeQt: the send dialog's complements of a process with a desktop: the
// screen, the DANFCe reports (the receipt printer's among them) and the CF-e SAT actions.
#pragma once

#include <memory>

#include "app/relatorios_danfce.h"
#include "emission/acoes_cfe.h"
#include "emission/enviar_dfe.h"

class QDialog;

namespace monitor {

class TEnviarDFeView {
public:
  // Takes over the form's OnClose (a caller's handler still runs first) and wraps Timer1's
  // handler so that the title's colour follows the answer; both are restored on destruction.
  explicit TEnviarDFeView(emission::TForm_EnviarDFe& form);
  ~TEnviarDFeView();
  TEnviarDFeView(const TEnviarDFeView&) = delete;
  TEnviarDFeView& operator=(const TEnviarDFeView&) = delete;

  // Shows the page of form.PaginaAtiva and runs the dialog modally, with the form's timers,
  // until the form closes; returns at once when it is closed already. FormShow is the
  // caller's, before this.
  void Executa();

  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TComplementosEnviarDFeQt : public emission::TComplementosCFeSAT {
public:
  // FormShow, then the dialog until the form closes; true. An error raised by FormShow
  // (the note's queries) leaves before anything is shown.
  bool MostraModal(emission::TForm_EnviarDFe& form) override;
  nfe::TRUViDFeDANFeReport* RelatorioDANFCe(const emission::TOpcoesDANFCe& opcoes) override {
    return relatorios_.Relatorio(opcoes);
  }

private:
  TRelatoriosDANFCe relatorios_;
};

}  // namespace monitor
