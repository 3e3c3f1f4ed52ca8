// INI files as the original's TMemIniFile and TIniFile. Sections and keys are matched
// without case (as AnsiSameText); sections and keys keep the file's order, new ones are
// appended. Parsing: lines are trimmed, lines before the first [section] and lines starting
// with ";" are dropped (so comments do not survive a rewrite), "key = value" reads
// key "key" and value "value" (blanks around "=" trimmed, later "=" kept in the value), the
// first of duplicate keys wins, and a repeated [section] continues the first one.
// Files are read with DecodeAnsiFallback (UTF-8 BOM skipped) and written as UTF-8, CRLF.
// Not thread-safe; one object per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/datetime.h"

namespace rtl {

class TStringList;

// The whole INI in memory: reads and writes never touch the file until UpdateFile.
class TMemIniFile {
public:
  // Loads `fileName` when it is an existing file; a missing file (or "") is an empty INI.
  // An existing file that cannot be read raises EFOpenError / EInOutError.
  explicit TMemIniFile(const std::string& fileName = "");
  virtual ~TMemIniFile();
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  // The value of the first `ident` of `section`, `def` when either is missing. A present key
  // with an empty value reads "".
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const;
  // The same value in place, nullptr when either is missing; valid until the next change.
  const std::string* FindValue(const std::string& section, const std::string& ident) const;
  // Decimal, or hexadecimal after "$" or "0x"; `def` when missing or not an integer in range.
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  int64_t ReadInt64(const std::string& section, const std::string& ident, int64_t def) const;
  // The value read as ReadInteger with `def` as 0/1, compared with 0: "0" false, "1" and
  // "2" true, "abc" or "true" the default.
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  // With DefaultFormatSettings(); `def` when missing, empty or not convertible.
  double ReadFloat(const std::string& section, const std::string& ident, double def) const;
  TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime def) const;
  TDateTime ReadDateTime(const std::string& section, const std::string& ident,
                         TDateTime def) const;
  TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime def) const;

  // Replaces the value of the first `ident` (keeping its place and the file's spelling), or
  // appends the key to the section, or appends the section.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteInt64(const std::string& section, const std::string& ident, int64_t value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);  // "1"/"0"
  // FloatToStr / DateToStr / DateTimeToStr / TimeToStr with DefaultFormatSettings().
  void WriteFloat(const std::string& section, const std::string& ident, double value);
  void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
  void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
  void WriteTime(const std::string& section, const std::string& ident, TDateTime value);

  // Each clears `list` first. ReadSection gives the key names; ReadSectionValues the section's
  // lines ("key=value", and any line without "=" as it is); ReadSections every section name,
  // empty ones included.
  void ReadSection(const std::string& section, TStringList& list) const;
  void ReadSections(TStringList& list) const;
  void ReadSectionValues(const std::string& section, TStringList& list) const;
  // True when the section has at least one key, as the original (an empty [section] does
  // not count).
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  void EraseSection(const std::string& section);
  // Removes the first `ident` of the section.
  void DeleteKey(const std::string& section, const std::string& ident);

  // Appends the whole INI to `list` as the file would hold it: "[section]", its lines, then
  // an empty line, for each section.
  void GetStrings(TStringList& list) const;
  // Replaces the whole INI by the parsed lines.
  void SetStrings(const TStringList& list);
  // Replaces the whole INI by the parsed text (a leading UTF-8 BOM is skipped).
  void SetText(const std::string& text);
  void LoadFromText(const std::string& text) { SetText(text); }
  void Clear();

  const std::string& FileName() const { return fileName_; }
  // Takes `newName` as the file; with reload, replaces the content by that file's (empty
  // when it does not exist).
  void Rename(const std::string& newName, bool reload);
  // Writes the INI to FileName() through a temporary file in the same folder that then
  // replaces it, so the file is either the old one or the new one; the file's permissions
  // are kept. Failure: EFCreateError("Cannot create file \"<name>\". <OS reason>"), with no
  // temporary file left behind.
  void UpdateFile() const;

protected:
  // writeThrough: every change is written with UpdateFile at once, and undone in memory
  // when that write fails.
  TMemIniFile(const std::string& fileName, bool writeThrough);

private:
  struct Data;
  // Applies `change`, which returns whether it changed anything.
  template <class Change>
  void Edit(Change&& change);
  void Load();

  std::string fileName_;
  bool writeThrough_ = false;
  std::unique_ptr<Data> data_;
};

// As TMemIniFile, but every change (Write*, EraseSection, DeleteKey, and the whole-content
// setters) is written to the file at once; when that write raises, the change is undone in
// memory as well. Reads see the file as loaded at construction plus this object's changes.
class TIniFile : public TMemIniFile {
public:
  explicit TIniFile(const std::string& fileName) : TMemIniFile(fileName, true) {}
};

}  // namespace rtl
