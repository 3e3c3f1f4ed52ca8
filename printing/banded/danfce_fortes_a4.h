// TRUViNFeDANFCeFortesA4: the NFC-e auxiliary document (DANFCe) on an A4 sheet with the
// banded engine, to the preview, the printer or PDF: a boxed page with a delivery-receipt
// stub on page 1, the items as a table with shaded rows, the totals and payments, the law
// 12.741 taxes and the fiscal, consumer and QR-code blocks. Its QR code is the one the note
// carries, computed only for a note without one. It has no cancelled layout
// (ImprimirDANFECancelado marks the receipt cancelled), no summary layout and no event print.
// One report, one thread.
#pragma once

#include <string>

#include "printing/banded/danfce_fortes.h"

namespace printing {

using TRUViNFeDANFCeFortesA4Filtro = TRUViNFeDANFCeFiltro;

class TRUViNFeDANFCeFortesA4 : public TRUViNFeDANFCEClass {
public:
  TRUViNFeDANFCeFortesA4() = default;
  std::string ClassName() const override { return "TRUViNFeDANFCeFortesA4"; }

  // The note passed, else the first loaded note; "Componente RUViNFe não atribuído" with
  // neither.
  void ImprimirDANFE(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe) override;
  // "Componente RUViNFe não atribuído" without an NF-e component, a note passed or not;
  // every loaded note without one; ArquivoPDF the last file written.
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;

  // One print run to the printer or preview, to a PDF (or HTML) file or to PDF in a stream.
  void Imprimir(const nfe::TNFe& ANFe, TRUViNFeDANFCeFortesA4Filtro filtro, rtl::TStream* AStream);

private:
  const nfe::TNFe& Escolher(const nfe::TNFe* ANFe) const;
};

}  // namespace printing
