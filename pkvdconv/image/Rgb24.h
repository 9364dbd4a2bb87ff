#pragma once
// Whole-frame operations on RGB24 buffers: width × height pixels of 3 bytes, rows one after
// another without padding, row 0 first in memory. A pixel's three bytes move as a unit.
// Source and destination are distinct buffers of the caller; the destination holds the result.

#include <cstdint>

namespace pkvdconv {

// Copies the rectangle (right and bottom exclusive): 0, or -1 when it is larger than the
// source or does not lie wholly inside it (nothing is written then).
int CropRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t left, int32_t top,
              int32_t right, int32_t bottom);
// 90: H wide and W tall, destination (i, j) = source (H-1-j, i); 180: source (H-1-i, W-1-j);
// 270: H wide and W tall, source (j, W-1-i). -1 for any other angle (nothing written).
int RotateRgb24(uint8_t* dst, const uint8_t* src, int angle, int32_t width, int32_t height);
// Destination row k = source row H-1-k.
void FlipRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height);
// Destination pixel j of a row = source pixel W-1-j of the same row.
void MirrorRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height);
// Nearest-pixel scaling (colour on colour) of the whole source onto a dw × dh destination.
void StretchRgb24(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh);
// Fills w × h pixels with one colour (blue, green, red bytes).
void FillRgb24(uint8_t* dst, int32_t width, int32_t height, uint8_t blue, uint8_t green, uint8_t red);
// Copies a w × h block of pixels into a larger buffer of dstWidth pixels a row at (x, y).
void BlitRgb24(uint8_t* dst, int32_t dstWidth, int32_t x, int32_t y, const uint8_t* src, int32_t width,
               int32_t height);

// DIB rows (padded to 4 bytes) to RGB24 rows and back, in memory order.
void UnpackDibRows(uint8_t* dst, const uint8_t* dib, int32_t width, int32_t height);
void PackDibRows(uint8_t* dib, const uint8_t* src, int32_t width, int32_t height);

}  // namespace pkvdconv
