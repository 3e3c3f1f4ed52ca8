// The RPS writer of the Lencois layout (family loLencois): one "Nota" in the namespace of the
// configured URL and send-batch schema, every element with Prefixo4: the layout version, the
// provider's registration, the note's number and date, the taker (one empty element when the
// note has none), the place and text of the service and its values. Made by the facade.
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Lencois : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Lencois"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series, writes the note; true when
  // no alert was recorded.
  bool GerarXml() override;

private:
  void GerarTomador();
  void GerarValores();
};

}  // namespace nfse_legacy
