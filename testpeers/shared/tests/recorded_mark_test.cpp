// The row-at-a-time recorded frames are the sample-at-a-time ones, sample for sample and byte for
// byte, in the shapes the stand-ins record: pictures narrower than the counter cells, too low
// for the recorder's cells, of one sample, and of every sample width.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testpeers/shared/RecordedMark.h"

namespace {

struct Shape {
  int width, height, bits;
  uint32_t recorder;
};

constexpr Shape kShapes[] = {
    {64, 48, 8, 0},       {64, 48, 8, 0x1233},  {1, 1, 8, 5},        {5, 3, 10, 0x0F1},  {7, 70, 12, 0xABC2},
    {640, 16, 16, 0x0011}, {33, 65, 10, 0x7777}, {96, 64, 12, 0},     {17, 4, 1, 0x3},    {2, 129, 16, 0xFFFF},
};
constexpr uint32_t kFrames[] = {0, 1, 13, 40, 65535, 0xFFFFFFFFu};

TEST(RecordedMark, ARowIsTheSamplesOfItsFrame) {
  for (const Shape& s : kShapes)
    for (uint32_t frame : kFrames) {
      std::vector<uint16_t> row(static_cast<size_t>(s.width));
      for (int y = 0; y < s.height; ++y) {
        standin::RecordedRow(frame, y, s.width, s.height, s.bits, s.recorder, row.data());
        for (int x = 0; x < s.width; ++x)
          ASSERT_EQ(row[size_t(x)], standin::RecordedSample(frame, x, y, s.width, s.height, s.bits, s.recorder))
              << s.width << "x" << s.height << " of " << s.bits << " bits, frame " << frame << ", at " << x << "," << y;
      }
    }
}

TEST(RecordedMark, APackedFrameIsItsBytesCutOrPaddedWithZeros) {
  for (const Shape& s : kShapes)
    for (uint32_t frame : {0u, 21u, 0xFFFFFFFFu}) {
      const uint64_t whole = (uint64_t(s.width) * uint64_t(s.height) * uint64_t(s.bits) + 7) / 8;
      for (uint64_t bytes : {whole, whole > 3 ? whole - 3 : 1, whole + 5}) {
        std::vector<uint8_t> packed(bytes, 0xA5);
        standin::PackRecordedFrame(frame, s.width, s.height, s.bits, packed.data(), bytes, s.recorder);
        for (uint64_t i = 0; i < bytes; ++i)
          ASSERT_EQ(packed[i], standin::RecordedFrameByte(frame, i, s.width, s.height, s.bits, s.recorder))
              << s.width << "x" << s.height << " of " << s.bits << " bits, frame " << frame << ", " << bytes
              << " bytes, byte " << i;
      }
    }
}

}  // namespace
