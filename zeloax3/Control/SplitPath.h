#pragma once
// split_path: a path cut into drive, directory, name and extension. '/' separates; the
// directory keeps its trailing '/', the extension its dot. A path without drive whose directory
// is not empty takes its first component as the drive, so that a network path //server/share/x/
// gives the drive //server and the directory /share/x/, and drive followed by directory is
// always the folder the path names.

#include <string>

namespace zeloax3 {

struct SplitPathParts {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};

SplitPathParts split_path(const std::string& path);

}  // namespace zeloax3
