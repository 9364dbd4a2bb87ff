#pragma once
// One live image with the values of its live header, as the live channel hands it to the
// API thread and the event thread fires it. The block owns its image; deleting the block frees
// both.

#include <cstdint>
#include <string>
#include <vector>

namespace zelov56 {

struct LiveInfoBlock {
  uint16_t head = 0;           // header word at 8; the head number is its low 4 bits
  int16_t valueA = 0;
  int32_t valueB = 0;
  char dateTime[30] = {};      // at most 29 characters, terminated
  uint16_t valueC = 0, valueD = 0, valueE = 0, valueF = 0;
  int32_t valueG = 0, valueH = 0;
  int16_t valueI = 0, valueJ = 0;
  int8_t valueK = 0;
  char state[6] = {};          // camera state text, terminated
  uint8_t flagL = 0;
  int16_t fieldM = 0;          // bits 0-1 of bit field M
  uint8_t flagsM[5] = {};      // bits 2 to 6 of bit field M
  std::vector<uint8_t> image;  // the DIB (40-byte header, palette if any, pixels); may be empty

  uint8_t* Image() { return image.empty() ? nullptr : image.data(); }
  // "%d,%d,%ld,%s,%d,%d,%d,%d,%ld,%ld,%d,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d" over the fields.
  std::string LiveDataText() const;
};

}  // namespace zelov56
