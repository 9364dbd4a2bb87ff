#pragma once
// The recorded-file layer's exception record: the utility library's five fields (source file,
// line, code, value, text). A handler for ulvo::ulvoException also catches it.

#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

class PKVDException : public ulvo::ulvoException {
 public:
  PKVDException(const char* file, int line, int code, int value, std::string message)
      : ulvo::ulvoException(file, line, code, value, std::move(message)) {}
};

// Error codes of the container layer.
enum PKVDError : int {
  kErrOpen = 1,
  kErrSeek = 2,
  kErrRead = 3,
  kErrCrc = 4,
  kErrTag = 5,
  kErrNotFound = 6,
  kErrWrite = 7,
  kErrSectionRead = 8,
};

}  // namespace jd_pkvd_fc
