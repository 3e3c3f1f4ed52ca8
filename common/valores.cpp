#include "common/valores.h"

#include <cstddef>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace common {

namespace {

const rtl::TFormatSettings& Brasil() {
  static const rtl::TFormatSettings kBrasil = rtl::TFormatSettings::Brazil();
  return kBrasil;
}

// Adds one to a run of decimal digits ("" counts as 0).
void SomaUm(std::string& digitos) {
  for (std::size_t i = digitos.size(); i-- > 0;) {
    if (digitos[i] != '9') {
      ++digitos[i];
      return;
    }
    digitos[i] = '0';
  }
  digitos.insert(digitos.begin(), '1');
}

}  // namespace

double ArredondaValor(int casas, double valor) {
  const rtl::TFormatSettings& fs = Brasil();
  if (rtl::FloatToStr(valor, fs).find(',') == std::string::npos) return valor;

  // "-d,ddddddddddddddE+x": the 15 significant digits and the power of ten of the first.
  const std::string exp = rtl::FloatToStrF(valor, rtl::ffExponent, 15, 0, fs);
  const bool negativo = !exp.empty() && exp[0] == '-';
  const std::size_t e = exp.find('E');
  if (e == std::string::npos)
    throw rtl::EConvertError("'" + exp + "' is not a valid floating point value");
  std::string digitos;
  for (std::size_t i = 0; i < e; ++i)
    if (exp[i] >= '0' && exp[i] <= '9') digitos += exp[i];
  const int expoente = rtl::StrToInt(exp.substr(e + 1));

  // Digits kept: those before the point plus the decimals asked for.
  const long long mantidos = static_cast<long long>(expoente) + 1 - casas;
  std::string texto;
  if (mantidos >= static_cast<long long>(digitos.size())) {
    texto = digitos + "E" + std::to_string(expoente + 1 - static_cast<int>(digitos.size()));
  } else {
    if (mantidos < 0) return 0.0;  // the first dropped digit is a leading zero
    const std::size_t k = static_cast<std::size_t>(mantidos);
    std::string inteiro = digitos.substr(0, k);
    const char decide = digitos[k];
    const bool resto = digitos.find_first_not_of('0', k + 1) != std::string::npos;
    const bool ultimoImpar = k > 0 && (digitos[k - 1] - '0') % 2 == 1;
    if (decide > '5' || (decide == '5' && (resto || ultimoImpar))) SomaUm(inteiro);
    if (inteiro.empty()) return 0.0;
    texto = inteiro + "E" + std::to_string(casas);
  }
  double resultado = 0;
  if (!rtl::TryStrToFloat((negativo ? "-" : "") + texto, resultado, fs)) throw rtl::EOverflow();
  return resultado;
}

int CasasDecimaisFormato(const std::string& formato) {
  if (formato.empty()) return 3;
  int digitos = 0;
  for (const char c : formato)
    if (c >= '0' && c <= '9') ++digitos;
  return digitos - 1;
}

std::string TempoDecorrido(rtl::TDateTime inicio, rtl::TDateTime fim, bool soAnos) {
  if (inicio == 0) return "0 ano(s) ";
  const rtl::TDateTime ini = rtl::DateOf(inicio);
  rtl::TDateTime f = rtl::DateOf(fim);
  if (f < ini) f = ini;

  int yi, mi, di, yf, mf, df;
  rtl::DecodeDate(ini, yi, mi, di);
  rtl::DecodeDate(f, yf, mf, df);
  int anos = yf - yi;
  if (mf < mi || (mf == mi && df < di)) --anos;

  // Month by month from the anniversary, each step from the last (31/01 -> 28/02 -> 28/03),
  // so a month cut short at its end stays short.
  rtl::TDateTime d = rtl::IncYear(ini, anos);
  int meses = 0;
  int y, m, dia;
  rtl::DecodeDate(d, y, m, dia);
  while (y < yf || (y == yf && m < mf)) {
    d = rtl::IncMonth(d, 1);
    ++meses;
    rtl::DecodeDate(d, y, m, dia);
  }
  if (df < dia) {
    d = rtl::IncMonth(d, -1);
    --meses;
  }
  const int64_t dias = rtl::DaysBetween(d, f);

  if (soAnos) return anos != 0 ? rtl::IntToStr(anos) : "0," + rtl::IntToStr(meses);
  return rtl::IntToStr(anos) + " ano(s) " + rtl::IntToStr(meses) + " mês(es) e " +
         rtl::IntToStr(dias) + " dia(s).";
}

int DiasEntre(rtl::TDateTime dataA, rtl::TDateTime dataB) {
  // On the millisecond time line, so 10:00 minus 10:00 of the day before is 1 and never
  // 0,99999.
  const int64_t dias = rtl::DaysBetween(dataA, dataB);
  return static_cast<int>(dataA < dataB ? -dias : dias);
}

TVariante SeNulo(const TVariante& valor, const TVariante& substituto) {
  return std::holds_alternative<std::monostate>(valor) ? substituto : valor;
}

}  // namespace common
