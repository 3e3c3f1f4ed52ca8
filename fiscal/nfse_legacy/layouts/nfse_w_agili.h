// The RPS writer of the Agili layout (family loAgili: Agili and Agiliv2). A "Rps" root with
// the namespace around "InfDeclaracaoPrestacaoServico", every element with Prefixo4, in two
// forms: version 1 (VersaoNFSe ve100: the layout's negative code tables, groups holding
// "Codigo") and version 2 (any other version: the national codes as plain fields). A few
// element names and presences follow the provider's municipality (1505031, 5104526,
// 5105150, 5107305). The provider's ChaveDigital is written as it stands, never quoted in an
// alert. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Agili : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Agili"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID (the RPS number's digits and the series) and writes the RPS; true
  // when no alert was recorded. A provider municipality code that is not an integer raises
  // rtl::EConvertError where the layout needs it as one, and the text is not used.
  bool GerarXml() override;

  // The digits of a CNAE; seven of them masked as "99.9.9-9.99" (version 1) or "9999-999".
  static std::string FormatarCnae(const std::string& cnae, bool versao1);

private:
  bool Versao1() const { return VersaoNFSe == ve100; }
  int Municipio() const;  // strict
  void GerarXML_Agili();
  void GerarRPS();
  void GerarIdentificacaoPrestador();
  void GerarDadosTomador();
  void GerarIntermediario();
  void GerarConstrucaoCivil();
  void GerarValores();
  void GerarListaServico();
};

}  // namespace nfse_legacy
