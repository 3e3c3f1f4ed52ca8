// The batch wrapper the reception sends and the guide check validates: "<TLote_GNRE " with,
// for layout 2.00, versao="2.00", the GNRE namespace, and the guides (without their XML
// declarations) inside <guias>. Internal to the GNRE module.
#pragma once

#include <string>

#include "fiscal/gnre/conversao_gnre.h"

namespace gnre {

// The text without its XML declaration (the first "<?xml" up to the next "?>").
std::string SemDeclaracaoXml(const std::string& xml);
std::string MontarLoteGNRE(const std::string& guiasSemDeclaracao, TVersaoGNRE versao);

}  // namespace gnre
