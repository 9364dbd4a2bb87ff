#include "develix/src/Filters.h"

#include <algorithm>

#include "develix/src/FiltersVector.h"
#include "develix/src/Hot.h"
#include "develix/src/VectorRows.h"

namespace develix {

DEVELIX_HOT void smooth121ShiftRowPortable(const int16_t* __restrict a, const int16_t* __restrict b,
                                           const int16_t* __restrict c, int16_t* __restrict out, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const int s = a[x - 1] + 2 * a[x] + a[x + 1] + 2 * (b[x - 1] + 2 * b[x] + b[x + 1]) + c[x - 1] + 2 * c[x] + c[x + 1];
        out[x] = static_cast<int16_t>(s >> 4);
    }
}

DEVELIX_HOT void smooth141Div32RowPortable(const int16_t* __restrict a, const int16_t* __restrict b,
                                   const int16_t* __restrict c, int16_t* __restrict out, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const int s = a[x - 1] + 4 * a[x] + a[x + 1] + 4 * b[x - 1] + 12 * b[x] + 4 * b[x + 1] + c[x - 1] + 4 * c[x] + c[x + 1];
        out[x] = static_cast<int16_t>(s / 32);
    }
}

DEVELIX_HOT void smooth121Div16RowPortable(const int16_t* __restrict a, const int16_t* __restrict b, const int16_t* __restrict c,
                       int16_t* __restrict out, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const int s = a[x - 1] + 2 * a[x] + a[x + 1] + 2 * (b[x - 1] + 2 * b[x] + b[x + 1]) + c[x - 1] + 2 * c[x] + c[x + 1];
        out[x] = static_cast<int16_t>(s / 16);
    }
}

DEVELIX_HOT void detail121Div16RowPortable(const int16_t* __restrict a, const int16_t* __restrict b, const int16_t* __restrict c,
                       int16_t* __restrict out, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const int s = a[x - 1] + 2 * a[x] + a[x + 1] + 2 * (b[x - 1] + 2 * b[x] + b[x + 1]) + c[x - 1] + 2 * c[x] + c[x + 1];
        out[x] = static_cast<int16_t>(b[x] - s / 16);
    }
}

namespace {

DEVELIX_INLINE void verticalSums(const int16_t* __restrict a, const int16_t* __restrict b,
                                 const int16_t* __restrict c, int32_t* __restrict v, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) v[x] = a[x] + 2 * b[x] + c[x];
}

DEVELIX_INLINE int32_t horizontalTap(const int32_t* v, int x) {
    return (4 * (v[x - 5] + v[x + 5]) - 7 * (v[x - 3] + v[x + 3]) + 20 * (v[x - 1] + v[x + 1]) + 30 * v[x]) >> 8;
}

DEVELIX_INLINE int core(int t, int c) {
    if (t >= c) return t - c;
    if (t <= -c) return t + c;
    return 0;
}

}  // namespace

DEVELIX_HOT void chromaLowPassRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* __restrict out,
                                          int x0, int x1, int32_t* __restrict sums) {
    if (x1 < x0) return;
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    for (int x = x0; x <= x1; ++x) out[x] = static_cast<int16_t>(horizontalTap(sums, x));
}

DEVELIX_HOT void chromaDetailRowPortable(const int16_t* a, const int16_t* __restrict b, const int16_t* c, int16_t* __restrict out,
                                 int x0, int x1, int32_t* __restrict sums) {
    if (x1 < x0) return;
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    for (int x = x0; x <= x1; ++x) out[x] = static_cast<int16_t>(b[x] - horizontalTap(sums, x));
}

namespace {

// The horizontal enhancement with the type's taps known to the compiler, so that the loop
// multiplies by constants only.
template <int Type>
DEVELIX_INLINE int horizontalTaps(const int16_t* __restrict b, int x) {
    constexpr const int* k = Taps<Type>::k;
    return k[0] * b[x] + k[1] * (b[x - 1] + b[x + 1]) + k[2] * (b[x - 2] + b[x + 2]) + k[3] * (b[x - 3] + b[x + 3]) +
           k[4] * (b[x - 4] + b[x + 4]) + k[5] * (b[x - 5] + b[x + 5]);
}

template <int Type>
DEVELIX_INLINE void horizontalEnhancement(const int16_t* __restrict b, int16_t* __restrict d, int h0, int h1, int gain,
                                          int coring) {
    for (int x = h0; x <= h1; ++x) d[x] = static_cast<int16_t>(d[x] + core(gain * horizontalTaps<Type>(b, x) / 16384, coring));
}

DEVELIX_INLINE int verticalEnhancement(const int16_t* a, const int16_t* b, const int16_t* c, int x, int gain, int coring) {
    return core(gain * (2 * b[x] - a[x] - c[x]) / 256, coring);
}

// The chroma detail and both enhancements in one pass over columns x0 .. x1, each added in the
// same order (and held to 16 bits at the same steps) as the separate passes.
template <int Type>
DEVELIX_INLINE void detailAndEnhancement(const int16_t* __restrict a, const int16_t* __restrict b,
                                         const int16_t* __restrict c, int16_t* __restrict d, int x0, int x1,
                                         const Enhancement& e, const int32_t* __restrict sums) {
    const int gainH = e.gainH, coringH = e.coringH, gainV = e.gainV, coringV = e.coringV;
    for (int x = x0; x <= x1; ++x) {
        int16_t v = static_cast<int16_t>(b[x] - horizontalTap(sums, x));
        v = static_cast<int16_t>(v + core(gainH * horizontalTaps<Type>(b, x) / 16384, coringH));
        d[x] = static_cast<int16_t>(v + verticalEnhancement(a, b, c, x, gainV, coringV));
    }
}

}  // namespace

DEVELIX_HOT void chromaDetailWithEnhancementRowPortable(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d,
                                                        int x0, int x1, const Enhancement& e, int32_t* sums) {
    if (x1 < x0) return;
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    switch (e.type) {
        case 0: detailAndEnhancement<0>(a, b, c, d, x0, x1, e, sums); break;
        case 1: detailAndEnhancement<1>(a, b, c, d, x0, x1, e, sums); break;
        case 2: detailAndEnhancement<2>(a, b, c, d, x0, x1, e, sums); break;
        default: detailAndEnhancement<3>(a, b, c, d, x0, x1, e, sums); break;
    }
}

DEVELIX_HOT void addEnhancementRowPortable(const int16_t* __restrict a, const int16_t* __restrict b, const int16_t* __restrict c,
                                   int16_t* __restrict d, int x0, int x1, int width, const Enhancement& e) {
    const int h0 = std::max(x0, 5), h1 = std::min(x1, width - 6);
    if (width >= 11) {
        switch (e.type) {
            case 0: horizontalEnhancement<0>(b, d, h0, h1, e.gainH, e.coringH); break;
            case 1: horizontalEnhancement<1>(b, d, h0, h1, e.gainH, e.coringH); break;
            case 2: horizontalEnhancement<2>(b, d, h0, h1, e.gainH, e.coringH); break;
            default: horizontalEnhancement<3>(b, d, h0, h1, e.gainH, e.coringH); break;
        }
    }
    if (a && c) {
        const int gain = e.gainV, coring = e.coringV;
        for (int x = x0; x <= x1; ++x) d[x] = static_cast<int16_t>(d[x] + verticalEnhancement(a, b, c, x, gain, coring));
    }
}

// ---- each filter in the vector form where the processor has a vector unit ----

void smooth121ShiftRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (vectorRowsAvailable()) smooth121ShiftRowVector(a, b, c, out, x0, x1);
    else smooth121ShiftRowPortable(a, b, c, out, x0, x1);
}

void smooth141Div32Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (vectorRowsAvailable()) smooth141Div32RowVector(a, b, c, out, x0, x1);
    else smooth141Div32RowPortable(a, b, c, out, x0, x1);
}

void smooth121Div16Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (vectorRowsAvailable()) smooth121Div16RowVector(a, b, c, out, x0, x1);
    else smooth121Div16RowPortable(a, b, c, out, x0, x1);
}

void detail121Div16Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (vectorRowsAvailable()) detail121Div16RowVector(a, b, c, out, x0, x1);
    else detail121Div16RowPortable(a, b, c, out, x0, x1);
}

void chromaLowPassRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int32_t* sums) {
    if (vectorRowsAvailable()) chromaLowPassRowVector(a, b, c, out, x0, x1, sums);
    else chromaLowPassRowPortable(a, b, c, out, x0, x1, sums);
}

void chromaDetailRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int32_t* sums) {
    if (vectorRowsAvailable()) chromaDetailRowVector(a, b, c, out, x0, x1, sums);
    else chromaDetailRowPortable(a, b, c, out, x0, x1, sums);
}

void chromaDetailWithEnhancementRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                                    const Enhancement& e, int32_t* sums) {
    if (vectorRowsAvailable()) chromaDetailWithEnhancementRowVector(a, b, c, d, x0, x1, e, sums);
    else chromaDetailWithEnhancementRowPortable(a, b, c, d, x0, x1, e, sums);
}

void addEnhancementRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1, int width,
                       const Enhancement& e) {
    if (vectorRowsAvailable()) addEnhancementRowVector(a, b, c, d, x0, x1, width, e);
    else addEnhancementRowPortable(a, b, c, d, x0, x1, width, e);
}

}  // namespace develix
