#pragma once
// Packing of 10-bit samples into the board's 8064 groups (32 pixels in 40 bytes), and logic
// update files as the board takes them.

#include <cstdint>
#include <cstdio>
#include <string>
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

// The CRC-32 of zip and PNG, bit by bit.
inline uint32_t crc32(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// A logic update file of `bytes`: the header line, 16 bytes a line, the END line.
inline std::string logicFileText(const std::vector<uint8_t>& bytes) {
  std::string text = "KTRB-PLD\r\n";
  char hex[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
    text += (i % 16 == 15 || i + 1 == bytes.size()) ? "\r\n" : " ";
  }
  char end[64];
  std::snprintf(end, sizeof end, "END %zu %08x\r\n", bytes.size(), crc32(bytes));
  return text + end;
}

// Bytes that differ from one image to the next by `seed`.
inline std::vector<uint8_t> logicImage(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

}  // namespace board_test
