#include "platform/rtl/resources.h"

#include <map>
#include <mutex>
#include <shared_mutex>

#include "platform/rtl/files.h"

namespace rtl {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// The one registry of the process: filled at start-up by the generated functions and only
// read afterwards; the lock keeps a late registration safe all the same.
struct TRegistry {
  std::shared_mutex lock;
  std::map<std::string, std::string_view> items;  // lower-case name -> bytes
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

void Resources::Register(std::string name, std::string_view data) {
  TRegistry& r = Registry();
  std::unique_lock guard(r.lock);
  auto [it, added] = r.items.emplace(Lower(name), data);
  if (!added && it->second != data) throw Exception("Resource " + name + " registered twice with different contents");
}

std::optional<std::string_view> Resources::Find(const std::string& name) {
  TRegistry& r = Registry();
  std::shared_lock guard(r.lock);
  const auto it = r.items.find(Lower(name));
  if (it == r.items.end()) return std::nullopt;
  return it->second;
}

std::string Resources::Load(const std::string& name, const std::string& overrideFile) {
  if (!overrideFile.empty() && FileExists(overrideFile)) return ReadFileBytes(overrideFile);
  if (const auto data = Find(name)) return std::string(*data);
  throw EResourceNotFound("Resource " + name + " not found");
}

}  // namespace rtl
