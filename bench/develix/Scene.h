// The mosaic the development benchmarks develop: a smooth colour gradient of 12-bit levels with
// texture and a little noise, kSize x kSize.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kSize = 1024;

inline std::vector<uint16_t> scene() {
    std::vector<uint16_t> raw(static_cast<std::size_t>(kSize) * kSize);
    uint32_t seed = 12345;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const int base = 400 + (x * 2800) / kSize + ((x / 32 + y / 32) % 2) * 300;
            const int colour = ((x & 1) == 1 && (y & 1) == 0) ? 200 : ((x & 1) == 0 && (y & 1) == 1) ? -150 : 0;
            raw[static_cast<std::size_t>(y) * kSize + x] = static_cast<uint16_t>(std::min(4095, std::max(0, base + colour + noise + y)));
        }
    return raw;
}

}  // namespace bench
