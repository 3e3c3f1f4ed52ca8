// Named text resources compiled into the program (see qv_resources in the build), each of
// which a file may override. Names are compared without ASCII case. Registration runs
// before other threads start (the generated registration functions, called from start-up);
// Find and Load may then be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace rtl {

class EResourceNotFound : public Exception {
public:
  using Exception::Exception;
};

class Resources {
public:
  // `data` must outlive the program (the generated arrays are static). Registering the same
  // bytes again is ignored; a name registered twice with different bytes raises Exception.
  static void Register(std::string name, std::string_view data);
  static std::optional<std::string_view> Find(const std::string& name);
  // The bytes of `overrideFile` when it is given and exists (EFOpenError when it cannot be
  // read), else the embedded resource, else EResourceNotFound("Resource <name> not found").
  static std::string Load(const std::string& name, const std::string& overrideFile = "");
};

}  // namespace rtl
