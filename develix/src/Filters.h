// Neighbourhood filters on working planes: smoothing, chroma low-pass, detail and enhancement.
#pragma once

#include <cstdint>

#include "develix/src/Handle.h"

namespace develix {

// dst = src smoothed by 1 2 1 / 2 4 2 / 1 2 1, sum shifted right by 4, over rows and columns
// 1 .. size - 2 (the rest of dst is left as it is).
void smooth121Shift(const sdp_plane& src, const sdp_plane& dst);
// dst = src smoothed by 1 4 1 / 4 12 4 / 1 4 1, sum divided by 32 (toward zero), same region.
void smooth141Div32(const sdp_plane& src, const sdp_plane& dst);
// Smooths a plane in place by 1 2 1 / 2 4 2 / 1 2 1, sum divided by 16 (toward zero), over rows
// 1 .. H - 2 and columns x0 .. x1; prev and cur are two scratch rows of the plane's width.
void smooth121Div16InPlace(const sdp_plane& p, int x0, int x1, int16_t* prev, int16_t* cur);
// detail = src - (src smoothed by 1 2 1 / 2 4 2 / 1 2 1 / 16) over rows 1 .. H - 2, x0 .. x1.
void detail121Div16(const sdp_plane& src, const sdp_plane& detail, int x0, int x1);

// The separable chroma low-pass (vertical 1 2 1, horizontal 4 0 -7 0 20 30 20 0 -7 0 4, >> 8)
// over rows 1 .. H - 2 and columns 5 .. W - 6, in place; prev is a scratch row of int16 and
// sums a row of int32, both of the plane's width.
void chromaLowPassInPlace(const sdp_plane& p, int16_t* prev, int32_t* sums);
// detail = src - low-pass(src), same kernel and region.
void chromaDetail(const sdp_plane& src, const sdp_plane& detail, int32_t* sums);

struct Enhancement {
    int gainH, coringH, type, gainV, coringV;
};
// detail += horizontal and vertical enhancement of the luminance plane.
void addEnhancement(const sdp_plane& lum, const sdp_plane& detail, const Enhancement& e);

void copyPlane(const sdp_plane& src, const sdp_plane& dst);
void fillPlane(const sdp_plane& p, int16_t value);

}  // namespace develix
