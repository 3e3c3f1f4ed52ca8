// Text between the std::string models (UTF-8) and Qt. Text that is not valid UTF-8 is shown
// as Windows-1252, the rule the rest of the system reads outside text with.
#pragma once

#include <QString>
#include <string>

#include "platform/rtl/strings.h"

namespace ui::qt {

inline QString ToQString(const std::string& s) {
  return QString::fromStdString(rtl::DecodeAnsiFallback(s));
}

inline std::string FromQString(const QString& s) { return s.toStdString(); }

}  // namespace ui::qt
