#include "printing/base/textos_internal.h"

namespace printing {

const rtl::TFormatSettings& Brasil() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

std::string Data(rtl::TDateTime dt) { return rtl::FormatDateTime("dd/mm/yyyy", dt, Brasil()); }

std::string DataHora(rtl::TDateTime dt) {
  return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dt, Brasil());
}

std::string DataHoraRegional(rtl::TDateTime dt) { return rtl::DateTimeToStr(dt, Brasil()); }

}  // namespace printing
