#pragma once
// The system tick count: milliseconds of a monotonic clock, wrapping at 32 bits. Log lines,
// time stamps of parameter values and live timing records use it.

#include <cstdint>

namespace zeloax3 {

std::uint32_t GetTickCount();

}  // namespace zeloax3
