#pragma once
// Path and file tests shared by the whole program. The separator is '/'; the functions keep
// their historical names ("Backslash") but act on '/'. Names that the program creates are
// checked against what other systems refuse in a name as well, '\' included.

#include <string>
#include <string_view>
#include <vector>

namespace ulvo {

// True when the path has at least 3 characters and ends with '/'.
bool EndsWithBackslash(std::string_view path);
// The path with '/' appended unless EndsWithBackslash holds (so a path shorter than 3
// characters always gets one).
std::string AddTrailingBackslash(std::string_view path);
// 1 when the path is not empty, holds none of ? * < > " \ | and names an existing folder;
// else 0.
int IsFolderPath(const std::string& path);

// Whether the name matches the pattern: '*' matches any run of characters, '?' exactly one
// UTF-8 character, everything else itself (ASCII letters regardless of case with
// `ignoreCase`). The pattern "*.*" matches every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name, bool ignoreCase = false);

// Wildcard search in one folder: the pattern's last component may hold '*' (any run of
// characters) and '?' (one character); "*.*" matches every name. Matching is case-sensitive,
// like the file system. Appends the names (not paths) of the matching regular files that are
// not hidden (names starting with '.'), and returns how many it appended, or -1 when no entry
// at all matches (a missing folder included).
int FindFilesByPattern(const std::string& pattern, std::vector<std::string>& list);
// The same for folders only, hidden ones and "." and ".." included when the pattern matches.
int FindFoldersByPattern(const std::string& pattern, std::vector<std::string>& list);
// True when FindFilesByPattern finds at least one file.
bool FileExistsByPattern(const std::string& pattern);

// 1 when the name is not empty, holds none of ? . , ; * : < > \ " / | and is no reserved
// device name (LPT1..LPT9, COM1..COM9, CON, AUX, PRN, CLOCK$, NUL in any case); else 0.
int IsValidBaseName(std::string_view name);
// False for a reserved device name (LPT1..LPT9, COM1..COM9, CON, AUX, PRN, CLOCK$, NUL in any
// case), true for every other name.
bool IsNotReservedName(std::string_view name);

// The running program's folder with its trailing '/'; empty when it cannot be read.
std::string GetModuleFolder();
// The running program's folder (with trailing '/') and file name; false when unknown.
bool GetModulePathParts(std::string& folder, std::string& fileName);

// The target of a symbolic link as an absolute path (a relative target is taken from the
// link's folder); empty when the path is no symbolic link or cannot be read.
std::string ResolveShellLink(const std::string& linkPath);

// The label of the file system that holds `path` (from /dev/disk/by-label), or an empty name
// when it has none; false when the path cannot be examined.
bool GetVolumeName(const std::string& path, std::string& name);

// False when no file matches the path; otherwise true when the file cannot be opened for
// writing (without changing it) or another holder has it locked (flock).
bool IsFileInUse(const std::string& path);

// "Can't open\n", followed by the message of the error number (errno numbering) and "\n"
// when the system has one.
void GetFileErrorText(int fileError, std::string& text);

}  // namespace ulvo
