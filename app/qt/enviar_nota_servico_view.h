// TEnviarNotaServicoView: the Qt window of the service-note dialog
// (emission/servico/enviar_nota_servico.h), bound to the form's fields: the page "Envio" with
// its action buttons, the progress panel (Label40 and lerronota) and the answer pages
// "Respostas", "XML Resposta", "Log" and the MT route's raw exchange; the page
// "Configurações", behind the form's guard, with the certificate and note-data tab, the
// general tab and the numbering tab. Buttons call the form's actions and the window shows
// the form's fields again after each; Timer1 ticks on the Qt event loop and the window ends
// when the form closes. Needs a QApplication; the form must outlive the view. Main thread
// only.
//
// TComplementosNotaServicoQt: the dialog's complements on a desktop: the window, the pick
// among the folder's certificates, the Yes/No question, the cancellation code, the file and
// folder choosers and the accountant-export panel.
#pragma once

#include <memory>

#include "emission/servico/enviar_nota_servico.h"

class QDialog;

namespace monitor {

class TEnviarNotaServicoView {
public:
  explicit TEnviarNotaServicoView(emission::TForm_EnviarNotaServico& form);
  ~TEnviarNotaServicoView();
  TEnviarNotaServicoView(const TEnviarNotaServicoView&) = delete;
  TEnviarNotaServicoView& operator=(const TEnviarNotaServicoView&) = delete;

  // Shows the form's fields (FormShow is the caller's, before this) and runs the window
  // modally, FormActivate once it is shown, until the form closes.
  void Executa();
  // The values typed in the window put back into the form.
  void Coleta();
  // The form's fields shown again.
  void Mostra();

  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TComplementosNotaServicoQt : public emission::IComplementosNotaServico {
public:
  bool MostraModal(emission::TForm_EnviarNotaServico& form) override;
  bool SelecionaCertificado(const std::vector<emission::TCertificadoPasta>& lista,
                            std::string& numeroSerie) override;
  bool Pergunta(const std::string& texto, const std::string& titulo) override;
  bool PedeCodigoCancelamento(std::string& codigo) override;
  std::string SelecionaArquivo(const std::string& titulo, const std::string& padrao,
                               const std::string& filtro, const std::string& pasta) override;
  std::string SelecionaPasta(const std::string& inicial) override;
  // The export panel (exporta_contabilidade_view.h) over the dialog's window.
  bool MostraExportacao(emission::TForm_EnviarNotaServico& form) override;
  // The client's code typed (no client screen in this program yet).
  int PesquisaCliente() override;
};

}  // namespace monitor
