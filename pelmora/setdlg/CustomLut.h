#pragma once
// CustomLut: a camera's custom look-up table, every input level of the sensor data (0..1023, or
// 0..4095 with the 12-bit flag) mapped to a display level 0..255 from the level that maps to
// 0 (black level), the level that maps to 255 (white level) and the gamma x 100. A white level
// below the black level gives the falling table. The table, its ends in ascending order and
// the level whose output is 128 are the ones the conversion server's curve computes.

#include "common/customlut/CustomLut.h"

namespace pelmora {

class CustomLut : public customlut::CustomLut {
 public:
  CustomLut() = default;

  // Stores the four values and builds the table; false when they make no table (the table is
  // then left as it was).
  bool Init(int whiteLevel, int blackLevel, int gamma, bool is12Bit) {
    return Set(whiteLevel, blackLevel, gamma, is12Bit);
  }
  int WhiteLevel() const { return Upper(); }
  int BlackLevel() const { return Lower(); }
};

}  // namespace pelmora
