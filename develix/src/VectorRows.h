// Hand-written AVX-512 forms of the back end's per-pixel loops, taken where the processor has
// the vector unit (checked once when the library loads); elsewhere, and in the sanitizer
// builds, the portable loops run. Both give the same bytes.
#pragma once

#include <cstdint>

namespace develix {

// Whether the AVX-512 forms below may run on this processor.
bool vectorRowsAvailable();

// A tone table that never falls and spans fewer than 256 levels, kept as the thresholds of a
// binary search: level base + v starts at index F[v] (v = 1 .. 255; 32767 where the table never
// reaches it), so T[i] = base + the number of thresholds at or below i. Eight steps of
// comparisons in 16-bit lanes then replace the table look-ups. Step s (128, 64, .., 1) holds
// F[(2j + 1) s] for j = 0 .. 128 / s - 1; the first step is a single threshold.
struct ToneSearch {
    bool usable = false;
    int16_t base = 0;
    int16_t first = 0;                 // F[128]
    alignas(64) int16_t steps[5][32];  // s = 64, 32, 16, 8, 4 (the entries past 128 / s are unused)
    alignas(64) int16_t twos[64];      // s = 2
    alignas(64) int16_t ones[128];     // s = 1
};

// Fills `s` from the table's entries 0 .. last; s.usable tells whether the table qualifies.
void buildToneSearch(const uint16_t* tone, int last, ToneSearch& s);

// The identity colour stage: each of r, g, b plus the detail d (16-bit saturated), less
// `shift`, held to 0 .. last, looked up in `tone`; the luminance trunc(0.299 R + 0.587 G +
// 0.114 B) in double precision. `last` is below 32768. With a usable `search` (built from the
// same table) the levels come from it instead of the table.
void toneIdentityRowAvx512(const uint16_t* tone, const ToneSearch* search, int shift, int last, const int16_t* r,
                           const int16_t* g, const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG,
                           uint16_t* outB, uint16_t* lum, int n);

// The identity stage with a usable search, writing the levels' DIB bytes (B, G, R, each held to
// 1 .. 254; no padding written) instead of the levels, and the luminance.
void toneSearchDibRowAvx512(const ToneSearch& search, int shift, int last, const int16_t* r, const int16_t* g,
                            const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum, int n);

// n pixels of a DIB row: B, G, R bytes, each level held to 1 .. 254 (no padding written).
void writeDibPixelsAvx512(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n);

}  // namespace develix
