// The neighbourhood filters in two forms: the portable loops, and vector forms written once
// over Highway and compiled for SSE4, AVX2 and AVX-512 on x86-64 and for NEON and SVE on Arm
// (VectorFilters.cpp), the best the processor has chosen at run time. The filters of Filters.h
// take the vector form where vectorRowsAvailable() holds; both forms give the same bytes.
// Arguments as in Filters.h.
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

void smooth121ShiftRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void smooth141Div32RowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void smooth121Div16RowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void detail121Div16RowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void chromaLowPassRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                              int32_t* sums);
void chromaDetailRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                             int32_t* sums);
void chromaDetailWithEnhancementRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0,
                                            int x1, const Enhancement& e, int32_t* sums);
void addEnhancementRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                               int width, const Enhancement& e);

// The vector forms. They read the rows' columns x0 - 5 .. x1 + 5 only (the smoothings x0 - 1 ..
// x1 + 1; the enhancement as addEnhancementRow) and write columns x0 .. x1 of the output only;
// `sums` takes the vertical sums of columns x0 - 5 .. x1 + 5 (indexed by column).
void smooth121ShiftRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void smooth141Div32RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void smooth121Div16RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void detail121Div16RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
void chromaLowPassRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                            int32_t* sums);
void chromaDetailRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                           int32_t* sums);
void chromaDetailWithEnhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0,
                                          int x1, const Enhancement& e, int32_t* sums);
void addEnhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                             int width, const Enhancement& e);

// The low-pass by rows: each row filtered across once (the sums 4 0 -7 0 20 30 20 0 -7 0 4, not
// shifted, of its columns x0 + 2 i into even[i] and x0 + 2 i + 1 into odd[i]), then three rows'
// sums taken 1 2 1 and shifted right by 8, which is the low-pass of chromaLowPassRow; and the
// detail of chromaDetailWithEnhancementRow from the low-pass sums of the rows a, b, c. The sums
// have room for (x1 - x0) / 2 + 1 + kLowPassSlack entries; the row is read in x0 - 5 .. x1 + 5.
constexpr int kLowPassSlack = 64;
void lowPassAcrossVector(const int16_t* row, int x0, int x1, int32_t* even, int32_t* odd);
void lowPassDownVector(const int32_t* const even[3], const int32_t* const odd[3], int16_t* out, int x0, int x1);
void detailFromLowPassVector(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a,
                             const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1, const Enhancement& e);
// The same where rows a, b, c hold levels of 0 .. 8191 at columns x0 .. x1 (kSmallLimit).
void detailFromLowPassSmallVector(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a,
                                  const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1, const Enhancement& e);

// The detail of detailFromLowPassSmallVector (rows a, b, c of levels within 0 .. kSmallLimit at
// columns x0 .. x1) from the low-pass of b already taken: lp holds chromaLowPassRow's row of a, b,
// c at columns x0 .. x1 and may be read at columns x0 - 5 .. x1 + 5.
void detailFromLowPassedVector(const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d,
                               int x0, int x1, const Enhancement& e);

// The scratch values the sixteen-bit low-pass below takes for columns x0 .. x1: x1 - x0 + 11 +
// 2 kMaxLanes + 8 (kMaxLanes: the most sixteen-bit lanes of a vector, at most 64).
constexpr int lowPassScratchValues(int x0, int x1) { return x1 - x0 + 11 + 2 * 64 + 8; }

// chromaLowPassRow of rows whose levels at columns x0 - 5 .. x1 + 5 lie in 0 .. kHeldLimit (the
// colour rows held to a working limit), taken in sixteen-bit lanes. `scratch` holds
// lowPassScratchValues(x0, x1) values.
constexpr int kHeldLimit = 12287;
void lowPassHeldVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                       int16_t* scratch);

// lowPassHeldVector of rows whose levels at columns x0 - 5 .. x1 + 5 lie in 0 .. kSmallLimit.
void lowPassSmallVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                        int16_t* scratch);

// smooth121ShiftRow of rows whose levels at columns x0 - 1 .. x1 + 1 lie in 0 .. kSmallLimit,
// in sixteen-bit lanes; and whether the n levels of a row lie in lo .. hi.
constexpr int kSmallLimit = 8191;
void smooth121ShiftSmallRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
bool rowWithinVector(const int16_t* p, int n, int lo, int hi);

// The enhancement of row b alone, both parts, written into columns x0 .. x1 of d (which lie in
// 5 .. width - 6): addEnhancementRow of rows a, b, c onto a row of zeros.
void enhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                          const Enhancement& e);

}  // namespace develix
