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

// The lock of the file at `path`: ".<name>.lock" in the folder the file is replaced in (the
// link target's for a symbolic link), named by that folder's canonical path, so that every
// spelling of the path names the same lock. Empty (errno set) when the folder cannot be found.
std::string lockPathOf(const std::string& path);

// Opens (creating it when missing) and exclusively locks a lock file, waiting for other
// holders; the lock lasts until unlockFile, which removes the file again, so that no lock file
// stays beside the ini file. A holder that got the lock of a file its former holder has just
// removed opens the new one instead. -1 with errno set on failure.
int lockFile(const std::string& lockPath);
void unlockFile(int fd, const std::string& lockPath);

}  // namespace platform::profile::detail
