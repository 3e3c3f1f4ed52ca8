// The CNG/NCrypt crypto back end. Windows key storage providers do not exist on Linux:
// every operation refuses with the base back end's texts naming this class, and cryOpenSSL
// carries the certificate work alone.
#pragma once

#include <string>

#include "fiscal/core/dfe_ssl.h"

namespace dfe {

class TDFeWinSecCNGCrypt : public TDFeSSLCryptClass {
public:
  using TDFeSSLCryptClass::TDFeSSLCryptClass;
  std::string ClassName() const override { return "TDFeWinSecCNGCrypt"; }
};

}  // namespace dfe
