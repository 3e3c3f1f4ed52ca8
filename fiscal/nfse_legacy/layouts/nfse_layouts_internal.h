// Shared by the writer facade, the layout writers and the reader of the older NFS-e
// component's layouts (this folder) only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"

namespace nfse_legacy::detail {

// The family's name as the refusals quote it ("ABRASFv1", "SP"...).
const char* NomeLayout(TLayOutXML layout);

// A set of providers, the form every provider rule of the layouts takes: one constant per
// rule, listing the providers the rule names.
class TProvedores {
public:
  constexpr TProvedores(std::initializer_list<TnfseProvedor> lista) {
    for (TnfseProvedor p : lista) bits_[p / 64] |= uint64_t{1} << (p % 64);
  }
  constexpr bool Contem(TnfseProvedor p) const {
    return p >= 0 && p < kQuantidadeProvedores && ((bits_[p / 64] >> (p % 64)) & 1) != 0;
  }

private:
  uint64_t bits_[2]{};
};
static_assert(kQuantidadeProvedores <= 128);

// ` nome="valor"` with the value escaped; "" when the name is blank (no nameless attribute).
std::string AtributoXml(const std::string& nome, const std::string& valor);
// "&", "<" and ">" as entities, for a text the field writer passes untreated.
std::string EscaparTexto(const std::string& texto);

}  // namespace nfse_legacy::detail
