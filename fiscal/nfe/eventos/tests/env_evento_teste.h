// What the INI and JSON reader tests of the event lot share.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/exceptions.h"

namespace nfe_teste {

// The message of the rtl::Exception the call raises, or "(no exception)".
inline std::string Erro(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(no exception)";
}

}  // namespace nfe_teste
