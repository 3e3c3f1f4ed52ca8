// Byte streams: the abstract TStream with its read/write/seek contract, an in-memory stream,
// a string stream and a file stream. A stream object belongs to whoever created it and is
// passed by reference; none may be shared between threads without the caller's lock.
// On Linux a TFileStream is a plain file descriptor (opened close-on-exec); the original's
// share modes have no equivalent and do not exist here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace rtl {

// A short ReadBuffer/WriteBuffer, or an OS read/write failure.
class EReadError : public EInOutError {
public:
  using EInOutError::EInOutError;
};
class EWriteError : public EInOutError {
public:
  using EInOutError::EInOutError;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  TStream() = default;
  virtual ~TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to `count` bytes at the position and advances it; returns how many were read
  // (0 at the end or when count <= 0). Raises EReadError on an OS failure.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes `count` bytes at the position (growing the stream) and advances it; returns how
  // many were written. Raises EWriteError on an OS failure.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position and returns the new one. The position may pass the end (a later
  // write fills the gap with zeros); a negative result raises EInOutError.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size() const = 0;
  // Truncates or extends (with zeros); the position is kept, moved back to the new end if
  // it was past it.
  virtual void SetSize(int64_t size) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }

  // Reads exactly `count` bytes or raises EReadError("Stream read error").
  void ReadBuffer(void* buffer, int64_t count);
  // Writes exactly `count` bytes or raises EWriteError("Stream write error").
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies `count` bytes from the source's position; count <= 0 copies the whole source
  // from its start. Returns the bytes copied; a short source raises EReadError.
  int64_t CopyFrom(TStream& source, int64_t count);
  // The bytes from the position to the end; the position ends at the end.
  std::string ReadAll();
  void WriteString(const std::string& bytes);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;

  // The whole content. Changing it through the mutable form keeps the position as it is.
  const std::string& Bytes() const { return data_; }
  std::string& Bytes() { return data_; }

  // Replaces the content with the file's bytes (EFOpenError when it cannot be read), or
  // with the whole source stream from its start; the position goes to 0.
  void LoadFromFile(const std::string& path);
  void LoadFromStream(TStream& source);
  // Writes the whole content, whatever the position: to a file (replaced atomically, as
  // WriteFileBytes; EFCreateError on failure) or at the target stream's position.
  void SaveToFile(const std::string& path) const;
  void SaveToStream(TStream& target) const;
  void Clear();

protected:
  std::string data_;
  int64_t pos_ = 0;
};

// A memory stream built from a string; DataString() is the whole content.
class TStringStream : public TMemoryStream {
public:
  TStringStream() = default;
  explicit TStringStream(std::string data) { data_ = std::move(data); }
  const std::string& DataString() const { return data_; }
};

enum TFileMode : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,  // creates or truncates, then reads and writes
};

// A file opened for the life of the object. Open failures raise
// EFOpenError("Cannot open file \"<path>\". <OS reason>") or, with fmCreate,
// EFCreateError("Cannot create file \"<path>\". <OS reason>"); a folder is refused.
class TFileStream : public TStream {
public:
  TFileStream(const std::string& path, uint16_t mode);
  ~TFileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override;
  void SetSize(int64_t size) override;

private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace rtl
