#pragma once
// The utility library's exception records. Thrown by value, caught by type.

#include <string>

namespace ulvo {

class ulvoException {
 public:
  ulvoException(const char* file, int line, int code, int osError, std::string message)
      : file(file), line(line), code(code), osError(osError), message(std::move(message)) {}

  const char* file;     // source that raised it
  int line;             // source line
  int code;             // run-time library error number at the time, or 0
  int osError;          // operating-system error number or platform status
  std::string message;  // short fixed description
};

// Raised when a registry key cannot be opened.
class RegError : public ulvoException {
 public:
  using ulvoException::ulvoException;
};

// The extended record: adds an extra value (a library result, for example).
class ulvoExceptionEx : public ulvoException {
 public:
  ulvoExceptionEx(int code, std::string message, int osError, long long extra, const char* file,
                  int line)
      : ulvoException(file, line, code, osError, std::move(message)), extra(extra) {}

  long long extra;
};

}  // namespace ulvo
