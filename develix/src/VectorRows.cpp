#include "develix/src/VectorRows.h"

#include "develix/src/Avx512.h"

namespace develix {

void buildToneSearch(const uint16_t* tone, int last, ToneSearch& s) {
    s.usable = false;
    if (last < 0 || last > 32766) return;
    for (int i = 1; i <= last; ++i)
        if (tone[i] < tone[i - 1]) return;
    if (tone[last] - tone[0] > 255) return;
    int16_t f[256];
    f[0] = 0;
    int i = 0;
    for (int v = 1; v < 256; ++v) {
        while (i <= last && tone[i] < tone[0] + v) ++i;
        f[v] = static_cast<int16_t>(i <= last ? i : 32767);
    }
    s.base = static_cast<int16_t>(tone[0]);
    s.first = f[128];
    for (int k = 0; k < 5; ++k) {
        const int step = 64 >> k;
        for (int j = 0; j < 32; ++j) s.steps[k][j] = j < 128 / step ? f[(2 * j + 1) * step] : int16_t{32767};
    }
    for (int j = 0; j < 64; ++j) s.twos[j] = f[(2 * j + 1) * 2];
    for (int j = 0; j < 128; ++j) s.ones[j] = f[2 * j + 1];
    s.usable = true;
}

#if defined(DEVELIX_AVX512_FORMS)

bool vectorRowsAvailable() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return available;
}

namespace {

// trunc(0.299 r + 0.587 g + 0.114 b) of eight lanes, summed in that order.
DEVELIX_AVX512 DEVELIX_INLINE __m256i luminance8(__m256i r, __m256i g, __m256i b) {
    const __m512d y = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(0.299), _mm512_cvtepi32_pd(r)),
                                                  _mm512_mul_pd(_mm512_set1_pd(0.587), _mm512_cvtepi32_pd(g))),
                                    _mm512_mul_pd(_mm512_set1_pd(0.114), _mm512_cvtepi32_pd(b)));
    return _mm512_cvttpd_epi32(y);
}

}  // namespace

namespace {

// 64 levels (two vectors of 32) as bytes held to 1 .. 254.
DEVELIX_AVX512 DEVELIX_INLINE __m512i dibBytes64(__m512i lo, __m512i hi) {
    const __m512i one = _mm512_set1_epi16(1), top = _mm512_set1_epi16(254);
    const __m512i a = _mm512_min_epu16(_mm512_max_epu16(lo, one), top);
    const __m512i b = _mm512_min_epu16(_mm512_max_epu16(hi, one), top);
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(a)), _mm512_cvtepi16_epi8(b), 1);
}

// Byte p of the 192 output bytes of 64 pixels is channel p mod 3 (B, G, R) of pixel p / 3.
struct DibShuffle {
    alignas(64) uint8_t bg[3][64];  // from B (0 .. 63) or G (64 .. 127)
    alignas(64) uint8_t r[3][64];
    uint64_t rMask[3];
    DibShuffle() : rMask{0, 0, 0} {
        for (int p = 0; p < 192; ++p) {
            const int part = p / 64, at = p % 64, pixel = p / 3, channel = p % 3;
            bg[part][at] = static_cast<uint8_t>(channel == 1 ? 64 + pixel : pixel);
            r[part][at] = static_cast<uint8_t>(pixel);
            if (channel == 2) rMask[part] |= uint64_t{1} << at;
        }
    }
};

const DibShuffle kDibShuffle;

// The shuffles of the three 64-byte parts, held in registers.
struct DibParts {
    __m512i bg[3], r[3];
};

DEVELIX_AVX512 DEVELIX_INLINE DibParts loadDibParts() {
    DibParts p;
    for (int k = 0; k < 3; ++k) {
        p.bg[k] = _mm512_load_si512(kDibShuffle.bg[k]);
        p.r[k] = _mm512_load_si512(kDibShuffle.r[k]);
    }
    return p;
}

// Writes the first `left` (at most 64) of 64 pixels' B, G, R bytes.
DEVELIX_AVX512 DEVELIX_INLINE void storeDibPixels(const DibParts& p, __m512i B, __m512i G, __m512i R, uint8_t* out, int left) {
    const int bytes = left >= 64 ? 192 : 3 * left;
    for (int part = 0; part < 3; ++part) {
        const __m512i v = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(B, p.bg[part], G), kDibShuffle.rMask[part],
                                                       p.r[part], R);
        const int room = bytes - 64 * part;
        if (room >= 64) {
            _mm512_storeu_si512(out + 64 * part, v);
        } else if (room > 0) {
            _mm512_mask_storeu_epi8(out + 64 * part, (uint64_t{1} << room) - 1, v);
        }
    }
}

DEVELIX_AVX512 DEVELIX_INLINE __m512i loadDibBytes64(const uint16_t* p, const __mmask32 (&k)[2]) {
    return dibBytes64(_mm512_maskz_loadu_epi16(k[0], p), _mm512_maskz_loadu_epi16(k[1], p + 32));
}

// The masks of the two halves of 64 pixels of which `left` remain.
DEVELIX_AVX512 DEVELIX_INLINE void halfMasks(int left, __mmask32 (&k)[2]) {
    k[0] = firstLanes32(left);
    k[1] = firstLanes32(left - 32);
}

// The luminance of 32 pixels' levels L[0 .. 2] in double precision, as the portable stage
// computes it (rarely needed: kept out of the loops). gcc takes the intrinsics' undefined
// upper lanes for uninitialised values once they are not inlined.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
DEVELIX_AVX512 __attribute__((noinline, cold)) __m512i luminanceByDoubles(const __m512i* L) {
    __m256i y[4];
    for (int q = 0; q < 2; ++q) {
        const __m512i R = _mm512_cvtepu16_epi32(q ? _mm512_extracti64x4_epi64(L[0], 1) : _mm512_castsi512_si256(L[0]));
        const __m512i G = _mm512_cvtepu16_epi32(q ? _mm512_extracti64x4_epi64(L[1], 1) : _mm512_castsi512_si256(L[1]));
        const __m512i B = _mm512_cvtepu16_epi32(q ? _mm512_extracti64x4_epi64(L[2], 1) : _mm512_castsi512_si256(L[2]));
        y[2 * q] = luminance8(_mm512_castsi512_si256(R), _mm512_castsi512_si256(G), _mm512_castsi512_si256(B));
        y[2 * q + 1] = luminance8(_mm512_extracti64x4_epi64(R, 1), _mm512_extracti64x4_epi64(G, 1),
                                  _mm512_extracti64x4_epi64(B, 1));
    }
    const __m512i lo = _mm512_inserti64x4(_mm512_castsi256_si512(y[0]), y[1], 1);
    const __m512i hi = _mm512_inserti64x4(_mm512_castsi256_si512(y[2]), y[3], 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(lo)), _mm512_cvtepi32_epi16(hi), 1);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A coefficient pair for _mm512_madd_epi16: `low` on lanes 2 i, `high` on lanes 2 i + 1.
DEVELIX_AVX512 DEVELIX_INLINE __m512i wordPair(int low, int high) {
    return _mm512_set1_epi32(static_cast<int>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xffffu)));
}

// S / 1000 rounded down, for 0 <= S < 2^24, and the lanes where S is a positive multiple of
// 1000. The product with 0.001 in single precision lies within 5e-4 of S / 1000, so its
// truncation is the quotient or, at multiples only, one less; the remainder tells which.
DEVELIX_AVX512 DEVELIX_INLINE __m512i per1000(__m512i S, __mmask16& multiple) {
    const __m512i q = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(S), _mm512_set1_ps(0.001f)));
    const __m512i r = _mm512_sub_epi32(S, _mm512_mullo_epi32(q, _mm512_set1_epi32(1000)));
    const __mmask16 under = _mm512_cmpeq_epi32_mask(r, _mm512_set1_epi32(1000));
    multiple = (under | _mm512_cmpeq_epi32_mask(r, _mm512_setzero_si512())) & _mm512_test_epi32_mask(S, S);
    return _mm512_mask_add_epi32(q, under, q, _mm512_set1_epi32(1));
}

// The luminance of 32 pixels' levels L[0 .. 2] (each 0 .. 4095), stored under mask k. It is
// trunc(0.299 R + 0.587 G + 0.114 B) as the double-precision sum gives it: the sum differs from
// the exact (299 R + 587 G + 114 B) / 1000 by far less than 0.001, so the integer quotient is the
// same except where the quotient is exact; groups holding such a pixel take the doubles.
DEVELIX_AVX512 DEVELIX_INLINE void storeLuminance(const __m512i* L, uint16_t* lum, __mmask32 k) {
    const __mmask32 odd = 0xaaaaaaaau;
    const __m512i rg = wordPair(299, 587);
    const __m512i rgEven = _mm512_mask_blend_epi16(odd, L[0], _mm512_slli_epi32(L[1], 16));
    const __m512i rgOdd = _mm512_mask_blend_epi16(odd, _mm512_srli_epi32(L[0], 16), L[1]);
    const __m512i sEven = _mm512_add_epi32(_mm512_madd_epi16(rgEven, rg), _mm512_madd_epi16(L[2], wordPair(114, 0)));
    const __m512i sOdd = _mm512_add_epi32(_mm512_madd_epi16(rgOdd, rg), _mm512_madd_epi16(L[2], wordPair(0, 114)));
    __mmask16 mEven, mOdd;
    const __m512i yEven = per1000(sEven, mEven), yOdd = per1000(sOdd, mOdd);
    __m512i Y = _mm512_mask_blend_epi16(odd, yEven, _mm512_slli_epi32(yOdd, 16));
    if (__builtin_expect((mEven | mOdd) != 0, 0)) Y = luminanceByDoubles(L);
    // The luminance plane is read back, if at all, long after the frame: whole aligned groups go
    // straight to memory instead of taking room in the caches.
    if (k == 0xffffffffu && (reinterpret_cast<uintptr_t>(lum) & 63) == 0) _mm512_stream_si512(reinterpret_cast<__m512i*>(lum), Y);
    else _mm512_mask_storeu_epi16(lum, k, Y);
}

// The levels of 32 table indices by the search: each step adds s where the threshold of the
// lane's current position plus s lies at or below the index.
struct SearchSteps {
    __m512i first, steps[5], twos[2], ones[4], base;
};

DEVELIX_AVX512 DEVELIX_INLINE SearchSteps loadSearch(const ToneSearch& s) {
    SearchSteps k;
    k.first = _mm512_set1_epi16(s.first);
    for (int i = 0; i < 5; ++i) k.steps[i] = _mm512_load_si512(s.steps[i]);
    for (int i = 0; i < 2; ++i) k.twos[i] = _mm512_load_si512(s.twos + 32 * i);
    for (int i = 0; i < 4; ++i) k.ones[i] = _mm512_load_si512(s.ones + 32 * i);
    k.base = _mm512_set1_epi16(s.base);
    return k;
}

// One step of the search whose entries lie in one register (j = pos / 2 step, below 32).
template <int Step, int Shift, int N>
DEVELIX_AVX512 DEVELIX_INLINE void searchStep(__m512i (&pos)[N], const __m512i (&idx)[N], __m512i entries) {
    for (int c = 0; c < N; ++c) {
        const __m512i t = _mm512_permutexvar_epi16(_mm512_srli_epi16(pos[c], Shift), entries);
        pos[c] = _mm512_mask_add_epi16(pos[c], _mm512_cmple_epi16_mask(t, idx[c]), pos[c], _mm512_set1_epi16(Step));
    }
}

// The levels of N vectors of indices. Each step waits on the one before; the N searches run
// side by side so that the processor overlaps them.
template <int N>
DEVELIX_AVX512 DEVELIX_INLINE void searchLevels(const SearchSteps& k, const __m512i (&idx)[N], __m512i (&pos)[N]) {
    for (int c = 0; c < N; ++c)
        pos[c] = _mm512_maskz_mov_epi16(_mm512_cmple_epi16_mask(k.first, idx[c]), _mm512_set1_epi16(128));
    searchStep<64, 7>(pos, idx, k.steps[0]);
    searchStep<32, 6>(pos, idx, k.steps[1]);
    searchStep<16, 5>(pos, idx, k.steps[2]);
    searchStep<8, 4>(pos, idx, k.steps[3]);
    searchStep<4, 3>(pos, idx, k.steps[4]);
    for (int c = 0; c < N; ++c) {
        const __m512i t = _mm512_permutex2var_epi16(k.twos[0], _mm512_srli_epi16(pos[c], 2), k.twos[1]);
        pos[c] = _mm512_mask_add_epi16(pos[c], _mm512_cmple_epi16_mask(t, idx[c]), pos[c], _mm512_set1_epi16(2));
    }
    for (int c = 0; c < N; ++c) {
        const __m512i j = _mm512_srli_epi16(pos[c], 1);
        const __m512i lo = _mm512_permutex2var_epi16(k.ones[0], j, k.ones[1]);
        const __m512i hi = _mm512_permutex2var_epi16(k.ones[2], j, k.ones[3]);
        const __m512i t = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(j, _mm512_set1_epi16(64)), lo, hi);
        pos[c] = _mm512_mask_add_epi16(pos[c], _mm512_cmple_epi16_mask(t, idx[c]), pos[c], _mm512_set1_epi16(1));
    }
    for (int c = 0; c < N; ++c) pos[c] = _mm512_add_epi16(pos[c], k.base);
}

// Each of r, g, b plus the detail, less the shift, held to 0 .. last.
DEVELIX_AVX512 DEVELIX_INLINE __m512i toneIndex(const int16_t* p, __m512i dd, __m512i shift, __m512i last, __mmask32 k) {
    // The 16-bit saturated difference only saturates below 0.
    const __m512i i = _mm512_subs_epi16(_mm512_adds_epi16(_mm512_maskz_loadu_epi16(k, p), dd), shift);
    return _mm512_min_epi16(_mm512_max_epi16(i, _mm512_setzero_si512()), last);
}

// The searched form of the identity stage, 64 pixels (six searches) a step: the levels into
// out, or (Dib) their bytes held to 1 .. 254 into a DIB row.
template <bool Dib>
DEVELIX_AVX512 DEVELIX_INLINE void toneSearchRow(const ToneSearch& search, int shift, int last, const int16_t* const (&in)[3],
                                                 const int16_t* d, uint16_t* const (&out)[3], uint8_t* dib, uint16_t* lum,
                                                 int n) {
    const SearchSteps steps = loadSearch(search);
    DibParts parts{};
    if constexpr (Dib) parts = loadDibParts();
    const __m512i vShift = _mm512_set1_epi16(static_cast<int16_t>(shift)), vLast = _mm512_set1_epi16(static_cast<int16_t>(last));
    for (int x = 0; x < n; x += 64) {
        __mmask32 k[2];
        halfMasks(n - x, k);
        __m512i idx[6], L[6];
        for (int h = 0; h < 2; ++h) {
            const __m512i dd = _mm512_maskz_loadu_epi16(k[h], d + x + 32 * h);
            for (int c = 0; c < 3; ++c) idx[3 * h + c] = toneIndex(in[c] + x + 32 * h, dd, vShift, vLast, k[h]);
        }
        searchLevels(steps, idx, L);
        if constexpr (Dib) {
            // Channels in the order B, G, R.
            storeDibPixels(parts, dibBytes64(L[2], L[5]), dibBytes64(L[1], L[4]), dibBytes64(L[0], L[3]), dib + 3 * x, n - x);
        }
        for (int h = 0; h < 2; ++h) {
            if (k[h] == 0) break;
            if constexpr (!Dib)
                for (int c = 0; c < 3; ++c) _mm512_mask_storeu_epi16(out[c] + x + 32 * h, k[h], L[3 * h + c]);
            storeLuminance(L + 3 * h, lum + x + 32 * h, k[h]);
        }
    }
    // The streamed luminance is in memory before the row is done.
    _mm_sfence();
}

}  // namespace

DEVELIX_AVX512 void toneIdentityRowAvx512(const uint16_t* tone, const ToneSearch* search, int shift, int last,
                                          const int16_t* r, const int16_t* g, const int16_t* b, const int16_t* d,
                                          uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n) {
    const int16_t* in[3] = {r, g, b};
    uint16_t* out[3] = {outR, outG, outB};
    if (search && search->usable) {
        toneSearchRow<false>(*search, shift, last, in, d, out, nullptr, lum, n);
        return;
    }
    const __m512i vShift = _mm512_set1_epi16(static_cast<int16_t>(shift)), vLast = _mm512_set1_epi16(static_cast<int16_t>(last));
    for (int x = 0; x < n; x += 32) {
        const __mmask32 k = firstLanes32(n - x);
        const __m512i dd = _mm512_maskz_loadu_epi16(k, d + x);
        // The indices as 32-bit values: the look-ups then take one load each for the index.
        alignas(64) uint32_t idx[3][32];
        for (int c = 0; c < 3; ++c) {
            const __m512i i = toneIndex(in[c] + x, dd, vShift, vLast, k);
            _mm512_store_si512(idx[c], _mm512_cvtepu16_epi32(_mm512_castsi512_si256(i)));
            _mm512_store_si512(idx[c] + 16, _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(i, 1)));
        }
        __m512i L[3];
        // Scalar look-ups, two per step (faster here than the vector unit's gathers).
        alignas(64) uint16_t lev[3][32];
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 32; j += 2) {
                const uint32_t v = uint32_t{tone[idx[c][j]]} | uint32_t{tone[idx[c][j + 1]]} << 16;
                __builtin_memcpy(lev[c] + j, &v, sizeof v);
            }
        for (int c = 0; c < 3; ++c) {
            L[c] = _mm512_load_si512(lev[c]);
            _mm512_mask_storeu_epi16(out[c] + x, k, L[c]);
        }
        storeLuminance(L, lum + x, k);
    }
    _mm_sfence();
}

DEVELIX_AVX512 void toneSearchDibRowAvx512(const ToneSearch& search, int shift, int last, const int16_t* r,
                                           const int16_t* g, const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum,
                                           int n) {
    const int16_t* in[3] = {r, g, b};
    uint16_t* const none[3] = {nullptr, nullptr, nullptr};
    toneSearchRow<true>(search, shift, last, in, d, none, dib, lum, n);
}

DEVELIX_AVX512 void writeDibPixelsAvx512(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n) {
    const DibParts parts = loadDibParts();
    for (int x = 0; x < n; x += 64) {
        __mmask32 k[2];
        halfMasks(n - x, k);
        storeDibPixels(parts, loadDibBytes64(b + x, k), loadDibBytes64(g + x, k), loadDibBytes64(r + x, k), out + 3 * x, n - x);
    }
}

#else

bool vectorRowsAvailable() { return false; }

void toneIdentityRowAvx512(const uint16_t*, const ToneSearch*, int, int, const int16_t*, const int16_t*, const int16_t*,
                           const int16_t*, uint16_t*, uint16_t*, uint16_t*, uint16_t*, int) {}

void toneSearchDibRowAvx512(const ToneSearch&, int, int, const int16_t*, const int16_t*, const int16_t*, const int16_t*,
                            uint8_t*, uint16_t*, int) {}

void writeDibPixelsAvx512(const uint16_t*, const uint16_t*, const uint16_t*, uint8_t*, int) {}

#endif

}  // namespace develix
