#pragma once
// Pixel operations of the recorded-file document on 24-bit device-independent bitmaps: the
// flips, the zoom (nearest pixel, like a colour-on-colour stretch) and the placing on the
// cut-out canvas. They work on the pixel rows directly: no drawing surface, no per-pixel calls.

#include <cstdint>

#include "platform/gdi/Dib.h"

namespace pelmora {

// Stretches (or copies, at the same size) `src` into `dst`, both 24-bit, mirrored left to
// right and/or top to bottom as asked. False when either is not 24-bit or empty.
bool StretchDib24(const platform::gdi::Dib& src, platform::gdi::Dib& dst, bool mirrorX, bool mirrorY);

// Fills `canvas` (24-bit) with `fill` and copies `image` onto it with its top-left corner at
// (x, y) from the canvas's top-left, clipped to the canvas. False when either is not 24-bit.
bool PlaceOnCanvas24(const platform::gdi::Dib& image, platform::gdi::Dib& canvas, int x, int y,
                     platform::gdi::COLORREF fill);

}  // namespace pelmora
