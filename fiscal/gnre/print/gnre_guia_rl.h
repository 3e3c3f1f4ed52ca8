// The printed GNRE guide on the banded engine: one A4 page per returned guide holding three
// identical copies (bank, taxpayer, taxpayer and tax authority), each with the issuer's and
// recipient's data, amounts, dates, digitable line, Interleaved 2 of 5 bar code and, where
// the state issues one, the PIX QR code. TRUViGNREGuiaRL prints to a CUPS queue (or shows a
// preview) or saves PDF files; TfrlGuiaRLRetrato builds one guide's report. A guide the
// portal did not authorise is never printed: it would read as payable. Main thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/gnre/gnre.h"

namespace report {
class TReport;
}

namespace gnre {

class TRUViGNREGuiaRL : public TRUViGNREGuiaClass {
public:
  TRUViGNREGuiaRL() = default;

  bool PrintDialog = true;

  // One guide, or every returned guide of the linked component (nothing when it has none),
  // one job each. A guide MotivoGuiaNaoAutorizada refuses raises ERUViGNREException with
  // that reason; of every guide, the others print first and the refusals are raised together.
  void ImprimirGuia(const TGNRERetorno* guia = nullptr) override;
  // The digits of IdentificadorGuia + "-guia.pdf" in PathPDF, unless ArquivoPDF names the
  // file (its folder, else PathPDF; ".pdf" added without an extension). Refusals as above.
  void ImprimirGuiaPDF(const TGNRERetorno* guia = nullptr) override;
  // The name ImprimirGuiaPDF writes that guide to.
  std::string NomeArquivoPDF(const TGNRERetorno& guia) const;
};

// The report of one guide: what the copies show, filled in now.
class TfrlGuiaRLRetrato {
public:
  TfrlGuiaRLRetrato(const TGNRERetorno& guia, const TRUViGNREGuiaClass& config);
  ~TfrlGuiaRLRetrato();
  report::TReport& Report() { return *report_; }

  // The form's texts by rule (exposed for the printed boxes' checks).
  static std::string Data(const std::string& texto);
  static std::string Periodo(const std::string& periodoReferencia, const std::string& mesAno);
  static std::string Documento(int tipo, const std::string& documento);
  static std::string Parcela(int parcela);
  static std::string LinhaDigitavel(const std::string& representacao);

private:
  void MontarVia(double top, const std::string& rotulo, int via);

  const TGNRERetorno& guia_;
  std::unique_ptr<report::TReport> report_;
};

}  // namespace gnre
