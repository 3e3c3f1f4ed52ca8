// The RPS writer of the Governa layout (family loGoverna): a one-RPS "LoteRps" batch whose
// groups and batch fields carry Prefixo4 and whose RPS and item fields carry Prefixo3, every
// decimal with a comma. The access key (ChvAcs) is written as it stands but never quoted in
// an alert. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Governa : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Governa"; }
  // The digits of NFSe->InfID.ID (which this writer leaves as it is) followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Writes the batch; true when no alert was recorded, which the empty DatEmsNFSe of every
  // batch prevents.
  bool GerarXml() override;

private:
  void GerarRPS();
  void GerarTomador();
  void GerarServicoValores();
  void GerarItensRps();
  // Whether the provider's municipality is the one with the newer file and print versions.
  bool MunicipioVersao4() const;
};

}  // namespace nfse_legacy
