#include "tests/support/test_support.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace qvtest {

TTempDir::TTempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("qvtest-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string FixturePath(const std::string& relative) {
  return std::string(QV_SOURCE_DIR) + "/tests/fixtures/" + relative;
}

std::string SchemasDir() {
  if (const char* env = std::getenv("QUORVANTIX_SCHEMAS"); env && *env) {
    return fs::is_directory(env) ? std::string(env) : std::string();
  }
  fs::path p = fs::path(QV_SOURCE_DIR).parent_path() / "shared" / "schemas";
  return fs::is_directory(p) ? p.string() : std::string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

void WaitForNextSecond() {
  const std::time_t start = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const auto next = std::chrono::system_clock::from_time_t(start + 1);
  // A sleep may end a little early on some clocks: check, and sleep what remains.
  while (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) <= start)
    std::this_thread::sleep_until(next + std::chrono::milliseconds(1));
}

}  // namespace qvtest
