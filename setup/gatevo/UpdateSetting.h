#pragma once
// Gatevo's settings file GATEVO.INI in the program's folder: its first line names the update
// file, relative to the program's folder.

#include <cstddef>
#include <string>

namespace gatevo {

inline constexpr std::size_t kPathLimit = 260;
inline constexpr char kSettingsFile[] = "GATEVO.INI";

// The update file's path from GATEVO.INI in `folder`: 0 done, -1 the file is missing or
// unreadable, -2 the path would be too long. Up to kPathLimit bytes of the file are read; the
// line ends at the first carriage return, line feed or zero byte and after 259 characters.
int ReadUpdateFileSetting(const std::string& folder, std::string& path);

}  // namespace gatevo
