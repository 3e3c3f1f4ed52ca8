// Compression on zlib and ZIP archives on libzip: gzip, zlib and raw deflate streams, a
// format-detecting Decompress, and in-memory ZIP reading and writing. Free functions are
// safe from any thread; a TZipReader or TZipWriter belongs to one thread at a time.
// Every decompression stops at a maximum output size, so a small hostile input cannot
// exhaust memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

// Corrupt, truncated or oversized compressed data, or a ZIP that cannot be read or written.
class ECompressionError : public Exception {
public:
  using Exception::Exception;
};

// Default cap of any decompressed output: 512 MiB.
inline constexpr int64_t kMaxDecompressedSize = int64_t{512} << 20;

// level: -1 is zlib's default (6), 0 stores, 1 fastest .. 9 smallest; other values raise.
std::string GZipCompress(std::string_view bytes, int level = -1);
// The gzip header's fields that tell where and when a stream was made. zlib writes the
// machine's system code (3 here); a neutral header says modification time 0, extra flags 0
// and system 255 ("unknown"), as services that compare the bytes they receive expect.
enum class TGZipCabecalho { Zlib, Neutro };
std::string GZipCompress(std::string_view bytes, int level, TGZipCabecalho cabecalho);
std::string ZlibCompress(std::string_view bytes, int level = -1);
std::string DeflateRaw(std::string_view bytes, int level = -1);

// Raise ECompressionError on bad or truncated data, on bytes after the end of the stream,
// and when the output would pass maxSize. GZipDecompress reads every member of a
// multi-member file.
std::string GZipDecompress(std::string_view bytes, int64_t maxSize = kMaxDecompressedSize);
std::string ZlibDecompress(std::string_view bytes, int64_t maxSize = kMaxDecompressedSize);
std::string InflateRaw(std::string_view bytes, int64_t maxSize = kMaxDecompressedSize);

// Detects by magic: gzip (1f 8b), the first file of a ZIP archive ("PK\3\4"), a zlib
// stream (valid header, falling back to raw deflate if it fails), else raw deflate.
std::string Decompress(std::string_view bytes, int64_t maxSize = kMaxDecompressedSize);

// Reads a ZIP archive held in memory. Names are UTF-8 (names without the UTF-8 flag that
// are not valid UTF-8 are read as CP437, the format's default). Indexes run 0..Count()-1;
// a bad index raises EArgumentOutOfRangeException. Read checks each entry's CRC.
class TZipReader {
public:
  // Raise ECompressionError when the data is not a readable archive.
  explicit TZipReader(std::string bytes);
  static TZipReader FromFile(const std::string& path);  // EFOpenError when missing
  ~TZipReader();
  TZipReader(TZipReader&&) noexcept;
  TZipReader& operator=(TZipReader&&) noexcept;
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  int Count() const;
  std::string Name(int index) const;
  // Uncompressed size as recorded in the archive.
  int64_t Size(int index) const;
  // -1 when no entry has exactly this name.
  int IndexOf(const std::string& name) const;
  // The entry's bytes; ECompressionError when corrupt or larger than maxSize, or (by name)
  // when missing.
  std::string Read(int index, int64_t maxSize = kMaxDecompressedSize) const;
  std::string Read(const std::string& name, int64_t maxSize = kMaxDecompressedSize) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds a ZIP archive of deflated entries with UTF-8 names, each dated with the time it
// was added. Adding an existing name replaces that entry. Saving may be repeated.
class TZipWriter {
public:
  TZipWriter();
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  void Add(const std::string& name, std::string bytes);
  // ECompressionError when the archive cannot be built; SaveToFile replaces the file
  // atomically (EFCreateError on failure).
  std::string SaveToBytes() const;
  void SaveToFile(const std::string& path) const;

private:
  struct Entry {
    std::string name;
    std::string bytes;
    int64_t time;  // seconds since 1970
  };
  std::vector<Entry> entries_;
};

}  // namespace rtl
