#pragma once
// Texts of operating-system error numbers.

#include <string>

namespace ulvo {

// The system's message for error number `code` (errno numbering), exactly as the system gives
// it, in `text`; true on success. A number the system has no message for returns false and
// leaves `text` unchanged.
bool FormatSystemError(int code, std::string& text);

// FormatSystemError of the calling thread's last error (errno).
bool FormatLastSystemError(std::string& text);

}  // namespace ulvo
