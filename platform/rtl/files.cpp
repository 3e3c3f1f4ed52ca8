#include "platform/rtl/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_internal.h"

namespace fs = std::filesystem;

namespace rtl {

namespace {

using detail::OsReason;

bool StatPath(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes all of `size` bytes; false with errno set on failure.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t{1} << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Renames without replacing an existing target. Where the file system cannot do that
// atomically, the existence check and the rename are two steps.
bool RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from, to) == 0;
}

// A new file beside `target`, hidden and ending in ".tmp" so that folder scans by
// extension never pick it up. Returns -1 with errno set on failure.
int CreateTempBeside(const std::string& target, std::string& tempName) {
  const std::string folder = ExtractFilePath(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint64_t r = 0;
    if (::getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
      r ^= static_cast<uint64_t>(::getpid()) << 32 ^ static_cast<uint64_t>(attempt);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string name = folder + ".~qv";
    for (int i = 0; i < 16; ++i) name += kHex[(r >> (i * 4)) & 15];
    name += ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tempName = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Syncs and closes `fd`, then renames `tempName` to `target`. On failure the temporary is
// removed and errno tells why.
bool CommitTemp(int& fd, const std::string& tempName, const std::string& target, bool noReplace) {
  bool ok = ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  fd = -1;
  if (ok) {
    ok = noReplace ? RenameNoReplace(tempName.c_str(), target.c_str())
                   : ::rename(tempName.c_str(), target.c_str()) == 0;
    if (!ok) err = errno;
  }
  if (!ok) {
    ::unlink(tempName.c_str());
    errno = err;
  }
  return ok;
}

void AbandonTemp(int& fd, const std::string& tempName) {
  const int err = errno;
  CloseFd(fd);
  ::unlink(tempName.c_str());
  errno = err;
}

// ---- masks ----

// Code points, with each byte of an invalid sequence kept as a value no code point has.
std::u32string DecodeForMask(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool valid = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; valid && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (valid) {
      out.push_back(cp);
      i += static_cast<size_t>(len);
    } else {
      out.push_back(0x110000 + c);
      ++i;
    }
  }
  return out;
}

char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
  return c;
}

struct TMaskItem {
  enum Kind { Literal, Any, Star, Set };
  explicit TMaskItem(Kind k, char32_t c = 0) : kind(k), ch(c) {}

  Kind kind;
  char32_t ch;
  bool negate = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;

  bool Matches(char32_t c) const {
    switch (kind) {
      case Literal: return Fold(c) == Fold(ch);
      case Any: return true;
      case Star: return false;
      case Set: {
        const char32_t f = Fold(c);
        bool in = false;
        for (const auto& [lo, hi] : ranges) {
          if ((c >= lo && c <= hi) || (f >= Fold(lo) && f <= Fold(hi))) {
            in = true;
            break;
          }
        }
        return in != negate;
      }
    }
    return false;
  }
};

std::vector<TMaskItem> ParseMask(const std::u32string& m) {
  std::vector<TMaskItem> items;
  for (size_t i = 0; i < m.size(); ++i) {
    const char32_t c = m[i];
    if (c == '*') {
      if (items.empty() || items.back().kind != TMaskItem::Star) items.emplace_back(TMaskItem::Star);
    } else if (c == '?') {
      items.emplace_back(TMaskItem::Any);
    } else if (c == '[' && m.find(U']', i + 1) != std::u32string::npos) {
      TMaskItem set(TMaskItem::Set);
      size_t j = i + 1;
      if (m[j] == '!') {
        set.negate = true;
        ++j;
      }
      for (; m[j] != ']'; ++j) {
        if (j + 2 < m.size() && m[j + 1] == '-' && m[j + 2] != ']') {
          set.ranges.emplace_back(m[j], m[j + 2]);
          j += 2;
        } else {
          set.ranges.emplace_back(m[j], m[j]);
        }
      }
      items.push_back(std::move(set));
      i = j;
    } else {
      items.emplace_back(TMaskItem::Literal, c);
    }
  }
  return items;
}

}  // namespace

// ---- paths ----

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && path.back() == PathDelim) return path;
  return path + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  if (path.size() > 1 && path.back() == PathDelim) return path.substr(0, path.size() - 1);
  return path;
}

std::string ExtractFilePath(const std::string& path) {
  const size_t p = path.rfind(PathDelim);
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& path) {
  const size_t p = path.rfind(PathDelim);
  if (p == std::string::npos) return std::string();
  return p == 0 ? std::string(1, PathDelim) : path.substr(0, p);
}

std::string ExtractFileName(const std::string& path) {
  const size_t p = path.rfind(PathDelim);
  return p == std::string::npos ? path : path.substr(p + 1);
}

namespace {
// Offset of the extension's dot, or npos; only the name part is searched.
size_t ExtDot(const std::string& path) {
  const size_t slash = path.rfind(PathDelim);
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}
}  // namespace

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = ExtDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return path;
  fs::path p(path);
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec) p = cwd / p;
  }
  return p.lexically_normal().string();
}

std::string NormalizePathDelimiters(const std::string& path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '\\', PathDelim);
  return s;
}

// ---- files and folders ----

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(ExcludeTrailingPathDelimiter(path), ec);
  return DirectoryExists(path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool RemoveDir(const std::string& path) { return !path.empty() && ::rmdir(path.c_str()) == 0; }

bool RenameFile(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || newName.empty()) return false;
  return RenameNoReplace(oldName.c_str(), newName.c_str());
}

bool CopyFile(const std::string& src, const std::string& dst, bool failIfExists) {
  if (src.empty() || dst.empty()) return false;
  if (failIfExists && ::access(dst.c_str(), F_OK) == 0) return false;
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    CloseFd(in);
    return false;
  }
  std::string temp;
  int out = CreateTempBeside(dst, temp);
  if (out < 0) {
    CloseFd(in);
    return false;
  }
  std::string buf(size_t{1} << 20, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buf.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  CloseFd(in);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::futimens(out, times) == 0;
  if (!ok) {
    AbandonTemp(out, temp);
    return false;
  }
  return CommitTemp(out, temp, dst, failIfExists);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && !S_ISDIR(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
}

int64_t FileAgeUnix(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && !S_ISDIR(st.st_mode) ? static_cast<int64_t>(st.st_mtime) : -1;
}

// ---- masks and search ----

bool MatchesMask(const std::string& name, const std::string& mask) {
  const std::u32string s = DecodeForMask(name);
  const std::vector<TMaskItem> m = ParseMask(DecodeForMask(mask));
  // Greedy match that backtracks only to the last star: O(name × mask) at worst.
  size_t i = 0, j = 0, starJ = std::string::npos, starI = 0;
  while (i < s.size()) {
    if (j < m.size() && m[j].kind == TMaskItem::Star) {
      starJ = j++;
      starI = i;
    } else if (j < m.size() && m[j].Matches(s[i])) {
      ++i;
      ++j;
    } else if (starJ != std::string::npos) {
      j = starJ + 1;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j].kind == TMaskItem::Star) ++j;
  return j == m.size();
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask, bool recursive) {
  std::vector<std::string> found;
  const std::string root = folder.empty() ? std::string(".") : folder;
  const std::string prefix = folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder);
  const bool all = mask == "*.*";
  auto take = [&](const fs::directory_entry& e) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) return;
    const std::string name = e.path().filename().string();
    if (!all && !MatchesMask(name, mask)) return;
    std::string rel = e.path().string().substr(root.size());
    if (!rel.empty() && rel.front() == PathDelim) rel.erase(0, 1);
    found.push_back(prefix + rel);
  };
  std::error_code ec;
  const auto opts = fs::directory_options::skip_permission_denied;
  if (recursive) {
    for (fs::recursive_directory_iterator it(root, opts, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(root, opts, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// ---- program and temporary folders ----

std::string ProgramFileName() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramPath() { return ExtractFilePath(ProgramFileName()); }

std::string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  if (env && *env && DirectoryExists(env)) return IncludeTrailingPathDelimiter(env);
  return "/tmp/";
}

// ---- whole-file bytes ----

std::string ReadFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  int err = fd < 0 ? errno : 0;
  if (fd >= 0 && ::fstat(fd, &st) != 0) err = errno;
  else if (fd >= 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (err != 0) {
    CloseFd(fd);
    throw EFOpenError("Cannot open file \"" + path + "\". " + OsReason(err));
  }
  std::string out;
  // The size is a hint: /proc files report 0, and a file may grow while read.
  out.resize(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
  size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      CloseFd(fd);
      throw EInOutError("Cannot read file \"" + path + "\". " + OsReason(err));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  CloseFd(fd);
  out.resize(used);
  return out;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  auto fail = [&path](int err) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + OsReason(err));
  };
  if (path.empty()) fail(ENOENT);
  // Writing through a link replaces the file it points to, not the link.
  std::string target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) fail(EISDIR);
  std::string temp;
  int fd = CreateTempBeside(target, temp);
  if (fd < 0) fail(errno);
  if (!WriteAll(fd, bytes.data(), bytes.size()) || (existed && ::fchmod(fd, st.st_mode & 07777) != 0)) {
    AbandonTemp(fd, temp);
    fail(errno);
  }
  if (!CommitTemp(fd, temp, target, false)) fail(errno);
}

void AppendFileBytes(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
  int err = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) throw EFCreateError("Cannot create file \"" + path + "\". " + OsReason(err));
}

}  // namespace rtl
