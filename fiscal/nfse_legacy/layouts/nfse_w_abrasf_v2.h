// The RPS writer of the national model's version 2 (family loABRASFv2, 65 providers): one
// unprefixed "Rps" root (inside "GerarNfseEnvio" for IPM) around the declaration
// "InfDeclaracaoPrestacaoServico", whose elements carry Prefixo4: the RPS identification,
// the competence, the service, the parties, the construction work and the declaration's own
// rows. Every provider variant is a set of providers per rule, beside the rows it changes.
// The frame and the declaration are in nfse_w_abrasf_v2.cpp, the service groups in
// nfse_w_abrasf_v2_servico.cpp, the parties in nfse_w_abrasf_v2_partes.cpp. Made by the facade
// (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_ABRASFv2"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID and writes the RPS; true when no alert was recorded (the text is
  // complete either way). A competence text that is no date, for the providers that write
  // it as one, raises rtl::EConvertError and nothing is returned.
  bool GerarXml() override;

private:
  void GerarXML_ABRASF_v2();
  void GerarIdentificacaoRPS();
  void GerarCompetencia();
  void GerarDeclaracao();
  void GerarQuartos();
  // nfse_w_abrasf_v2_servico.cpp
  void GerarServicoValores();
  void GerarListaItensServico();
  void GerarListaServicos();
  void GerarValoresServico();
  // nfse_w_abrasf_v2_partes.cpp
  void GerarPrestador();
  void GerarTomador();
  void GerarEnderecoExterior();
  void GerarIntermediarioServico();

  // fintelISS outside the one municipality that writes it as the others.
  bool FintelForaDoPadrao() const;
};

}  // namespace nfse_legacy
