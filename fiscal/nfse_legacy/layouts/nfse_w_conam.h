// The RPS writer of the CONAM layout (family loCONAM): one "Reg20Item" per note, without a
// root of its own, and inside it the "Reg30" tax records of the federal taxes that have a
// rate; decimals with a comma, no prefix. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_CONAM : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_CONAM"; }
  // The digits of NFSe->InfID.ID (which this writer leaves as it is) followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Writes "Reg20Item"; true when no alert was recorded.
  bool GerarXml() override;

  // The count and the sum of the values of the "Reg30Item" of the last "Reg30" written; a
  // note without tax records leaves them as they were.
  int QtdReg30 = 0;
  double ValReg30 = 0;

private:
  void GerarReg20Item();
  void GerarReg30();
};

}  // namespace nfse_legacy
