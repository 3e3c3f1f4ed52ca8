// TRelatoriosDANFCe: the DANFCe reports the send dialog links to its NF-e component, one per
// engine of ERP.INI [Geral] DANFECE, owned here and configured from the dialog's options.
// The ESC/POS engine prints on the receipt printer of those options; it reads them again at
// every print, so the change set just before printing goes on the receipt. The banded roll
// and A4 receipts (DANFECE 1 and 2) take the same options and print on the default printer
// queue (or the preview when their MostraPreview is set). Main thread; the options must outlive the prints made through a report.
#pragma once

#include <memory>

#include "emission/enviar_dfe.h"

namespace monitor {

class TRelatoriosDANFCe {
public:
  TRelatoriosDANFCe();
  ~TRelatoriosDANFCe();
  TRelatoriosDANFCe(const TRelatoriosDANFCe&) = delete;
  TRelatoriosDANFCe& operator=(const TRelatoriosDANFCe&) = delete;

  // The report of opcoes.Motor, configured from `opcoes`; never null.
  nfe::TRUViDFeDANFeReport* Relatorio(const emission::TOpcoesDANFCe& opcoes);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace monitor
