// TEnviarNotaEletronicaView: the Qt window of the NF-e emission console
// (emission/console/enviar_nota_eletronica.h), bound to the form's models: the note's labels
// and key, the page "Envio" with its action buttons and the answer pages "Respostas", "Log"
// and "XML Resposta" (the reply XML as text, in place of the browser view), the page
// "Configurações" with the tab's values, the accountant page, and the sending panel over the
// pages. Buttons call the form's actions; a tab change goes through the form's guard; the
// form's Timer1 ticks on the Qt event loop and the window ends when the form closes. Needs a
// QApplication; the form must outlive the view. Main thread only.
//
// TComplementosConsoleQt: the console's complements on a desktop: the window, the NF-e file
// chooser, the folder chooser and the PFX chooser.
#pragma once

#include <memory>

#include "app/qt/enviar_dfe_view.h"
#include "emission/console/enviar_nota_eletronica.h"

class QDialog;

namespace monitor {

class TEnviarNotaEletronicaView {
public:
  explicit TEnviarNotaEletronicaView(emission::TForm_EnviarNotaEletronica& form);
  ~TEnviarNotaEletronicaView();
  TEnviarNotaEletronicaView(const TEnviarNotaEletronicaView&) = delete;
  TEnviarNotaEletronicaView& operator=(const TEnviarNotaEletronicaView&) = delete;

  // Shows the form's values (FormShow is the caller's, before this) and runs the window
  // modally, the form's FormActivate once it is shown, until the form closes; returns at once
  // when the form is closed already.
  void Executa();
  // The configuration values the window shows, put back into the form (before a save) and
  // shown again (after a load).
  void ColetaConfiguracao();
  void MostraConfiguracao();

  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TComplementosConsoleQt : public emission::IComplementosConsole {
public:
  bool MostraModal(emission::TForm_EnviarNotaEletronica& form) override;
  std::string SelecionaArquivoXML(const std::string& titulo,
                                  const std::string& pastaInicial) override;
  bool SelecionaPasta(std::string& pasta) override;
  bool SelecionaCertificado(std::string& arquivo) override;
  emission::IComplementosEnviarDFe* ComplementosDFe() override { return &dfe_; }

private:
  // The NFC-e actions' dialog gets its own screen.
  TComplementosEnviarDFeQt dfe_;
};

}  // namespace monitor
