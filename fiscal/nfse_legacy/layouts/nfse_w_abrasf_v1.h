// The RPS writer of the national model's version 1 (family loABRASFv1): one "Rps" root,
// never prefixed and carrying the namespace declaration (except for Betha and NFSe Brasil),
// around "InfRps" and its groups, whose elements carry Prefixo4. The provider variants are
// conditions on Provedor, one set of providers per rule. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_ABRASFv1"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID and writes the RPS; true when no alert was recorded (the text is
  // complete either way).
  bool GerarXml() override;

private:
  void GerarXML_ABRASF_v1();
  void GerarIdentificacaoRPS();
  void GerarServicoValores();
  void GerarPrestador();
  void GerarTomador();
  void GerarIntermediarioServico();
  void GerarCondicaoPagamento();
  void GerarCondicaoPagamentoPublica();
};

}  // namespace nfse_legacy
