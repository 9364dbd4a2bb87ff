#pragma once
// Creation of a folder path level by level.

#include <string>

namespace ulvo {

// Creates every missing folder of `path` ('/' separates; a trailing '/' is optional), from the
// first level below the root to the last; the root itself is never created. A level that
// cannot be created for any reason but that it exists already ends the work: false. True when
// the whole path names a folder afterwards, whether it was created now or existed already.
// An empty path is false.
bool MakeDirectoryPath(const std::string& path);

}  // namespace ulvo
