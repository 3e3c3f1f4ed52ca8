// The RPS writer of the WebFisco layout (family loWebFisco): one flat "EnvNfe" with the
// sender's credentials, the taker, the service and the fixed numbered slots of which the
// layout fills only the first; almost every element declares itself a string (xsi:type).
// In homologation the credentials are the test set of the writer's settings, chosen by the
// provider's Simples Nacional option. The password is written as configured and never
// quoted in an alert. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

// One set of the homologation credentials.
struct TCredenciaisWebFisco {
  std::string Usuario;          // user code, six digits
  std::string Senha;            // password, six digits
  std::string CnpjPrefeitura;   // the municipality's CNPJ, punctuated (18 characters)
  std::string CnpjContribuinte; // the taxpayer's CNPJ, punctuated (18 characters)
};

class TNFSeW_WebFisco : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_WebFisco"; }
  // The digits of NFSe->InfID.ID (which this writer leaves as it is) followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Writes "EnvNfe"; true when no alert was recorded, which the layout's empty slots
  // prevent. A note without items writes empty or zero item slots with an alert.
  bool GerarXml() override;

  // The homologation credentials: for providers in the Simples Nacional, and the others.
  TCredenciaisWebFisco TesteSimples{"100001", "100001", "00.000.000/0000-00",
                                    "11.111.111/0001-91"};
  TCredenciaisWebFisco TesteNormal{"100002", "100002", "00.000.000/0000-00",
                                   "22.222.222/0001-91"};
};

}  // namespace nfse_legacy
