#pragma once
// The node's tt command and parameter databases, named by the registry values TtCmdDb and
// TtPrmDb.
//
// It stands here with the two file names only; the database reader that loads and checks the
// two files replaces it.

#include <string>

namespace zeloax3 {

class ttcv3db {
 public:
  ttcv3db(std::string commandFile, std::string parameterFile)
      : commandFile(std::move(commandFile)), parameterFile(std::move(parameterFile)) {}
  virtual ~ttcv3db() = default;

  std::string commandFile;
  std::string parameterFile;
};

}  // namespace zeloax3
