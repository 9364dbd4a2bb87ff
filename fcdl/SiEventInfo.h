#pragma once
// The event marks at the right edge of a converted frame: the event-mark circle in the
// top-right square, and below it the cursor glyph and the diamond marks, plus a label box left
// of them. The square is 16, 24, 36 or 72 pixels by size class (15 at class 0 unless only the
// marks are drawn). The conversion switches on the event mark alone.

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/DeviceContext.h"

namespace fcdl {

using platform::gdi::COLORREF;

struct SpiEventData {
  int32_t enabled = 0;
  std::string state;  // "1" on, "0" off ("2" a second cursor state)
  COLORREF first = 0;
  COLORREF second = 0;
};

class SpiEventInfo {
 public:
  enum Entry { kEventMark = 0, kLabelBox = 1, kCursor = 2, kDiamond3 = 3, kDiamond4 = 4, kDiamond5 = 5, kDiamond6 = 6 };

  SpiEventInfo() { SetColors(); }

  // Colours of every entry by the scheme (colour or monochrome) and their states.
  void SetColors();
  // The side of the mark square; 0 for a size class outside 0..3 (nothing is drawn then).
  int MarkSize() const;
  // Draws the enabled entries at the right edge.
  void Draw(platform::gdi::DC& dc) const;

  int32_t marksOnly = 0;
  int32_t sizeClass = 0;
  std::array<SpiEventData, 7> entries;
  int32_t right = 0;
  int32_t height = 0;
  int32_t diamonds = 0;
  COLORREF labelTextColour = 0x00FFFFFF;
  int32_t monochrome = 0;
  SpiEventData spare;

 private:
  void DrawDiamond(platform::gdi::DC& dc, const SpiEventData& entry, int y, int s) const;
};

}  // namespace fcdl
