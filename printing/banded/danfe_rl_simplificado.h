// TfrlDANFeRLSimplificado: the simplified DANFE, a strip 90 mm wide as long as its content
// (key, issuer, general data, recipient, items, totals, invoice, duplicates, taxes and
// additional data); with the component's Etiqueta its shorter label variant (no items, one
// total line). Built and prepared as every DANFE form (danfe_rl_form.h).
#pragma once

#include <memory>
#include <string>

#include "printing/banded/danfe_rl_form.h"

namespace printing {

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
  TfrlDANFeRLSimplificado(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  ~TfrlDANFeRLSimplificado() override;
  int FNumItem = 0;
  // Sets the component's Protocolo, which then replaces the note's own in the key block.
  void ProtocoloNFE(const std::string& protocolo);
  void RLNFeBeforePrint();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace printing
