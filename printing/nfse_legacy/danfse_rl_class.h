// TRUViNFSeDANFSeRL: the banded DANFSe of the older NFS-e component. It prints or previews the
// notes of the linked TRUViNFSe as one job (the pages of each note numbered from 1), or saves
// each note as its own PDF, through the portrait layout on platform/report's banded engine.
// Printers are CUPS queues; the preview is the system's preview window. One form, one thread.
#pragma once

#include "printing/nfse_legacy/danfse_class.h"

namespace printing {

class TRUViNFSeDANFSeRL : public TRUViNFSeDANFSeClass {
public:
  TRUViNFSeDANFSeRL() = default;

  // Kept for the callers: the job goes to CUPS with the form's printer and copies, and no
  // printer dialog exists on a headless monitor.
  bool PrintDialog = true;
  // The service items one per line instead of the note's free description.
  bool DetalharServico = false;

  // One note, or every note of the linked component, previewed (MostraPreview) or printed
  // as one job. Nothing happens without notes.
  void ImprimirDANFSe(const nfse_legacy::TNFSe* nfse) override;
  // One PDF per note into the PDF folder (NomeArquivoPDF); ArquivoPDF names the last. Files
  // written before an error stay.
  void ImprimirDANFSePDF(const nfse_legacy::TNFSe* nfse) override;
};

}  // namespace printing
