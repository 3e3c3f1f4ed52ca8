// Helpers shared by the test programs: temporary folders, fixture and schema paths.
// Tests write only under a TTempDir; the source tree and ../shared are read-only.
#pragma once

#include <string>

namespace qvtest {

// A fresh folder under the system temporary folder, removed with everything in it on
// destruction. Path() ends without a separator.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// tests/fixtures/<relative> in the source tree.
std::string FixturePath(const std::string& relative);

// The official schemas folder: $QUORVANTIX_SCHEMAS, else ../shared/schemas beside the
// checkout; empty when neither exists.
std::string SchemasDir();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Returns once the wall clock is in a later second than when called: what is stamped from
// then on (a note's emission time, and so its digest) differs from what was stamped before.
void WaitForNextSecond();

}  // namespace qvtest

// Skips the current test, naming the folder looked for, when the schemas are missing.
#define QV_REQUIRE_SCHEMAS()                                                              \
  do {                                                                                    \
    if (::qvtest::SchemasDir().empty())                                                   \
      GTEST_SKIP() << "schemas folder not found: set QUORVANTIX_SCHEMAS or provide "      \
                      "../shared/schemas beside the checkout";                            \
  } while (0)
