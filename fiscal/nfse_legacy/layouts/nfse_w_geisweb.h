// The RPS writer of the GeisWeb layout (family loGeisWeb): one "Rps" in the municipal system's
// default namespace, whose host is the provider's configured namespace (URL) and whose path
// is fixed. The root, its identification and "Servico" carry Prefixo4; every element written
// after the first group opens carries Prefixo3. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_GeisWeb : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_GeisWeb"; }
  // The digits of NFSe->InfID.ID (which this writer leaves as it is) followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Writes the RPS; true when no alert was recorded. A URL without a host writes the bare
  // path as the namespace with an alert.
  bool GerarXml() override;

  // The namespace of the root: scheme and host of `url` followed by the fixed schema path.
  static std::string NameSpace(const std::string& url);

private:
  void GerarServico();
  void GerarPrestadorServico();
  void GerarTomadorServico();
};

}  // namespace nfse_legacy
