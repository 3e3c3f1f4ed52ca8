// The RPS writer of the SigIss layout (family loSigIss): a "GerarNota" request with the
// provider's credentials and one "DescricaoRps". For the municipality 3127701 the credentials
// open "DescricaoRps" instead of their own group and line breaks are CR LF. Every element
// carries Prefixo4 and an identifier for its alerts; decimals have a comma. The password is
// written as configured but never quoted in an alert. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_SigISS : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SigISS"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series in fifteen characters (zeros
  // on the left) and writes the request; true when no alert was recorded.
  bool GerarXml() override;

  // The taker's kind: its own when set, else by its document and municipality; "" when no
  // rule gives one.
  static std::string TipoTomador(const TNFSe& n);

private:
  void GerarDadosPrestador(bool comGrupo);
  void GerarDescricaoRps(bool municipioVariante);
};

}  // namespace nfse_legacy
