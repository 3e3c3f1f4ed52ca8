// TFormatSettings: the number and date conventions that every conversion takes explicitly.
// The process-wide default is the Brazilian one and never comes from the OS locale; it is
// set once at start-up, before other threads run, and only read afterwards.
#pragma once

#include <array>
#include <string>

namespace rtl {

struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ';';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string CurrencyString = "R$";
  // 0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$"
  unsigned char CurrencyFormat = 2;
  // 0 "(R$1)", 1 "-R$1", ... as the original; 9 "-R$ 1"
  unsigned char NegCurrFormat = 9;
  unsigned char CurrencyDecimals = 2;
  // Index 0 is January (and Sunday for the day names).
  std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                              "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março",    "abril",
                                             "maio",    "junho",     "julho",    "agosto",
                                             "setembro", "outubro",  "novembro", "dezembro"};
  std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira",
                                          "quarta-feira", "quinta-feira",  "sexta-feira",
                                          "sábado"};
  // Two-digit years below (current year - 2000 + TwoDigitYearCenturyWindow) are 20xx.
  int TwoDigitYearCenturyWindow = 50;

  // The Brazilian defaults above.
  static TFormatSettings Brazil() { return TFormatSettings{}; }
  // "." for decimals, no thousands separator, ISO-like dates: for wire formats.
  static TFormatSettings Invariant();
};

// The process-wide default (Brazilian unless SetDefaultFormatSettings changed it).
const TFormatSettings& DefaultFormatSettings();
void SetDefaultFormatSettings(const TFormatSettings& fs);

}  // namespace rtl
