// Table lookups behind the NFS-e converters (model/nfsex_conversao*.cpp and the provider
// base's code conversions); not for other modules. A table is one constexpr array of texts
// indexed by the member's ordinal; a value past the array's end has no text.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"

namespace nfse::detail {

// The text at the value's ordinal; "" past the table.
template <class E, std::size_t N>
std::string TextoDe(const std::string_view (&textos)[N], E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? std::string(textos[i]) : std::string();
}

// The member of the first text equal to s ignoring case (no trimming), ok true; none: the
// first member, ok false.
template <class E, std::size_t N>
E ValorDe(bool& ok, const std::string& s, const std::string_view (&textos)[N]) {
  const int i = dfe::IndiceValorEnumerado(s, std::span<const std::string_view>(textos));
  ok = i >= 0;
  return static_cast<E>(ok ? i : 0);
}

[[noreturn]] void ValorStringInvalido(std::string_view tipo, const std::string& s);

// The member of the first text equal to s byte for byte; none raises rtl::Exception
// "Valor string inválido para <tipo>: <s>".
template <class E, std::size_t N>
E ValorExato(const std::string_view (&textos)[N], std::string_view tipo, const std::string& s) {
  for (std::size_t i = 0; i < N; ++i)
    if (textos[i] == s) return static_cast<E>(i);
  ValorStringInvalido(tipo, s);
}

// A list of {text, value} pairs for codes that do not follow the member order, or that
// leave members without a code.
template <class E>
struct TPar {
  std::string_view texto;
  E valor;
};

// The text of the last pair holding v; "" when v is not listed.
template <class E, std::size_t N>
std::string TextoDoPar(const TPar<E> (&pares)[N], E v) {
  std::string_view texto;
  for (const TPar<E>& p : pares)
    if (p.valor == v) texto = p.texto;
  return std::string(texto);
}

// The value of the first pair whose text equals s ignoring case, ok true; none: the first
// pair's value, ok false.
template <class E, std::size_t N>
E ValorDoPar(bool& ok, const std::string& s, const TPar<E> (&pares)[N]) {
  for (const TPar<E>& p : pares)
    if (dfe::IndiceValorEnumerado(s, std::span<const std::string_view>(&p.texto, 1)) == 0) {
      ok = true;
      return p.valor;
    }
  ok = false;
  return pares[0].valor;
}

}  // namespace nfse::detail

// A table holds one text per member, in ordinal order.
#define QV_NFSE_TEXTOS(nome, ultimo, ...)            \
  constexpr std::string_view nome[] = {__VA_ARGS__}; \
  static_assert(std::size(nome) == static_cast<std::size_t>(ultimo) + 1)
