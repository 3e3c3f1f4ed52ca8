#include "platform/rtl/compression.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/rtl/encoding.h"
#include "tests/support/test_support.h"

namespace rtl {
namespace {

// Made with an independent zlib binding (Python's gzip, zlib and zipfile modules).
const std::string kPlain = "Nota fiscal eletr\xc3\xb4nica\n";
const std::string kGZip(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xf3\xcb\x2f\x49\x54\x48\xcb\x2c\x4e\x4e\xcc\x51\x48\xcd\x49\x2d"
    "\x29\x3a\xbc\x25\x2f\x33\x39\x91\x0b\x00\xfe\xd2\xcd\xb3\x18\x00\x00\x00",
    44);
const std::string kZlib(
    "\x78\x9c\xf3\xcb\x2f\x49\x54\x48\xcb\x2c\x4e\x4e\xcc\x51\x48\xcd\x49\x2d\x29\x3a\xbc\x25\x2f\x33\x39\x91"
    "\x0b\x00\x74\x0e\x09\x7d",
    32);
const std::string kRaw(
    "\xf3\xcb\x2f\x49\x54\x48\xcb\x2c\x4e\x4e\xcc\x51\x48\xcd\x49\x2d\x29\x3a\xbc\x25\x2f\x33\x39\x91\x0b\x00", 26);
// Two gzip members, "ab" then "cd".
const std::string kGZipTwoMembers(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\x4c\x02\x00\x6d\x48\x83\x9e\x02\x00\x00\x00"
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\x4e\x01\x00\xda\x8f\xd6\x45\x02\x00\x00\x00",
    44);
// Entries: "notas/" (folder), "notas/ação-1.xml" (deflated, UTF-8 flag),
// "leiame.txt" (stored; its data starts at offset 145).
const std::string kZip(
    "\x50\x4b\x03\x04\x14\x00\x00\x00\x00\x00\x8f\x52\x61\x58\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x06\x00\x00\x00\x6e\x6f\x74\x61\x73\x2f\x50\x4b\x03\x04\x14\x00\x00\x08\x08\x00\x8f\x52\x61\x58\x7c\xa5"
    "\x7b\x42\x15\x00\x00\x00\x19\x00\x00\x00\x12\x00\x00\x00\x6e\x6f\x74\x61\x73\x2f\x61\xc3\xa7\xc3\xa3\x6f"
    "\x2d\x31\x2e\x78\x6d\x6c\xb3\xc9\x4b\x4b\x0d\x28\xca\x4f\xb6\x4b\x3c\xbc\xfc\xf0\xe2\x7c\x1b\x7d\x18\x1f"
    "\x00\x50\x4b\x03\x04\x14\x00\x00\x00\x00\x00\x8f\x52\x61\x58\xf8\x13\x13\xd7\x1d\x00\x00\x00\x1d\x00\x00"
    "\x00\x0a\x00\x00\x00\x6c\x65\x69\x61\x6d\x65\x2e\x74\x78\x74\x74\x65\x78\x74\x6f\x20\x67\x75\x61\x72\x64"
    "\x61\x64\x6f\x20\x73\x65\x6d\x20\x63\x6f\x6d\x70\x72\x65\x73\x73\x61\x6f\x50\x4b\x01\x02\x14\x03\x14\x00"
    "\x00\x00\x00\x00\x8f\x52\x61\x58\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x6e\x6f\x74\x61\x73\x2f\x50\x4b\x01\x02\x14\x03\x14\x00"
    "\x00\x08\x08\x00\x8f\x52\x61\x58\x7c\xa5\x7b\x42\x15\x00\x00\x00\x19\x00\x00\x00\x12\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x80\x01\x24\x00\x00\x00\x6e\x6f\x74\x61\x73\x2f\x61\xc3\xa7\xc3\xa3\x6f\x2d\x31"
    "\x2e\x78\x6d\x6c\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x00\x00\x8f\x52\x61\x58\xf8\x13\x13\xd7\x1d\x00"
    "\x00\x00\x1d\x00\x00\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x69\x00\x00\x00\x6c\x65"
    "\x69\x61\x6d\x65\x2e\x74\x78\x74\x50\x4b\x05\x06\x00\x00\x00\x00\x03\x00\x03\x00\xac\x00\x00\x00\xae\x00"
    "\x00\x00\x00\x00",
    368);
const std::string kZipXmlName = "notas/a\xc3\xa7\xc3\xa3o-1.xml";
const std::string kZipXml = "<nfeProc>a\xc3\xa7\xc3\xa3o</nfeProc>";

TEST(Compression, DecompressesOutsideStreamsAndDetectsTheirFormat) {
  struct Case { const char* name; std::string bytes; std::string (*direct)(std::string_view, int64_t); std::string plain; };
  const Case kCases[] = {
      {"gzip", kGZip, GZipDecompress, kPlain},
      {"zlib", kZlib, ZlibDecompress, kPlain},
      {"raw", kRaw, InflateRaw, kPlain},
      {"gzip members", kGZipTwoMembers, GZipDecompress, "abcd"},
      {"zip", kZip, nullptr, kZipXml},  // the first file, past the folder entry
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.direct) {
      EXPECT_EQ(c.direct(c.bytes, kMaxDecompressedSize), c.plain);
    }
    EXPECT_EQ(Decompress(c.bytes), c.plain);
  }
}

TEST(Compression, RoundTripsAtEveryLevel) {
  std::string mixed;
  for (int i = 0; i < 200000; ++i) mixed += static_cast<char>(i % 7 == 0 ? (i * 31) & 0xFF : 'a' + i % 5);
  struct Codec { const char* name; std::string (*pack)(std::string_view, int); std::string (*unpack)(std::string_view, int64_t); };
  const Codec kCodecs[] = {
      {"gzip", GZipCompress, GZipDecompress},
      {"zlib", ZlibCompress, ZlibDecompress},
      {"raw", DeflateRaw, InflateRaw},
  };
  for (const auto& codec : kCodecs) {
    for (const std::string& input : {std::string(), kPlain, mixed}) {
      for (int level : {-1, 0, 1, 9}) {
        SCOPED_TRACE(std::string(codec.name) + " level " + std::to_string(level) + " size " +
                     std::to_string(input.size()));
        const std::string packed = codec.pack(input, level);
        EXPECT_EQ(codec.unpack(packed, kMaxDecompressedSize), input);
        EXPECT_EQ(Decompress(packed), input);
      }
    }
    EXPECT_THROW(codec.pack("x", 10), ECompressionError);
  }
  // gzip framing: magic, deflate method, then the CRC-32 and length of the input at the end.
  const std::string gz = GZipCompress(kPlain);
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ(gz.substr(0, 3), "\x1f\x8b\x08");
  const uint32_t crc = Crc32(kPlain);
  const std::string trailer{static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                            static_cast<char>(crc >> 24), static_cast<char>(kPlain.size()), 0, 0, 0};
  EXPECT_EQ(gz.substr(gz.size() - 8), trailer);
}

// The neutral header some receivers compare byte for byte; the default keeps zlib's bytes.
TEST(Compression, GZipNeutralHeader) {
  for (const std::string& input : {std::string(), kPlain, std::string(100000, 'q')}) {
    const std::string gz = GZipCompress(input, -1, TGZipCabecalho::Neutro);
    EXPECT_EQ(gz.substr(0, 10), std::string("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10));
    EXPECT_EQ(GZipDecompress(gz), input);
    EXPECT_EQ(GZipCompress(input, -1, TGZipCabecalho::Zlib), GZipCompress(input));
  }
  EXPECT_EQ(static_cast<unsigned char>(GZipCompress(kPlain)[9]), 3);
}

TEST(Compression, BadDataRaises) {
  std::string flipped = kGZip;
  flipped[20] ^= 0x55;
  std::string badCrc = kZlib;
  badCrc[badCrc.size() - 1] ^= 1;
  struct Case { const char* name; std::string bytes; std::string (*unpack)(std::string_view, int64_t); };
  const Case kCases[] = {
      {"truncated gzip", kGZip.substr(0, kGZip.size() - 4), GZipDecompress},
      {"corrupt gzip", flipped, GZipDecompress},
      {"zlib checksum", badCrc, ZlibDecompress},
      {"bytes after zlib", kZlib + "lixo", ZlibDecompress},
      {"bytes after gzip", kGZip + "lixo", GZipDecompress},
      {"zlib as gzip", kZlib, GZipDecompress},
      {"empty raw", "", InflateRaw},
      {"empty", "", Decompress},
      {"plain text", "isto nao esta compactado", Decompress},
      {"truncated zip", kZip.substr(0, 200), Decompress},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.unpack(c.bytes, kMaxDecompressedSize), ECompressionError);
  }
}

TEST(Compression, SizeGuardStopsAtTheLimit) {
  const std::string zeros(1 << 20, '\0');
  const int64_t n = static_cast<int64_t>(zeros.size());
  TZipWriter w;
  w.Add("zeros.bin", zeros);
  const std::string zip = w.SaveToBytes();
  struct Case { const char* name; std::string bytes; };
  const Case kCases[] = {
      {"gzip", GZipCompress(zeros, 9)}, {"zlib", ZlibCompress(zeros, 9)}, {"raw", DeflateRaw(zeros, 9)}, {"zip", zip}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.bytes.size(), 10000u);
    EXPECT_EQ(Decompress(c.bytes, n).size(), zeros.size());  // exactly at the limit
    EXPECT_THROW(Decompress(c.bytes, n - 1), ECompressionError);
    EXPECT_THROW(Decompress(c.bytes, 1000), ECompressionError);
  }
  EXPECT_THROW(TZipReader(zip).Read(0, n - 1), ECompressionError);
}

TEST(ZipReader, ReadsAnOutsideArchive) {
  const TZipReader zip(kZip);
  ASSERT_EQ(zip.Count(), 3);
  EXPECT_EQ(zip.Name(0), "notas/");
  EXPECT_EQ(zip.Name(1), kZipXmlName);
  EXPECT_EQ(zip.Name(2), "leiame.txt");
  EXPECT_EQ(zip.Size(1), static_cast<int64_t>(kZipXml.size()));
  EXPECT_EQ(zip.IndexOf(kZipXmlName), 1);
  EXPECT_EQ(zip.IndexOf("LEIAME.TXT"), -1);  // names are exact
  EXPECT_EQ(zip.Read(kZipXmlName), kZipXml);
  EXPECT_EQ(zip.Read(2), "texto guardado sem compressao");
  EXPECT_THROW(zip.Read("nada.xml"), ECompressionError);
  EXPECT_THROW(zip.Name(3), EArgumentOutOfRangeException);
  EXPECT_THROW(zip.Read(-1), EArgumentOutOfRangeException);
}

TEST(ZipReader, CorruptArchivesRaise) {
  std::string damaged = kZip;
  damaged[145] ^= 0x20;  // a byte of the stored entry: its CRC no longer matches
  const TZipReader zip(damaged);
  EXPECT_EQ(zip.Read(1), kZipXml);
  EXPECT_THROW(zip.Read(2), ECompressionError);

  for (const std::string& bad : {std::string(), std::string("PK\x03\x04 nada", 9), kZip.substr(0, 300)}) {
    SCOPED_TRACE(bad.size());
    EXPECT_THROW(TZipReader{bad}, ECompressionError);
  }
  qvtest::TTempDir dir;
  EXPECT_THROW(TZipReader::FromFile(dir.File("none.zip")), EFOpenError);
}

TEST(ZipWriter, WritesUtf8NamesDatedNow) {
  qvtest::TTempDir dir;
  const std::string name = "nota-a\xc3\xa7\xc3\xa3o.xml";
  std::string big;
  for (int i = 0; i < 100000; ++i) big += std::to_string(i);
  TZipWriter w;
  w.Add(name, "primeira");
  w.Add("vazio.txt", "");
  w.Add("grande.txt", big);
  w.Add(name, "<nota/>");  // replaces, keeps its place
  const std::time_t before = std::time(nullptr);
  w.SaveToFile(dir.File("out.zip"));

  const TZipReader zip = TZipReader::FromFile(dir.File("out.zip"));
  ASSERT_EQ(zip.Count(), 3);
  EXPECT_EQ(zip.Name(0), name);
  EXPECT_EQ(zip.Read(0), "<nota/>");
  EXPECT_EQ(zip.Read("vazio.txt"), "");
  EXPECT_EQ(zip.Read("grande.txt"), big);

  // The first local header: general purpose flag bit 11 (UTF-8 name) at offset 6, and the
  // DOS date at offset 12 (bits 15-9 years since 1980, 8-5 month, 4-0 day).
  const std::string bytes = w.SaveToBytes();
  ASSERT_GE(bytes.size(), 30u);
  ASSERT_EQ(bytes.substr(0, 4), "PK\x03\x04");
  auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
                                     static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8; };
  EXPECT_TRUE(u16(6) & 0x0800);
  std::tm local{};
  localtime_r(&before, &local);
  const unsigned date = u16(12);
  EXPECT_EQ((date >> 9) + 1980, static_cast<unsigned>(local.tm_year + 1900));
  EXPECT_EQ((date >> 5) & 15, static_cast<unsigned>(local.tm_mon + 1));
}

}  // namespace
}  // namespace rtl
