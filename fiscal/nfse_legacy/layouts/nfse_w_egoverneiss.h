// The RPS writer of the EGoverneISS layout (family loEGoverneISS): one "NotaFiscal" whose
// elements carry the fixed prefixes "rgm:" (the root), "rgm1:" (its children) and "rgm2:"
// (the taker's), undeclared, as the municipal service's envelope declares them. The access
// key (ChaveAutenticacao) is written as it stands but never quoted in an alert. Made by the
// facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_EGoverneISS : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_EGoverneISS"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series, writes the note; true when
  // no alert was recorded.
  bool GerarXml() override;

  // Whether a taker of that country is foreign: a country named, other than Brazil (case
  // and accents aside).
  static bool TomadorEstrangeiro(const std::string& xPais);

private:
  void GerarTomador();
};

}  // namespace nfse_legacy
