#include "platform/rtl/memoria.h"

#include <malloc.h>

namespace rtl {

bool ConfigurarAlocadorDeServico() {
#if defined(__GLIBC__)
  // Setting either turns off glibc's own adjustment of both, so the two go together: with
  // the trim threshold alone, every block from 128 KiB up would be mapped and unmapped.
  constexpr int kGuardarAte = 64 << 20;
  constexpr int kMapearDesde = 32 << 20;  // the largest glibc takes on 64-bit
  const bool guardou = mallopt(M_TRIM_THRESHOLD, kGuardarAte) == 1;
  const bool mapeou = mallopt(M_MMAP_THRESHOLD, kMapearDesde) == 1;
  return guardou && mapeou;
#else
  return true;
#endif
}

}  // namespace rtl
