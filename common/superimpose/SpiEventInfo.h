#pragma once
// The superimposed event-signal block: an event-mark lamp along the right edge of the image, in
// the top-right cell of the current text size (16, 24 or 36 pixels). The signal marks under the
// lamp come with the camera setting dialogs, which own the signal settings; this block draws
// the lamp, lit while an event mark is on.

#include <cstdint>

#include "platform/gdi/DeviceContext.h"

namespace pelmora {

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
  // Recomputes the lamp's colours for the monochrome switch.
  void SetColors();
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
};

}  // namespace pelmora
