// The exception of the CIOT component's own checks.
#pragma once

#include "fiscal/core/dfe_exception.h"

namespace ciot {

class ERUViCIOTException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

}  // namespace ciot
