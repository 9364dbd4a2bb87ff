#pragma once
// The per-frame information of WK recordings: 288 bits carried in the least significant bits
// of chosen pixels in the first rows of each frame, recovered as a 36-byte record.

#include <cstddef>
#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

inline constexpr size_t kWkFrameInfoSize = 36;

// Decodes the record from a frame's stored pixel data. `width` and `height` are the frame's,
// `pixelBits` 8, 10 or anything else for 12-bit packing; `alternate` is the play's camera bit
// 14, `qvc` its QVC flag and `headerType` its frame-header type. Returns 36 with the record in
// `out`, or 0 (nothing written) when the frame is too small to carry the record: narrower than
// 64 pixels, fewer rows than the sampled band, or fewer bytes than those rows need.
size_t DecodeWkFrameInfo(std::span<const uint8_t> pixels, int width, int height, int pixelBits,
                         bool alternate, bool qvc, int headerType, uint8_t out[kWkFrameInfoSize]);

}  // namespace jd_pkvd_fc
