// Small helpers several rtl files share; never included from outside rtl.
#pragma once

#include <cstring>
#include <string>

namespace rtl::detail {

// Spaces and control characters, as the runtime's trimming treats them.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The system's text for an errno value.
inline std::string OsReason(int err) {
  char buf[256];
  return strerror_r(err, buf, sizeof buf);
}

}  // namespace rtl::detail
