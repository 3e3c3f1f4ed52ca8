#include "fiscal/cte/ini/cte_ini_internal.h"

#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::ini {

std::string Secao(const std::string& prefixo, std::initializer_list<int> indices, int digitos) {
  std::string s = prefixo;
  for (const int i : indices) {
    std::string n = std::to_string(i);
    if (static_cast<int>(n.size()) < digitos) n.insert(0, digitos - n.size(), '0');
    s += n;
  }
  return s;
}

double LerDecimal(const std::string& texto) { return nfe::intercambio::LerNumero(texto); }

rtl::Currency LerMoeda(const std::string& texto) { return nfe::intercambio::LerMoeda(texto); }

namespace {

std::string Separadores(const std::string& texto) {
  const rtl::TFormatSettings& fs = rtl::DefaultFormatSettings();
  std::string s = rtl::Trim(texto);
  for (char& c : s) {
    if (c == '/' || c == '-' || c == '.') c = fs.DateSeparator;
    else if (c == ':') c = fs.TimeSeparator;
  }
  return s;
}

}  // namespace

rtl::TDateTime LerData(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t == "0") return 0;
  return rtl::StrToDateTime(Separadores(t));
}

rtl::TDateTime LerHora(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t == "0") return 0;
  return rtl::StrToTime(Separadores(t));
}

std::string Decimal(double v) { return rtl::FloatToStr(v); }
std::string Moeda(rtl::Currency v) { return rtl::CurrToStr(v); }
std::string Data(rtl::TDateTime v) { return rtl::DateToStr(v); }
std::string DataHora(rtl::TDateTime v) { return rtl::DateTimeToStr(v); }
std::string Hora(rtl::TDateTime v) { return rtl::TimeToStr(v); }

}  // namespace cte::ini
