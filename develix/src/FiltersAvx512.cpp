// Hand-written AVX-512 forms of the chroma low-pass, of the fused detail-and-enhancement pass
// and of the 1 2 1 smoothing. Sixteen columns a step in 32-bit lanes: each step loads the next
// sixteen columns of the three rows once, and the taps left and right of a column come from the
// step before and the step after by lane shifts, so the vertical sums never leave the registers.
// Rows of narrow levels take a low-pass on 16-bit sums instead: 32 columns a step, the taps of
// each column gathered in pairs by word permutes and summed by the dot-product instructions.
#include "develix/src/FiltersVector.h"

#include <cstdint>

#include "develix/src/Avx512.h"
#include "develix/src/VectorRows.h"

namespace develix {

#if defined(DEVELIX_AVX512_FORMS)

namespace {

// The lanes of the 32 columns from s that lie within lo .. hi.
DEVELIX_INLINE __mmask32 spanLanes32(int s, int lo, int hi) {
    const int end = hi - s + 1, begin = lo - s;
    const uint32_t upTo = end >= 32 ? 0xffffffffu : end <= 0 ? 0u : (1u << end) - 1;
    const uint32_t below = begin <= 0 ? 0u : begin >= 32 ? 0xffffffffu : (1u << begin) - 1;
    return static_cast<__mmask32>(upTo & ~below);
}

// The lanes of the sixteen columns from s that lie within lo .. hi.
DEVELIX_INLINE __mmask16 spanLanes(int s, int lo, int hi) { return static_cast<__mmask16>(spanLanes32(s, lo, hi)); }

// Sixteen samples of a row from column s as 32-bit lanes; lanes outside the mask are not read
// and come as 0 (s may lie before the row's start).
DEVELIX_AVX512 DEVELIX_INLINE __m512i loadWide(const int16_t* row, int s, __mmask16 k) {
    const auto* p = reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(row) + 2 * static_cast<intptr_t>(s));
    return _mm512_maskz_cvtepi16_epi32(__mmask16(0xffff), _mm256_maskz_loadu_epi16(k, p));
}

// Sixteen columns of the rows above, at and below, and their vertical sums a + 2 b + c.
struct Columns {
    __m512i a, b, c, v;
};

// The columns from s; the masked form reads only those within lo .. hi (the plain one is
// taken where all sixteen are).
template <bool Rows, bool Masked>
DEVELIX_AVX512 DEVELIX_INLINE Columns loadColumns(const int16_t* a, const int16_t* b, const int16_t* c, int s, int lo, int hi) {
    Columns col;
    if constexpr (Masked) {
        const __mmask16 k = spanLanes(s, lo, hi);
        col.a = loadWide(a, s, k);
        col.b = loadWide(b, s, k);
        col.c = loadWide(c, s, k);
    } else {
        col.a = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s)));
        col.b = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s)));
        col.c = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + s)));
    }
    col.v = _mm512_add_epi32(_mm512_add_epi32(col.a, col.c), _mm512_add_epi32(col.b, col.b));
    if constexpr (!Rows) col.a = col.b = col.c = _mm512_setzero_si512();
    return col;
}

// The lanes of the columns s - N .. s + 15 - N (N > 0) or s + |N| .. (N < 0) of the step at s,
// from the steps before and after it.
template <int N>
DEVELIX_AVX512 DEVELIX_INLINE __m512i shifted(__m512i before, __m512i at, __m512i after) {
    if constexpr (N > 0) return _mm512_alignr_epi32(at, before, 16 - N);
    else return _mm512_alignr_epi32(after, at, -N);
}

DEVELIX_AVX512 DEVELIX_INLINE __m512i times(__m512i v, int k) { return _mm512_mullo_epi32(v, _mm512_set1_epi32(k)); }

// The horizontal low-pass 4 0 -7 0 20 30 20 0 -7 0 4 of the vertical sums, shifted right by 8.
DEVELIX_AVX512 DEVELIX_INLINE __m512i lowPass(const Columns& before, const Columns& at, const Columns& after) {
    const __m512i p5 = _mm512_add_epi32(shifted<5>(before.v, at.v, after.v), shifted<-5>(before.v, at.v, after.v));
    const __m512i p3 = _mm512_add_epi32(shifted<3>(before.v, at.v, after.v), shifted<-3>(before.v, at.v, after.v));
    const __m512i p1 = _mm512_add_epi32(shifted<1>(before.v, at.v, after.v), shifted<-1>(before.v, at.v, after.v));
    const __m512i s = _mm512_add_epi32(_mm512_add_epi32(times(p5, 4), times(p3, -7)), _mm512_add_epi32(times(p1, 20), times(at.v, 30)));
    return _mm512_srai_epi32(s, 8);
}

// The low 16 bits of each lane, sign-extended again.
DEVELIX_AVX512 DEVELIX_INLINE __m512i low16(__m512i v) { return _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 16); }

// Division by 2^Bits toward zero.
template <int Bits>
DEVELIX_AVX512 DEVELIX_INLINE __m512i divPow2(__m512i v) {
    const __m512i bias = _mm512_srli_epi32(_mm512_srai_epi32(v, 31), 32 - Bits);
    return _mm512_srai_epi32(_mm512_add_epi32(v, bias), Bits);
}

// t - c where t >= c, else t + c where t <= -c, else 0.
DEVELIX_AVX512 DEVELIX_INLINE __m512i cored(__m512i t, __m512i c) {
    __m512i r = _mm512_maskz_add_epi32(_mm512_cmple_epi32_mask(t, _mm512_sub_epi32(_mm512_setzero_si512(), c)), t, c);
    return _mm512_mask_sub_epi32(r, _mm512_cmpge_epi32_mask(t, c), t, c);
}

// The low 16 bits of the lanes of lo (columns s .. s + 15) and hi (s + 16 .. s + 31), stored
// to the columns s .. x1 among them.
DEVELIX_AVX512 DEVELIX_INLINE void storeNarrow(int16_t* out, int s, int x1, __m512i lo, __m512i hi) {
    const __m512i kEven = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                                           24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i v = _mm512_permutex2var_epi16(lo, kEven, hi);
    if (x1 - s >= 31) _mm512_storeu_si512(out + s, v);
    else _mm512_mask_storeu_epi16(out + s, firstLanes32(x1 - s + 1), v);
}

// Runs `step` over columns x0 .. x1, 32 a time: step(before, at, after) gives the results of the
// sixteen columns of `at`. The loads read only the columns lo .. hi.
template <bool Rows, typename Step>
DEVELIX_AVX512 DEVELIX_INLINE void eachColumnPair(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                                  int x1, int lo, int hi, const Step& step) {
    Columns before = loadColumns<Rows, true>(a, b, c, x0 - 16, lo, hi);
    Columns at = loadColumns<Rows, true>(a, b, c, x0, lo, hi);
    int x = x0;
    // Every load within lo .. hi.
    for (; x + 47 <= hi && x >= lo; x += 32) {
        const Columns next = loadColumns<Rows, false>(a, b, c, x + 16, lo, hi);
        const Columns after = loadColumns<Rows, false>(a, b, c, x + 32, lo, hi);
        storeNarrow(out, x, x1, step(before, at, next), step(at, next, after));
        before = next;
        at = after;
    }
    for (; x <= x1; x += 32) {
        const Columns next = loadColumns<Rows, true>(a, b, c, x + 16, lo, hi);
        const Columns after = loadColumns<Rows, true>(a, b, c, x + 32, lo, hi);
        storeNarrow(out, x, x1, step(before, at, next), step(at, next, after));
        before = next;
        at = after;
    }
}

template <int Type, int N>
DEVELIX_AVX512 DEVELIX_INLINE __m512i tapPair(const Columns& before, const Columns& at, const Columns& after) {
    constexpr int k = Taps<Type>::k[N];
    if constexpr (k == 0) return _mm512_setzero_si512();
    else return times(_mm512_add_epi32(shifted<N>(before.b, at.b, after.b), shifted<-N>(before.b, at.b, after.b)), k);
}

template <int Type>
DEVELIX_AVX512 DEVELIX_INLINE __m512i horizontalTaps(const Columns& before, const Columns& at, const Columns& after) {
    const __m512i s = _mm512_add_epi32(_mm512_add_epi32(times(at.b, Taps<Type>::k[0]), tapPair<Type, 1>(before, at, after)),
                                       _mm512_add_epi32(tapPair<Type, 2>(before, at, after), tapPair<Type, 3>(before, at, after)));
    return _mm512_add_epi32(s, tapPair<Type, 4>(before, at, after));
}

// The low-pass of sixteen columns.
struct LowPassStep {
    DEVELIX_AVX512 DEVELIX_INLINE __m512i operator()(const Columns& before, const Columns& at, const Columns& after) const {
        return lowPass(before, at, after);
    }
};

// The 1 2 1 / 2 4 2 / 1 2 1 smoothing of sixteen columns, shifted right by 4.
struct Smooth121Step {
    DEVELIX_AVX512 DEVELIX_INLINE __m512i operator()(const Columns& before, const Columns& at, const Columns& after) const {
        const __m512i s = _mm512_add_epi32(_mm512_add_epi32(shifted<1>(before.v, at.v, after.v), shifted<-1>(before.v, at.v, after.v)),
                                           _mm512_add_epi32(at.v, at.v));
        return _mm512_srai_epi32(s, 4);
    }
};

// The detail of sixteen columns (the row less its low-pass) with both enhancements added, each
// held to 16 bits where the separate passes hold it.
template <int Type>
struct DetailStep {
    __m512i gainH, coringH, gainV, coringV;
    DEVELIX_AVX512 DEVELIX_INLINE __m512i operator()(const Columns& before, const Columns& at, const Columns& after) const {
        __m512i v = low16(_mm512_sub_epi32(at.b, lowPass(before, at, after)));
        if constexpr (Type != 3) {
            const __m512i h = divPow2<14>(_mm512_mullo_epi32(gainH, horizontalTaps<Type>(before, at, after)));
            v = low16(_mm512_add_epi32(v, cored(h, coringH)));
        } else {
            v = low16(_mm512_add_epi32(v, cored(_mm512_setzero_si512(), coringH)));
        }
        const __m512i second = _mm512_sub_epi32(_mm512_add_epi32(at.b, at.b), _mm512_add_epi32(at.a, at.c));
        return _mm512_add_epi32(v, cored(divPow2<8>(_mm512_mullo_epi32(gainV, second)), coringV));
    }
};

template <int Type>
DEVELIX_AVX512 void detailAndEnhancement(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                                         const Enhancement& e) {
    const DetailStep<Type> step{_mm512_set1_epi32(e.gainH), _mm512_set1_epi32(e.coringH), _mm512_set1_epi32(e.gainV),
                                _mm512_set1_epi32(e.coringV)};
    eachColumnPair<true>(a, b, c, d, x0, x1, x0 - 5, x1 + 5, step);
}

// ---- the low-pass on 16-bit sums ----

// The vector unit with its dot-product instructions (checked by narrowSumsAvailable()).
#define DEVELIX_AVX512_DOT __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vnni")))

// a + 2 b + c - 16384 of the 32 columns from s, in 16 bits: exact for levels within
// kNarrowLowest .. kNarrowHighest. The masked form reads only the columns within lo .. hi.
template <bool Masked>
DEVELIX_AVX512_DOT DEVELIX_INLINE __m512i narrowSums(const int16_t* a, const int16_t* b, const int16_t* c, int s, int lo,
                                                     int hi) {
    __m512i A, B, C;
    if constexpr (Masked) {
        const __mmask32 k = spanLanes32(s, lo, hi);
        const intptr_t at = 2 * static_cast<intptr_t>(s);
        A = _mm512_maskz_loadu_epi16(k, reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(a) + at));
        B = _mm512_maskz_loadu_epi16(k, reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(b) + at));
        C = _mm512_maskz_loadu_epi16(k, reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(c) + at));
    } else {
        A = _mm512_loadu_si512(a + s);
        B = _mm512_loadu_si512(b + s);
        C = _mm512_loadu_si512(c + s);
    }
    const __m512i v = _mm512_add_epi16(_mm512_add_epi16(A, C), _mm512_add_epi16(B, B));
    return _mm512_sub_epi16(v, _mm512_set1_epi16(16384));
}

// The word pairs of the taps (-5, 5), (-3, 3), (-1, 0), (1, 1) of sixteen columns, as word
// indices into the 64 sums of two steps (column 0 of the sixteen at word `at`), with their
// weights: the sum is 4 (v-5 + v5) - 7 (v-3 + v3) + 20 v-1 + 30 v0 + 20 v1.
struct TapPairs {
    alignas(64) int16_t index[2][4][32];  // [first sixteen at word 32, second at word 16][pair]
    TapPairs() {
        static const int kLeft[4] = {-5, -3, -1, 1}, kRight[4] = {5, 3, 0, 1};
        for (int half = 0; half < 2; ++half)
            for (int p = 0; p < 4; ++p)
                for (int i = 0; i < 16; ++i) {
                    const int at = half == 0 ? 32 : 16;
                    index[half][p][2 * i] = static_cast<int16_t>(at + i + kLeft[p]);
                    index[half][p][2 * i + 1] = static_cast<int16_t>(at + i + kRight[p]);
                }
    }
};

const TapPairs kTapPairs;

DEVELIX_INLINE int wordPair(int low, int high) {
    return static_cast<int>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xffffu));
}

// The low-pass of sixteen columns from the 64 sums of two steps: (sum + 64 x 16384) >> 8, the
// removed 16384 of every sum put back (the taps sum to 64).
DEVELIX_AVX512_DOT DEVELIX_INLINE __m512i narrowLowPass(__m512i first, __m512i second, const __m512i (&index)[4],
                                                        const __m512i (&weight)[4]) {
    __m512i s = _mm512_set1_epi32(64 * 16384);
    for (int p = 0; p < 4; ++p) s = _mm512_dpwssd_epi32(s, _mm512_permutex2var_epi16(first, index[p], second), weight[p]);
    return _mm512_srai_epi32(s, 8);
}

DEVELIX_AVX512_DOT void chromaLowPassNarrow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                            int x1) {
    const int lo = x0 - 5, hi = x1 + 5;
    __m512i first[4], second[4];
    for (int p = 0; p < 4; ++p) {
        first[p] = _mm512_load_si512(kTapPairs.index[0][p]);
        second[p] = _mm512_load_si512(kTapPairs.index[1][p]);
    }
    const __m512i weight[4] = {_mm512_set1_epi32(wordPair(4, 4)), _mm512_set1_epi32(wordPair(-7, -7)),
                               _mm512_set1_epi32(wordPair(20, 30)), _mm512_set1_epi32(wordPair(20, 0))};
    __m512i before = narrowSums<true>(a, b, c, x0 - 32, lo, hi);
    __m512i at = narrowSums<true>(a, b, c, x0, lo, hi);
    int x = x0;
    for (; x + 63 <= hi; x += 32) {
        const __m512i after = narrowSums<false>(a, b, c, x + 32, lo, hi);
        storeNarrow(out, x, x1, narrowLowPass(before, at, first, weight), narrowLowPass(at, after, second, weight));
        before = at;
        at = after;
    }
    for (; x <= x1; x += 32) {
        const __m512i after = narrowSums<true>(a, b, c, x + 32, lo, hi);
        storeNarrow(out, x, x1, narrowLowPass(before, at, first, weight), narrowLowPass(at, after, second, weight));
        before = at;
        at = after;
    }
}

}  // namespace

DEVELIX_AVX512 void chromaLowPassRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                           int x1, bool narrow) {
    if (narrow && narrowSumsAvailable()) chromaLowPassNarrow(a, b, c, out, x0, x1);
    else eachColumnPair<false>(a, b, c, out, x0, x1, x0 - 5, x1 + 5, LowPassStep{});
}

bool narrowSumsAvailable() {
    static const bool available = [] {
        __builtin_cpu_init();
        return vectorRowsAvailable() && __builtin_cpu_supports("avx512vnni");
    }();
    return available;
}

DEVELIX_AVX512 void smooth121ShiftRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                            int x1) {
    eachColumnPair<false>(a, b, c, out, x0, x1, x0 - 1, x1 + 1, Smooth121Step{});
}

DEVELIX_AVX512 void chromaDetailWithEnhancementRowAvx512(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d,
                                                         int x0, int x1, const Enhancement& e) {
    switch (e.type) {
        case 0: detailAndEnhancement<0>(a, b, c, d, x0, x1, e); break;
        case 1: detailAndEnhancement<1>(a, b, c, d, x0, x1, e); break;
        case 2: detailAndEnhancement<2>(a, b, c, d, x0, x1, e); break;
        default: detailAndEnhancement<3>(a, b, c, d, x0, x1, e); break;
    }
}

#else

void chromaLowPassRowAvx512(const int16_t*, const int16_t*, const int16_t*, int16_t*, int, int, bool) {}
bool narrowSumsAvailable() { return false; }
void smooth121ShiftRowAvx512(const int16_t*, const int16_t*, const int16_t*, int16_t*, int, int) {}
void chromaDetailWithEnhancementRowAvx512(const int16_t*, const int16_t*, const int16_t*, int16_t*, int, int,
                                          const Enhancement&) {}

#endif

}  // namespace develix
