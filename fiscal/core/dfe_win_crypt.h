// The CryptoAPI crypto back end. Windows certificate stores, CSP keys and the A3 token PIN
// do not exist on Linux: every operation refuses with the base back end's texts naming this
// class, and cryOpenSSL carries the certificate work alone.
#pragma once

#include <string>

#include "fiscal/core/dfe_ssl.h"

namespace dfe {

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
  using TDFeSSLCryptClass::TDFeSSLCryptClass;
  std::string ClassName() const override { return "TDFeWinCrypt"; }
};

}  // namespace dfe
