// The MDF-e component's error type: the core's, so callers that handle fiscal errors handle
// it too.
#pragma once

#include "fiscal/core/dfe_exception.h"

namespace mdfe {

class ERUViMDFeException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

}  // namespace mdfe
