#pragma once

// The accountant export's manifests on the MDF-e component (fiscal/mdfe).

#include <memory>

#include "emission/console/enviar_nota_eletronica.h"

namespace emission {

// A manifest list of its own MDF-e component, loaded one stored manifest at a time.
std::unique_ptr<IManifestosMDFe> NovosManifestosMDFe();

}  // namespace emission
