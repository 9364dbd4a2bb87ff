#pragma once
// Reads a recorded frame as a person reads its picture: the number its counter cells along the
// top spell and the recorder's cells below them, the columns of the bars on a row below them,
// and whether every sample lies within the recording's bits with the ramp growing to the lower
// right.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "testpeers/shared/LiveMark.h"
#include "testpeers/shared/RecordedMark.h"

namespace standin::testing {

// The samples of one frame, seen from its top-left corner.
using FrameSamples = std::function<int(int x, int y)>;

inline uint32_t CountedNumber(const FrameSamples& at, int width, int height, int bits) {
  const int white = (1 << bits) * 3 / 4;
  uint32_t number = 0;
  for (int cell = 0; cell < kCells; ++cell)
    number = number << 1 | (at(cell * width / kCells + width / kCells / 2, CounterRows(height) / 2) > white ? 1u : 0u);
  return number;
}

inline uint32_t RecorderSpelt(const FrameSamples& at, int width, int height, int bits) {
  const int white = (1 << bits) * 3 / 4;
  uint32_t number = 0;
  for (int cell = 0; cell < kCells; ++cell)
    number = number << 1 |
             (at(cell * width / kCells + width / kCells / 2, RecorderTop(height) + RecorderRows(height) / 2) > white ? 1u : 0u);
  return number;
}

inline std::vector<int> BarColumns(const FrameSamples& at, int width, int height, int bits) {
  const int white = (1 << bits) * 3 / 4, row = (CounterRows(height) + height) / 2;
  std::vector<int> columns;
  for (int x = 0; x < width; ++x)
    if (at(x, row) > white) columns.push_back(x);
  return columns;
}

// Frames `frame` and `next` (the frame after it) read as their numbers, the bars stepped, and
// the picture upright within `bits`.
inline void ExpectMarkedFrames(const FrameSamples& frame, const FrameSamples& next, uint32_t number, int width,
                               int height, int bits) {
  EXPECT_EQ(CountedNumber(frame, width, height, bits), number);
  EXPECT_EQ(CountedNumber(next, width, height, bits), number + 1);
  const std::vector<int> bars = BarColumns(frame, width, height, bits);
  EXPECT_FALSE(bars.empty());
  EXPECT_NE(bars, BarColumns(next, width, height, bits));
  int highest = 0, lowest = 1 << bits;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      highest = std::max(highest, frame(x, y));
      lowest = std::min(lowest, frame(x, y));
    }
  EXPECT_LT(highest, 1 << bits);
  EXPECT_GE(lowest, 0);
  // Away from the bars the ramp is darker at the top left than at the lower right.
  const auto inBar = [&](int x) { return std::find(bars.begin(), bars.end(), x) != bars.end(); };
  int left = 0, right = width - 1;
  while (left < width - 1 && inBar(left)) ++left;
  while (right > 0 && inBar(right)) --right;
  EXPECT_LT(frame(left, RecorderTop(height) + RecorderRows(height)), frame(right, height - 1));
}

}  // namespace standin::testing
