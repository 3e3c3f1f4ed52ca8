// TRUViSATExtratoFortes: the CF-e receipt on the banded engine (platform/report): the sale
// (full or summarised) and the cancellation on a paper roll LarguraBobina pixels wide, to the
// printer or preview, to a PDF or HTML file, or as PDF into a stream. The key prints as two
// Code 128C barcodes of 22 digits and the QR code as the content's UTF-8 bytes (no byte-order
// mark). Each print builds its report and frees it. One receipt, one thread.
#pragma once

#include <string>

#include "fiscal/sat/print/sat_extrato.h"

namespace report {
class TReport;
}

namespace sat {

class TRUViSATExtratoFortes : public TRUViSATExtratoReportClass {
public:
  TRUViSATExtratoFortes() = default;

  void ImprimirExtrato(TCFe* ACFe) override;
  void ImprimirExtratoResumido(TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc) override;
  // Always PDF into the stream, whatever Filtro says (Filtro is left as it was).
  void ImprimirExtrato(rtl::TStream& AStream, TCFe* ACFe) override;
  void ImprimirExtratoResumido(rtl::TStream& AStream, TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(rtl::TStream& AStream, TCFe* ACFe, TCFeCanc* ACFeCanc) override;

  // The roll's width in millimetres (LarguraBobina at 96 pixels per inch, rounded).
  double LarguraPapelMm() const;
  // The report's title: "CFe-" (or "CFeCan-") and the key in blocks of four joined by "_".
  std::string Titulo() const;

private:
  void ExecutarRelatorio();
};

}  // namespace sat
