// Hand-written AVX-512 forms of the default interpolation's two row kernels. They work on the
// interleaved rows as they stand: a 32-bit lane holds a column pair, so one load gives sixteen
// sites' samples of both column parities, without copying half rows out first.
#include "develix/src/DemosaicDefaultVector.h"

#include <algorithm>
#include <cstdint>

#include "develix/src/Avx512.h"
#include "develix/src/Rows.h"

namespace develix {

#if defined(DEVELIX_AVX512_FORMS)

namespace {

// 32 samples of a row from column `col`; at the row's end (Tail) the columns from `width` on
// are not read and come as 0.
template <bool Tail>
DEVELIX_AVX512 DEVELIX_INLINE __m512i loadCols(const int16_t* row, int col, int width) {
    if constexpr (Tail) return _mm512_maskz_loadu_epi16(firstLanes32(width - col), row + col);
    return _mm512_loadu_si512(row + col);
}

// The 16-bit lanes 2 i from `low`, 2 i + 1 from `high`.
DEVELIX_AVX512 DEVELIX_INLINE __m512i pairLanes(__m512i low, __m512i high) {
    return _mm512_mask_blend_epi16(__mmask32(0xaaaaaaaau), low, high);
}

// A coefficient pair for _mm512_madd_epi16: `low` on lanes 2 i, `high` on lanes 2 i + 1.
DEVELIX_AVX512 DEVELIX_INLINE __m512i coefficients(int low, int high) {
    return _mm512_set1_epi32(static_cast<int>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xffffu)));
}

// Column pairs from `col` on: the first column of each pair from `low`, the second from `high`.
template <bool Tail>
DEVELIX_AVX512 DEVELIX_INLINE __m512i pairAt(int width, const int16_t* low, const int16_t* high, int col) {
    return pairLanes(loadCols<Tail>(low, col, width), loadCols<Tail>(high, col, width));
}

// ---- G at the R and B sites ----

// The G rows y - 3 .. y + 3, held in registers (the vector stores may alias any memory).
struct GreenRows {
    const int16_t *g0, *g1, *g2, *g3, *g4, *g5, *g6;
};

// 32 samples of a row from column `col`, which may lie before the row's start: only the
// columns 0 .. width - 1 are read, the others come as 0.
DEVELIX_AVX512 DEVELIX_INLINE __m512i loadSpan(const int16_t* row, int col, int width) {
    const __mmask32 k = firstLanes32(width - col) & ~firstLanes32(-col);
    return _mm512_maskz_loadu_epi16(k, reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(row) + 2 * static_cast<intptr_t>(col)));
}

// The loads of the previous step that the next one shifts by one or two column pairs.
struct GreenCarry {
    __m512i g3odd, g3even, g2, g4even;
};

// The sixteen sites x, x + 2, .. x + 30: each 32-bit lane sums the weighted samples of a
// column pair (x + o + 2 i, x + o + 2 i + 1), taking one sample of the pair from one row and
// the other from another, so that the sixteen terms of a site take eight multiply-adds. The
// 32 columns from x are written: the sites where `sites` holds, the row y elsewhere (up to
// `columns` of them at the row's end).
template <bool Tail>
DEVELIX_AVX512 DEVELIX_INLINE void greenSites16(const GreenRows g, GreenCarry& carry, int16_t* out, int x, int width,
                                                __mmask32 sites, __mmask32 columns) {
    // Terms: 93 (y, x -+ 1), (y -+ 1, x); 3 (y, x -+ 3), (y -+ 3, x); -16 (y -+ 2, x -+ 1),
    // (y -+ 1, x -+ 2). A row's loads from x + o and x + o - 2 share all but one column pair.
    const __m512i g3m1 = loadCols<Tail>(g.g3, x - 1, width), g3p2 = loadCols<Tail>(g.g3, x + 2, width);
    const __m512i g2p1 = loadCols<Tail>(g.g2, x + 1, width), g4p2 = loadCols<Tail>(g.g4, x + 2, width);
    const __m512i g3m3 = _mm512_alignr_epi32(g3m1, carry.g3odd, 15), g3 = _mm512_alignr_epi32(g3p2, carry.g3even, 15);
    const __m512i g2m1 = _mm512_alignr_epi32(g2p1, carry.g2, 15), g2m3 = _mm512_alignr_epi32(g2p1, carry.g2, 14);
    const __m512i g4m2 = _mm512_alignr_epi32(g4p2, carry.g4even, 14);
    carry = GreenCarry{g3m1, g3p2, g2p1, g4p2};
    __m512i s = _mm512_madd_epi16(pairLanes(g3m3, g2m3), coefficients(3, -16));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairLanes(g4m2, loadCols<Tail>(g.g5, x - 2, width)), coefficients(-16, -16)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairLanes(g3m1, g2m1), coefficients(93, 93)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairAt<Tail>(width, g.g1, g.g4, x - 1), coefficients(-16, 93)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairLanes(loadCols<Tail>(g.g0, x, width), g3), coefficients(3, 93)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairAt<Tail>(width, g.g6, g.g1, x), coefficients(3, -16)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairLanes(loadCols<Tail>(g.g5, x + 1, width), g2p1), coefficients(-16, -16)));
    s = _mm512_add_epi32(s, _mm512_madd_epi16(pairLanes(g4p2, g3p2), coefficients(-16, 3)));
    // s / 256, truncated toward zero; lane i's low 16 bits are column x + 2 i.
    s = _mm512_srai_epi32(_mm512_add_epi32(s, _mm512_srli_epi32(_mm512_srai_epi32(s, 31), 24)), 8);
    const __m512i v = _mm512_mask_blend_epi16(sites, g3, s);
    if constexpr (Tail) {
        _mm512_mask_storeu_epi16(out + x, columns, v);
    } else {
        _mm512_storeu_si512(out + x, v);
    }
}

// ---- R and B at the G sites, and the site means ----

// The sign-extended low 16 bits of each 32-bit lane (one multiply-add by 1 and 0).
DEVELIX_AVX512 DEVELIX_INLINE __m512i lowOf(__m512i v) { return _mm512_madd_epi16(v, coefficients(1, 0)); }

// The G sites that need the weighted estimate, listed with their samples two to an entry:
// (x1, x2) the samples, (g1, g2) the G beside them, (gc, column) the site.
struct SiteList {
    int32_t *xs, *gs, *site;
};

DEVELIX_AVX512 DEVELIX_INLINE int listSites(const SiteList& l, int k, __mmask16 need, __m512i xs, __m512i gs,
                                            __m512i site) {
    _mm512_storeu_si512(l.xs + k, _mm512_maskz_compress_epi32(need, xs));
    _mm512_storeu_si512(l.gs + k, _mm512_maskz_compress_epi32(need, gs));
    _mm512_storeu_si512(l.site + k, _mm512_maskz_compress_epi32(need, site));
    return k + __builtin_popcount(static_cast<unsigned>(need));
}

// Whether neither G neighbour is dark and the site is not flat: then it takes the weighted
// estimate instead of the mean. darkBelow = dark + 128, held to a range beyond any sample.
DEVELIX_AVX512 DEVELIX_INLINE __mmask16 needsWeighted(__m512i gc, __m512i g1, __m512i g2, __m512i darkBelow,
                                                      __m512i flat) {
    const __mmask16 dark = _mm512_cmplt_epi32_mask(g1, darkBelow) | _mm512_cmplt_epi32_mask(g2, darkBelow);
    const __m512i ef = _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(gc, g2)), _mm512_abs_epi32(_mm512_sub_epi32(gc, g1)));
    return static_cast<__mmask16>(~(dark | _mm512_cmplt_epi32_mask(ef, flat)));
}

struct ColourRows {
    const int16_t *h1, *v0, *v2, *s0, *s1, *s2;  // the row's own samples, above and below; G
    int16_t *outH, *outV;                        // the planes of the left/right and up/down samples
};

// The sixteen G sites c, c + 2, .. c + 30 (the first m of them inside): the means left/right
// and up/down into outH and outV, and the sites needing the weighted estimate listed. Lane i
// of a load from column c + o holds columns c + o + 2 i and c + o + 2 i + 1.
template <bool Tail>
DEVELIX_AVX512 DEVELIX_INLINE void colourSites16(const ColourRows w, __m512i (&carry)[2], int c, int width, int m,
                                                 __m512i darkBelow, __m512i flat, const SiteList& lh, int& kh,
                                                 const SiteList& lv, int& kv) {
    // The loads from c - 2 are those from c shifted by one column pair.
    const __m512i h1 = loadCols<Tail>(w.h1, c, width), s1 = loadCols<Tail>(w.s1, c, width);
    const __m512i h1L = _mm512_alignr_epi32(h1, carry[0], 15), s1L = _mm512_alignr_epi32(s1, carry[1], 15);
    carry[0] = h1;
    carry[1] = s1;
    const __m512i v0 = loadCols<Tail>(w.v0, c, width), v2 = loadCols<Tail>(w.v2, c, width);
    const __m512i s0 = loadCols<Tail>(w.s0, c, width), s2 = loadCols<Tail>(w.s2, c, width);
    const __mmask32 high = __mmask32(0xaaaaaaaau);
    // Pairs: (left, right) and (above, below) samples and G; the site's G.
    const __m512i hx = _mm512_mask_blend_epi16(high, _mm512_srli_epi32(h1L, 16), h1);
    const __m512i hg = _mm512_mask_blend_epi16(high, _mm512_srli_epi32(s1L, 16), s1);
    const __m512i vx = _mm512_mask_blend_epi16(high, v0, _mm512_slli_epi32(v2, 16));
    const __m512i vg = _mm512_mask_blend_epi16(high, s0, _mm512_slli_epi32(s2, 16));
    const __m512i ones = coefficients(1, 1);
    // Lane i's low 16 bits are column c + 2 i; the columns between the sites are left to the
    // site means (full steps write them with anything).
    const __m512i meanH = _mm512_srai_epi32(_mm512_madd_epi16(hx, ones), 1);
    const __m512i meanV = _mm512_srai_epi32(_mm512_madd_epi16(vx, ones), 1);
    if constexpr (Tail) {
        const __mmask32 store = firstLanes32(2 * m - 1) & __mmask32(0x55555555u);
        _mm512_mask_storeu_epi16(w.outH + c, store, meanH);
        _mm512_mask_storeu_epi16(w.outV + c, store, meanV);
    } else {
        _mm512_storeu_si512(w.outH + c, meanH);
        _mm512_storeu_si512(w.outV + c, meanV);
    }
    const __mmask16 inside = m >= 16 ? __mmask16(0xffff) : __mmask16((1u << m) - 1);
    const __m512i gc = lowOf(s1);
    const __mmask16 needH = needsWeighted(gc, lowOf(hg), _mm512_srai_epi32(hg, 16), darkBelow, flat) & inside;
    const __mmask16 needV = needsWeighted(gc, lowOf(vg), _mm512_srai_epi32(vg, 16), darkBelow, flat) & inside;
    if (needH | needV) {
        const __m512i column = _mm512_slli_epi32(
            _mm512_add_epi32(_mm512_set1_epi32(c), _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30)), 16);
        const __m512i site = _mm512_mask_blend_epi16(high, s1, column);
        if (needH) kh = listSites(lh, kh, needH, hx, hg, site);
        if (needV) kv = listSites(lv, kv, needV, vx, vg, site);
    }
}

// trunc(double(e) * (x - 128) * (gc - 128) / double(g - 128)), in that order.
DEVELIX_AVX512 DEVELIX_INLINE __m512d ratioTerm(__m256i e, __m256i x, __m512d gc128, __m256i g) {
    const __m256i k128 = _mm256_set1_epi32(128);
    const __m512d v = _mm512_mul_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(e), _mm512_cvtepi32_pd(_mm256_sub_epi32(x, k128))), gc128);
    return _mm512_roundscale_pd(_mm512_div_pd(v, _mm512_cvtepi32_pd(_mm256_sub_epi32(g, k128))),
                                _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

DEVELIX_AVX512 DEVELIX_INLINE __m256i low256(__m256i v) { return _mm256_srai_epi32(_mm256_slli_epi32(v, 16), 16); }

// The weighted estimate of the k listed sites, eight lanes of double at a time, into `plane`.
// The products stay below 2^46, where a double quotient truncates to the same integer as a
// 64-bit division; every step keeps the order of the per-site rule.
DEVELIX_AVX512 void weightedSites(const SiteList& l, int count, int16_t* plane) {
    const __m256i k128 = _mm256_set1_epi32(128);
    for (int j = 0; j < count; j += 8) {
        const __mmask8 k = count - j >= 8 ? __mmask8(0xff) : __mmask8((1u << (count - j)) - 1);
        const __m256i xs = _mm256_maskz_loadu_epi32(k, l.xs + j), gs = _mm256_maskz_loadu_epi32(k, l.gs + j);
        const __m256i site = _mm256_maskz_loadu_epi32(k, l.site + j);
        const __m256i gc = low256(site), g1 = low256(gs), g2 = _mm256_srai_epi32(gs, 16);
        const __m256i e = _mm256_abs_epi32(_mm256_sub_epi32(gc, g2)), f = _mm256_abs_epi32(_mm256_sub_epi32(gc, g1));
        const __m512d gc128 = _mm512_cvtepi32_pd(_mm256_sub_epi32(gc, k128));
        const __m512d a = ratioTerm(e, low256(xs), gc128, g1);
        const __m512d b = ratioTerm(f, _mm256_srai_epi32(xs, 16), gc128, g2);
        const __m512d q = _mm512_roundscale_pd(_mm512_div_pd(_mm512_add_pd(a, b), _mm512_cvtepi32_pd(_mm256_add_epi32(e, f))),
                                               _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        alignas(32) int32_t v[8], at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(v), _mm512_cvttpd_epi32(_mm512_add_pd(_mm512_set1_pd(128.0), q)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_srli_epi32(site, 16));
        const int n = std::min(8, count - j);
        for (int i = 0; i < n; ++i) plane[at[i]] = static_cast<int16_t>(v[i]);
    }
}

// out = v, but at the R and B sites (parity q) of columns 2 .. W - 3 the mean of the left and
// right neighbours.
DEVELIX_AVX512 void siteMeans(const int16_t* v, int16_t* out, int width, int q) {
    const int last = 2 * ((width - 3 - q) / 2) + 1;  // the last column of the means
    for (int x = 0; x < std::min(2, width); ++x) out[x] = v[x];
    const __mmask32 sitesMask = q == 0 ? __mmask32(0x55555555u) : __mmask32(0xaaaaaaaau);
    int x = 2;
    // Every load stays inside the row: columns x - 1 .. x + 32.
    __m512i before = loadSpan(v, x - 31, width);  // the load from x - 1 is the previous one from x + 1 shifted
    for (; x + 33 <= width - 1 && x + 31 <= last; x += 32) {
        const __m512i b = _mm512_loadu_si512(v + x + 1), a = _mm512_alignr_epi32(b, before, 15);
        before = b;
        const __m512i mean = _mm512_add_epi16(_mm512_and_si512(a, b), _mm512_srai_epi16(_mm512_xor_si512(a, b), 1));
        _mm512_storeu_si512(out + x, _mm512_mask_blend_epi16(sitesMask, _mm512_loadu_si512(v + x), mean));
    }
    for (; x <= last; x += 32) {
        const __m512i a = loadCols<true>(v, x - 1, width), b = loadCols<true>(v, x + 1, width);
        const __m512i mean = _mm512_add_epi16(_mm512_and_si512(a, b), _mm512_srai_epi16(_mm512_xor_si512(a, b), 1));
        _mm512_mask_storeu_epi16(out + x, firstLanes32(last - x + 1),
                                 _mm512_mask_blend_epi16(sitesMask, loadCols<true>(v, x, width), mean));
    }
    for (x = std::max(last + 1, std::min(2, width)); x < width; ++x) out[x] = v[x];
}

}  // namespace

DEVELIX_AVX512 void greenAtSitesRowAvx512(const int16_t* const g[7], int16_t* out, int width, int y) {
    const int q = y & 1;
    const int k1 = (width - 7 - q) / 2;  // sites x = 2k + q, k = 3 .. k1 (columns 6 .. W - 7)
    if (k1 < 3) {
        copyRow(g[3], out, width);
        return;
    }
    const GreenRows rows{g[0], g[1], g[2], g[3], g[4], g[5], g[6]};
    const int last = 2 * k1 + q;
    int x = 6 + q;
    for (int i = 0; i < x; ++i) out[i] = rows.g3[i];
    // Full steps read columns x - 3 .. x + 33.
    const __mmask32 even = __mmask32(0x55555555u);
    GreenCarry carry{loadSpan(rows.g3, x - 33, width), loadSpan(rows.g3, x - 30, width), loadSpan(rows.g2, x - 31, width),
                     loadSpan(rows.g4, x - 30, width)};
    for (; x + 30 <= last && x + 34 <= width; x += 32) greenSites16<false>(rows, carry, out, x, width, even, even);
    for (; x < width; x += 32)
        greenSites16<true>(rows, carry, out, x, width, firstLanes32(last - x + 1) & even, firstLanes32(width - x));
}

DEVELIX_AVX512 void defaultColoursRowAvx512(const int16_t* const r[3], const int16_t* const b[3],
                                            const int16_t* const s[3], int16_t* outR, int16_t* outG, int16_t* outB,
                                            int width, int y, bool sites, RatioThresholds th, int32_t* scratch) {
    const int q = y & 1, p = 1 - q;  // parities of the R/B sites and of the G sites
    const int k1 = (width - 7 - p) / 2;  // G sites c = 2k + p, k = 3 .. k1 (columns 6 .. W - 7)
    const int n = sites && k1 >= 3 ? k1 - 2 : 0;
    const int16_t* rv = r[1];
    const int16_t* bv = b[1];
    if (n > 0) {
        // The R and B rows with their values at the G sites, then the lists (room for n + 16
        // entries each): (W + 64) + 6 (W / 2 + 32) int32 values of the scratch.
        int16_t* vR = reinterpret_cast<int16_t*>(scratch);
        int16_t* vB = vR + width + 64;
        int32_t* lists = scratch + width + 64;
        const int room = width / 2 + 32;
        const SiteList lh{lists, lists + room, lists + 2 * room};
        const SiteList lv{lists + 3 * room, lists + 4 * room, lists + 5 * room};
        int kh = 0, kv = 0;
        // Outside the G sites the rows keep their samples; between the sites the means follow.
        const int lastSite = 2 * k1 + p;
        for (int x = 0; x < 6; ++x) {
            vR[x] = r[1][x];
            vB[x] = b[1][x];
        }
        for (int x = lastSite + 1; x < width; ++x) {
            vR[x] = r[1][x];
            vB[x] = b[1][x];
        }
        // On even rows R lies left and right of the G site, B above and below; odd rows swap.
        const bool evenRow = q == 0;
        const int16_t* const* hr = evenRow ? r : b;
        const int16_t* const* vr = evenRow ? b : r;
        const ColourRows w{hr[1], vr[0], vr[2], s[0], s[1], s[2], evenRow ? vR : vB, evenRow ? vB : vR};
        const __m512i darkBelow = _mm512_set1_epi32(static_cast<int>(std::clamp<long long>(th.dark + 128LL, -65536, 65536)));
        const __m512i flat = _mm512_set1_epi32(th.flat);
        int c = 6 + p, done = 0;
        __m512i carry[2] = {loadSpan(w.h1, c - 32, width), loadSpan(w.s1, c - 32, width)};
        // Full steps read columns c - 2 .. c + 31.
        for (; n - done >= 16 && c + 32 <= width; c += 32, done += 16)
            colourSites16<false>(w, carry, c, width, 16, darkBelow, flat, lh, kh, lv, kv);
        for (; done < n; c += 32, done += 16)
            colourSites16<true>(w, carry, c, width, std::min(16, n - done), darkBelow, flat, lh, kh, lv, kv);
        weightedSites(lh, kh, w.outH);
        weightedSites(lv, kv, w.outV);
        rv = vR;
        bv = vB;
    }
    siteMeans(rv, outR, width, q);
    siteMeans(s[1], outG, width, q);
    siteMeans(bv, outB, width, q);
}

#else

void greenAtSitesRowAvx512(const int16_t* const*, int16_t*, int, int) {}

void defaultColoursRowAvx512(const int16_t* const*, const int16_t* const*, const int16_t* const*, int16_t*, int16_t*,
                             int16_t*, int, int, bool, RatioThresholds, int32_t*) {}

#endif

}  // namespace develix
