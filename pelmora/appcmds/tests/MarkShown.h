#pragma once
// A recording downloaded from a camera stand-in, opened in its window: the developed picture
// shows the stand-in's mark upright, its counter cells along the top spelling the frame's number.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "testpeers/shared/LiveMark.h"

namespace pelmora::road {

// The number the counter cells of the picture `recording` shows spell (light for 1, dark for
// 0), then a screenshot of its window under `screenshot`.
inline void ExpectMarkShown(CPkvdDoc& recording, uint32_t number, const std::string& screenshot) {
  ASSERT_TRUE(WaitFor([&] { return recording.GetFrameBitmapShared() != nullptr; }, std::chrono::seconds(10)));
  const auto bitmap = recording.GetFrameBitmapShared();
  const platform::gdi::Dib& dib = bitmap->dib();
  ASSERT_GE(dib.width(), standin::kCells);
  const int bytesPerPixel = dib.bitCount() / 8;
  ASSERT_GE(bytesPerPixel, 1);
  // The rows are stored bottom-up: the counter's middle row counted from the top.
  const int rowFromTop = standin::CounterRows(dib.height()) / 2;
  const uint8_t* row = dib.bits() + dib.stride() * static_cast<size_t>(dib.height() - 1 - rowFromTop);
  uint32_t counted = 0;
  for (int cell = 0; cell < standin::kCells; ++cell) {
    const int x = cell * dib.width() / standin::kCells + dib.width() / standin::kCells / 2;
    const uint8_t level = row[static_cast<size_t>(x * bytesPerPixel) + (bytesPerPixel > 1 ? 1 : 0)];
    counted = counted << 1 | (level > 128 ? 1u : 0u);
  }
  EXPECT_EQ(counted, number);
  Screenshot(*recording.GetLuvexView()->GetWidget(), screenshot);
}

}  // namespace pelmora::road
