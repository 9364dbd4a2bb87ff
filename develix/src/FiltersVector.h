// The chroma low-pass, the fused detail-and-enhancement pass and the 1 2 1 smoothing in two
// forms: the portable loops, and hand-written AVX-512 forms taken where the processor has the
// vector unit (the check of vectorRowsAvailable()). chromaLowPassRow,
// chromaDetailWithEnhancementRow and smooth121ShiftRow choose between them; both forms give the
// same bytes. Arguments as in Filters.h.
#pragma once

#include <cstdint>

#include "develix/src/Filters.h"

namespace develix {

// The horizontal taps of each enhancement type: centre, then one to five columns out.
template <int Type>
struct Taps;
template <>
struct Taps<0> {
    static constexpr int k[6] = {48, -32, 8, 0, 0, 0};
};
template <>
struct Taps<1> {
    static constexpr int k[6] = {48, -16, -16, 8, 0, 0};
};
template <>
struct Taps<2> {
    static constexpr int k[6] = {36, 8, -28, -4, 6, 0};
};
template <>
struct Taps<3> {
    static constexpr int k[6] = {0, 0, 0, 0, 0, 0};
};

void chromaLowPassRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                              int32_t* sums);
void chromaDetailWithEnhancementRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0,
                                            int x1, const Enhancement& e, int32_t* sums);
void smooth121ShiftRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);

// The AVX-512 forms keep the vertical sums in registers: they need no scratch. They read the
// rows' columns x0 - 5 .. x1 + 5 only (the smoothing x0 - 1 .. x1 + 1).
// With `narrow` (the three rows' columns x0 - 5 .. x1 + 5 all within kNarrowLowest ..
// kNarrowHighest) the low-pass sums in 16 bits where the processor has the dot-product
// instructions.
void chromaLowPassRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                            bool narrow = false);
void chromaDetailWithEnhancementRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0,
                                          int x1, const Enhancement& e);
void smooth121ShiftRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);

}  // namespace develix
