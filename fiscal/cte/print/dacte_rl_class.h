// TRUViCTeDACTeRL: the printed-form component of the CT-e on the banded engine
// (platform/report): the DACTE (portrait, or A5 for TamanhoPapel tpA5), the printed event and
// the printed number voiding, previewed, printed on a CUPS queue or written as PDF to a file
// or a stream. Each print builds its forms for that one print and frees them. One
// component, one thread (the monitor's main thread).
#pragma once

#include <string>

#include "fiscal/cte/cte.h"

namespace cte {

class TRUViCTeDACTeRL : public TRUViCTeDACTEClass {
public:
  TRUViCTeDACTeRL();

  // A picture file printed over the general data band when it exists.
  std::string MarcadAgua;
  bool PrintDialog = true;

  // A null CT-e prints every loaded document, as one job with page numbers per CT-e.
  void ImprimirDACTe(const TCTe* cte = nullptr) override;
  // "<key>-cte.pdf" (or NomeDocumento) in PathPDF; ArquivoPDF and each document's
  // NomeArqPDF take the names written.
  void ImprimirDACTePDF(const TCTe* cte = nullptr) override;
  // ERUViCTeException "AStream precisa estar definido" without a stream; always portrait.
  void ImprimirDACTePDF(rtl::TStream* stream, const TCTe* cte = nullptr) override;
  void ImprimirEVENTO(const TCTe* cte = nullptr) override;
  // One file per event, "<event Id digits>-procEventoCTe.pdf"; ArquivoPDF lists them, one
  // per line.
  void ImprimirEVENTOPDF(const TCTe* cte = nullptr) override;
  void ImprimirEVENTOPDF(rtl::TStream* stream, const TCTe* cte = nullptr) override;
  void ImprimirINUTILIZACAO(const TCTe* cte = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const TCTe* cte = nullptr) override;

  // The file name of a PDF whose default name is `padrao`: NomeDocumento when set, in its
  // own folder or PathPDF, with ".pdf" when it has no extension.
  std::string NomePDF(const std::string& padrao);

  // A protocol text printed in place of the protocol number and date, for the next print
  // only (cleared when that print ends).
  void ProtocoloCTe(const std::string& protocolo) { protocoloCTe_ = protocolo; }
  const std::string& ProtocoloSobreposto() const { return protocoloCTe_; }
  void LimparProtocoloSobreposto() { protocoloCTe_.clear(); }

private:
  std::string protocoloCTe_;
};

}  // namespace cte
