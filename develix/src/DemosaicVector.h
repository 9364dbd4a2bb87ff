// The site loops of interpolation types 1 and 2 and of the green balance in two forms: the
// portable loops, and vector forms written once over Highway (DemosaicVector.cpp), compiled for
// SSE4, AVX2 and AVX-512 on x86-64 and for NEON and SVE on Arm, the best the processor has chosen
// at run time. The kernels of Demosaic.h take the vector form where vectorRowsAvailable() holds
// and the output row is none of the input rows; both forms give the same bytes. The vector
// forms read the mosaic rows in place (no column halves) and are called only for rows with
// sites.
#pragma once

#include <cstdint>

namespace develix {

// The sites of a row lie at columns 2 .. W - 3: pairs k = 1 .. (W - 3) / 2 of columns 2k, 2k + 1.
inline int pairCount(int width) { return (width - 3) / 2 > 0 ? (width - 3) / 2 : 0; }

// The portable forms (same arguments as the kernels of Demosaic.h).
void greenBalanceRowPortable(const int16_t* const g[5], int16_t* out, int width, bool sites, int depthScale,
                             int16_t* scratch);
void greenByGradientRowPortable(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y,
                                bool sites, int16_t* scratch);
void colourByDifferenceRowPortable(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                                   int16_t* outR, int16_t* outB, int width, int y, bool sites, int16_t* scratch);
void greenDirectionalRowPortable(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y,
                                 bool sites, int16_t* scratch);
void diagonalPassRowPortable(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                             int16_t* out, int width, int y, bool sites, int16_t* scratch);
void orthogonalPassRowPortable(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5],
                               int16_t* outR, int16_t* outB, int width, int y, bool sites, int16_t* scratch);

// Holds the first n levels of rows a and b to 0 .. limit; nothing for a negative limit.
void holdRowsPortable(int16_t* a, int16_t* b, int n, int limit);

// The vector forms of the rows with sites (`sites` set; the portable forms' scratch, which they
// do not need). They write the output rows as they go: no output may be an input row. The
// colour passes hold what they write to 0 .. limit where limit is not negative (the portable
// form followed by holdRowsPortable).
void greenBalanceRowVector(const int16_t* const g[5], int16_t* out, int width, int depthScale, int16_t* scratch);
void greenByGradientRowVector(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y,
                              int16_t* scratch);
void colourByDifferenceRowVector(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                                 int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t* scratch);
void greenDirectionalRowVector(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y,
                               int16_t* scratch);
void diagonalPassRowVector(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                           int16_t* out, int width, int y, int16_t* scratch);
void orthogonalPassRowVector(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5],
                             int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t* scratch);

// The weighting of the type 2 passes over arrays of lanes, for the tests: out[i] = centre[i] +
// the weighted mean of the estimates e[k][i] by the products of the other gradients g[j][i]
// (scale 2 where `doubled`), held to 16 bits and halved.
void weightedMeansPortable(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out,
                           int n, bool doubled);
void weightedMeansVector(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out,
                         int n, bool doubled);
// The green balance's mean where its sum fits 32 bits, over arrays of lanes, for the tests:
// out[i] = num[i] / den[i] truncated toward zero, for |num| < 2^31, 0 < den <= 2^18 and a
// quotient below 2^13 in size.
void truncatedQuotientsVector(const int32_t* num, const int32_t* den, int32_t* out, int n);

}  // namespace develix
