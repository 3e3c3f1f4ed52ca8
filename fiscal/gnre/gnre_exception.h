// The GNRE component's error type: the core's, so callers that handle fiscal errors handle
// it too.
#pragma once

#include "fiscal/core/dfe_exception.h"

namespace gnre {

class ERUViGNREException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

}  // namespace gnre
