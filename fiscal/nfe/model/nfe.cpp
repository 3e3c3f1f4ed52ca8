#include "fiscal/nfe/model/nfe.h"

namespace nfe {

namespace {
constexpr int kCodigoPaisBrasil = 1058;
}  // namespace

TNFe::TNFe() {
  Emit.EnderEmit.cPais = kCodigoPaisBrasil;
  Emit.EnderEmit.xPais = "BRASIL";
  Dest.EnderDest.cPais = kCodigoPaisBrasil;
  Dest.EnderDest.xPais = "BRASIL";
}

}  // namespace nfe
