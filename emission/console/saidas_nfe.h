// TSaidasNotaEletronica: the NF-e console's output actions (enviar_nota_eletronica.h's
// ISaidasNotaEletronica) with the print components and the mail component they use: the
// link of the print component that suits the console's model at the end of every
// configuration load, printing (twice in off-line contingency), the NFC-e PDF, the e-mail of
// XML and PDF, the cancellation by XML or by key with its notice e-mail, and the correction
// letters (send, query, print, e-mail), and the accountant export of a period (the
// manifests' part waits for the MDF-e module and says so).
//
// Every e-mail starts from an empty message: nothing of an earlier one goes along. The
// password of the mail account never reaches a text shown or logged. Main thread only; one
// object per console complements.
#pragma once

#include <memory>
#include <string>

#include "emission/console/enviar_nota_eletronica.h"

namespace dfe {
class TDFeMail;
}
namespace printing {
class TRUViNFeDANFEFR;
class TRUViNFeDANFeRL;
class TRUViNFeDANFeESCPOS;
class TRUViNFeDANFCeFortes;
class TRUViNFeDANFCeFortesA4;
class TRUViDFeDANFeReport;
}  // namespace printing

namespace emission {

class TSaidasNotaEletronica : public ISaidasNotaEletronica {
public:
  TSaidasNotaEletronica();
  ~TSaidasNotaEletronica() override;
  TSaidasNotaEletronica(const TSaidasNotaEletronica&) = delete;
  TSaidasNotaEletronica& operator=(const TSaidasNotaEletronica&) = delete;

  void LigaImpressao(TForm_EnviarNotaEletronica& form) override;
  void Imprimir(TForm_EnviarNotaEletronica& form) override;
  void GerarPDF(TForm_EnviarNotaEletronica& form) override;
  void EnviarEmail(TForm_EnviarNotaEletronica& form) override;
  void Cancelar(TForm_EnviarNotaEletronica& form, bool porChave) override;
  void CartaCorrecao(TForm_EnviarNotaEletronica& form, const std::string& acao) override;
  void ExportaContabilidade(TForm_EnviarNotaEletronica& form) override;

  // The components, for the screen and the tests (a printer, the preview, the CA of the
  // mail server).
  printing::TRUViNFeDANFEFR& DANFE() { return *danfe_; }
  printing::TRUViNFeDANFeRL& DANFEVENTOS() { return *eventos_; }
  printing::TRUViNFeDANFeESCPOS& NFeDANFeESCPOS() { return *escpos_; }
  printing::TRUViNFeDANFCeFortes& RUViNFeDANFCeFortes1() { return *bobina_; }
  printing::TRUViNFeDANFCeFortesA4& RUViNFeDANFCeFortesA4() { return *a4_; }
  dfe::TDFeMail& Mail() { return *mail_; }

  // How long a mail notice stays still on the panel (the operator reads it); tests use 0.
  int EsperaAvisoMs = 10000;
  int EsperaCartaMs = 5000;

  // The NFC-e print component the configuration chose (ERP.INI [Geral] DANFECE: 0 ESC/POS,
  // 1 roll, 2 A4).
  printing::TRUViDFeDANFeReport& ComponenteNFCe(int danfce);

private:
  struct Impl;
  friend struct Impl;
  std::unique_ptr<printing::TRUViNFeDANFEFR> danfe_;
  std::unique_ptr<printing::TRUViNFeDANFeRL> eventos_;
  std::unique_ptr<printing::TRUViNFeDANFeESCPOS> escpos_;
  std::unique_ptr<printing::TRUViNFeDANFCeFortes> bobina_;
  std::unique_ptr<printing::TRUViNFeDANFCeFortesA4> a4_;
  std::unique_ptr<dfe::TDFeMail> mail_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emission
