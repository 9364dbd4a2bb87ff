#pragma once
// The size and placement rules of the recorded-file converter: where the image starts in a
// frame record, the surface and output sizes from the cut-out and resize settings, the mirror
// bits at a turned output, where the developed picture lands on the output surface, and the
// 16-bit work buffers of the raw output types.

#include <cstdint>
#include <optional>

#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {

// Bits of per-frame data per unit of the frame-size section's count.
inline constexpr std::uint32_t kFrameDataUnitBits = 64;

// Output types 1, 3, 7 and 10 are monochrome; 6, 7 and 8 are developed into 16-bit buffers.
bool IsMonochromeOutput(std::int32_t fileType);
bool IsRawOutput(std::int32_t fileType);

// The per-frame data size in bytes for the frame-size section's count.
std::uint64_t FrameDataBytes(std::uint32_t unitCount);

// Where the image starts in a frame record. With a zero flags word there is no per-frame data
// and the image starts at 0; otherwise bit 2 of the flags' first 16 bits puts the data after the
// image (offset 0), else the image follows the data. Empty when the per-frame data does not
// fit in the record, so that no image would be left to read.
std::optional<std::uint32_t> FrameImageOffset(std::uint32_t flagsWord, std::uint16_t flags16,
                                              std::uint64_t frameDataBytes, std::uint32_t recordBytes);

// The angle the display size and the converter are set to: the raw output types are developed
// unturned.
std::int16_t OutputRotation(std::int32_t fileType, std::int16_t rotation);

// Mirror bits (bit 0 vertical, bit 1 horizontal) as applied to a picture turned by `rotation`
// degrees: at 90 and 270 the two bits change places.
std::uint16_t MirrorForRotation(std::uint16_t flip, std::int16_t rotation);

struct FcSurfaceSizes {
  std::int32_t surfaceWidth = 0, surfaceHeight = 0;  // the developed picture
  std::int32_t outputWidth = 0, outputHeight = 0;    // what is written
};
// The surface is the cut-out when FcCutSw is set, else the display size; the output is that
// halved (FcResizeType 1) or quartered (2), else the same.
FcSurfaceSizes SurfaceSizesOf(const CFcParams& params, std::int32_t displayWidth, std::int32_t displayHeight);

// Origin and extent of the developed picture on a w x h output surface for mirror bits `flip`
// (a negative extent runs from the origin backwards).
struct FcPlacement {
  std::int32_t x, y, width, height;
  bool operator==(const FcPlacement&) const = default;
};
FcPlacement PlaceOnSurface(std::uint16_t flip, std::int32_t width, std::int32_t height);
// Whether the developed picture is stretched onto the output surface: a resize or any mirror
// bit; otherwise the developed surface is written as it is.
bool NeedsStretch(std::uint32_t resizeType, std::uint16_t flip);

// The 16-bit work buffers of output types 6 (bit type 0, one channel, 2 bytes per pixel), 7 (bit
// type 4, one channel, 2 bytes) and 8 (bit type 6, three channels, 6 bytes). Empty for the
// other types.
struct FcWorkBufferLayout {
  int bitType = 0;
  int channels = 0;
  int bytesPerPixel = 0;
  bool bothBuffers = false;  // type 6 needs only the first one
  bool operator==(const FcWorkBufferLayout&) const = default;
};
std::optional<FcWorkBufferLayout> WorkBufferLayoutOf(std::int32_t fileType);
// The size of one work buffer for `pixels` output pixels; empty when it cannot be held.
std::optional<std::size_t> WorkBufferBytes(const FcWorkBufferLayout& layout, std::uint64_t pixels);

}  // namespace zeloax3
