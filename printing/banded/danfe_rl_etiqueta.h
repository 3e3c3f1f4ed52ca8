// TfrlDANFeRLEtiqueta: the label DANFE, 110 mm wide and as long as its content: the issuer
// with the general data at its right, the key, the recipient and the additional data. Built
// and prepared as every DANFE form (danfe_rl_form.h).
#pragma once

#include <memory>
#include <string>

#include "printing/banded/danfe_rl_form.h"

namespace printing {

class TfrlDANFeRLEtiqueta : public TfrlDANFeRL {
public:
  TfrlDANFeRLEtiqueta(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  ~TfrlDANFeRLEtiqueta() override;
  // Sets the component's Protocolo, which then replaces the note's own in the key block.
  void ProtocoloNFE(const std::string& protocolo);
  void RLNFeBeforePrint();
};

}  // namespace printing
