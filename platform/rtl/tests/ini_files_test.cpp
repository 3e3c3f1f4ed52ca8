#include "platform/rtl/ini_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace rtl {
namespace {

using LinesIniFiles = std::vector<std::string>;

LinesIniFiles ItemsIniFiles(const TStringList& l) { return LinesIniFiles(l.begin(), l.end()); }

LinesIniFiles FilesIn(const std::string& dir) {
  LinesIniFiles names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The shapes a hand-edited configuration file takes.
const std::string kConfig =
    "; written by hand\r\n"
    "orphan=before any section\r\n"
    "[Geral]\r\n"
    "  Caminho = C:\\Notas\\XML  \r\n"
    "Url=https://h/ws?a=1&b==2\r\n"
    "Vazio=\r\n"
    "Ambiente=2\r\n"
    "ambiente=1\r\n"
    "; Ambiente=9\r\n"
    "linha sem igual\r\n"
    "\r\n"
    "[ Configuração ]\n"
    "Razão=João & Cia\n"
    "[geral]\r"
    "Extra=sim\r";

TEST(IniFiles, ReadsKeysWithoutCaseInFileOrder) {
  TMemIniFile ini;
  ini.SetText(kConfig);
  struct Case {
    std::string section, ident, expected;
  };
  const Case kCases[] = {
      {"Geral", "Caminho", "C:\\Notas\\XML"},  // blanks around "=" and at the ends trimmed
      {"GERAL", "caminho", "C:\\Notas\\XML"},
      {"geral", "URL", "https://h/ws?a=1&b==2"},
      {"Geral", "Vazio", ""},           // present and empty: not the default
      {"Geral", "Ambiente", "2"},       // the first of duplicate keys
      {"Geral", "Extra", "sim"},        // a repeated [geral] continues the first
      {"CONFIGURAÇÃO", "RAZÃO", "João & Cia"},
      {"Geral", "orphan", "<def>"},     // lines before the first section are dropped
      {"Geral", "linha sem igual", "<def>"},
      {"Geral", "; Ambiente", "<def>"},
      {"Geral", "Caminh", "<def>"},
      {"Outra", "Caminho", "<def>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.section + "/" + c.ident);
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "<def>"), c.expected);
  }

  TStringList list;
  list.Add("stale");
  ini.ReadSections(list);
  EXPECT_EQ(ItemsIniFiles(list), (LinesIniFiles{"Geral", "Configuração"}));
  ini.ReadSection("GERAL", list);
  EXPECT_EQ(ItemsIniFiles(list), (LinesIniFiles{"Caminho", "Url", "Vazio", "Ambiente", "ambiente", "Extra"}));
  ini.ReadSectionValues("geral", list);
  EXPECT_EQ(ItemsIniFiles(list), (LinesIniFiles{"Caminho=C:\\Notas\\XML", "Url=https://h/ws?a=1&b==2", "Vazio=",
                                "Ambiente=2", "ambiente=1", "linha sem igual", "Extra=sim"}));
  ini.ReadSection("Nenhuma", list);
  EXPECT_EQ(list.Count(), 0);

  EXPECT_TRUE(ini.SectionExists("configuração"));
  EXPECT_FALSE(ini.SectionExists("Nenhuma"));
  EXPECT_TRUE(ini.ValueExists("GERAL", "vazio"));
  EXPECT_FALSE(ini.ValueExists("Geral", "linha sem igual"));
  EXPECT_FALSE(ini.ValueExists("Nenhuma", "Vazio"));

  // Deleting the first of duplicate keys uncovers the second; writing a key in another case,
  // or one added after a delete, changes the entry found.
  ini.DeleteKey("geral", "AMBIENTE");
  EXPECT_EQ(ini.ReadString("Geral", "Ambiente", "<def>"), "1");
  ini.WriteString("GERAL", "EXTRA", "não");
  ini.WriteString("Geral", "Nova", "x");
  ini.DeleteKey("Geral", "Caminho");
  EXPECT_EQ(ini.ReadString("geral", "extra", "<def>"), "não");
  EXPECT_EQ(ini.ReadString("geral", "NOVA", "<def>"), "x");
  EXPECT_EQ(ini.ReadString("geral", "caminho", "<def>"), "<def>");
  EXPECT_EQ(ini.ReadString("Configuração", "razão", "<def>"), "João & Cia");
  ini.ReadSectionValues("geral", list);
  EXPECT_EQ(ItemsIniFiles(list), (LinesIniFiles{"Url=https://h/ws?a=1&b==2", "Vazio=",
                                "ambiente=1", "linha sem igual", "Extra=não", "Nova=x"}));

  TMemIniFile onlyHeader;
  onlyHeader.SetText("[Vazia]\r\n");
  EXPECT_FALSE(onlyHeader.SectionExists("Vazia"));  // as the original: no key, no section
  onlyHeader.ReadSections(list);
  EXPECT_EQ(ItemsIniFiles(list), LinesIniFiles{"Vazia"});
}

// A section of many keys is searched through its index: the same answers as a short one.
TEST(IniFiles, LargeSectionFindsAsAShortOne) {
  std::string text = "[Itens]\n";
  for (int i = 0; i < 100; ++i) {
    text += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    if (i == 40) text += "Ação=primeira\nsem igual\nAÇÃO=segunda\n";
  }
  TMemIniFile ini;
  ini.SetText(text);
  EXPECT_EQ(ini.ReadString("itens", "CHAVE0", ""), "0");
  EXPECT_EQ(ini.ReadString("itens", "chave99", ""), "99");
  EXPECT_EQ(ini.ReadString("itens", "chave100", "<def>"), "<def>");
  EXPECT_EQ(ini.ReadString("itens", "ação", ""), "primeira");
  EXPECT_FALSE(ini.ValueExists("itens", "sem igual"));

  ini.DeleteKey("Itens", "AÇÃO");
  EXPECT_EQ(ini.ReadString("itens", "Ação", ""), "segunda");
  for (int i = 0; i < 300; ++i) ini.WriteString("ITENS", "Nova" + std::to_string(i), "n");
  ini.WriteString("Itens", "CHAVE7", "sete");
  ini.DeleteKey("Itens", "chave8");
  EXPECT_EQ(ini.ReadString("itens", "chave7", ""), "sete");
  EXPECT_EQ(ini.ReadString("itens", "chave8", "<def>"), "<def>");
  EXPECT_EQ(ini.ReadString("itens", "NOVA299", ""), "n");
  EXPECT_EQ(ini.ReadString("itens", "ação", ""), "segunda");
  TStringList keys;
  ini.ReadSection("Itens", keys);
  EXPECT_EQ(keys.Count(), 100 + 2 - 1 + 300 - 1);
  EXPECT_EQ(keys[7], "Chave7");
}

TEST(IniFiles, NumbersAndBooleans) {
  struct Case {
    std::string text;
    int asInteger;      // default 7
    int64_t asInt64;    // default 7
    bool boolDefTrue, boolDefFalse;
  };
  const Case kCases[] = {
      {"12", 12, 12, true, true},
      {"0", 0, 0, false, false},
      {"1", 1, 1, true, true},
      {"2", 2, 2, true, true},
      {"-1", -1, -1, true, true},
      {"0x1F", 31, 31, true, true},
      {"0X1f", 31, 31, true, true},
      {"$1F", 31, 31, true, true},
      {"0x0", 0, 0, false, false},
      {"$FFFFFFFF", -1, 4294967295LL, true, true},  // 32 hex bits are a negative Integer
      {"2147483648", 7, 2147483648LL, true, false},
      {"9223372036854775808", 7, 7, true, false},
      {"abc", 7, 7, true, false},
      {"true", 7, 7, true, false},
      {"1,5", 7, 7, true, false},
      {"12abc", 7, 7, true, false},
      {"", 7, 7, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("[" + c.text + "]");
    TMemIniFile ini;
    ini.SetText("[S]\r\nK=" + c.text + "\r\n");
    EXPECT_EQ(ini.ReadInteger("s", "k", 7), c.asInteger);
    EXPECT_EQ(ini.ReadInt64("s", "k", 7), c.asInt64);
    EXPECT_EQ(ini.ReadBool("s", "k", true), c.boolDefTrue);
    EXPECT_EQ(ini.ReadBool("s", "k", false), c.boolDefFalse);
  }
  TMemIniFile ini;
  EXPECT_EQ(ini.ReadInteger("S", "missing", -3), -3);
  EXPECT_TRUE(ini.ReadBool("S", "missing", true));

  ini.WriteInteger("S", "I", -42);
  ini.WriteInt64("S", "Nsu", 123456789012345LL);
  ini.WriteBool("S", "T", true);
  ini.WriteBool("S", "F", false);
  TStringList values;
  ini.ReadSectionValues("S", values);
  EXPECT_EQ(ItemsIniFiles(values), (LinesIniFiles{"I=-42", "Nsu=123456789012345", "T=1", "F=0"}));
}

TEST(IniFiles, FloatsAndDatesUseTheBrazilianFormat) {
  TMemIniFile ini;
  ini.SetText(
      "[S]\r\nAliquota=18,5\r\nPonto=18.5\r\nDia=25/12/2023\r\nHora=13:30\r\n"
      "Quando=25/12/2023 13:30:00\r\nRuim=31/02/2023\r\n");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Aliquota", -1), 18.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Ponto", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Falta", -1), -1);
  // 2023-12-25 is day 45285 after 1899-12-30; 13:30 is 13.5/24 of a day.
  EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Dia", -1), 45285);
  EXPECT_DOUBLE_EQ(ini.ReadTime("S", "Hora", -1), 0.5625);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "Quando", -1), 45285.5625);
  EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Ruim", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Aliquota", -1), -1);

  ini.WriteFloat("W", "F", 2.25);
  ini.WriteDate("W", "D", 45285);
  ini.WriteDateTime("W", "DT", 45285.5625);
  ini.WriteTime("W", "T", 0.5625);
  TStringList values;
  ini.ReadSectionValues("W", values);
  EXPECT_EQ(ItemsIniFiles(values),
            (LinesIniFiles{"F=2,25", "D=25/12/2023", "DT=25/12/2023 13:30:00", "T=13:30:00"}));
}

TEST(IniFiles, RewriteKeepsOrderAndWritesCrLf) {
  qvtest::TTempDir dir;
  const std::string path = dir.File("conf.ini");
  qvtest::WriteFile(path, kConfig);
  {
    TMemIniFile ini(path);
    ini.WriteString("GERAL", "ambiente", "1");  // first duplicate rewritten in place
    ini.WriteString("geral", "Novo", " com brancos");
    ini.WriteString("Nova Seção", "Chave", "a=b");
    ini.DeleteKey("Geral", "Url");
    ini.DeleteKey("Geral", "Nao existe");
    EXPECT_EQ(qvtest::ReadFile(path), kConfig);  // nothing written before UpdateFile
    ini.UpdateFile();
  }
  EXPECT_EQ(qvtest::ReadFile(path),
            "[Geral]\r\n"
            "Caminho=C:\\Notas\\XML\r\n"
            "Vazio=\r\n"
            "Ambiente=1\r\n"
            "ambiente=1\r\n"
            "linha sem igual\r\n"
            "Extra=sim\r\n"
            "Novo= com brancos\r\n"
            "\r\n"
            "[Configuração]\r\n"
            "Razão=João & Cia\r\n"
            "\r\n"
            "[Nova Seção]\r\n"
            "Chave=a=b\r\n"
            "\r\n");
  TMemIniFile again(path);
  EXPECT_EQ(again.ReadString("geral", "novo", ""), "com brancos");  // as the original, trimmed on read
  EXPECT_EQ(again.ReadString("nova seção", "chave", ""), "a=b");
  EXPECT_EQ(FilesIn(dir.Path()), LinesIniFiles{"conf.ini"});

  again.EraseSection("GERAL");
  TStringList all;
  all.Add("kept");  // GetStrings appends
  again.GetStrings(all);
  EXPECT_EQ(ItemsIniFiles(all), (LinesIniFiles{"kept", "[Configuração]", "Razão=João & Cia", "", "[Nova Seção]",
                               "Chave=a=b", ""}));

  TMemIniFile fromList;
  all.Delete(0);
  fromList.SetStrings(all);
  EXPECT_EQ(fromList.ReadString("Configuração", "Razão", ""), "João & Cia");
  fromList.Clear();
  fromList.ReadSections(all);
  EXPECT_EQ(all.Count(), 0);
}

TEST(IniFiles, FileEncodingsAndMissingFiles) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("ansi.ini"), "[Emitente]\r\nRaz\xE3o=Cal\xE7\xE3o\r\n");
  qvtest::WriteFile(dir.File("bom.ini"), "\xEF\xBB\xBF[Emitente]\r\nRazão=Calção\r\n");
  for (const char* name : {"ansi.ini", "bom.ini"}) {
    SCOPED_TRACE(name);
    TMemIniFile ini(dir.File(name));
    EXPECT_EQ(ini.ReadString("EMITENTE", "RAZÃO", ""), "Calção");
  }

  const std::string missing = dir.File("novo.ini");
  TMemIniFile ini(missing);
  EXPECT_EQ(ini.FileName(), missing);
  EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
  ini.WriteString("S", "K", "v");
  ini.UpdateFile();
  EXPECT_EQ(qvtest::ReadFile(missing), "[S]\r\nK=v\r\n\r\n");

  ini.Rename(dir.File("ansi.ini"), true);
  EXPECT_EQ(ini.ReadString("Emitente", "Razão", ""), "Calção");
  EXPECT_EQ(ini.ReadString("S", "K", "gone"), "gone");
  ini.Rename(dir.File("outro.ini"), false);  // content kept, only the name changes
  EXPECT_EQ(ini.ReadString("Emitente", "Razão", ""), "Calção");
  ini.Rename(dir.File("nao-existe.ini"), true);
  EXPECT_EQ(ini.ReadString("Emitente", "Razão", "empty"), "empty");

  const std::string noFolder = dir.File("sem/pasta/x.ini");
  TMemIniFile nowhere(noFolder);
  nowhere.WriteString("S", "K", "v");
  try {
    nowhere.UpdateFile();
    FAIL() << "written into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file \"" + noFolder + "\". No such file or directory");
  }
}

TEST(IniFiles, UpdateFileKeepsPermissionsAndFollowsLinks) {
  qvtest::TTempDir dir;
  const std::string real = dir.File("real.ini");
  qvtest::WriteFile(real, "[S]\r\nK=1\r\n");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink(real, dir.File("link.ini"));

  TMemIniFile ini(dir.File("link.ini"));
  ini.WriteString("S", "K", "2");
  ini.UpdateFile();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(qvtest::ReadFile(real), "[S]\r\nK=2\r\n\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(dir.Path()), (LinesIniFiles{"link.ini", "real.ini"}));
}

TEST(IniFiles, IniFileWritesEveryChangeThrough) {
  qvtest::TTempDir dir;
  const std::string path = dir.File("monitor.ini");
  qvtest::WriteFile(path, "[Geral]\r\nIntervalo=30\r\nLog=1\r\n[Velha]\r\nX=1\r\n");
  const auto onDisk = [&](const std::string& section, const std::string& key) {
    return TMemIniFile(path).ReadString(section, key, "<none>");
  };

  TIniFile ini(path);
  ini.WriteInteger("GERAL", "intervalo", 60);
  EXPECT_EQ(onDisk("Geral", "Intervalo"), "60");
  ini.WriteString("Nova", "K", "v");
  EXPECT_EQ(onDisk("nova", "k"), "v");
  ini.DeleteKey("Geral", "Log");
  EXPECT_EQ(onDisk("Geral", "Log"), "<none>");
  ini.EraseSection("velha");
  EXPECT_EQ(onDisk("Velha", "X"), "<none>");
  EXPECT_EQ(qvtest::ReadFile(path), "[Geral]\r\nIntervalo=60\r\n\r\n[Nova]\r\nK=v\r\n\r\n");

  // Reads come from what was loaded plus this object's writes, not from the file again.
  qvtest::WriteFile(path, "[Geral]\r\nIntervalo=5\r\n");
  EXPECT_EQ(ini.ReadInteger("Geral", "Intervalo", 0), 60);

  // A change that does not change anything leaves the file alone.
  ini.DeleteKey("Geral", "Nao existe");
  EXPECT_EQ(qvtest::ReadFile(path), "[Geral]\r\nIntervalo=5\r\n");
  EXPECT_EQ(FilesIn(dir.Path()), LinesIniFiles{"monitor.ini"});
}

// Makes every write past `bytes` in this process fail with EFBIG, as a full disk would.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};

TEST(IniFiles, AFailedWriteLeavesTheOldFileAndUndoesTheChange) {
  qvtest::TTempDir dir;
  const std::string path = dir.File("conf.ini");
  const std::string original = "[S]\r\nK=old\r\n";
  qvtest::WriteFile(path, original);
  const std::string big(4096, 'x');

  TIniFile ini(path);
  TMemIniFile mem(path);
  mem.WriteString("S", "K", big);
  {
    FileSizeLimit limit(1024);  // the new file fails midway
    EXPECT_THROW(ini.WriteString("S", "K", big), EFCreateError);
    EXPECT_THROW(mem.UpdateFile(), EFCreateError);
  }
  EXPECT_EQ(qvtest::ReadFile(path), original);
  EXPECT_EQ(FilesIn(dir.Path()), LinesIniFiles{"conf.ini"});  // no temporary file left
  EXPECT_EQ(ini.ReadString("S", "K", ""), "old");     // the write-through change is undone
  EXPECT_EQ(mem.ReadString("S", "K", ""), big);       // the memory INI keeps it for a retry
  ini.WriteString("S", "K", "new");
  EXPECT_EQ(qvtest::ReadFile(path), "[S]\r\nK=new\r\n\r\n");

  // The replacing rename fails when the name is a folder.
  std::filesystem::create_directory(dir.File("pasta"));
  TIniFile onFolder(dir.File("pasta"));
  EXPECT_THROW(onFolder.WriteString("S", "K", "v"), EFCreateError);
  EXPECT_EQ(FilesIn(dir.Path()), (LinesIniFiles{"conf.ini", "pasta"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("pasta")));
}

}  // namespace
}  // namespace rtl
