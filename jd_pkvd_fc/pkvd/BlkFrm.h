#pragma once
// One frame named by block and frame number, ordered by block, then frame.

#include <cstdint>

namespace jd_pkvd_fc {

class BlkFrm {
 public:
  BlkFrm(int16_t block, int32_t frame) : block(block), frame(frame) {}
  BlkFrm(const BlkFrm&) = default;
  BlkFrm& operator=(const BlkFrm&) = default;
  virtual ~BlkFrm() = default;

  bool operator<(const BlkFrm& other) const {
    return block < other.block || (block == other.block && frame < other.frame);
  }
  bool operator==(const BlkFrm& other) const {
    return block == other.block && frame == other.frame;
  }

  int16_t block;
  int32_t frame;
};

}  // namespace jd_pkvd_fc
