// TRUViNFeDANFCeFortes: the NFC-e auxiliary document (DANFCe) on a receipt printer's paper
// roll with the banded engine, to the preview, the printer or PDF; also an NF-e (model 55)
// as "DANFE Simplificado Tipo 2". Each print makes one form holding the sale receipt and the
// cancelled receipt, fills it from the note and frees it. The roll is LarguraBobina report
// pixels wide (the paper that many millimetres at 96 dpi, rounded), one page as long as its
// content with FormularioContinuo, else pages of 400 mm. One report, one thread.
#pragma once

#include <string>

#include "platform/report/report.h"
#include "printing/base/danfe_classes.h"

namespace printing {

enum TRUViNFeDANFCeFiltro { fiNenhum, fiPDF, fiHTML };

class TRUViNFeDANFCeFortes : public TRUViNFeDANFCEClass {
public:
  TRUViNFeDANFCeFortes();
  std::string ClassName() const override { return "TRUViNFeDANFCeFortes"; }

  int TamanhoLogoHeight = 50;  // pixels of the logo box
  int TamanhoLogoWidth = 77;
  report::TFont FonteLinhaItem;  // "Lucida Console" 7: item, discount and other-charges lines

  // The note passed, else the first loaded note of the NF-e component; "Componente RUViNFe
  // não atribuído" with neither (the list's index error with a component and no note).
  void ImprimirDANFE(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe) override;
  void ImprimirDANFECancelado(const nfe::TNFe* ANFe) override;
  // One PDF per note (every loaded note without one, FIndexImpressaoIndividual at its index
  // and back to 0 at the end); ArquivoPDF the last file written.
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  // The cancelled receipt (a summary).
  void ImprimirEVENTO(const nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  using TRUViDFeDANFeReport::ImprimirEVENTO;
  using TRUViDFeDANFeReport::ImprimirEVENTOPDF;

  // One print run: the sale or cancelled receipt, in full or summary, to the printer or
  // preview, to PDF (or HTML) in a file, or to PDF in the stream.
  void Imprimir(const nfe::TNFe& ANFe, bool cancelado, bool resumido, TRUViNFeDANFCeFiltro filtro,
                rtl::TStream* AStream);

  // The PDF file of a print: NomeDocumento when set (its own folder kept), else the key +
  // "-nfe.pdf", in PathPDF.
  std::string NomeArquivo(const nfe::TNFe& ANFe);
  // The paper's width in millimetres for LarguraBobina at 96 dpi, rounded.
  double LarguraPapelMm() const;

private:
  const nfe::TNFe& Escolher(const nfe::TNFe* ANFe) const;
  void PdfDeCadaNota(bool cancelado, bool resumido);
  const nfe::TNFe* fpNFe_ = nullptr;
};

}  // namespace printing
