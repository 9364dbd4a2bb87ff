#pragma once
// The bitmap of a palette image (fewer than 16 bits per pixel) with a palette made from its
// colour table, and the hook a view uses to realise such a palette.

#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

// A logical palette: its entries (red, green, blue; flags 0) and version.
struct CPalette {
  uint16_t version = 0x300;
  std::vector<platform::gdi::RGBQUAD> entries;
  bool IsEmpty() const { return entries.empty(); }
};

// The 256 entries of the screen's halftone palette: the 6 × 6 × 6 colour cube and a grey ramp.
CPalette HalftonePalette();

class PalUsedBM {
 public:
  // Describes the bitmap and builds the palette from up to 256 entries of its colour table
  // (the halftone palette when it has none); 1 on success, 0 for a handle that is no bitmap.
  // The bitmap is not owned: its owner keeps it.
  int CreatePaletteFromBitmap(platform::gdi::HBITMAP bitmap);
  platform::gdi::HBITMAP GetBitmapHandle() const { return bitmap_; }
  const platform::gdi::BITMAP& Description() const { return description_; }
  const CPalette& GetPalette() const { return palette_; }

 private:
  platform::gdi::HBITMAP bitmap_ = nullptr;
  platform::gdi::BITMAP description_{};
  CPalette palette_;
};

// Realises a palette for the window it hooks (a view of a palette image). On a true-colour
// display realising keeps the palette for the window and changes no pixels. Not the shared UI
// library's message hook CPalMsgHandler: a second class of that name in one program would share
// its inline functions with this one.
class CBmpPalHandler {
 public:
  bool HasWindow() const { return window_ != nullptr; }
  void Install(const CPalette& palette, void* window) {
    palette_ = palette;
    window_ = window;
  }
  // Realises the palette (in the foreground when the window has the focus); the number of
  // entries realised.
  int DoRealizePalette(bool foreground) {
    lastForeground_ = foreground;
    ++realised_;
    return static_cast<int>(palette_.entries.size());
  }
  const CPalette& Palette() const { return palette_; }
  int RealiseCount() const { return realised_; }
  bool LastForeground() const { return lastForeground_; }

 private:
  CPalette palette_;
  void* window_ = nullptr;
  int realised_ = 0;
  bool lastForeground_ = false;
};

}  // namespace pelmora
