// Opening a registered screen for one modal use: created by name, used, and freed also
// when the use raises.
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/ui/telas.h"

namespace erp {

// `usa(tela)`'s result; rtl::Exception "<indisponivel> não disponível" when `classe` is not
// registered.
template <class F>
auto UsaTela(const std::string& classe, const std::string& indisponivel, F usa) {
  ui::TTela* t = ui::Telas().Cria(classe);
  if (!t) throw rtl::Exception(indisponivel + " não disponível");
  struct Libera {
    ui::TTela* t;
    ~Libera() { ui::Telas().Libera(t); }
  } libera{t};
  return usa(*t);
}

}  // namespace erp
