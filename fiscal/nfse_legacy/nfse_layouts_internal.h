// Shared by the writer and reader facades (nfse_w.cpp, nfse_r.cpp) only.
#pragma once

#include "fiscal/nfse_legacy/conversao.h"

namespace nfse_legacy::detail {

// The family's name as the refusals quote it ("ABRASFv1", "SP"...).
const char* NomeLayout(TLayOutXML layout);

}  // namespace nfse_legacy::detail
