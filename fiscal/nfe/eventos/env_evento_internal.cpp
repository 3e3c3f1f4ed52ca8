#include "fiscal/nfe/eventos/env_evento_internal.h"

#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe::eventos {

rtl::TDateTime LerDataHora(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  if (s.empty() || s == "0") return 0;

  std::string data = s;
  std::string hora;
  if (const std::size_t p = s.find_first_of(" T"); p != std::string::npos) {
    data = s.substr(0, p);
    hora = rtl::Trim(s.substr(p + 1));
    // The time-zone designator after the time: "Z", "+hh:mm", "-hh:mm", "+hhmm".
    if (const std::size_t fuso = hora.find_first_of("Zz+-"); fuso != std::string::npos)
      hora = rtl::Trim(hora.substr(0, fuso));
  }
  for (char& c : data)
    if (c == '.' || c == '-') c = '/';
  rtl::TDateTime dt = 0;
  if (rtl::TryStrToDateTime(hora.empty() ? data : data + " " + hora, dt,
                            rtl::TFormatSettings::Brazil()))
    return dt;
  if (rtl::TryISO8601ToDate(s, dt)) return dt;
  return 0;
}

int64_t LerInteiro(const std::string& texto, int64_t padrao) {
  const std::string s = rtl::Trim(texto);
  if (!rtl::StrIsNumber(s)) return padrao;
  int64_t v = 0;
  return rtl::TryStrToInt64(s, v) ? v : padrao;
}

}  // namespace nfe::eventos
