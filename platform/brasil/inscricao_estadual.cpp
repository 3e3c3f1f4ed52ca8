#include "platform/brasil/inscricao_estadual.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace brasil {

namespace {

// Each state's rule is its published algorithm: the weights, from the first digit, of each
// check digit, and the fixed prefixes. `d` holds digits only; a rule checks its own length.
using TDigitos = std::string_view;

int Dig(TDigitos d, std::size_t i) { return d[i] - '0'; }

template <std::size_t N>
int Soma(TDigitos d, const std::array<int, N>& pesos) {
  int soma = 0;
  for (std::size_t i = 0; i < N; ++i) soma += Dig(d, i) * pesos[i];
  return soma;
}

// The first `quantos` digits with weights pesoInicial, pesoInicial - 1, ...
int SomaDecrescente(TDigitos d, std::size_t quantos, int pesoInicial) {
  int soma = 0;
  for (std::size_t i = 0; i < quantos; ++i) soma += Dig(d, i) * (pesoInicial - static_cast<int>(i));
  return soma;
}

// 11 - remainder; 0 when that is 10 or 11 (remainder 0 or 1).
int Modulo11(int soma) {
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// 11 - remainder; 10 and 11 become 0 and 1.
int Modulo11MenosDez(int soma) {
  const int v = 11 - soma % 11;
  return v >= 10 ? v - 10 : v;
}

bool Prefixo(TDigitos d, std::initializer_list<std::string_view> prefixos) {
  return std::any_of(prefixos.begin(), prefixos.end(),
                     [d](std::string_view p) { return d.substr(0, p.size()) == p; });
}

constexpr std::array<int, 8> k9a2 = {9, 8, 7, 6, 5, 4, 3, 2};

// Nine digits, the last Modulo11 of the eight before it with weights 9..2.
bool NoveDigitosModulo11(TDigitos d) {
  return d.size() == 9 && Dig(d, 8) == Modulo11(Soma(d, k9a2));
}

// Acre and Distrito Federal: 13 digits, two check digits.
bool TrezeDigitosDoisDV(TDigitos d) {
  constexpr std::array<int, 11> p1 = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  constexpr std::array<int, 12> p2 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 13 && Dig(d, 11) == Modulo11(Soma(d, p1)) &&
         Dig(d, 12) == Modulo11(Soma(d, p2));
}

bool AC(TDigitos d) { return Prefixo(d, {"01"}) && TrezeDigitosDoisDV(d); }
bool DF(TDigitos d) { return Prefixo(d, {"07", "08"}) && TrezeDigitosDoisDV(d); }

// Alagoas and Rio Grande do Norte: the sum times 10, modulo 11; 10 gives 0.
int DigitoVezesDez(int soma) {
  const int v = soma * 10 % 11;
  return v == 10 ? 0 : v;
}

bool AL(TDigitos d) {
  return d.size() == 9 && Prefixo(d, {"24"}) && Dig(d, 8) == DigitoVezesDez(Soma(d, k9a2));
}

bool RN(TDigitos d) {
  if (!Prefixo(d, {"20"})) return false;
  if (d.size() == 9) return Dig(d, 8) == DigitoVezesDez(Soma(d, k9a2));
  constexpr std::array<int, 9> p = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 10 && Dig(d, 9) == DigitoVezesDez(Soma(d, p));
}

// Amapá: a constant added to the sum and the digit for 11 depend on the number's range.
bool AP(TDigitos d) {
  if (d.size() != 9 || !Prefixo(d, {"03"})) return false;
  int numero = 0;
  for (std::size_t i = 0; i < 8; ++i) numero = numero * 10 + Dig(d, i);
  int p = 0, dv11 = 0;
  if (numero <= 3017000) {
    p = 5;
  } else if (numero <= 3019022) {
    p = 9;
    dv11 = 1;
  }
  int v = 11 - (p + Soma(d, k9a2)) % 11;
  if (v == 10) v = 0;
  if (v == 11) v = dv11;
  return Dig(d, 8) == v;
}

// Amazonas: a sum below 11 gives 11 - sum.
bool AM(TDigitos d) {
  if (d.size() != 9) return false;
  const int soma = Soma(d, k9a2);
  return Dig(d, 8) == (soma < 11 ? 11 - soma : Modulo11(soma));
}

// Bahia: 8 or 9 digits, the last two check digits, the last computed first. The first digit
// (8 digits) or the second (9 digits) picks modulo 10 (0-5, 8) or modulo 11 (6, 7, 9).
bool BA(TDigitos d) {
  const std::size_t n = d.size();
  if (n != 8 && n != 9) return false;
  const int chave = Dig(d, n == 8 ? 0 : 1);
  const bool mod10 = chave <= 5 || chave == 8;
  const auto digito = [mod10](int soma) { return mod10 ? (10 - soma % 10) % 10 : Modulo11(soma); };
  // The second over the body with weights n-1..2; the first over the body and the second
  // with weights n..2.
  const std::size_t corpo = n - 2;
  const int dv2 = digito(SomaDecrescente(d, corpo, static_cast<int>(n) - 1));
  const int dv1 = digito(SomaDecrescente(d, corpo, static_cast<int>(n)) + dv2 * 2);
  return Dig(d, n - 2) == dv1 && Dig(d, n - 1) == dv2;
}

bool CE(TDigitos d) { return NoveDigitosModulo11(d); }
bool ES(TDigitos d) { return NoveDigitosModulo11(d); }
bool MA(TDigitos d) { return Prefixo(d, {"12"}) && NoveDigitosModulo11(d); }
bool MS(TDigitos d) { return Prefixo(d, {"28", "50"}) && NoveDigitosModulo11(d); }
bool PA(TDigitos d) { return Prefixo(d, {"15"}) && NoveDigitosModulo11(d); }
bool PB(TDigitos d) { return NoveDigitosModulo11(d); }
bool PI(TDigitos d) { return NoveDigitosModulo11(d); }
bool SC(TDigitos d) { return NoveDigitosModulo11(d); }
bool SE(TDigitos d) { return NoveDigitosModulo11(d); }

// Goiás: remainder 1 gives 1 for the numbers 10103105-10119997, else 0; number 11094402
// takes 0 or 1.
bool GO(TDigitos d) {
  if (d.size() != 9 || !Prefixo(d, {"10", "11", "15"})) return false;
  if (d.substr(0, 8) == "11094402") return Dig(d, 8) <= 1;
  int numero = 0;
  for (std::size_t i = 0; i < 8; ++i) numero = numero * 10 + Dig(d, i);
  const int resto = Soma(d, k9a2) % 11;
  int v = 11 - resto;
  if (resto == 0) v = 0;
  if (resto == 1) v = numero >= 10103105 && numero <= 10119997 ? 1 : 0;
  return Dig(d, 8) == v;
}

// Minas Gerais: 13 digits. The first check digit is taken over the first 11 with a "0"
// after the third, weights 1,2 alternating, each product adding its digits; the second over
// the first 12 with weights 3,2,11..2.
bool MG(TDigitos d) {
  if (d.size() != 13) return false;
  std::array<int, 12> v{};
  for (std::size_t i = 0, j = 0; i < 11; ++i, ++j) {
    if (j == 3) v[j++] = 0;
    v[j] = Dig(d, i);
  }
  int soma = 0;
  for (std::size_t i = 0; i < 12; ++i) {
    const int produto = v[i] * (i % 2 == 0 ? 1 : 2);
    soma += produto / 10 + produto % 10;
  }
  const int dv1 = (10 - soma % 10) % 10;
  constexpr std::array<int, 12> p2 = {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return Dig(d, 11) == dv1 && Dig(d, 12) == Modulo11(Soma(d, p2));
}

// Mato Grosso: 11 digits, written with or without the leading zeros.
bool MT(TDigitos d) {
  if (d.size() < 9 || d.size() > 11) return false;
  std::array<char, 11> buf{};
  std::fill(buf.begin(), buf.end(), '0');
  std::copy(d.begin(), d.end(), buf.end() - static_cast<std::ptrdiff_t>(d.size()));
  const TDigitos n(buf.data(), buf.size());
  constexpr std::array<int, 10> p = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return Dig(n, 10) == Modulo11(Soma(n, p));
}

bool PR(TDigitos d) {
  constexpr std::array<int, 8> p1 = {3, 2, 7, 6, 5, 4, 3, 2};
  constexpr std::array<int, 9> p2 = {4, 3, 2, 7, 6, 5, 4, 3, 2};
  return d.size() == 10 && Dig(d, 8) == Modulo11(Soma(d, p1)) &&
         Dig(d, 9) == Modulo11(Soma(d, p2));
}

// Pernambuco: the current 9-digit form with two check digits, or the older 14-digit one.
bool PE(TDigitos d) {
  if (d.size() == 9) {
    constexpr std::array<int, 7> p1 = {8, 7, 6, 5, 4, 3, 2};
    return Dig(d, 7) == Modulo11(Soma(d, p1)) && Dig(d, 8) == Modulo11(Soma(d, k9a2));
  }
  constexpr std::array<int, 13> p = {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 14 && Dig(d, 13) == Modulo11MenosDez(Soma(d, p));
}

bool RJ(TDigitos d) {
  constexpr std::array<int, 7> p = {2, 7, 6, 5, 4, 3, 2};
  return d.size() == 8 && Dig(d, 7) == Modulo11(Soma(d, p));
}

bool RS(TDigitos d) {
  constexpr std::array<int, 9> p = {2, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 10 && Dig(d, 9) == Modulo11(Soma(d, p));
}

// Rondônia: the 14-digit form, or the older 9-digit one (3 municipality digits, 5 of the
// company, whose check digit covers the company digits only).
bool RO(TDigitos d) {
  if (d.size() == 9) {
    constexpr std::array<int, 5> p = {6, 5, 4, 3, 2};
    return Dig(d, 8) == Modulo11MenosDez(Soma(d.substr(3), p));
  }
  constexpr std::array<int, 13> p = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 14 && Dig(d, 13) == Modulo11MenosDez(Soma(d, p));
}

// Roraima: weights 1..8, modulo 9.
bool RR(TDigitos d) {
  constexpr std::array<int, 8> p = {1, 2, 3, 4, 5, 6, 7, 8};
  return d.size() == 9 && Prefixo(d, {"24"}) && Dig(d, 8) == Soma(d, p) % 9;
}

// São Paulo: check digits are the units of the remainder modulo 11.
constexpr std::array<int, 8> kSP1 = {1, 3, 4, 5, 6, 7, 8, 10};
bool SP(TDigitos d) {
  constexpr std::array<int, 11> p2 = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return d.size() == 12 && Dig(d, 8) == Soma(d, kSP1) % 11 % 10 &&
         Dig(d, 11) == Soma(d, p2) % 11 % 10;
}
// The rural producer's "P" + 12 digits, the 9th the check digit of the 8 before it.
bool SPProdutorRural(TDigitos d) {
  return d.size() == 12 && Dig(d, 8) == Soma(d, kSP1) % 11 % 10;
}

// Tocantins: 9 digits, or 11 with the company type (01, 02, 03, 99) at positions 3-4, which
// the check digit leaves out.
bool TO(TDigitos d) {
  if (d.size() == 9) return NoveDigitosModulo11(d);
  if (d.size() != 11) return false;
  const TDigitos tipo = d.substr(2, 2);
  if (tipo != "01" && tipo != "02" && tipo != "03" && tipo != "99") return false;
  std::array<char, 9> n{};
  std::copy_n(d.begin(), 2, n.begin());
  std::copy_n(d.begin() + 4, 7, n.begin() + 2);
  return NoveDigitosModulo11(TDigitos(n.data(), n.size()));
}

struct TRegra {
  std::string_view uf;
  bool (*valida)(TDigitos);
};

constexpr TRegra kRegras[] = {
    {"AC", AC}, {"AL", AL}, {"AP", AP}, {"AM", AM}, {"BA", BA}, {"CE", CE}, {"DF", DF},
    {"ES", ES}, {"GO", GO}, {"MA", MA}, {"MT", MT}, {"MS", MS}, {"MG", MG}, {"PA", PA},
    {"PB", PB}, {"PR", PR}, {"PE", PE}, {"PI", PI}, {"RJ", RJ}, {"RN", RN}, {"RS", RS},
    {"RO", RO}, {"RR", RR}, {"SC", SC}, {"SP", SP}, {"SE", SE}, {"TO", TO},
};

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool IEValida(const std::string& ie, const std::string& uf) {
  std::string estado;
  for (const char c : uf) estado += Maiuscula(c);
  const TRegra* regra = nullptr;
  for (const TRegra& r : kRegras)
    if (r.uf == estado) regra = &r;
  if (regra == nullptr) return false;

  std::string s;
  s.reserve(ie.size());
  for (const char c : ie) s += Maiuscula(c);
  const auto ini = std::find_if_not(s.begin(), s.end(), Branco);
  const auto fim = std::find_if_not(s.rbegin(), s.rend(), Branco).base();
  if (ini < fim && std::string_view(&*ini, static_cast<std::size_t>(fim - ini)) == "ISENTO")
    return true;
  s.erase(std::remove_if(s.begin(), s.end(),
                         [](char c) { return Branco(c) || c == '.' || c == '-' || c == '/' || c == ','; }),
          s.end());

  const bool rural = estado == "SP" && !s.empty() && s[0] == 'P';
  const TDigitos digitos = TDigitos(s).substr(rural ? 1 : 0);
  if (digitos.empty() ||
      !std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return rural ? SPProdutorRural(digitos) : regra->valida(digitos);
}

}  // namespace brasil
