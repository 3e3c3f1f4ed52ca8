// The NF-e member of the core's event-code registry: the NF-e table of six-digit tpEvento
// codes and its registration under the model name "NFe". The lookup is pure over a constant
// table; RegistrarConversoesNFe writes the core's process-wide registry and so belongs to
// program start-up, before other threads run (the rule of RegistrarStrToTpEventoDFe).
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

// The event type of an NF-e event code, compared ignoring case and without trimming: a listed
// code gives its type with ok true ("-99999" is listed and gives teNaoMapeado); any other text,
// "" included, gives teNaoMapeado with ok false. Codes of other models sharing a number with an
// NF-e event ("610600", "610500") give the NF-e meaning.
dfe::RODAdUzodOrurov StrToTpEventoNFe(bool& ok, const std::string& s);

// Registers StrToTpEventoNFe with the core under "NFe", so that
// dfe::StrToTpEventoDFe(ok, code, "NFe") reaches it. Calling it again does nothing.
void RegistrarConversoesNFe();

}  // namespace nfe
