// The error family of the fiscal-document core and of every document component. Callers
// catch ERUViDFeException to tell a fiscal failure from any other and show its Portuguese
// message unchanged; the message is the whole report (no codes, an empty one is allowed).
// Plain values: safe to copy and to throw across threads.
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"

namespace dfe {

class ERUViDFeException : public rtl::Exception {
public:
  // Strings are UTF-8 throughout, so the "native form" conversion keeps the text as it is.
  explicit ERUViDFeException(std::string message) : rtl::Exception(std::move(message)) {}

  // The base component's error routine raises through this form; the number is not used.
  static ERUViDFeException CreateDef(std::string message, int /*unused*/ = 0) {
    return ERUViDFeException(std::move(message));
  }
};

// The certificate does not allow its private key to be used or exported.
class ERUViDFeExceptionNoPrivateKey : public ERUViDFeException {
public:
  using ERUViDFeException::ERUViDFeException;
};

// The HTTPS exchange timed out ("Connection Time Out").
class ERUViDFeExceptionTimeOut : public ERUViDFeException {
public:
  using ERUViDFeException::ERUViDFeException;
};

}  // namespace dfe
