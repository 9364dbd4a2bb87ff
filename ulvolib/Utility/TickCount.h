#pragma once
// The system tick count: milliseconds of a monotonic clock, wrapping at 32 bits, as log lines
// and "milliseconds since" tests use it.

#include <cstdint>

namespace ulvo {

uint32_t GetTickCount();

}  // namespace ulvo
