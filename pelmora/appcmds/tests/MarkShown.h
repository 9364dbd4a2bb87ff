#pragma once
// A recording downloaded from a camera stand-in, opened in its window: the developed picture
// shows the stand-in's mark upright, its counter cells along the top spelling the frame's number
// and the recorder's cells below them the camera and head that recorded it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "testpeers/shared/LiveMark.h"
#include "testpeers/shared/RecordedMark.h"

namespace pelmora::road {

// The number a row of a stand-in's cells spells at row `y` (light for 1, dark for 0), the picture
// lying in `area` of `dib`.
inline uint32_t CellsSpell(const platform::gdi::Dib& dib, const platform::gdi::RECT& area, int y) {
  const int width = area.right - area.left;
  uint32_t counted = 0;
  for (int cell = 0; cell < standin::kCells; ++cell) {
    const int x = area.left + cell * width / standin::kCells + width / standin::kCells / 2;
    const uint32_t green = (dib.pixel(x, y) >> 8) & 0xFFu;
    counted = counted << 1 | (green > 128 ? 1u : 0u);
  }
  return counted;
}

// The number the counter cells of a stand-in's picture spell, the picture lying in `area` of
// `dib`, at whatever scale (a pane of the sync display shows it smaller or larger).
inline uint32_t CountedMark(const platform::gdi::Dib& dib, const platform::gdi::RECT& area) {
  return CellsSpell(dib, area, area.top + standin::CounterRows(area.bottom - area.top) / 2);
}

// The number the recorder's cells spell (standin::RecorderNumber), the picture lying in `area` of
// `dib` at the recording's own size.
inline uint32_t RecorderMark(const platform::gdi::Dib& dib, const platform::gdi::RECT& area) {
  const int height = area.bottom - area.top;
  return CellsSpell(dib, area, area.top + standin::RecorderTop(height) + standin::RecorderRows(height) / 2);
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
// frame `firstNumber`, each next one more; and, given a `recorder`, was recorded by it (a file
// holding another camera's or head's frames fails).
inline void ExpectEveryFrameMarked(CPkvdDoc& recording, int16_t block, uint32_t firstNumber,
                                   std::optional<uint32_t> recorder = std::nullopt) {
  ASSERT_GT(recording.GetBlockList().GetCount(), block);
  const SBIITEM item = recording.GetBlockList().GetBlock(block);
  for (int32_t frame = item.recStart; frame <= item.recEnd; ++frame) {
    recording.LoadFrame(FramePos{block, frame});
    const auto bitmap = recording.GetFrameBitmapShared();
    ASSERT_NE(bitmap, nullptr) << "frame " << frame << " shows no picture";
    const platform::gdi::Dib& dib = bitmap->dib();
    ASSERT_GE(dib.width(), standin::kCells) << "frame " << frame;
    const platform::gdi::RECT whole{0, 0, dib.width(), dib.height()};
    EXPECT_EQ(CountedMark(dib, whole), firstNumber + static_cast<uint32_t>(frame - item.recStart)) << "frame " << frame;
    if (recorder) EXPECT_EQ(RecorderMark(dib, whole), *recorder) << "the recorder of frame " << frame;
  }
}

}  // namespace pelmora::road
