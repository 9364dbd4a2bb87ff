#pragma once
// The heads of the replies of the recording-data and live connections. Every reply begins with
// a 4-byte tag; a recorded-data reply ("PKVD") follows it with the 32-bit length of the data it
// carries. Each head reads and writes itself, its numbers byte-swapped when asked for (they come
// big-endian from the camera).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelov56 {

class CZeloBdpCmnd {
 public:
  virtual ~CZeloBdpCmnd() = default;
  // The tag from the first 4 of `size` bytes; returns the bytes read.
  virtual size_t Read(const uint8_t* bytes, bool /*swap*/, size_t /*size*/) {
    std::memcpy(tag, bytes, 4);
    return 4;
  }
  virtual size_t Write(uint8_t* bytes, bool /*swap*/) const {
    std::memcpy(bytes, tag, 4);
    return 4;
  }
  bool HasTag(const char* fourCharacters) const { return std::memcmp(tag, fourCharacters, 4) == 0; }

  char tag[4] = {};
};

class CBdpFileDataRespCmnd : public CZeloBdpCmnd {
 public:
  static constexpr size_t kSize = 8;
  CBdpFileDataRespCmnd() { std::memcpy(tag, "PKVD", 4); }

  // The tag and the data length from the first 8 of `size` bytes; nothing but the tag from
  // fewer (the length then stays 0). Returns the bytes read.
  size_t Read(const uint8_t* bytes, bool swap, size_t size) override {
    CZeloBdpCmnd::Read(bytes, swap, size);
    if (size < kSize) return 4;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{bytes[4 + (swap ? 3 - i : i)]} << (8 * i);
    length = v;
    return kSize;
  }
  size_t Write(uint8_t* bytes, bool swap) const override {
    CZeloBdpCmnd::Write(bytes, swap);
    for (int i = 0; i < 4; ++i) bytes[4 + (swap ? 3 - i : i)] = static_cast<uint8_t>(length >> (8 * i));
    return kSize;
  }
  bool IsPkvd() const { return HasTag("PKVD"); }

  uint32_t length = 0;
};

}  // namespace zelov56
