// Path, file and folder routines. Paths are UTF-8 with '/' as the delimiter; the system's
// code writes Windows paths ("Schemas\NFe\"), which NormalizePathDelimiters turns into
// Linux ones. The predicates and file operations answer with bool or -1 and never throw, as
// the original's; the byte routines raise. Every function may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

inline constexpr char PathDelim = '/';

// "" gives "/", as the original.
std::string IncludeTrailingPathDelimiter(const std::string& path);
// Drops one trailing '/'; the root "/" stays as it is.
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// "a/b/c.xml": "a/b/" (ExtractFilePath), "a/b" (ExtractFileDir; "/c.xml" gives "/"),
// "c.xml" (ExtractFileName), ".xml" (ExtractFileExt: from the last dot of the name, "" when
// it has none, so "a.d/c" has none).
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileDir(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);
// Replaces the extension (dot included) or appends `ext` when there is none.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The absolute form against the current folder, with "." and ".." resolved by text (links
// are not followed); "" stays "".
std::string ExpandFileName(const std::string& path);
// Every '\' becomes '/'.
std::string NormalizePathDelimiters(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
// FileExists is true for anything that is not a folder (links followed).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
// Removes an empty folder.
bool RemoveDir(const std::string& path);
// Fails when `newName` exists, as the original (never replaces a file).
bool RenameFile(const std::string& oldName, const std::string& newName);
// Copies bytes, permission bits and modification time. The copy is written beside `dst`
// and renamed over it, so `dst` is never left half-written; with failIfExists an existing
// `dst` makes it fail.
bool CopyFile(const std::string& src, const std::string& dst, bool failIfExists);
// Bytes of a file; -1 when missing or a folder.
int64_t FileSize(const std::string& path);
// Modification time in seconds since 1970-01-01 UTC; -1 when missing or a folder.
int64_t FileAgeUnix(const std::string& path);

// The original's masks: "*" any run, "?" one character, "[a-cx]" one of a set, "[!a-c]"
// one outside it; a '[' without its ']' is literal. Characters are UTF-8 code points,
// compared without case for ASCII and Latin-1 letters.
bool MatchesMask(const std::string& name, const std::string& mask);
// Files (not folders) of `folder` whose names match `mask`, with sub-folders when
// `recursive`, as folder + relative path, sorted by that path. "*.*" matches every name,
// as the original's file search. A missing folder gives an empty list.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask,
                                   bool recursive = false);

// The running executable (/proc/self/exe) and its folder with a trailing '/'.
std::string ProgramFileName();
std::string ProgramPath();
// $TMPDIR or /tmp, with a trailing '/'.
std::string TempFolder();

// The whole file. EFOpenError("Cannot open file \"<path>\". <OS reason>") when it cannot be
// opened (or is a folder); EInOutError when reading fails midway.
std::string ReadFileBytes(const std::string& path);
// Writes a temporary file in the same folder, syncs it and renames it over `path` (keeping
// an existing file's permission bits), so a failure leaves the old file as it was and no
// temporary behind. EFCreateError("Cannot create file \"<path>\". <OS reason>").
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Appends, creating the file when missing; EFCreateError on failure.
void AppendFileBytes(const std::string& path, const std::string& bytes);

}  // namespace rtl
