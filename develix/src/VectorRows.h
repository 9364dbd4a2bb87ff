// Hand-written AVX-512 forms of the back end's per-pixel loops, taken where the processor has
// the vector unit (checked once when the library loads); elsewhere, and in the sanitizer
// builds, the portable loops run. Both give the same bytes.
#pragma once

#include <cstdint>

namespace develix {

// Whether the AVX-512 forms below may run on this processor.
bool vectorRowsAvailable();

// The identity colour stage: each of r, g, b plus the detail d (16-bit saturated), less
// `shift`, held to 0 .. last, looked up in `tone`; the luminance trunc(0.299 R + 0.587 G +
// 0.114 B) in double precision. `last` is below 32768.
void toneIdentityRowAvx512(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g,
                           const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB,
                           uint16_t* lum, int n);

// n pixels of a DIB row: B, G, R bytes, each level held to 1 .. 254 (no padding written).
void writeDibPixelsAvx512(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n);

}  // namespace develix
