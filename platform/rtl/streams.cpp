#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/rtl/files.h"
#include "platform/rtl/rtl_internal.h"

namespace rtl {

namespace {

using detail::OsReason;

[[noreturn]] void ThrowBadPosition() { throw EInOutError("Invalid stream position"); }

// Base + offset, refusing overflow and results before the start.
int64_t OffsetFrom(int64_t base, int64_t offset) {
  int64_t result;
  if (__builtin_add_overflow(base, offset, &result) || result < 0) ThrowBadPosition();
  return result;
}

}  // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || (count > 0 && Read(buffer, count) != count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count > 0 && Write(buffer, count) != count)) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr int64_t kChunk = int64_t{1} << 20;
  std::string buf(static_cast<size_t>(std::min(count, kChunk)), '\0');
  for (int64_t left = count; left > 0;) {
    const int64_t n = std::min(left, kChunk);
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

std::string TStream::ReadAll() {
  std::string out;
  const int64_t left = Size() - Position();
  if (left > 0) {
    out.resize(static_cast<size_t>(left));
    out.resize(static_cast<size_t>(Read(out.data(), left)));
  }
  // Devices and /proc files report no size: read on until the end.
  char chunk[65536];
  for (int64_t n; (n = Read(chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<size_t>(n));
  return out;
}

void TStream::WriteString(const std::string& bytes) {
  WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- TMemoryStream ----

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t size = Size();
  if (count <= 0 || pos_ >= size) return 0;
  const int64_t n = std::min(count, size - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const auto* src = static_cast<const char*>(buffer);
  // Growing may move the buffer: copy first when the source lies inside it.
  std::string alias;
  std::less<const char*> before;
  if (!data_.empty() && !before(src, data_.data()) && before(src, data_.data() + data_.size())) {
    alias.assign(src, static_cast<size_t>(count));
    src = alias.data();
  }
  const int64_t end = OffsetFrom(pos_, count);
  if (end > Size()) data_.resize(static_cast<size_t>(end), '\0');
  std::memcpy(data_.data() + pos_, src, static_cast<size_t>(count));
  pos_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Size();
  pos_ = OffsetFrom(base, offset);
  return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) ThrowBadPosition();
  data_.resize(static_cast<size_t>(size), '\0');
  pos_ = std::min(pos_, size);
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  data_ = ReadFileBytes(path);
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  std::string bytes = source.ReadAll();
  data_ = std::move(bytes);
  pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const { WriteFileBytes(path, data_); }

void TMemoryStream::SaveToStream(TStream& target) const {
  target.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& path, uint16_t mode) : path_(path) {
  const bool create = (mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (mode & 3) {
      case fmOpenWrite: flags |= O_WRONLY; break;
      case fmOpenReadWrite: flags |= O_RDWR; break;
      default: flags |= O_RDONLY; break;
    }
  }
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  int err = fd_ < 0 ? errno : 0;
  if (fd_ >= 0) {
    struct stat st;
    if (::fstat(fd_, &st) != 0) err = errno;
    else if (S_ISDIR(st.st_mode)) err = EISDIR;
    if (err != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (err != 0) {
    if (create) throw EFCreateError("Cannot create file \"" + path + "\". " + OsReason(err));
    throw EFOpenError("Cannot open file \"" + path + "\". " + OsReason(err));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  auto* dst = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const ssize_t n = ::read(fd_, dst + done, want);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw EReadError("Stream read error. " + path_ + ": " + OsReason(err));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  const auto* src = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const ssize_t n = ::write(fd_, src + done, want);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw EWriteError("Stream write error. " + path_ + ": " + OsReason(err));
    }
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) ThrowBadPosition();
  return pos;
}

int64_t TFileStream::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    throw EInOutError("Stream size error. " + path_ + ": " + OsReason(err));
  }
  return st.st_size;
}

void TFileStream::SetSize(int64_t size) {
  if (size < 0) ThrowBadPosition();
  const int64_t pos = Position();
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    const int err = errno;
    throw EWriteError("Stream write error. " + path_ + ": " + OsReason(err));
  }
  if (pos > size) Seek(size, soBeginning);
}

}  // namespace rtl
