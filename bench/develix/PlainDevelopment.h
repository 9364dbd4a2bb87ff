// The anchor of the development benchmark: a plain development of an R G / G B mosaic of
// 12-bit samples by bilinear interpolation, each level through a 4096-entry table into the
// bytes of a 24-bit bottom-up DIB (rows padded to 4 bytes). Written as scalar code, compiled
// -O3 for the machine it runs on.
#pragma once

#include <cstdint>

namespace bench {

void developPlain(const uint16_t* raw, int w, int h, const uint8_t* lut, uint8_t* dib);

}  // namespace bench
