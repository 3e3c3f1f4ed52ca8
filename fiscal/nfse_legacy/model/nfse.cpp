#include "fiscal/nfse_legacy/model/nfse.h"

namespace nfse_legacy {

// Out of line so that the many owned lists are built and freed in one place.
TNFSe::TNFSe() = default;
TNFSe::~TNFSe() = default;
TNFSe::TNFSe(const TNFSe&) = default;
TNFSe& TNFSe::operator=(const TNFSe&) = default;
TNFSe::TNFSe(TNFSe&&) noexcept = default;
TNFSe& TNFSe::operator=(TNFSe&&) noexcept = default;

}  // namespace nfse_legacy
