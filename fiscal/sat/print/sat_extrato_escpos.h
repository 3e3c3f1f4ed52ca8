// TRUViSATExtratoESCPOS: the CF-e receipt as tag text for a receipt printer
// (posprinter::TRUViPosPrinter), in the printer's three fonts' column counts, with page mode
// for the logo or the QR code beside their texts when the model has it. Data texts of the
// document never become tags. The stream variants refuse. One receipt, one thread.
#pragma once

#include <string>

#include "fiscal/sat/print/sat_extrato.h"

namespace posprinter {
class TRUViPosPrinter;
}

namespace sat {

enum TAutoSimNao { rAuto, rSim, rNao };

class TRUViSATExtratoESCPOS : public TRUViSATExtratoClass {
public:
  TRUViSATExtratoESCPOS() = default;

  posprinter::TRUViPosPrinter* PosPrinter = nullptr;  // not owned
  TAutoSimNao ImprimeChaveEmUmaLinha = rAuto;
  bool AjusteDeAlturaLogoLateral = false;

  void ImprimirExtrato(TCFe* ACFe) override;
  void ImprimirExtratoResumido(TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc) override;
  void ImprimirExtrato(rtl::TStream& AStream, TCFe* ACFe) override;
  void ImprimirExtratoResumido(rtl::TStream& AStream, TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(rtl::TStream& AStream, TCFe* ACFe, TCFeCanc* ACFeCanc) override;

  // The full sale receipt as plain text, without tags and QR code; the driver's buffer is
  // left empty.
  std::string GerarImpressaoFiscalMFe(TCFe* ACFe = nullptr);

  // The blocks of the current layout appended to the driver's buffer (tests and the text
  // form use it; printing adds the driver's activation and Imprimir).
  void MontarExtrato();

private:
  posprinter::TRUViPosPrinter& Impressora();
  void Imprimir();
};

}  // namespace sat
