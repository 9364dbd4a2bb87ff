#pragma once
// The system tick count: milliseconds of a monotonic clock, wrapping at 32 bits. Time stamps of
// records and logs and every "milliseconds since" test of the server use it.

#include <cstdint>

namespace zelov56 {

uint32_t GetTickCount();

}  // namespace zelov56
