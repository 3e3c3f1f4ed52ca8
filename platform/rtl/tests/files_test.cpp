#include "platform/rtl/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace rtl {
namespace {

TEST(Paths, SplitIntoFolderNameAndExtension) {
  struct Case { std::string path, filePath, fileDir, fileName, fileExt; };
  const Case kCases[] = {
      {"/a/b/c.xml", "/a/b/", "/a/b", "c.xml", ".xml"},
      {"c.xml", "", "", "c.xml", ".xml"},
      {"/a.d/c", "/a.d/", "/a.d", "c", ""},  // a dot in a folder is no extension
      {"/a/b/", "/a/b/", "/a/b", "", ""},
      {"/c.tar.gz", "/", "/", "c.tar.gz", ".gz"},
      {"nota.", "", "", "nota.", "."},
      {"", "", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
    EXPECT_EQ(ExtractFileDir(c.path), c.fileDir);
    EXPECT_EQ(ExtractFileName(c.path), c.fileName);
    EXPECT_EQ(ExtractFileExt(c.path), c.fileExt);
  }
  EXPECT_EQ(ChangeFileExt("/a.d/c", ".xml"), "/a.d/c.xml");
  EXPECT_EQ(ChangeFileExt("/a/nota.txt", ".xml"), "/a/nota.xml");
  EXPECT_EQ(ChangeFileExt("nota.txt", ""), "nota");
}

TEST(Paths, TrailingDelimitersAndWindowsForms) {
  struct Case { std::string path, included, excluded; };
  const Case kCases[] = {
      {"a", "a/", "a"}, {"a/", "a/", "a"}, {"", "/", ""}, {"/", "/", "/"}, {"a//", "a//", "a/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.included);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(c.path), c.excluded);
  }
  EXPECT_EQ(NormalizePathDelimiters("Schemas\\NFe\\"), "Schemas/NFe/");
  EXPECT_EQ(NormalizePathDelimiters("/x/y"), "/x/y");

  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandFileName("x/../y/./z.xml"), cwd + "/y/z.xml");
  EXPECT_EQ(ExpandFileName("/a/b/../c/"), "/a/c/");
  EXPECT_EQ(ExpandFileName(""), "");
}

TEST(Masks, WildcardsSetsAndCase) {
  struct Case { std::string name, mask; bool matches; };
  const Case kCases[] = {
      {"NFe123.XML", "*.xml", true},
      {"nfe.xml", "nfe?.xml", false},  // "?" needs one character
      {"nfe1.xml", "nfe?.xml", true},
      {"a.b.c", "*.c", true},
      {"abc", "a*b*c", true},
      {"ac", "a*b*c", false},
      {"abcbc", "*bc", true},  // the star has to give back what it took
      {"nota_b.xml", "nota_[a-c].xml", true},
      {"nota_B.xml", "nota_[a-c].xml", true},
      {"nota_d.xml", "nota_[a-c].xml", false},
      {"nota_d.xml", "nota_[!a-c].xml", true},
      {"nota_x.xml", "nota_[xyz].xml", true},
      {"AÇÃO.txt", "ação.txt", true},     // Latin-1 letters without case
      {"ação.txt", "a??o.txt", true},     // "?" is one character, not one byte
      {"ação.txt", "a???o.txt", false},
      {"LEIAME", "*.*", false},           // the dot is literal in a mask
      {"x", "[x]", true},
      {"a[b", "a[b", true},               // no closing bracket: literal
      {"", "*", true},
      {"", "?", false},
      {"abc", "", false},
      {std::string(40, 'a') + "b", "*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name + " ~ " + c.mask);
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches);
  }
}

class FilesTest : public ::testing::Test {
protected:
  std::string P(const std::string& rel) const { return dir_.File(rel); }
  void Put(const std::string& rel, const std::string& bytes) const { qvtest::WriteFile(P(rel), bytes); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  qvtest::TTempDir dir_;
};

TEST_F(FilesTest, PredicatesAndOperationsAnswerWithoutThrowing) {
  EXPECT_TRUE(ForceDirectories(P("a/b/c/")));
  EXPECT_TRUE(ForceDirectories(P("a/b/c")));  // already there
  EXPECT_TRUE(DirectoryExists(P("a/b/c")));
  EXPECT_FALSE(FileExists(P("a/b/c")));
  EXPECT_FALSE(ForceDirectories(""));
  Put("a/f.txt", "12345");
  EXPECT_FALSE(ForceDirectories(P("a/f.txt/x")));

  EXPECT_TRUE(FileExists(P("a/f.txt")));
  EXPECT_FALSE(DirectoryExists(P("a/f.txt")));
  EXPECT_EQ(FileSize(P("a/f.txt")), 5);
  EXPECT_EQ(FileSize(P("a/none")), -1);
  EXPECT_EQ(FileSize(P("a")), -1);
  EXPECT_EQ(FileAgeUnix(P("a/none")), -1);

  EXPECT_FALSE(RemoveDir(P("a/b")));  // not empty
  EXPECT_TRUE(RemoveDir(P("a/b/c")));
  EXPECT_FALSE(DeleteFile(P("a/b")));  // a folder
  EXPECT_FALSE(DeleteFile(P("a/none")));

  // Renaming never replaces, as the original.
  Put("a/g.txt", "other");
  EXPECT_FALSE(RenameFile(P("a/f.txt"), P("a/g.txt")));
  EXPECT_EQ(qvtest::ReadFile(P("a/g.txt")), "other");
  EXPECT_TRUE(RenameFile(P("a/f.txt"), P("a/h.txt")));
  EXPECT_FALSE(FileExists(P("a/f.txt")));
  EXPECT_EQ(qvtest::ReadFile(P("a/h.txt")), "12345");
  EXPECT_TRUE(DeleteFile(P("a/h.txt")));
  EXPECT_FALSE(FileExists(P("a/h.txt")));
}

TEST_F(FilesTest, CopyFileKeepsTimeAndHonoursFailIfExists) {
  Put("src.xml", "<nota/>");
  const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};  // 2023-11-14 22:13:20 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, P("src.xml").c_str(), times, 0), 0);
  ASSERT_EQ(::chmod(P("src.xml").c_str(), 0640), 0);
  Put("dst.xml", "old");

  EXPECT_FALSE(CopyFile(P("src.xml"), P("dst.xml"), true));
  EXPECT_EQ(qvtest::ReadFile(P("dst.xml")), "old");
  EXPECT_TRUE(CopyFile(P("src.xml"), P("dst.xml"), false));
  EXPECT_EQ(qvtest::ReadFile(P("dst.xml")), "<nota/>");
  EXPECT_TRUE(CopyFile(P("src.xml"), P("new.xml"), true));
  EXPECT_EQ(FileAgeUnix(P("new.xml")), 1700000000);
  struct stat st;
  ASSERT_EQ(::stat(P("new.xml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_FALSE(CopyFile(P("none.xml"), P("x.xml"), false));
  EXPECT_FALSE(CopyFile(P("src.xml"), P("no/folder/x.xml"), false));
  EXPECT_EQ(Names(), (std::vector<std::string>{"dst.xml", "new.xml", "src.xml"}));  // no temporary left
}

TEST_F(FilesTest, FindFilesListsMatchingFilesSorted) {
  ForceDirectories(P("d/sub"));
  ForceDirectories(P("d/pasta.xml"));  // a folder whose name matches
  for (const char* f : {"d/b.xml", "d/A.XML", "d/c.txt", "d/LEIAME", "d/sub/e.xml", "d/pasta.xml/f.xml"}) Put(f, "x");
  const std::string d = P("d");
  EXPECT_EQ(FindFiles(d, "*.xml"), (std::vector<std::string>{d + "/A.XML", d + "/b.xml"}));
  EXPECT_EQ(FindFiles(d + "/", "*.xml"), FindFiles(d, "*.xml"));
  EXPECT_EQ(FindFiles(d, "*.xml", true),
            (std::vector<std::string>{d + "/A.XML", d + "/b.xml", d + "/pasta.xml/f.xml", d + "/sub/e.xml"}));
  EXPECT_EQ(FindFiles(d, "*.*"),
            (std::vector<std::string>{d + "/A.XML", d + "/LEIAME", d + "/b.xml", d + "/c.txt"}));
  EXPECT_EQ(FindFiles(d, "?.txt"), (std::vector<std::string>{d + "/c.txt"}));
  EXPECT_TRUE(FindFiles(P("missing"), "*").empty());
  EXPECT_TRUE(FindFiles(P("d/b.xml"), "*").empty());
}

TEST_F(FilesTest, ReadWriteAndAppendBytes) {
  const std::string bytes("a\0b\r\n\xff", 6);
  WriteFileBytes(P("w.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(P("w.bin")), bytes);
  WriteFileBytes(P("w.bin"), "");
  EXPECT_EQ(ReadFileBytes(P("w.bin")), "");

  // Replacing keeps the old file's permission bits.
  ASSERT_EQ(::chmod(P("w.bin").c_str(), 0600), 0);
  WriteFileBytes(P("w.bin"), "new");
  struct stat st;
  ASSERT_EQ(::stat(P("w.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  AppendFileBytes(P("log.txt"), "um\n");
  AppendFileBytes(P("log.txt"), "dois\n");
  EXPECT_EQ(ReadFileBytes(P("log.txt")), "um\ndois\n");

  try {
    ReadFileBytes(P("none.bin"));
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file \"" + P("none.bin") + "\". No such file or directory");
  }
  EXPECT_THROW(ReadFileBytes(dir_.Path()), EFOpenError);
  EXPECT_THROW(WriteFileBytes(P("no/folder/x.bin"), "x"), EFCreateError);
  EXPECT_THROW(WriteFileBytes(dir_.Path(), "x"), EFCreateError);
  EXPECT_THROW(AppendFileBytes(P("no/folder/x.bin"), "x"), EFCreateError);
  EXPECT_EQ(Names(), (std::vector<std::string>{"log.txt", "w.bin"}));

  EXPECT_EQ(ExtractFileName(ProgramFileName()), "rtl_files_test");
  EXPECT_EQ(ProgramPath(), ExtractFilePath(ProgramFileName()));
  EXPECT_EQ(TempFolder().back(), '/');
}

// The write fails halfway (the file-size limit is hit after the first kilobyte): the old
// file must keep its bytes and no temporary may be left in the folder.
TEST_F(FilesTest, WriteFileBytesLeavesTheOldFileWhenTheWriteFails) {
  const std::string old = "<nfeProc>autorizada</nfeProc>";
  WriteFileBytes(P("nota.xml"), old);

  struct TLimit {
    rlimit saved{};
    void (*handler)(int);
    TLimit() {
      handler = ::signal(SIGXFSZ, SIG_IGN);  // else the kernel ends the process
      ::getrlimit(RLIMIT_FSIZE, &saved);
      rlimit small = saved;
      small.rlim_cur = 1024;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TLimit() {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      ::signal(SIGXFSZ, handler);
    }
  };
  {
    TLimit limit;
    try {
      WriteFileBytes(P("nota.xml"), std::string(64 * 1024, 'x'));
      ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message, "Cannot create file \"" + P("nota.xml") + "\". File too large");
    }
  }
  EXPECT_EQ(qvtest::ReadFile(P("nota.xml")), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"nota.xml"});

  // A read-only folder: nothing can be created beside the file (root ignores the bits).
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    EXPECT_THROW(WriteFileBytes(P("nota.xml"), "novo"), EFCreateError);
    ::chmod(dir_.Path().c_str(), 0755);
    EXPECT_EQ(qvtest::ReadFile(P("nota.xml")), old);
  }
}

}  // namespace
}  // namespace rtl
