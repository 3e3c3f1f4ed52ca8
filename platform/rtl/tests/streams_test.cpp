#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace rtl {
namespace {

std::string ReadN(TStream& s, int64_t n) {
  std::string out(static_cast<size_t>(n), '\0');
  out.resize(static_cast<size_t>(s.Read(out.data(), n)));
  return out;
}

TEST(MemoryStream, SeekReadWriteAtTheEdges) {
  TMemoryStream ms;
  ms.WriteString("abcdef");
  EXPECT_EQ(ms.Position(), 6);
  EXPECT_EQ(ms.Seek(1, soBeginning), 1);
  EXPECT_EQ(ReadN(ms, 3), "bcd");
  EXPECT_EQ(ms.Seek(-2, soEnd), 4);
  EXPECT_EQ(ReadN(ms, 10), "ef");  // short at the end
  EXPECT_EQ(ReadN(ms, 1), "");
  EXPECT_EQ(ms.Seek(-1, soCurrent), 5);

  // Past the end: a write fills the gap with zeros.
  ms.SetPosition(8);
  ms.WriteString("Z");
  EXPECT_EQ(ms.Bytes(), std::string("abcdef\0\0Z", 9));

  // Overwrite in the middle keeps the size.
  ms.SetPosition(2);
  ms.WriteString("XY");
  EXPECT_EQ(ms.Bytes(), std::string("abXYef\0\0Z", 9));

  // Shrinking pulls a position that was past the new end back to it.
  ms.SetPosition(9);
  ms.SetSize(3);
  EXPECT_EQ(ms.Position(), 3);
  EXPECT_EQ(ms.Bytes(), "abX");

  EXPECT_THROW(ms.Seek(-4, soEnd), EInOutError);
  EXPECT_THROW(ms.SetSize(-1), EInOutError);
}

TEST(MemoryStream, ShortBuffersRaise) {
  TStringStream ss("abc");
  char buf[8];
  try {
    ss.ReadBuffer(buf, 4);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  ss.SetPosition(0);
  ss.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST(MemoryStream, CopyFromZeroCopiesAllFromTheStart) {
  TStringStream src("0123456789");
  src.SetPosition(7);
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 0), 10);
  EXPECT_EQ(dst.Bytes(), "0123456789");

  src.SetPosition(2);
  TMemoryStream part;
  EXPECT_EQ(part.CopyFrom(src, 3), 3);
  EXPECT_EQ(part.Bytes(), "234");
  EXPECT_EQ(src.Position(), 5);
  EXPECT_THROW(part.CopyFrom(src, 6), EReadError);  // only 5 left
}

TEST(MemoryStream, LoadSaveAndReadAll) {
  qvtest::TTempDir dir;
  const std::string bytes("x\0y\r\nz", 6);
  TStringStream src(bytes);
  src.SetPosition(3);
  EXPECT_EQ(src.ReadAll(), std::string("\r\nz"));

  TMemoryStream ms;
  ms.LoadFromStream(src);  // the whole source, whatever its position
  EXPECT_EQ(ms.Bytes(), bytes);
  EXPECT_EQ(ms.Position(), 0);
  ms.SetPosition(4);
  ms.SaveToFile(dir.File("m.bin"));  // the whole content, whatever the position
  EXPECT_EQ(qvtest::ReadFile(dir.File("m.bin")), bytes);

  TMemoryStream back;
  back.LoadFromFile(dir.File("m.bin"));
  EXPECT_EQ(back.Bytes(), bytes);
  EXPECT_THROW(back.LoadFromFile(dir.File("none.bin")), EFOpenError);

  // Saving a stream into itself appends a copy of what it held.
  back.Seek(0, soEnd);
  back.SaveToStream(back);
  EXPECT_EQ(back.Bytes(), bytes + bytes);

  back.Clear();
  EXPECT_EQ(back.Size(), 0);
  EXPECT_EQ(back.Position(), 0);
}

TEST(FileStream, ModesOpenCreateAndKeepContent) {
  qvtest::TTempDir dir;
  const std::string path = dir.File("f.bin");
  {
    TFileStream f(path, fmCreate);
    f.WriteString("abcdef");
    EXPECT_EQ(f.Size(), 6);
  }
  {
    // Opening for writing neither truncates nor appends.
    TFileStream f(path, fmOpenReadWrite);
    f.WriteString("XY");
    f.Seek(-1, soEnd);
    EXPECT_EQ(ReadN(f, 5), "f");
    f.SetSize(4);
    EXPECT_EQ(f.Position(), 4);
  }
  {
    TFileStream f(path, fmOpenRead);
    EXPECT_EQ(f.ReadAll(), "XYcd");
    EXPECT_THROW(f.WriteString("no"), EWriteError);
  }
  {
    TFileStream f(path, fmCreate);  // truncates
    EXPECT_EQ(f.Size(), 0);
  }
}

TEST(FileStream, OpenFailuresCarryPathAndReason) {
  qvtest::TTempDir dir;
  struct Case { std::string path; uint16_t mode; std::string message; bool create; };
  const Case kCases[] = {
      {dir.File("none.bin"), fmOpenRead,
       "Cannot open file \"" + dir.File("none.bin") + "\". No such file or directory", false},
      {dir.File("no/such/folder.bin"), fmCreate,
       "Cannot create file \"" + dir.File("no/such/folder.bin") + "\". No such file or directory", true},
      {dir.Path(), fmOpenRead, "Cannot open file \"" + dir.Path() + "\". Is a directory", false},
      {dir.Path(), fmCreate, "Cannot create file \"" + dir.Path() + "\". Is a directory", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      TFileStream f(c.path, c.mode);
      ADD_FAILURE() << "opened";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create);
      EXPECT_EQ(e.Message, c.message);
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create);
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

}  // namespace
}  // namespace rtl
