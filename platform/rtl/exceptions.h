// The exception family that the whole system raises and catches. `Exception` carries the
// user-facing Portuguese `Message`; `EAbort` is the silent abort that ends an operation
// after its failure was already shown. Every component's own exceptions derive from here.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// Ends the current operation without showing anything; handlers let it pass silently.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
  explicit EAbort(std::string message) : Exception(std::move(message)) {}
};

// A text that is not a valid number, date or time, or a bad Format pattern.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list or collection.
class EArgumentOutOfRangeException : public Exception {
public:
  EArgumentOutOfRangeException() : Exception("Argument out of range") {}
  using Exception::Exception;
};

// File and stream failures: cannot open, create, read or write.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};
class EFOpenError : public EInOutError {
public:
  using EInOutError::EInOutError;
};
class EFCreateError : public EInOutError {
public:
  using EInOutError::EInOutError;
};

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

// The readable name of the exception's dynamic class ("std::out_of_range", "rtl::EAbort"),
// for logs that must tell a fault of the code from a failure the system expects.
std::string ClassName(const std::exception& e);

}  // namespace rtl
