// The RPS writer of the AssessorPublico layout (family loAssessorPublico): one flat "NOTA"
// with its list of services, every element with Prefixo4, decimals with a point. The
// layout gives no maxima; the bounds here are those of the municipal form's fields. Made
// by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_AssesorPublico : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_AssesorPublico"; }
  // The digits of NFSe->InfID.ID (which this writer leaves as it is) followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Writes "NOTA"; true when no alert was recorded.
  bool GerarXml() override;

private:
  void GerarServicos();
};

}  // namespace nfse_legacy
