// The RPS writer of the IPM layout (family loIPM, which the facade takes when it is set to
// it: no provider maps to the family): one "nfse" of lower-case groups (rps, nf, prestador,
// tomador, itens, forma_pagamento) without prefix, decimals with a comma, dates and times in
// the Brazilian form. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_IPM : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_IPM"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number and writes the RPS; true when no alert was
  // recorded. An empty Identificador writes the root without its attribute, with an alert.
  bool GerarXml() override;

  // Read-only in the layout's interface; no operation sets them.
  const std::string& Situacao() const { return situacao_; }
  const std::string& TipoRecolhimento() const { return tipoRecolhimento_; }
  bool Homologacao = false;

private:
  void GerarRps();
  void GerarNf();
  void GerarPrestador();
  void GerarTomador();
  void GerarItens();
  void GerarFormaPagamento();

  std::string situacao_;
  std::string tipoRecolhimento_;
};

}  // namespace nfse_legacy
