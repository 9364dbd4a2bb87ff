#pragma once
// The live header the camera sends before a live picture: a small TIFF image whose width and
// length are the picture's size. A size is taken only when the picture's words (two bytes a
// pixel) fit a live buffer, the width is even (a word holds two pixels) and neither side
// exceeds the largest sensor.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zeloax3 {

inline constexpr std::uint32_t kLiveBufferBytes = 2621440;
inline constexpr std::int32_t kMaxLiveSide = 4096;

enum class LiveHeaderResult { kOk, kUnreadable, kRefusedSize };

// Reads the size out of `size` bytes at `data` (the bytes may be changed while parsed).
LiveHeaderResult ReadLiveHeader(std::uint8_t* data, std::size_t size, std::int32_t& width,
                                std::int32_t& height);

}  // namespace zeloax3
