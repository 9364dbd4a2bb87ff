#pragma once
// The superimposed event-signal block: an event-mark lamp along the right edge of the image, in
// the top-right cell of the current text size (16, 24 or 36 pixels), and under it a column of
// status marks (the "I"-shaped bar in row 1, diamonds in rows 2 to 5), with a text label to the
// left of the lamp. The owner fills the marks' settings before drawing; a mark that is not
// enabled is not drawn, so a block with only the lamp draws as it always did.

#include <cstdint>
#include <string>

#include "platform/gdi/DeviceContext.h"

namespace pelmora {

// One status mark: enabled, its setting ("0", "1" or "2"), and its colours (0x00BBGGRR).
struct SpiEventData {
  int32_t enabled = 0;
  std::string setting;
  platform::gdi::COLORREF background = 0;
  platform::gdi::COLORREF foreground = 0;
};

class SpiEventInfo {
 public:
  explicit SpiEventInfo(int inset) : inset(inset) { SetColors(); }

  void SetSize(int16_t size) { sizeIndex = size; }
  void SetImageSize(int32_t width, int32_t height) {
    imageWidth = width;
    imageHeight = height;
  }
  void SetMonochrome(bool on) {
    monochrome = on;
    SetColors();
  }
  // Recomputes the lamp's and the marks' colours for the monochrome switch and the settings.
  void SetColors();
  // The label and the marks (each: enabled and its setting); each recomputes the colours.
  void SetLabel(bool enabled, const std::string& text);
  void SetBarMark(bool enabled, const std::string& setting);
  void SetMark2(bool enabled, const std::string& setting);
  void SetMark3(bool enabled, const std::string& setting);
  void SetMark4(bool enabled, const std::string& setting);
  void SetMark5(bool enabled, const std::string& setting);
  // The side of one mark cell for the size index (0 for an index outside 0..2).
  int CellSize() const;
  // Draws the block for the stored image size; nothing for a size index outside 0..2.
  int Draw(platform::gdi::DC& dc) const;

  int inset;
  int16_t sizeIndex = 0;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  bool monochrome = false;
  bool lampOn = false;
  platform::gdi::COLORREF lampColour = 0;
  platform::gdi::COLORREF frameColour = 0;
  // With 0 the label is drawn and the smallest cell is 15 pixels instead of 16.
  int32_t noLabel = 1;
  SpiEventData label;
  SpiEventData bar;
  SpiEventData mark3;
  SpiEventData mark2;
  SpiEventData mark5;
  SpiEventData mark4;
  // Rows 3 to 5 are drawn only while this is set.
  int32_t extendedRows = 0;
  platform::gdi::COLORREF labelColour = 0;

 private:
  void DrawLabel(platform::gdi::DC& dc) const;
  void DrawBar(platform::gdi::DC& dc, int cell) const;
  void DrawDiamond(platform::gdi::DC& dc, const SpiEventData& mark, int row, int cell) const;
};

}  // namespace pelmora
