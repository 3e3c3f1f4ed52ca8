#include "platform/rtl/ini_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_internal.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// A key's signature: its size and a hash of its ASCII bytes, folded, in order. Keys equal
// under AnsiSameText have one signature, since the folding keeps byte lengths and maps
// ASCII only to ASCII, so the lookup compares texts only where signatures meet.
uint32_t Signature(std::string_view key) {
  uint32_t h = 2166136261u;
  for (const char c : key) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) continue;
    if (b >= 'A' && b <= 'Z') b += 32;
    h = (h ^ b) * 16777619u;
  }
  return h ^ static_cast<uint32_t>(key.size()) << 24;
}

struct Entry {
  std::string key;    // the whole line when !pair
  std::string value;
  bool pair = true;   // false: a line without "=", kept as it is
  uint32_t signature = 0;
};

Entry Pair(std::string key, std::string value) {
  const uint32_t signature = Signature(key);
  return Entry{std::move(key), std::move(value), true, signature};
}

// A section's lines in the file's order. Past a dozen keys, an open-addressing table of
// their signatures finds a key without walking them all (an NF-e's tax groups hold some
// sixty); keys are placed in order, so of duplicate keys the first is met first.
struct Section {
  static constexpr std::size_t kIndexFrom = 12;

  std::string name;
  std::vector<Entry> entries;
  std::vector<uint32_t> slots;  // position + 1 of a pair, 0 free; empty below kIndexFrom

  void Add(Entry e) {
    entries.push_back(std::move(e));
    if (slots.empty() || entries.size() * 2 > slots.size()) {
      if (entries.size() > kIndexFrom) Reindex();
    } else if (entries.back().pair) {
      Place(entries.size() - 1);
    }
  }
  void Erase(std::size_t position) {
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    slots.clear();
    if (entries.size() > kIndexFrom) Reindex();
  }
  const Entry* Find(const std::string& ident) const {
    const uint32_t signature = Signature(ident);
    if (slots.empty()) {
      for (const Entry& e : entries)
        if (e.signature == signature && e.pair && AnsiSameText(e.key, ident)) return &e;
      return nullptr;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t h = signature & mask; slots[h] != 0; h = (h + 1) & mask) {
      const Entry& e = entries[slots[h] - 1];
      if (e.signature == signature && AnsiSameText(e.key, ident)) return &e;
    }
    return nullptr;
  }

private:
  void Reindex() {
    slots.assign(std::bit_ceil(entries.size() * 4), 0);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].pair) Place(i);
  }
  void Place(std::size_t position) {
    const std::size_t mask = slots.size() - 1;
    std::size_t h = entries[position].signature & mask;
    while (slots[h] != 0) h = (h + 1) & mask;
    slots[h] = static_cast<uint32_t>(position + 1);
  }
};

using detail::OsReason;

[[noreturn]] void CreateError(const std::string& fileName, int err) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + OsReason(err));
}

// Replaces `fileName` by `bytes` through a new file in the same folder and a rename, so a
// reader (or a crash) sees either the old content or the new one, never part of it.
void ReplaceFile(const std::string& fileName, const std::string& bytes) {
  if (fileName.empty()) CreateError(fileName, ENOENT);
  namespace fs = std::filesystem;
  std::error_code ec;
  // A link is followed, so the file it points to is replaced and the link stays.
  std::string target = fileName;
  if (fs::is_symlink(fileName, ec)) {
    const fs::path resolved = fs::weakly_canonical(fileName, ec);
    if (!ec) target = resolved.string();
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;

  std::random_device rd;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    temp = target + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) CreateError(fileName, errno);
  }
  if (fd < 0) CreateError(fileName, EEXIST);

  const auto fail = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    CreateError(fileName, err);
  };
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
}

}  // namespace

struct TMemIniFile::Data {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<Section> sections;
  std::unordered_map<std::string, std::size_t> index;  // AnsiLowerCase(name) -> position
  // The section the last write went to: a file is written (and loaded) section by section,
  // so most writes name it again, spelt the same, and skip the folding and the hash.
  std::size_t lastWritten = kNone;

  const Section* Find(const std::string& name) const {
    const auto it = index.find(AnsiLowerCase(name));
    return it == index.end() ? nullptr : &sections[it->second];
  }
  Section* Find(const std::string& name) {
    return const_cast<Section*>(std::as_const(*this).Find(name));
  }
  Section& FindOrAdd(const std::string& name) {
    if (lastWritten < sections.size() && sections[lastWritten].name == name)
      return sections[lastWritten];
    if (Section* s = Find(name)) {
      lastWritten = static_cast<std::size_t>(s - sections.data());
      return *s;
    }
    index.emplace(AnsiLowerCase(name), sections.size());
    lastWritten = sections.size();
    sections.push_back(Section{name, {}, {}});
    return sections.back();
  }
  void Reindex() {
    lastWritten = kNone;
    index.clear();
    for (std::size_t i = 0; i < sections.size(); ++i)
      index.emplace(AnsiLowerCase(sections[i].name), i);
  }

  static Data Parse(const TStringList& lines) {
    Data d;
    Section* current = nullptr;
    for (const std::string& raw : lines) {
      const std::string s = Trim(raw);
      if (s.empty() || s[0] == ';') continue;
      if (s[0] == '[' && s.back() == ']') {
        // A repeated header continues the first section of that name.
        current = &d.FindOrAdd(Trim(s.substr(1, s.size() - 2)));
        continue;
      }
      if (!current) continue;
      const std::size_t eq = s.find('=');
      if (eq == std::string::npos)
        current->Add(Entry{s, {}, false, 0});
      else
        current->Add(Pair(Trim(s.substr(0, eq)), Trim(s.substr(eq + 1))));
    }
    return d;
  }
};

TMemIniFile::TMemIniFile(const std::string& fileName) : TMemIniFile(fileName, false) {}

TMemIniFile::TMemIniFile(const std::string& fileName, bool writeThrough)
    : fileName_(fileName), writeThrough_(writeThrough), data_(std::make_unique<Data>()) {
  Load();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::Load() {
  std::error_code ec;
  if (fileName_.empty() || !std::filesystem::is_regular_file(fileName_, ec)) {
    *data_ = Data();
    return;
  }
  TStringList lines;
  lines.LoadFromFile(fileName_);
  *data_ = Data::Parse(lines);
}

template <class Change>
void TMemIniFile::Edit(Change&& change) {
  if (!writeThrough_) {
    change(*data_);
    return;
  }
  Data before = *data_;
  if (!change(*data_)) return;
  try {
    UpdateFile();
  } catch (...) {
    *data_ = std::move(before);
    throw;
  }
}

// --- Reading -----------------------------------------------------------------------------

const std::string* TMemIniFile::FindValue(const std::string& section,
                                          const std::string& ident) const {
  const Section* s = data_->Find(section);
  const Entry* e = s ? s->Find(ident) : nullptr;
  return e ? &e->value : nullptr;
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) const {
  const std::string* value = FindValue(section, ident);
  return value ? *value : def;
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  return StrToIntDef(ReadString(section, ident, ""), def);
}

int64_t TMemIniFile::ReadInt64(const std::string& section, const std::string& ident,
                               int64_t def) const {
  return StrToInt64Def(ReadString(section, ident, ""), def);
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const std::string& section, const std::string& ident,
                              double def) const {
  const std::string text = ReadString(section, ident, "");
  if (text.empty()) return def;
  double v;
  return TryStrToFloat(text, v, DefaultFormatSettings()) ? v : def;
}

TDateTime TMemIniFile::ReadDate(const std::string& section, const std::string& ident,
                                TDateTime def) const {
  return StrToDateDef(ReadString(section, ident, ""), def, DefaultFormatSettings());
}

TDateTime TMemIniFile::ReadDateTime(const std::string& section, const std::string& ident,
                                    TDateTime def) const {
  return StrToDateTimeDef(ReadString(section, ident, ""), def, DefaultFormatSettings());
}

TDateTime TMemIniFile::ReadTime(const std::string& section, const std::string& ident,
                                TDateTime def) const {
  return StrToTimeDef(ReadString(section, ident, ""), def, DefaultFormatSettings());
}

void TMemIniFile::ReadSection(const std::string& section, TStringList& list) const {
  list.Clear();
  if (const Section* s = data_->Find(section))
    for (const Entry& e : s->entries)
      if (e.pair) list.Add(e.key);
}

void TMemIniFile::ReadSections(TStringList& list) const {
  list.Clear();
  for (const Section& s : data_->sections) list.Add(s.name);
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStringList& list) const {
  list.Clear();
  if (const Section* s = data_->Find(section))
    for (const Entry& e : s->entries) list.Add(e.pair ? e.key + "=" + e.value : e.key);
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  const Section* s = data_->Find(section);
  if (!s) return false;
  for (const Entry& e : s->entries)
    if (e.pair) return true;
  return false;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const Section* s = data_->Find(section);
  return s && s->Find(ident);
}

void TMemIniFile::GetStrings(TStringList& list) const {
  for (const Section& s : data_->sections) {
    list.Add("[" + s.name + "]");
    for (const Entry& e : s.entries) list.Add(e.pair ? e.key + "=" + e.value : e.key);
    list.Add("");
  }
}

// --- Writing -----------------------------------------------------------------------------

void TMemIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  Edit([&](Data& d) {
    Section& s = d.FindOrAdd(section);
    if (Entry* e = const_cast<Entry*>(s.Find(ident))) {
      if (e->value == value) return false;
      e->value = value;
    } else {
      s.Add(Pair(ident, value));
    }
    return true;
  });
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

void TMemIniFile::WriteInt64(const std::string& section, const std::string& ident, int64_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, FloatToStr(value, DefaultFormatSettings()));
}

void TMemIniFile::WriteDate(const std::string& section, const std::string& ident,
                            TDateTime value) {
  WriteString(section, ident, DateToStr(value, DefaultFormatSettings()));
}

void TMemIniFile::WriteDateTime(const std::string& section, const std::string& ident,
                                TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value, DefaultFormatSettings()));
}

void TMemIniFile::WriteTime(const std::string& section, const std::string& ident,
                            TDateTime value) {
  WriteString(section, ident, TimeToStr(value, DefaultFormatSettings()));
}

void TMemIniFile::EraseSection(const std::string& section) {
  Edit([&](Data& d) {
    const Section* s = d.Find(section);
    if (!s) return false;
    d.sections.erase(d.sections.begin() + (s - d.sections.data()));
    d.Reindex();
    return true;
  });
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  Edit([&](Data& d) {
    Section* s = d.Find(section);
    const Entry* e = s ? s->Find(ident) : nullptr;
    if (!e) return false;
    s->Erase(static_cast<std::size_t>(e - s->entries.data()));
    return true;
  });
}

void TMemIniFile::SetStrings(const TStringList& list) {
  Edit([&](Data& d) {
    d = Data::Parse(list);
    return true;
  });
}

void TMemIniFile::SetText(const std::string& text) {
  std::string_view view(text);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  TStringList lines;
  lines.SetText(std::string(view));
  SetStrings(lines);
}

void TMemIniFile::Clear() {
  Edit([](Data& d) {
    d = Data();
    return true;
  });
}

void TMemIniFile::Rename(const std::string& newName, bool reload) {
  fileName_ = newName;
  if (reload) Load();
}

void TMemIniFile::UpdateFile() const {
  TStringList lines;
  GetStrings(lines);
  ReplaceFile(fileName_, lines.Text());
}

}  // namespace rtl
