#pragma once
// The identifier the fuzz target's transport puts on its echo requests, as a ping socket puts
// its own port in place of the caller's: fixed, so that a saved reply answers in every run.

#include <cstdint>

namespace fuzz {

inline constexpr uint16_t kIcmpWireId = 0x1234;

}  // namespace fuzz
