#include "platform/rtl/exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace rtl {

std::string ClassName(const std::exception& e) {
  const char* bruto = typeid(e).name();
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(bruto, nullptr, nullptr, &estado),
                                             std::free);
  return estado == 0 && nome ? std::string(nome.get()) : std::string(bruto);
}

}  // namespace rtl
