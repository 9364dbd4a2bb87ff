#pragma once
// Failure injection and call recording of the software board, for tests of its callers.

#include <string>

namespace platform::board {

// True when the named function is to fail on this call (a test asked for it, or the
// environment variable TORMAVEX_KTRB_FAIL names it).
bool injectedFailure(const char* function);

// Records one call line while recording is on.
bool recording();
void record(const std::string& line);

}  // namespace platform::board
