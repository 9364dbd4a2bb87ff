#include "zeloax3/FcDL/PkvFcLayout.h"

#include <limits>

namespace zeloax3 {

bool IsMonochromeOutput(std::int32_t fileType) {
  return fileType == 1 || fileType == 3 || fileType == 7 || fileType == 10;
}

bool IsRawOutput(std::int32_t fileType) { return fileType == 6 || fileType == 7 || fileType == 8; }

std::uint64_t FrameDataBytes(std::uint32_t unitCount) {
  return std::uint64_t{unitCount} * kFrameDataUnitBits / 8;
}

std::optional<std::uint32_t> FrameImageOffset(std::uint32_t flagsWord, std::uint16_t flags16,
                                              std::uint64_t frameDataBytes, std::uint32_t recordBytes) {
  if (flagsWord == 0) return 0u;
  if (frameDataBytes >= recordBytes) return std::nullopt;
  if (flags16 & 0x4) return 0u;
  return static_cast<std::uint32_t>(frameDataBytes);
}

std::int16_t OutputRotation(std::int32_t fileType, std::int16_t rotation) {
  return IsRawOutput(fileType) ? std::int16_t{0} : rotation;
}

std::uint16_t MirrorForRotation(std::uint16_t flip, std::int16_t rotation) {
  if (rotation != 90 && rotation != 270) return flip;
  const std::uint16_t swapped = static_cast<std::uint16_t>(((flip & 1u) << 1) | ((flip >> 1) & 1u));
  return static_cast<std::uint16_t>((flip & ~3u) | swapped);
}

FcSurfaceSizes SurfaceSizesOf(const CFcParams& params, std::int32_t displayWidth, std::int32_t displayHeight) {
  FcSurfaceSizes s;
  s.surfaceWidth = params.FcCutSw ? params.FcCutW : displayWidth;
  s.surfaceHeight = params.FcCutSw ? params.FcCutH : displayHeight;
  switch (params.FcResizeType) {
    case 1: s.outputWidth = s.surfaceWidth / 2, s.outputHeight = s.surfaceHeight / 2; break;
    case 2: s.outputWidth = s.surfaceWidth / 4, s.outputHeight = s.surfaceHeight / 4; break;
    default: s.outputWidth = s.surfaceWidth, s.outputHeight = s.surfaceHeight; break;
  }
  return s;
}

FcPlacement PlaceOnSurface(std::uint16_t flip, std::int32_t w, std::int32_t h) {
  switch (flip & 3u) {
    case 1: return {0, h - 1, w, -h};
    case 2: return {w - 1, 0, -w, h};
    case 3: return {w - 1, h - 1, -w, -h};
    default: return {0, 0, w, h};
  }
}

bool NeedsStretch(std::uint32_t resizeType, std::uint16_t flip) { return resizeType != 0 || (flip & 3u) != 0; }

std::optional<FcWorkBufferLayout> WorkBufferLayoutOf(std::int32_t fileType) {
  switch (fileType) {
    case 6: return FcWorkBufferLayout{0, 1, 2, false};
    case 7: return FcWorkBufferLayout{4, 1, 2, true};
    case 8: return FcWorkBufferLayout{6, 3, 6, true};
    default: return std::nullopt;
  }
}

std::optional<std::size_t> WorkBufferBytes(const FcWorkBufferLayout& layout, std::uint64_t pixels) {
  const auto per = static_cast<std::uint64_t>(layout.bytesPerPixel);
  if (per == 0 || pixels > std::numeric_limits<std::size_t>::max() / per) return std::nullopt;
  return static_cast<std::size_t>(pixels * per);
}

}  // namespace zeloax3
