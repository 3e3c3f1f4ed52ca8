#include "tests/peers/peers.h"

namespace qvtest {

std::string PkiDir() { return QV_PKI_DIR; }

std::string PkiFile(const std::string& name) { return PkiDir() + "/" + name; }

}  // namespace qvtest
