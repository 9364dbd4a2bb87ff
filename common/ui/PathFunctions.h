#pragma once
// Path functions the dialogs share. The separator is '/'; drives are mount points, so the
// drive part of a path is always empty. Names refuse what other systems refuse in a name, and
// '\' as well.

#include <string>

#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

// Splits a path into drive (always empty), folder (up to and including the last '/'), name
// and extension (from the last '.' of the last component, with the dot). Drive plus folder
// give back the folder text that was split.
void SplitPath(const std::string& path, std::string& drive, std::string& folder, std::string& name,
               std::string& extension);
// Drive plus folder part of the path: ends with '/' when the path has a folder, else empty.
std::string GetFolderOfPath(const std::string& path);
void GetFolderOfPath(const std::string& path, std::string& folder);
// True when no character of `characters` occurs in the text.
bool ContainsNoneOf(const std::string& text, const std::string& characters);
// 1 when the path names an existing folder and holds none of ? * < > " \ | (the utility
// library's test, shared by the whole program).
using ulvo::IsFolderPath;
// True when the path is longer than 2 characters, its folder holds none of ? * : < > \ | "
// and its name none of ? * : < > \ / | . " (a name with a dot before its extension is
// refused), and it names an existing file or folder (a trailing '/' is ignored).
bool IsExistingPath(const std::string& path);
// The same test under the name the batch converter's dialogs use.
inline bool CheckFolderExists(const std::string& path) { return IsExistingPath(path); }
// IsExistingPath's name rules, and the path names an existing folder (a file is not one).
bool FolderExists(const std::string& path);

}  // namespace pelmora
