// Provider selection: which provider class answers a configuration (provider, layout version,
// own-API switch), and the registry of the classes that make them. The selection table has
// one row per TnfseProvedor value; its class names ("TRUViNFSeProvider" + suffix) resolve
// through the component's registry, which starts as a copy of the classes built into the
// program (RegistroProvedoresNativos) and to which a host or a test may add its own.
// The registries are plain values of their owner's thread; the built-in one is made once
// and only read afterwards, so it may be read from any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fiscal/nfse/model/nfsex_conversao.h"

namespace nfse {

class IRUViNFSeXProvider;
class TRUViNFSeX;

// Makes a provider for the component, configured (provider/nfsex_provider_base.h: Criar).
// Errors of the construction pass to the caller.
using TFabricaProvedor = std::function<std::unique_ptr<IRUViNFSeXProvider>(TRUViNFSeX&)>;

class TRegistroProvedores {
public:
  // Registers (or replaces) the maker of a class; names compare exactly.
  void Registrar(const std::string& nomeClasse, TFabricaProvedor fabrica);
  // The maker of the class; null when none is registered.
  const TFabricaProvedor* Fabrica(const std::string& nomeClasse) const;

private:
  std::map<std::string, TFabricaProvedor, std::less<>> fabricas_;
};

// The provider classes built into the program.
const TRegistroProvedores& RegistroProvedoresNativos();

class TRUViNFSeXProviderManager {
public:
  // The class the selection table names for the combination, "TRUViNFSeProvider" + its
  // suffix; "" when the combination is not served (proNenhum, a version not listed for a
  // row, an own API a row does not offer).
  static std::string NomeClasse(TnfseProvedor provedor, TVersaoNFSe versao, bool apiPropria);
  // A new provider of the class the table names for the component's Provedor, Versao and
  // APIPropria, made by the component's registry; null when the combination is not served.
  // A served class that is not registered raises ERUViNFSeException
  // "Provedor <class> não disponível nesta versão do sistema".
  static std::unique_ptr<IRUViNFSeXProvider> GetProvider(TRUViNFSeX& componente);
};

}  // namespace nfse
