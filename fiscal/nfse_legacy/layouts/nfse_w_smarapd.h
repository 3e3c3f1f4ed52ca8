// The RPS writer of the SMARAPD layout (family loSMARAPD): a root "tbnfd" (both of its tags
// with Prefixo4) holding one "nfd" of flat lower-case fields without prefix: the note, the
// taker, the instalments ("tbfatura"), the service items ("tbservico"), the carrier and the
// taxes, decimals with a comma. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

struct TEndereco;

class TNFSeW_SMARAPD : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SMARAPD"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series and writes the RPS; true
  // when no alert was recorded, which the layout's always-empty fields prevent.
  bool GerarXml() override;

  // The taker's city: the table's "name/UF" of its code (of 3202405 when the code is no
  // number); its own name when it is abroad (9999999).
  static std::string CidadeTomador(const TEndereco& e);

private:
  void GerarNfd();
};

}  // namespace nfse_legacy
