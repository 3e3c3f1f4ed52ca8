// TfrlDANFeRLRetrato: the A4 portrait DANFE of one NF-e: receipt stub, issuer header with the
// DANFE and key boxes on every page, the boxes of the first page (recipient, pickup and
// delivery places, invoice, duplicates, payments, taxes, carrier), the product list with its
// continuation pages, the ISSQN box and the additional data at the foot of page 1, and the
// continuation of the complementary information after the list. Built by the component
// (danfe_rl_form.h) with its options; prepared when its report is. Main thread.
#pragma once

#include <string>

#include "printing/banded/danfe_rl_form.h"

namespace printing {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
  TfrlDANFeRLRetrato(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  ~TfrlDANFeRLRetrato() override;

  int FNumItem = 0;
  std::string FRecebemoDe;  // the stub's caption as designed, kept at the first preparation

  // The whole preparation (the report's BeforePrint runs it).
  void PrepararFormulario();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace printing
