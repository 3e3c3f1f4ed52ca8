// The RPS writer of the São Paulo layout (family loSP: SP and NotaBlu). One unprefixed "RPS"
// element: the RPS signature the note collection made (NFSe->Assinatura, copied, never
// computed here), the key "ChaveRPS", type, date, status and taxation letters, the amounts
// (whole values without decimals), service code and aliquot (a fraction for SP, a percentage
// for NotaBlu), the taker, the intermediary, the description with its tax burden, the
// construction numbers and, for SP outside the municipality, MunicipioPrestacao. Made by the
// facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_SP : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SP"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number and writes the RPS; true when no alert was
  // recorded (an empty Assinatura is written empty, with "Nenhum valor informado").
  bool GerarXml() override;

  // "0" for a rate not above 0; else the rate (divided by 100 for proSP) with two to four
  // decimals and a "." ("0.05", "5.00", "2.125").
  static std::string TextoAliquota(double aliquota, TnfseProvedor provedor);

private:
  void GerarCorpo();
  void GerarTomador();
  void GerarIntermediarioServico();
};

}  // namespace nfse_legacy
