#pragma once
// Whole-file reading with a size bound and atomic replacement of a file.

#include <cstddef>
#include <string>

namespace platform::profile::detail {

enum class ReadResult { Ok, Missing, Failed };

// Reads a regular file of at most maxSize bytes. Missing: no such file (errno ENOENT or
// ENOTDIR); Failed: anything else, errno set (EFBIG for a file over the bound).
ReadResult readWholeFile(const std::string& path, std::size_t maxSize, std::string& content);

// Writes content to a new file in the folder of `path` and renames it over `path`, keeping the
// permission bits of the file it replaces. A symbolic link is followed, so the link stays.
// False with errno set on failure; the old file is then left as it was.
bool replaceFile(const std::string& path, const std::string& content);

}  // namespace platform::profile::detail
