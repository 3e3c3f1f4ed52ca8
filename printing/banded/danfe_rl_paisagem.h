// TfrlDANFeRLPaisagem: the A4 landscape DANFE. The portrait's document (danfe_rl_retrato.h)
// on a landscape page: titles rotated in a strip at the left of each box, the receipt stub
// as a rotated panel beside the page on page 1 (the boxes widening when it is gone), the
// EAN column, a code column and value columns of its own. Built and prepared as every
// DANFE form (danfe_rl_form.h).
#pragma once

#include <memory>
#include <string>

#include "printing/banded/danfe_rl_form.h"

namespace printing {

class TfrlDANFeRLPaisagem : public TfrlDANFeRL {
public:
  TfrlDANFeRLPaisagem(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  ~TfrlDANFeRLPaisagem() override;

  int FNumItem = 0;
  std::string FRecebemoDe;
  int fTamanhoBandInf = 0;

  void PrepararFormulario();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace printing
