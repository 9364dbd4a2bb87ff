#include "pelmora/setdlg/TimeWord.h"

namespace pelmora {

TimeWordFields UnpackTimeWord(const uint8_t stored[4]) {
  const uint32_t word = (uint32_t{stored[0]} << 24) | (uint32_t{stored[1]} << 16) |
                        (uint32_t{stored[2]} << 8) | uint32_t{stored[3]};
  TimeWordFields f;
  f.high = static_cast<uint8_t>((word >> 26) & 0x3F);
  f.low = static_cast<uint8_t>((word >> 20) & 0x3F);
  f.ms = static_cast<uint16_t>((word >> 10) & 0x3FF);
  f.us = static_cast<uint16_t>(word & 0x3FF);
  return f;
}

int32_t TimeWordDifference(const TimeWordFields& a, const TimeWordFields& b) {
  int32_t va = int32_t{a.ms} * 1000 + a.us;
  const int32_t vb = int32_t{b.ms} * 1000 + b.us;
  if (va < vb) va += 1000000;
  return va - vb;
}

}  // namespace pelmora
