// Vector forms of the back end's per-pixel loops (the identity tone stage and the DIB rows),
// written once over Highway and compiled for SSE4, AVX2 and AVX-512 on x86-64 and for NEON and
// SVE on Arm; the best the processor has is taken at run time. Both forms give the same bytes.
#pragma once

#include <cstdint>

namespace develix {

// Whether the vector forms of the development run: the processor has one of the instruction
// sets they are built for (not only the portable emulation), and no test asked for the portable
// rows.
bool vectorRowsAvailable();
// For tests: every development from now on takes the portable rows (true), or the vector forms
// where the processor has them (false, the default).
void usePortableRows(bool portable);
// The instruction set the vector forms take on this processor now, for tests and benchmarks.
const char* vectorTargetName();

// The identity colour stage in the portable form (outR, outG, outB may not alias the inputs),
// and the DIB pixels' portable form.
void toneIdentityRowPortable(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g,
                             const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB,
                             uint16_t* lum, int n);
void writeDibPixelsPortable(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n);

// The identity colour stage: each of r, g, b plus the detail d (16-bit saturated), less
// `shift`, held to 0 .. last, looked up in `tone`; the luminance trunc(0.299 R + 0.587 G +
// 0.114 B) in double precision. `last` is below 32768.
void toneIdentityRowVector(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g,
                           const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB,
                           uint16_t* lum, int n);

// The identity stage writing the levels' DIB bytes (B, G, R, each held to 1 .. 254; no padding
// written) instead of the levels, and the luminance. `bytes`, when given, is the table as bytes
// (every level of `tone` below 256): the look-ups then take one byte each.
void toneIdentityDibRowVector(const uint16_t* tone, const uint8_t* bytes, int shift, int last, const int16_t* r,
                              const int16_t* g, const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum, int n);

// n pixels of a DIB row: B, G, R bytes, each level held to 1 .. 254 (no padding written).
void writeDibPixelsVector(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n);

}  // namespace develix
