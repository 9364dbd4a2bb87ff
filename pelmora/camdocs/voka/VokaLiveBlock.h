#pragma once
// The VOKA Eye live image block as the camera's server hands it over: a 96-byte head with the
// width (offset 24) and height (offset 26), then width x height pixels of three bytes (red,
// green, blue), rows top first without padding. The block has a fixed size, so a head whose
// picture would not fit in it is refused before any pixel is read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

inline constexpr size_t kVokaLiveBlockBytes = 892160;
inline constexpr size_t kVokaLiveBlockHeadBytes = 96;
// The most pixels the block holds after its head.
inline constexpr size_t kVokaLiveBlockMaxPixels = (kVokaLiveBlockBytes - kVokaLiveBlockHeadBytes) / 3;

struct VokaLiveSize {
  int width = 0;
  int height = 0;
};

// The picture size of a block; false for a block shorter than kVokaLiveBlockBytes, a zero
// width or height, or more pixels than the block holds.
bool ReadVokaLiveSize(std::span<const uint8_t> block, VokaLiveSize& size);

// Bytes of one 24-bit bitmap row of `width` pixels, padded to 4 bytes.
size_t VokaBitmapStride(int width);

// Converts the block's pixels into 24-bit bitmap rows (blue, green, red), row 0 the top row,
// each `stride` bytes apart (at least VokaBitmapStride of the width), padding bytes zeroed.
// `rows` must hold height x stride bytes. False (nothing written) when ReadVokaLiveSize refuses
// the block or the stride is too small.
bool VokaLiveBlockToBgrRows(std::span<const uint8_t> block, uint8_t* rows, size_t stride);

// A new 24-bit bitmap of the block's picture, row 0 the top row, in bitmap colour order; the
// block itself is left as it is. Null when ReadVokaLiveSize refuses the block.
platform::gdi::BitmapPtr LiveBlockToBitmap(std::span<const uint8_t> block);

}  // namespace pelmora
