// Conversions between the models' UTF-8 strings and Qt's, shared by the views.
#pragma once

#include <QString>
#include <string>

namespace monitor::qt_texto {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace monitor::qt_texto
