// The RPS writer of the Equiplano layout (family loEquiplano): one "rps" with the RPS's
// identification, the taker, the list of services (the service code split into item and
// sub-item numbers) and the totals with the retentions; every element with Prefixo4. Made by
// the facade (nfse_w.h).
#pragma once

#include <string>
#include <utility>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Equiplano : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Equiplano"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series and writes the RPS; true when
  // no alert was recorded. A service code that SepararItemSubItem refuses stops the writing.
  bool GerarXml() override;

  // The item and sub-item numbers of a service code: of its number, the first digit and the
  // next two below 1000, else the first two and the next two (1401: 14 and 1; 105: 1 and 5).
  // A code without digits or below 10 raises rtl::EConvertError naming it.
  static std::pair<int, int> SepararItemSubItem(const std::string& codigo);

private:
  void GerarIdentificacaoRPS();
  void GerarTomador();
  void GerarListaServicos();
  void GerarValoresRetencoes();
};

}  // namespace nfse_legacy
