// TForm_manual ("Manual Sistema", screen name "MANUAL"): the help pages the company's users
// write for a screen (table manual), on TAform. Opened for a screen (`_tela`, its component
// name) it lists and makes that screen's pages; opened alone it only reads every page. A
// page is saved only by its author; pages are never deleted here. Works on TCad's ERP
// connection; main thread only.
#pragma once

#include <string>

#include "erp/base/aform.h"
#include "platform/report/report.h"

namespace erp {

// Every page of every screen, by screen and title: the title "MANUAL PERSONALISADO DO
// SISTEMA", a header per title and the pages' texts under it; A4 portrait, 10 mm margins.
// Read from the manual table into `relatorio`, which holds the prepared pages.
report::TPreparedPages& RelatorioManual(report::TReport& relatorio);

class TForm_manual : public TAform {
public:
  TForm_manual();

  std::string _tela;
  bool VincularImagemHabilitado = false;

  void FormShow() override;
  void Button2Click() override;
  void bnovoClick() override;
  void balterarClick(bool doBotao = true) override;
  void Button1Click() override;
  // Loads the picture file into the current page's imagem.
  void Vincularimagem1Click(const std::string& arquivo);
  // The whole manual (RelatorioManual) in the preview.
  void Imprimirmanualcompleto1Click();
};

}  // namespace erp
