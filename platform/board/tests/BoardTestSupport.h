#pragma once
// Packing of 10-bit samples into the board's 8064 groups (32 pixels in 40 bytes).

#include <cstdint>
#include <vector>

namespace board_test {

inline std::vector<uint8_t> pack10(const std::vector<uint16_t>& samples) {
  std::vector<uint8_t> out((samples.size() + 31) / 32 * 40, 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    const unsigned v = samples[i] & 0x3ff;
    uint8_t* b = out.data() + (i / 32) * 40;
    const size_t k = i % 8;
    switch ((i % 32) / 8) {
      case 0: b[k] = static_cast<uint8_t>(v >> 2); b[8 + k] |= static_cast<uint8_t>((v & 3) << 6); break;
      case 1: b[8 + k] |= static_cast<uint8_t>(v >> 4); b[16 + k] |= static_cast<uint8_t>((v & 0xf) << 4); break;
      case 2: b[16 + k] |= static_cast<uint8_t>(v >> 6); b[24 + k] |= static_cast<uint8_t>((v & 0x3f) << 2); break;
      default: b[24 + k] |= static_cast<uint8_t>(v >> 8); b[32 + k] = static_cast<uint8_t>(v); break;
    }
  }
  out.resize(samples.size() * 10 / 8);
  return out;
}

}  // namespace board_test
