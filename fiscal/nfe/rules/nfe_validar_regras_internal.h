// Shared by the .cpp files of the business-rule check: the state of one Validar call, the
// comparison conventions every rule uses, and the rule groups each file supplies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/rules/nfe_validar_regras.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace nfe::regras {

// Amounts as raw ten-thousandths, wide enough that no sum of the note can overflow.
using TValor = __int128;
inline TValor V(rtl::Currency c) { return c.Raw(); }

// Tolerances in raw units.
inline constexpr TValor kTolerancia = 10;        // 0.001
inline constexpr TValor kToleranciaTotal = 90;   // 0.009, rule 610
inline constexpr TValor kToleranciaICMS = 100;   // 0.01, rule 528

// a and b differ when |a - b| exceeds the tolerance; greater and less when they differ in
// that direction.
inline bool Difere(TValor a, TValor b, TValor tol = kTolerancia) {
  const TValor d = a - b;
  return d > tol || -d > tol;
}
inline bool Maior(TValor a, TValor b, TValor tol = kTolerancia) { return a - b > tol; }
inline bool Menor(TValor a, TValor b, TValor tol = kTolerancia) { return b - a > tol; }

// Date-times on the millisecond line, so that "30 days" and "300 seconds" are exact.
std::int64_t EmMs(rtl::TDateTime dt);
inline constexpr std::int64_t kMsPorDia = 86400000;
// a - b is more than 30 days.
bool MaisDe30Dias(rtl::TDateTime a, rtl::TDateTime b);

bool Vazio(const std::string& s);        // empty once trimmed
bool IgualEX(const std::string& uf);     // "EX", any case
bool MesmoTexto(const std::string& a, const std::string& b);  // ASCII case ignored
// Letters and digits only, upper case: the form whose length tells CPF from CNPJ.
std::string Normalizado(const std::string& cnpjCpf);
// The integer of the first two characters of the code in decimal; 0 when not numeric.
int PrefixoMunicipio(int codigo);
// The IBGE code of an upper-case state abbreviation; 0 for anything else.
int CodigoIBGEDaUF(const std::string& uf);

bool VersaoAbaixoDe(const TNFe& nfe, int versaoCentesimos);  // 400 is layout 4.00

// The running sums and marks of the item loop (amounts in raw units).
struct TSomas {
  TValor vTotTrib = 0, vFrete = 0, vSeg = 0, vOutro = 0, vDesc = 0, vII = 0, vIPI = 0;
  TValor vIPIDevol = 0, vICMSDeson = 0;
  TValor vPISICMS = 0, vCOFINSICMS = 0;  // items that are not services
  TValor vPISISSQN = 0, vCOFINSISSQN = 0;  // service items
  TValor vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vFCP = 0, vFCPST = 0, vFCPSTRet = 0;
  TValor vICMSMonoReten = 0, vPISST = 0, vCOFINSST = 0, vProd = 0;
  bool combustivelOutraUF = false;  // read by rule 772
  bool faturamentoDireto = false;
  bool importacao = false;
};

struct TVerificacao {
  TVerificacao(const TNFe& n, const TNFeValidarRegrasConf& c, rtl::TDateTime a)
      : nfe(n), conf(c), agora(a) {}

  const TNFe& nfe;
  const TNFeValidarRegrasConf& conf;
  rtl::TDateTime agora;
  std::string erros;
  TSomas somas;

  void Erro(std::string_view mensagem);
  // mensagem ends with "[nItem: ".
  void ErroItem(std::string_view mensagem, int nItem);
};

// Identification, dates and parties.
void RegrasComuns(TVerificacao& v);
void RegrasModelo55(TVerificacao& v);
void RegrasCabecalho(TVerificacao& v);
void RegrasAutXML(TVerificacao& v);
void Regra772(TVerificacao& v);

// Items and totals.
void RegrasItens(TVerificacao& v);
void RegrasTotais(TVerificacao& v);

// Transport, billing, payments and the NFC-e group.
void RegraGrupoPagamento55(TVerificacao& v);  // 768 or 769
void RegrasVeiculoEFatura55(TVerificacao& v);  // 868, then the invoice rules
void RegrasNFCe(TVerificacao& v);
void RegrasTransportador(TVerificacao& v);
void RegrasPagamento(TVerificacao& v);

}  // namespace nfe::regras
