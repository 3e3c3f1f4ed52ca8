// TRUViNFeDANFeESCPOS: the NFC-e receipt (DANFCe) on a thermal receipt printer, written as
// lines of the receipt-printer driver's tag language (platform/posprinter) and printed by
// it. The layout follows the printer's column counts, may put the logo and the QR code
// beside the text in page mode, and has a full and a summary form. The same engine prints
// the cancelled receipt (every NF-e event it is asked for), the voiding receipt, the short
// green receipt and free text reports. PDF requests are refused
// ("ImprimirDANFEPDF não implementado em: TRUViNFeDANFeESCPOS").
//
// The driver is linked, not owned: the caller keeps it alive while it is linked. Every
// printout fills the driver's buffer from scratch and ends with one Imprimir. Main thread.
#pragma once

#include <string>

#include "printing/base/danfe_classes.h"

namespace posprinter {
class TRUViPosPrinter;
}

namespace rtl {
class TStringList;
}

namespace printing {

class TRUViNFeDANFeESCPOS : public TRUViNFeDANFCEClass {
public:
  TRUViNFeDANFeESCPOS() = default;
  std::string ClassName() const override { return "TRUViNFeDANFeESCPOS"; }

  posprinter::TRUViPosPrinter* PosPrinter() const { return posPrinter_; }
  void SetPosPrinter(posprinter::TRUViPosPrinter* valor) { posPrinter_ = valor; }
  // The printer has a condensed font: the receipt uses it and its wider column count.
  bool SuportaCondensado = true;

  // The given note, or the first of the linked NF-e component's list. ERUViNFeException
  // "Componente PosPrinter não associado" without a driver, "Componente RUViNFe não
  // atribuído" without a note and a component; the driver's errors pass out unchanged.
  // With Cancelada, the cancelled receipt instead.
  void ImprimirDANFE(const nfe::TNFe* NFE) override;
  // Without the item section; ImprimeItens is as it was afterwards.
  void ImprimirDANFEResumido(const nfe::TNFe* NFE) override;
  // The note with the first event of the component's event list and its justification or
  // correction. No note: "XML da NFe não informado, obrigatório para o modelo ESCPOS".
  void ImprimirDANFECancelado(const nfe::TNFe* NFE) override;
  void ImprimirEVENTO(const nfe::TNFe* NFE) override { ImprimirDANFECancelado(NFE); }
  // The component's voiding answer, with the note's issuer when a note is known.
  // "Objeto de inutilização não atribuído." without a component.
  void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) override;
  // Key, identification beside the QR code of `QRCode`, the footer message; one copy.
  void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape,
                          const nfe::TNFe* NFE) override;
  // Free text lines, `AVias` copies, cut or fed at the end, the stored logo first.
  void ImprimirRelatorio(const rtl::TStringList& ATexto, int AVias = 1, bool ACortaPapel = true,
                         bool ALogo = true);

  using TRUViDFeDANFeReport::ImprimirEVENTO;
  using TRUViDFeDANFeReport::ImprimirINUTILIZACAO;

private:
  struct Receipt;
  posprinter::TRUViPosPrinter& Driver() const;
  nfe::TRUViNFe& Componente() const;
  const nfe::TNFe& Nota(const nfe::TNFe* dada) const;

  posprinter::TRUViPosPrinter* posPrinter_ = nullptr;
};

}  // namespace printing
