#include "zelov56/LIVE/LiveInfoBlock.h"

#include <cstdio>

namespace zelov56 {

std::string LiveInfoBlock::LiveDataText() const {
  char text[256];
  std::snprintf(text, sizeof text, "%u,%d,%ld,%s,%d,%d,%d,%d,%ld,%ld,%d,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d",
                static_cast<unsigned>(head & 0x0F), valueA, static_cast<long>(valueB), dateTime,
                valueC, valueD, valueE, valueF, static_cast<long>(valueG),
                static_cast<long>(valueH), valueI, valueJ, valueK, state, flagL ? 1 : 0,
                fieldM & 3, flagsM[0] ? 1 : 0, flagsM[1] ? 1 : 0, flagsM[2] ? 1 : 0,
                flagsM[3] ? 1 : 0, flagsM[4] ? 1 : 0);
  return text;
}

}  // namespace zelov56
