#pragma once
// The processor development shared by the QV, WK, raw, pen-camera and Vi converters: the
// conversion rectangle of the corrected working frame is demosaiced (through the low-pass
// filter when it is on) and scaled by the input gains into three planes; the planes then go
// through the tone curves, the luminance and colour-difference transform, enhancement,
// contrast, brightness, chroma with coring and hue into 24-bit bottom-up pixels.
//
// All per-pixel work is integer arithmetic on 16-bit samples; the per-frame constants are taken
// once per call.

#include <chrono>
#include <cstdint>

namespace jd_pkvd_fc {

class BaseFc;
class CGamma;

namespace pipeline {

// Milliseconds since `start`, for the timing lines of the debugger output.
inline long ElapsedMs(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// Demosaics the conversion rectangle and applies the input gains, limiting every sample to
// 0..`gainMax`. With `clampBeforeLpf` the demosaiced samples are first limited to 0..1023
// (the low-pass filter then never sees more). Returns the three developed planes (red, green,
// blue; convWidth x convHeight each). Throws BaseFcException 225 when the rectangle lies
// outside the frame; a rectangle without rows or columns develops nothing. `columnShift` moves the rectangle right by that many columns of the
// working frame (the WK optical-black columns).
const int16_t* DevelopPlanes(BaseFc& fc, int gainMax, bool clampBeforeLpf, int columnShift = 0);

// Where the luminance of the colour transform comes from.
struct Luminance {
  // Null: (50 R' + 64 G' + 14 B') >> 7 of the curved samples. Otherwise the luminance plane
  // (convWidth x convHeight, row after row) is built by the caller: `raw` holds for every pixel
  // the value the curve `curve` is looked up with.
  const int16_t* raw = nullptr;
  const CGamma* curve = nullptr;
};

// Develops `planes` into 24-bit pixels at `bits`, turned by `angle` (0, 90, 180, 270; rows of
// convWidth pixels for 0 and 180, of convHeight pixels for 90 and 270, each padded to
// BaseFc::BitmapStride). Runs
// the automatic white-balance accumulator while the converter collects. Throws
// BaseFcException 218 when a tone curve has no table.
void DevelopBitmap(BaseFc& fc, const int16_t* planes, uint8_t* bits, int angle,
                   const Luminance& luminance = {});

// The enhancement level of the QV-family enhancement settings 0, 4, 6, 11..15 (0 otherwise).
int EnhanceLevel(int setting);

// The tone curves of the processor converters rebuilt for the current settings: gamma type by
// gammaSel (2 -> 2, 4 -> 3, else 1), the knee type given, then per channel the set-up shift,
// the gain scale (dB gain x white-balance gain) and the black offset.
void ApplyToneCurves(BaseFc& fc, int kneeType);

// Allocates the converter's 4096-entry lookup table and its work table and hands over the
// default table: the recorded one when given (4096 host-order entries), otherwise the linear
// narrow table of the depth (12 bits: copied; 10 bits: each entry times 4, four times).
void LoadLookupTable(BaseFc& fc, bool is12Bit, const uint16_t* recorded = nullptr);

}  // namespace pipeline
}  // namespace jd_pkvd_fc
