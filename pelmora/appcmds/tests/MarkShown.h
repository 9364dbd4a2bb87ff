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

// The number the counter cells of a stand-in's picture spell (light for 1, dark for 0), the
// picture lying in `area` of `dib`, at whatever scale (a pane of the sync display shows it
// smaller or larger).
inline uint32_t CountedMark(const platform::gdi::Dib& dib, const platform::gdi::RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int y = area.top + standin::CounterRows(height) / 2;
  uint32_t counted = 0;
  for (int cell = 0; cell < standin::kCells; ++cell) {
    const int x = area.left + cell * width / standin::kCells + width / standin::kCells / 2;
    const uint32_t green = (dib.pixel(x, y) >> 8) & 0xFFu;
    counted = counted << 1 | (green > 128 ? 1u : 0u);
  }
  return counted;
}

// The number the counter cells of the picture `recording` shows spell, then a screenshot of
// its window under `screenshot`.
inline void ExpectMarkShown(CPkvdDoc& recording, uint32_t number, const std::string& screenshot) {
  ASSERT_TRUE(WaitFor([&] { return recording.GetFrameBitmapShared() != nullptr; }, std::chrono::seconds(10)));
  const auto bitmap = recording.GetFrameBitmapShared();
  const platform::gdi::Dib& dib = bitmap->dib();
  ASSERT_GE(dib.width(), standin::kCells);
  EXPECT_EQ(CountedMark(dib, platform::gdi::RECT{0, 0, dib.width(), dib.height()}), number);
  Screenshot(*recording.GetLuvexView()->GetWidget(), screenshot);
}

// Every frame of block `block` of `recording`, developed in turn, spells its number: the first
// frame `firstNumber`, each next one more.
inline void ExpectEveryFrameMarked(CPkvdDoc& recording, int16_t block, uint32_t firstNumber) {
  ASSERT_GT(recording.GetBlockList().GetCount(), block);
  const SBIITEM item = recording.GetBlockList().GetBlock(block);
  for (int32_t frame = item.recStart; frame <= item.recEnd; ++frame) {
    recording.LoadFrame(FramePos{block, frame});
    const auto bitmap = recording.GetFrameBitmapShared();
    ASSERT_NE(bitmap, nullptr) << "frame " << frame << " shows no picture";
    const platform::gdi::Dib& dib = bitmap->dib();
    ASSERT_GE(dib.width(), standin::kCells) << "frame " << frame;
    EXPECT_EQ(CountedMark(dib, platform::gdi::RECT{0, 0, dib.width(), dib.height()}),
              firstNumber + static_cast<uint32_t>(frame - item.recStart))
        << "frame " << frame;
  }
}

}  // namespace pelmora::road
