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

}  // namespace develix
