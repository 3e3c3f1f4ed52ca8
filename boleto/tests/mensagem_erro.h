// The message of the exception of class E that `f` raises, or "(nada levantado)".
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"

namespace boleto::testes {

template <class E = rtl::Exception, class F>
std::string Mensagem(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  return "(nada levantado)";
}

}  // namespace boleto::testes
