// The exception of the CT-e units' own checks.
#pragma once

#include "fiscal/core/dfe_exception.h"

namespace cte {

class ERUViCTeException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

}  // namespace cte
