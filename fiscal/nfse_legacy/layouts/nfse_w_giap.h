// The RPS writer of the Giap layout (family loGiap): one "notaFiscal" with the provider's
// data and address, the taker, and the service's values with its one item; every element
// carries Prefixo4, decimals a point. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Giap : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Giap"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series and writes the note; true
  // when no alert was recorded.
  bool GerarXml() override;

private:
  void GerarDadosPrestador();
  void GerarDadosTomador();
  void GerarDetalheServico();
};

}  // namespace nfse_legacy
