// The RPS writer of the EL layout (family loEL): one "Rps" with the RPS identification, the
// provider, the taker, the intermediary, the service items, the values and the replaced RPS,
// every element with Prefixo4 and an identifier for its alerts. The identifying element is
// always named "Id", whatever the configuration names. Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

struct TEndereco;

class TNFSeW_EL : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_EL"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number's digits and series in fifteen characters (zeros
  // on the left) and writes the RPS; true when no alert was recorded.
  bool GerarXml() override;

  // An address's municipality name: its own, else the table's name of its code in capitals
  // without the state; "" for a code the table does not know.
  static std::string NomeMunicipio(const TEndereco& e);

private:
  void GerarIdentificacaoRPS();
  void GerarDadosPrestador();
  void GerarDadosTomador();
  void GerarIntermediarioServico();
  void GerarServicos();
  void GerarValores();
  void GerarRPSSubstituido();
  // The children of an "Endereco" group; identifiers from "#<primeiroId>" on.
  void GerarEndereco(const TEndereco& e, int primeiroId);
};

}  // namespace nfse_legacy
