// Helpers shared by the .cpp files of the event lot (env_evento*.cpp): those of the note
// interchange (telling INI text, JSON text and file names apart, reading a text file, the
// lenient number readers) and the date and integer readers of the event formats. Pure
// functions. Not for use outside fiscal/nfe/eventos.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace nfe::eventos {

// The helpers shared with the note interchange (texto_intercambio.h).
using intercambio::LerArquivoTexto;
using intercambio::LerMoeda;
using intercambio::LerNumero;
using intercambio::PareceIni;
using intercambio::PareceJson;
using intercambio::PodeSerArquivo;

// The Brazilian short date and time ("dd/mm/yyyy hh:nn:ss"), with ".", "-" and "/" accepted
// as date separators and a trailing time-zone designator ignored, or else ISO 8601 (the
// wall-clock time as written). Empty, "0" or unreadable: 0 (no date).
rtl::TDateTime LerDataHora(const std::string& texto);
// A trimmed text of digits only as a number; anything else (or out of range) gives `padrao`.
int64_t LerInteiro(const std::string& texto, int64_t padrao);

}  // namespace nfe::eventos
