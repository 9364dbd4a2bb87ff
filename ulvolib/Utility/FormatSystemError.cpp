#include "ulvolib/Utility/FormatSystemError.h"

#include <cerrno>
#include <cstring>

namespace ulvo {

bool FormatSystemError(int code, std::string& text) {
  // strerrordesc_np knows which numbers have a message; strerror_r gives it in the user's
  // language.
  if (::strerrordesc_np(code) == nullptr) return false;
  char buffer[256];
  const char* message = ::strerror_r(code, buffer, sizeof buffer);
  if (message == nullptr) return false;
  text = message;
  return true;
}

bool FormatLastSystemError(std::string& text) {
  const int code = errno;
  return FormatSystemError(code, text);
}

}  // namespace ulvo
