#pragma once
// Errors the server's members raise themselves: ulvoException records with the source
// "JdPkvdFc", the member's line and the thread's last system error.

#include <cerrno>
#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

inline constexpr const char* kServerSource = "JdPkvdFc";

// Codes of the server's own errors.
enum ServerErrorCode : int {
  kErrNotSupported = 100,     // "Not support operation."
  kErrFileFormat = 205,       // data-magazine file errors
  kErrDeviceType = 206,
  kErrConversionClass = 214,  // "Invalid Conversion class set."
  kErrNotInitialized = 215,   // also the range and alignment checks
  kErrMemory = 216,           // caller's buffer too small
  kErrOther = 219,
  kErrAlloc = 224,
};

[[noreturn]] inline void RaiseServerError(int line, int code, std::string text) {
  throw ulvo::ulvoException(kServerSource, line, code, errno, std::move(text));
}

}  // namespace jd_pkvd_fc
