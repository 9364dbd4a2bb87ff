#pragma once
// A position in a recording: block number, then frame number counted from the block's T0
// frame. Positions order block first.

#include <compare>
#include <cstdint>

namespace pelmora {

struct FramePos {
  int16_t block = 0;
  int32_t frame = 0;

  friend auto operator<=>(const FramePos&, const FramePos&) = default;
  friend bool operator==(const FramePos&, const FramePos&) = default;
};

}  // namespace pelmora
