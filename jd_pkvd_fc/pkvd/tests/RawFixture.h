#pragma once
// Raw camera files for tests: the 256-byte "veyRAWIM" header in either byte order (device
// "qv2 ", width field 0x00010008, height 4, play-mode byte 1 = monochrome) and numbered frames.

#include <cstdint>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc::testing {

inline std::vector<uint8_t> RawFile(bool bigEndian, uint32_t first, uint32_t count,
                                    uint32_t frameSize, uint32_t dataOffset = 256,
                                    const char* tag = "veyRAWIM", uint8_t playMode = 1) {
  std::vector<uint8_t> f(256, 0);
  std::memcpy(f.data(), tag, 8);
  std::memcpy(f.data() + 8, bigEndian ? "MMMM" : "IIII", 4);
  std::memcpy(f.data() + 20, "qv2 ", 4);
  auto put = [&](size_t o, uint32_t v) { Store32(f.data() + o, v, bigEndian); };
  put(12, 0x11223344);
  put(24, dataOffset);
  put(28, first);
  put(32, count);
  put(36, 0x00010008);  // the frame-size object keeps the low 16 bits
  put(40, 4);
  put(44, frameSize);
  f[49] = playMode;
  f.resize(dataOffset, 0xEE);
  const std::vector<uint8_t> frames = NumberedFrames(static_cast<int>(count), frameSize);
  f.insert(f.end(), frames.begin(), frames.end());
  return f;
}

}  // namespace jd_pkvd_fc::testing
