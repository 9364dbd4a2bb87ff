#pragma once
// A small GIF writer: one 8-bit image with a 256-colour global palette, LZW-compressed.
// Frames with at most 256 colours keep them exactly; others are reduced to a fixed palette
// of 8 reds, 8 greens and 4 blues.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lkb {

struct RgbView {
  const uint8_t* pixels = nullptr;  // red, green, blue bytes per pixel, rows top-down
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;  // bytes from one row to the next
};

// The whole file; nothing when the size does not fit a GIF (0 or above 65535 either way).
std::optional<std::vector<uint8_t>> encodeGif(const RgbView& image);
// Writes the file; false when it cannot be encoded or written completely.
bool writeGif(const std::filesystem::path& path, const RgbView& image);

}  // namespace lkb
