#include "platform/brasil/documentos.h"

#include <algorithm>
#include <string_view>

namespace brasil {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool SoDigitos(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), Digito); }

// A character's value in the check sums: its code minus that of "0", so digits count 0-9
// and the alphanumeric CNPJ's letters 17 ("A") to 42 ("Z").
int Valor(char c) { return static_cast<unsigned char>(c) - '0'; }

std::string SemCaracteres(const std::string& texto, std::string_view remover) {
  std::string out;
  out.reserve(texto.size());
  for (const char c : texto)
    if (remover.find(c) == std::string_view::npos) out += c;
  return out;
}

// Modulo-11 check digit of `texto`, weights from its last character 2, 3, ... up to
// pesoMaximo and starting again at 2; remainder 0 or 1 gives 0, otherwise 11 - remainder.
int Modulo11Documentos(std::string_view texto, int pesoMaximo) {
  int soma = 0;
  int peso = 2;
  for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
    soma += Valor(*it) * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

struct TFaixa {
  int inicio, fim;
};

// Prefixes GS1 has assigned (GS1 prefix list as published up to 2024): member
// organisations, restricted circulation (020-029, 040-049, 200-299), the global office
// (950-951, 960-969 for GTIN-8), serial publications and books (977-979), refund receipts
// (980) and coupons (050-059, 981-984, 990-999). The gaps between them are unassigned.
constexpr TFaixa kPrefixosGS1[] = {
    {0, 139},   {200, 379}, {380, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
    {400, 440}, {450, 471}, {474, 499}, {500, 509}, {520, 521}, {528, 531}, {535, 535},
    {539, 549}, {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 609},
    {611, 613}, {615, 632}, {640, 649}, {680, 681}, {690, 709}, {729, 746}, {750, 750},
    {754, 755}, {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786},
    {789, 790}, {800, 850}, {858, 860}, {865, 865}, {867, 881}, {883, 885}, {888, 888},
    {890, 890}, {893, 894}, {896, 896}, {899, 919}, {930, 951}, {955, 955}, {958, 958},
    {960, 969}, {977, 984}, {990, 999},
};

}  // namespace

bool CNPJValido(const std::string& cnpj) {
  const std::string s = SemCaracteres(cnpj, "./-");
  if (s.size() != 14 || s == "00000000000000") return false;
  for (std::size_t i = 0; i < 14; ++i) {
    const char c = s[i];
    if (!Digito(c) && !(i < 12 && c >= 'A' && c <= 'Z')) return false;
  }
  const std::string_view v = s;
  return Valor(s[12]) == Modulo11Documentos(v.substr(0, 12), 9) && Valor(s[13]) == Modulo11Documentos(v.substr(0, 13), 9);
}

bool CPFValido(const std::string& cpf) {
  const std::string s = SemCaracteres(cpf, ".-");
  if (s.size() != 11 || !SoDigitos(s)) return false;
  if (std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; })) return false;
  const std::string_view v = s;
  return Valor(s[9]) == Modulo11Documentos(v.substr(0, 9), 11) && Valor(s[10]) == Modulo11Documentos(v.substr(0, 10), 11);
}

bool GTINValido(const std::string& gtin) {
  const std::size_t n = gtin.size();
  if ((n != 8 && n != 12 && n != 13 && n != 14) || !SoDigitos(gtin)) return false;
  int soma = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) soma += Valor(gtin[n - 2 - i]) * (i % 2 == 0 ? 3 : 1);
  return Valor(gtin[n - 1]) == (10 - soma % 10) % 10;
}

bool PrefixoGTINValido(const std::string& gtin) {
  const std::size_t n = gtin.size();
  if ((n != 8 && n != 12 && n != 13 && n != 14) || !SoDigitos(gtin)) return false;
  // A GTIN-12 is the GTIN-13 with a leading zero: its prefix is "0" and its first two digits.
  const std::size_t ini = n == 14 ? 1 : 0;
  int p = 0;
  for (std::size_t i = ini; i < ini + (n == 12 ? 2 : 3); ++i) p = p * 10 + Valor(gtin[i]);
  return std::any_of(std::begin(kPrefixosGS1), std::end(kPrefixosGS1),
                     [p](const TFaixa& f) { return p >= f.inicio && p <= f.fim; });
}

}  // namespace brasil
