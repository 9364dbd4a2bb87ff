#pragma once
// The packed time words of the camera's time records: a 32-bit word stored big-endian whose
// bits 26-31 and 20-25 are two 6-bit fields, bits 10-19 the milliseconds and bits 0-9 the
// microseconds (each 0 to 1023).

#include <cstdint>

namespace pelmora {

struct TimeWordFields {
  uint8_t high = 0;   // bits 26-31
  uint8_t low = 0;    // bits 20-25
  uint16_t ms = 0;    // bits 10-19
  uint16_t us = 0;    // bits 0-9
};

// `stored` is the word's four bytes in storage (big-endian) order.
TimeWordFields UnpackTimeWord(const uint8_t stored[4]);

// (a.ms * 1000 + a.us) - (b.ms * 1000 + b.us) in microseconds; when a is below b the count has
// wrapped and a full second (1 000 000) is added to a first.
int32_t TimeWordDifference(const TimeWordFields& a, const TimeWordFields& b);

}  // namespace pelmora
