// Lookups shared by the NF-e converter units (conversao_nfe.cpp, tp_evento_nfe.cpp); not for
// other modules. A table pair reads one constexpr list of {code, value} rows, in list order;
// an exact pair reads one constexpr array of codes indexed by the member's ordinal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nfe::detail {

template <class E>
struct TCodigo {
  std::string_view codigo;
  E valor;
};

// s equals the code ignoring case, as the system's text comparison does.
bool MesmoCodigo(const std::string& s, std::string_view codigo);

// The code of the last row holding v (a value listed twice is written as its later code);
// "" when v is not listed.
template <class E, std::size_t N>
std::string CodigoDe(const TCodigo<E> (&tabela)[N], E v) {
  std::string_view result;
  for (const auto& linha : tabela)
    if (linha.valor == v) result = linha.codigo;
  return std::string(result);
}

// The value of the last row whose code equals s ignoring case, ok true; none: the first
// row's value, ok false.
template <class E, std::size_t N>
E ValorDe(bool& ok, const std::string& s, const TCodigo<E> (&tabela)[N]) {
  static_assert(N > 0);
  const TCodigo<E>* achado = nullptr;
  for (const auto& linha : tabela)
    if (MesmoCodigo(s, linha.codigo)) achado = &linha;
  ok = achado != nullptr;
  return ok ? achado->valor : tabela[0].valor;
}

// True when no two codes are equal ignoring ASCII case (the codes are ASCII): then the first
// and the last row equal to a text are the same row, and ValorDe serves a first-match table.
template <class E, std::size_t N>
consteval bool CodigosDistintos(const TCodigo<E> (&tabela)[N]) {
  const auto baixa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j) {
      const std::string_view a = tabela[i].codigo, b = tabela[j].codigo;
      bool iguais = a.size() == b.size();
      for (std::size_t k = 0; iguais && k < a.size(); ++k) iguais = baixa(a[k]) == baixa(b[k]);
      if (iguais) return false;
    }
  return true;
}

// Exact pair: the code of the member's ordinal ("" outside the array).
template <class E, std::size_t N>
std::string CodigoDoMembro(const std::string_view (&codigos)[N], E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? std::string(codigos[i]) : std::string();
}

[[noreturn]] void ValorInvalido(std::string_view tipo, const std::string& s);

// Exact pair: the first member whose code equals s byte for byte; none raises
// rtl::Exception "Valor string inválido para <tipo>: <s>".
template <class E, std::size_t N>
E MembroExato(const std::string_view (&codigos)[N], std::string_view tipo,
              const std::string& s) {
  for (std::size_t i = 0; i < N; ++i)
    if (codigos[i] == s) return static_cast<E>(i);
  ValorInvalido(tipo, s);
}

// Table pair over an exact pair's array (ordinals in member order).
template <class E, std::size_t N>
E MembroPorCodigo(bool& ok, const std::string& s, const std::string_view (&codigos)[N]) {
  static_assert(N > 0);
  std::size_t achado = N;
  for (std::size_t i = 0; i < N; ++i)
    if (MesmoCodigo(s, codigos[i])) achado = i;
  ok = achado < N;
  return static_cast<E>(ok ? achado : 0);
}

}  // namespace nfe::detail
