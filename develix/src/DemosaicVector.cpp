#include "develix/src/DemosaicVector.h"

#include <algorithm>

#include "develix/src/Avx512.h"

namespace develix {

#if defined(DEVELIX_AVX512_FORMS)

namespace {

// Sixteen sites per step: the sites x = c, c + 2, ..., c + 30 of a row, one per 32-bit lane.

// The elements of 32 samples from column `start` that lie in a row of `width` samples.
DEVELIX_AVX512 DEVELIX_INLINE __mmask32 inRow(int start, int width) {
    const int room = width - start;
    uint32_t m = room >= 32 ? ~0u : room > 0 ? (1u << room) - 1 : 0u;
    if (start < 0) m = start > -32 ? m & (~0u << -start) : 0u;
    return _cvtu32_mask32(m);
}

// 32 samples of a row from column `start` (at least -1); columns outside the row read as 0
// and are never touched.
DEVELIX_AVX512 DEVELIX_INLINE __m512i load32(const int16_t* row, int start, int width) {
    if (start >= 0 && width - start >= 32) return _mm512_loadu_si512(row + start);
    if (start < 0) return _mm512_slli_epi32(_mm512_maskz_loadu_epi16(inRow(0, width), row), 16);
    return _mm512_maskz_loadu_epi16(inRow(start, width), row + start);
}

// Columns col, col + 2, ..., col + 30 of a row of `width` samples (col >= 0), sign-extended
// into the 16 lanes, as the odd elements of the samples from col - 1; columns past the row's
// end read as 0. `Full`: all 32 samples lie in the row.
template <bool Full>
DEVELIX_AVX512 DEVELIX_INLINE __m512i every2(const int16_t* row, int col, int width) {
    if constexpr (Full) return _mm512_srai_epi32(_mm512_loadu_si512(row + col - 1), 16);
    return _mm512_srai_epi32(load32(row, col - 1, width), 16);
}

// Columns c .. c + 31 of `out`: the elements of `pattern` up to column W - 3 from v (its 16-bit
// elements), every other column from `keep`; nothing at or past the row's end. `Full`: the 32
// columns lie in the row and before column W - 2.
template <bool Full>
DEVELIX_AVX512 DEVELIX_INLINE void storeColumns(int16_t* out, const int16_t* keep, int c, int width, __m512i v,
                                                uint32_t pattern) {
    if constexpr (Full) {
        _mm512_storeu_si512(out + c, _mm512_mask_blend_epi16(_cvtu32_mask32(pattern), _mm512_loadu_si512(keep + c), v));
        return;
    }
    const int siteRoom = width - 2 - c;
    if (siteRoom < 32) pattern &= siteRoom > 0 ? (1u << siteRoom) - 1 : 0u;
    const __m512i merged = _mm512_mask_blend_epi16(_cvtu32_mask32(pattern), load32(keep, c, width), v);
    if (width - c >= 32)
        _mm512_storeu_si512(out + c, merged);
    else
        _mm512_mask_storeu_epi16(out + c, inRow(c, width), merged);
}

// The steps k = 1, 17, 33, ... whose loads and stores all lie in the row, from `from` to before
// `to` (both at most n + 1): a step reads columns x - 3 .. x + 32 and writes x .. x + 31 for its
// sites x = 2k + lo .. 2k + hi + 30, and leaves the last two columns alone.
struct FullSteps {
    int from, to;
    FullSteps(int width, int lo, int hi, int n) {
        const int last = width - 34 - hi;  // 2k + hi + 34 <= width
        from = std::min(2 + lo >= 3 ? 1 : 17, n + 1);
        to = std::min(last < 2 ? 1 : last / 2 + 1, n + 1);
    }
};

// Runs the steps of a kernel over the sites of a row, with masked loads and stores at the row's
// ends and plain ones between; returns the step where they ended.
template <class Steps, class... Args>
DEVELIX_AVX512 DEVELIX_INLINE int runSteps(int width, int lo, int hi, Args... args) {
    const int n = pairCount(width);
    const FullSteps full(width, lo, hi, n);
    int k = Steps::template run<false>(args..., 1, full.from);
    k = Steps::template run<true>(args..., k, full.to);
    return Steps::template run<false>(args..., k, n + 1);
}

// The site results of one step at the sites c, c + 2, ...: the low 16 bits of each lane.
constexpr uint32_t kEveryOther = 0x55555555u;

// The columns of `out` before `from` and from `to` on, taken from `keep`.
inline void keepEdges(int16_t* out, const int16_t* keep, int from, int to, int width) {
    for (int x = 0; x < from && x < width; ++x) out[x] = keep[x];
    for (int x = to < 0 ? 0 : to; x < width; ++x) out[x] = keep[x];
}

DEVELIX_AVX512 DEVELIX_INLINE __m512i absd(__m512i a, __m512i b) { return _mm512_abs_epi32(_mm512_sub_epi32(a, b)); }
DEVELIX_AVX512 DEVELIX_INLINE __m512i add(__m512i a, __m512i b) { return _mm512_add_epi32(a, b); }
DEVELIX_AVX512 DEVELIX_INLINE __m512i sub(__m512i a, __m512i b) { return _mm512_sub_epi32(a, b); }
DEVELIX_AVX512 DEVELIX_INLINE __m512i twice(__m512i a) { return _mm512_add_epi32(a, a); }
DEVELIX_AVX512 DEVELIX_INLINE __m512i one() { return _mm512_set1_epi32(1); }

DEVELIX_AVX512 DEVELIX_INLINE __m512d lowPd(__m512i v) { return _mm512_cvtepi32_pd(_mm512_castsi512_si256(v)); }
DEVELIX_AVX512 DEVELIX_INLINE __m512d highPd(__m512i v) { return _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(v, 1)); }
DEVELIX_AVX512 DEVELIX_INLINE __m512i join(__m256i lo, __m256i hi) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

// The weighted mean of four estimates, each weighted by the product of the other three
// gradients, for `sets` sets of estimates sharing the gradients: per lane trunc(2 num / den)
// (trunc(num / den) without `doubled`), the products and sums in the order of the portable rule.
DEVELIX_AVX512 DEVELIX_INLINE void weighted8(const __m512d g[4], const __m512d (*e)[4], int sets, bool doubled,
                                             __m256i* out) {
    const __m512d w0 = _mm512_mul_pd(_mm512_mul_pd(g[1], g[2]), g[3]);
    const __m512d w1 = _mm512_mul_pd(_mm512_mul_pd(g[0], g[2]), g[3]);
    const __m512d w2 = _mm512_mul_pd(_mm512_mul_pd(g[0], g[1]), g[3]);
    const __m512d w3 = _mm512_mul_pd(_mm512_mul_pd(g[0], g[1]), g[2]);
    const __m512d den = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(w0, w1), w2), w3);
    for (int s = 0; s < sets; ++s) {
        __m512d num = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(w0, e[s][0]), _mm512_mul_pd(w1, e[s][1])),
                                                  _mm512_mul_pd(w2, e[s][2])),
                                    _mm512_mul_pd(w3, e[s][3]));
        if (doubled) num = _mm512_add_pd(num, num);  // 2 num, exactly
        out[s] = _mm512_cvttpd_epi32(_mm512_div_pd(num, den));
    }
}

// The same for sixteen lanes of int32 gradients and estimates: each result is centre +
// ((int16_t)quotient >> 1).
DEVELIX_AVX512 DEVELIX_INLINE void weighted16(const __m512i g[4], const __m512i (*e)[4], int sets, bool doubled,
                                              __m512i centre, __m512i* out) {
    __m256i lo[2], hi[2];
    {
        const __m512d gl[4] = {lowPd(g[0]), lowPd(g[1]), lowPd(g[2]), lowPd(g[3])};
        __m512d el[2][4];
        for (int s = 0; s < sets; ++s)
            for (int i = 0; i < 4; ++i) el[s][i] = lowPd(e[s][i]);
        weighted8(gl, el, sets, doubled, lo);
    }
    {
        const __m512d gh[4] = {highPd(g[0]), highPd(g[1]), highPd(g[2]), highPd(g[3])};
        __m512d eh[2][4];
        for (int s = 0; s < sets; ++s)
            for (int i = 0; i < 4; ++i) eh[s][i] = highPd(e[s][i]);
        weighted8(gh, eh, sets, doubled, hi);
    }
    for (int s = 0; s < sets; ++s) {
        const __m512i q = _mm512_srai_epi32(_mm512_slli_epi32(join(lo[s], hi[s]), 16), 17);
        out[s] = _mm512_add_epi32(centre, q);
    }
}

// A float quotient 65536 / (d + 1), truncated, as the portable rule takes it.
DEVELIX_AVX512 DEVELIX_INLINE __m512i balanceWeight(__m512i d) {
    return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_set1_ps(65536.0f), _mm512_cvtepi32_ps(add(d, one()))));
}

}  // namespace

// Each kernel's steps run from k to before kEnd and return where they stopped.
struct GreenBalanceSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const g[5], int16_t* out, int width, int depthScale,
                                                 int k, int kEnd) {
        const __m512i scale = _mm512_set1_epi32(depthScale);
        for (; k < kEnd; k += 16) {
            const int x = 2 * k + 1;  // the G samples of (even row, odd column)
            const __m512i c = every2<Full>(g[2], x, width), cL = every2<Full>(g[2], x - 2, width),
                          cR = every2<Full>(g[2], x + 2, width);
            const __m512i u0 = every2<Full>(g[0], x, width), uL = every2<Full>(g[0], x - 2, width),
                          uR = every2<Full>(g[0], x + 2, width);
            const __m512i d0 = every2<Full>(g[4], x, width), dL = every2<Full>(g[4], x - 2, width),
                          dR = every2<Full>(g[4], x + 2, width);
            const __m512i nL = every2<Full>(g[1], x - 1, width), nR = every2<Full>(g[1], x + 1, width);
            const __m512i sL = every2<Full>(g[3], x - 1, width), sR = every2<Full>(g[3], x + 1, width);
            const __m512i sum8 = add(add(add(cL, cR), add(u0, d0)), add(add(uL, uR), add(dL, dR)));
            const __m512i L = _mm512_abs_epi32(sub(_mm512_slli_epi32(c, 3), sum8));
            // |L| stays below 2^20: the single-precision quotient truncates to the integer one.
            const __m512i gg = _mm512_mullo_epi32(
                _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(L), _mm512_set1_ps(9.0f))), scale);
            const __m512i u =
                _mm512_maskz_sub_epi32(_mm512_cmplt_epi32_mask(gg, _mm512_set1_epi32(257)), _mm512_set1_epi32(256), gg);
            const __m512i a = absd(nL, sR), b = absd(nR, sL);
            const __m512i wNW = balanceWeight(add(a, absd(uL, c))), wSE = balanceWeight(add(a, absd(dR, c)));
            const __m512i wNE = balanceWeight(add(b, absd(uR, c))), wSW = balanceWeight(add(b, absd(dL, c)));
            const __m512i eSE = sub(sub(_mm512_slli_epi32(sR, 2), add(dR, cR)), add(c, d0));
            const __m512i eNE = sub(sub(_mm512_slli_epi32(nR, 2), add(uR, cR)), add(c, u0));
            const __m512i eSW = sub(sub(_mm512_slli_epi32(sL, 2), add(dL, c)), add(d0, cL));
            const __m512i eNW = sub(sub(_mm512_slli_epi32(nL, 2), add(uL, c)), add(u0, cL));
            const __m512i den = add(add(wNW, wSE), add(wNE, wSW));
            const __m512d numLo = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(lowPd(wNW), lowPd(eNW)),
                                                                            _mm512_mul_pd(lowPd(wSE), lowPd(eSE))),
                                                              _mm512_mul_pd(lowPd(wNE), lowPd(eNE))),
                                                _mm512_mul_pd(lowPd(wSW), lowPd(eSW)));
            const __m512d numHi = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(highPd(wNW), highPd(eNW)),
                                                                            _mm512_mul_pd(highPd(wSE), highPd(eSE))),
                                                              _mm512_mul_pd(highPd(wNE), highPd(eNE))),
                                                _mm512_mul_pd(highPd(wSW), highPd(eSW)));
            const __m512i mean = join(_mm512_cvttpd_epi32(_mm512_div_pd(numLo, lowPd(den))),
                                      _mm512_cvttpd_epi32(_mm512_div_pd(numHi, highPd(den))));
            // u mean / 256 rounds toward zero, as the integer division does.
            const __m512i um = _mm512_mullo_epi32(u, mean);
            const __m512i q = _mm512_srai_epi32(add(um, _mm512_srli_epi32(_mm512_srai_epi32(um, 31), 24)), 8);
            storeColumns<Full>(out, g[2], x, width, add(c, _mm512_srai_epi32(add(q, _mm512_set1_epi32(2)), 2)),
                               kEveryOther);
        }
        return k;
    }
};

DEVELIX_AVX512 void greenBalanceRowAvx512(const int16_t* const g[5], int16_t* out, int width, int depthScale) {
    const int k = runSteps<GreenBalanceSteps>(width, 1, 1, g, out, width, depthScale);
    keepEdges(out, g[2], 3, 2 * k + 1, width);
}

struct GreenByGradientSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const xr[5], const int16_t* const g[3], int16_t* out,
                                                 int width, int y, int k, int kEnd) {
        const int p = y & 1;
        for (; k < kEnd; k += 16) {
            const int x = 2 * k + p;
            const __m512i X = every2<Full>(xr[2], x, width), XL = every2<Full>(xr[2], x - 2, width),
                          XR = every2<Full>(xr[2], x + 2, width);
            const __m512i Xu = every2<Full>(xr[0], x, width), Xd = every2<Full>(xr[4], x, width);
            const __m512i GL = every2<Full>(g[1], x - 1, width), GR = every2<Full>(g[1], x + 1, width);
            const __m512i Gu = every2<Full>(g[0], x, width), Gd = every2<Full>(g[2], x, width);
            const __m512i x2 = twice(X);
            const __m512i hg = add(_mm512_abs_epi32(sub(add(XL, XR), x2)), absd(GL, GR));
            const __m512i vg = add(_mm512_abs_epi32(sub(add(Xu, Xd), x2)), absd(Gu, Gd));
            const __m512i hs = add(GL, GR), vs = add(Gu, Gd);
            const __m512i both = _mm512_srai_epi32(add(hs, vs), 2);
            __m512i t = _mm512_mask_mov_epi32(both, _mm512_cmplt_epi32_mask(vg, hg), _mm512_srai_epi32(vs, 1));
            t = _mm512_mask_mov_epi32(t, _mm512_cmplt_epi32_mask(hg, vg), _mm512_srai_epi32(hs, 1));
            storeColumns<Full>(out, g[1], x, width, t, kEveryOther);
        }
        return k;
    }
};

DEVELIX_AVX512 void greenByGradientRowAvx512(const int16_t* const xr[5], const int16_t* const g[3], int16_t* out,
                                             int width, int y) {
    const int p = y & 1;
    const int k = runSteps<GreenByGradientSteps>(width, p, p, xr, g, out, width, y);
    keepEdges(out, g[1], 2 + p, 2 * k + p, width);
}

struct ColourByDifferenceSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const r[3], const int16_t* const b[3],
                                                 const int16_t* const g[3], int16_t* outR, int16_t* outB, int width,
                                                 int y, int k, int kEnd) {
        const bool even = (y & 1) == 0;
        const int16_t* const* hc = even ? r : b;
        const int16_t* const* vc = even ? b : r;
        int16_t* hOut = even ? outR : outB;
        int16_t* vOut = even ? outB : outR;
        const int p = (y + 1) & 1, q = 1 - p;  // G sites, own sites
        const __m512i zero = _mm512_setzero_si512();
        for (; k < kEnd; k += 16) {
            __m512i vG, vQ;
            {
                const int x = 2 * k + p;
                const __m512i G0 = every2<Full>(g[1], x, width), GL = every2<Full>(g[1], x - 1, width),
                              GR = every2<Full>(g[1], x + 1, width);
                const __m512i HL = every2<Full>(hc[1], x - 1, width), HR = every2<Full>(hc[1], x + 1, width);
                const __m512i Vu = every2<Full>(vc[0], x, width), Vd = every2<Full>(vc[2], x, width);
                const __m512i Gu = every2<Full>(g[0], x, width), Gd = every2<Full>(g[2], x, width);
                const __m512i hG = sub(add(_mm512_srai_epi32(add(HL, HR), 1), G0), _mm512_srai_epi32(add(GL, GR), 1));
                vG = _mm512_max_epi32(
                    sub(add(_mm512_srai_epi32(add(Vu, Vd), 1), G0), _mm512_srai_epi32(add(Gu, Gd), 1)), zero);
                storeColumns<Full>(hOut, hc[1], x, width, _mm512_max_epi32(hG, zero), kEveryOther);
            }
            {
                const int x = 2 * k + q;
                const __m512i G0 = every2<Full>(g[1], x, width);
                const __m512i V = add(add(every2<Full>(vc[0], x - 1, width), every2<Full>(vc[0], x + 1, width)),
                                      add(every2<Full>(vc[2], x - 1, width), every2<Full>(vc[2], x + 1, width)));
                const __m512i G = add(add(every2<Full>(g[0], x - 1, width), every2<Full>(g[0], x + 1, width)),
                                      add(every2<Full>(g[2], x - 1, width), every2<Full>(g[2], x + 1, width)));
                vQ = _mm512_max_epi32(sub(add(_mm512_srai_epi32(V, 2), G0), _mm512_srai_epi32(G, 2)), zero);
            }
            // Both parities of vOut: the even columns from the lanes of parity 0, the odd ones from
            // those of parity 1.
            const __m512i evenCols = p == 0 ? vG : vQ, oddCols = p == 0 ? vQ : vG;
            storeColumns<Full>(
                vOut, vc[1], 2 * k, width,
                _mm512_mask_blend_epi16(_cvtu32_mask32(0xAAAAAAAAu), evenCols, _mm512_slli_epi32(oddCols, 16)), ~0u);
        }
        return k;
    }
};

DEVELIX_AVX512 void colourByDifferenceRowAvx512(const int16_t* const r[3], const int16_t* const b[3],
                                                const int16_t* const g[3], int16_t* outR, int16_t* outB, int width,
                                                int y) {
    const int p = (y + 1) & 1;
    const int k = runSteps<ColourByDifferenceSteps>(width, 0, 1, r, b, g, outR, outB, width, y);
    const bool even = (y & 1) == 0;
    keepEdges(even ? outR : outB, even ? r[1] : b[1], 2 + p, 2 * k + p, width);
    keepEdges(even ? outB : outR, even ? b[1] : r[1], 2, 2 * k, width);
}

struct GreenDirectionalSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const gr[5], const int16_t* const xr[5], int16_t* out,
                                                 int width, int y, int k, int kEnd) {
        const int p = y & 1;  // the R or B sites
        for (; k < kEnd; k += 16) {
            const int x = 2 * k + p;
            const __m512i gAm = every2<Full>(gr[0], x - 1, width), gAp = every2<Full>(gr[0], x + 1, width);
            const __m512i gBm = every2<Full>(gr[4], x - 1, width), gBp = every2<Full>(gr[4], x + 1, width);
            const __m512i g0m = every2<Full>(gr[2], x - 1, width), g0p = every2<Full>(gr[2], x + 1, width);
            const __m512i gu = every2<Full>(gr[1], x, width), gd = every2<Full>(gr[3], x, width);
            const __m512i guL = every2<Full>(gr[1], x - 2, width), guR = every2<Full>(gr[1], x + 2, width);
            const __m512i gdL = every2<Full>(gr[3], x - 2, width), gdR = every2<Full>(gr[3], x + 2, width);
            const __m512i c = every2<Full>(xr[2], x, width), cL = every2<Full>(xr[2], x - 2, width),
                          cR = every2<Full>(xr[2], x + 2, width);
            const __m512i cu = every2<Full>(xr[0], x, width), cd = every2<Full>(xr[4], x, width);
            const __m512i gv = twice(absd(gu, gd)), gh = twice(absd(g0m, g0p));
            const __m512i grad[4] = {
                add(add(add(absd(gAm, g0m), twice(absd(c, cu))), add(gv, absd(gAp, g0p))), one()),
                add(add(add(absd(gBp, g0p), twice(absd(c, cd))), add(gv, absd(gBm, g0m))), one()),
                add(add(add(absd(gdR, gd), twice(absd(c, cR))), add(gh, absd(guR, gu))), one()),
                add(add(add(absd(guL, gu), twice(absd(c, cL))), add(gh, absd(gdL, gd))), one()),
            };
            const __m512i est[1][4] = {{sub(twice(gu), add(c, cu)), sub(twice(gd), add(cd, c)),
                                        sub(twice(g0p), add(c, cR)), sub(twice(g0m), add(cL, c))}};
            __m512i t;
            weighted16(grad, est, 1, false, c, &t);
            storeColumns<Full>(out, gr[2], x, width, t, kEveryOther);
        }
        return k;
    }
};

DEVELIX_AVX512 void greenDirectionalRowAvx512(const int16_t* const gr[5], const int16_t* const xr[5], int16_t* out,
                                              int width, int y) {
    const int p = y & 1;
    const int k = runSteps<GreenDirectionalSteps>(width, p, p, gr, xr, out, width, y);
    keepEdges(out, gr[2], 2 + p, 2 * k + p, width);
}

struct DiagonalPassSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const g[3], const int16_t* const own[5],
                                                 const int16_t* const other[3], int16_t* out, int width, int y, int k,
                                                 int kEnd) {
        const int p = y & 1;  // the sites of the row's own colour
        for (; k < kEnd; k += 16) {
            const int x = 2 * k + p;
            const __m512i gc = every2<Full>(g[1], x, width), xc = every2<Full>(own[2], x, width);
            // Diagonal neighbours NW, NE, SW, SE: G and the missing colour one step away, the own
            // colour two steps away, the missing colour opposite.
            const __m512i g0 = every2<Full>(g[0], x - 1, width), g1 = every2<Full>(g[0], x + 1, width);
            const __m512i g2 = every2<Full>(g[2], x - 1, width), g3 = every2<Full>(g[2], x + 1, width);
            const __m512i x0 = every2<Full>(own[0], x - 2, width), x1 = every2<Full>(own[0], x + 2, width);
            const __m512i x2 = every2<Full>(own[4], x - 2, width), x3 = every2<Full>(own[4], x + 2, width);
            const __m512i y0 = every2<Full>(other[0], x - 1, width), y1 = every2<Full>(other[0], x + 1, width);
            const __m512i y2 = every2<Full>(other[2], x - 1, width), y3 = every2<Full>(other[2], x + 1, width);
            const __m512i d03 = absd(y0, y3), d12 = absd(y1, y2);
            const __m512i grad[4] = {
                add(add(absd(g0, gc), absd(xc, x0)), add(d03, one())),
                add(add(absd(g1, gc), absd(xc, x1)), add(d12, one())),
                add(add(absd(g2, gc), absd(xc, x2)), add(d12, one())),
                add(add(absd(g3, gc), absd(xc, x3)), add(d03, one())),
            };
            const __m512i est[1][4] = {{sub(y0, g0), sub(y1, g1), sub(y2, g2), sub(y3, g3)}};
            __m512i t;
            weighted16(grad, est, 1, true, gc, &t);
            storeColumns<Full>(out, other[1], x, width, t, kEveryOther);
        }
        return k;
    }
};

DEVELIX_AVX512 void diagonalPassRowAvx512(const int16_t* const g[3], const int16_t* const own[5],
                                          const int16_t* const other[3], int16_t* out, int width, int y) {
    const int p = y & 1;
    const int k = runSteps<DiagonalPassSteps>(width, p, p, g, own, other, out, width, y);
    keepEdges(out, other[1], 2 + p, 2 * k + p, width);
}

struct OrthogonalPassSteps {
    template <bool Full>
    DEVELIX_AVX512 DEVELIX_INLINE static int run(const int16_t* const r[5], const int16_t* const b[5],
                                                 const int16_t* const gr[5], int16_t* outR, int16_t* outB, int width,
                                                 int y, int k, int kEnd) {
        const bool even = (y & 1) == 0;
        const int16_t* const* hr = even ? r : b;  // samples left and right
        const int16_t* const* vr = even ? b : r;  // samples above and below
        int16_t* hOut = even ? outR : outB;
        int16_t* vOut = even ? outB : outR;
        const int p = (y + 1) & 1;  // G sites
        for (; k < kEnd; k += 16) {
            const int x = 2 * k + p;
            const __m512i hAp = every2<Full>(hr[0], x + 1, width), hAm = every2<Full>(hr[0], x - 1, width);
            const __m512i hBp = every2<Full>(hr[4], x + 1, width), hBm = every2<Full>(hr[4], x - 1, width);
            const __m512i h0p = every2<Full>(hr[2], x + 1, width), h0m = every2<Full>(hr[2], x - 1, width);
            const __m512i vU = every2<Full>(vr[1], x, width), vD = every2<Full>(vr[3], x, width);
            const __m512i vUm = every2<Full>(vr[1], x - 2, width), vUp = every2<Full>(vr[1], x + 2, width);
            const __m512i vDm = every2<Full>(vr[3], x - 2, width), vDp = every2<Full>(vr[3], x + 2, width);
            const __m512i gc = every2<Full>(gr[2], x, width), gA = every2<Full>(gr[0], x, width),
                          gB = every2<Full>(gr[4], x, width);
            const __m512i gL2 = every2<Full>(gr[2], x - 2, width), gR2 = every2<Full>(gr[2], x + 2, width);
            const __m512i gU = every2<Full>(gr[1], x, width), gD = every2<Full>(gr[3], x, width);
            const __m512i gL = every2<Full>(gr[2], x - 1, width), gR = every2<Full>(gr[2], x + 1, width);
            const __m512i vDiff = absd(vU, vD), hDiff = absd(h0m, h0p);
            const __m512i grad[4] = {
                add(_mm512_abs_epi32(add(absd(hAp, h0p), sub(hAm, h0m))), add(twice(add(absd(gA, gc), vDiff)), one())),
                add(_mm512_abs_epi32(add(absd(hBp, h0p), sub(hBm, h0m))), add(twice(add(absd(gB, gc), vDiff)), one())),
                add(_mm512_abs_epi32(add(absd(vDm, vD), sub(vUm, vU))), add(twice(add(absd(gL2, gc), hDiff)), one())),
                add(_mm512_abs_epi32(add(absd(vDp, vD), sub(vUp, vU))), add(twice(add(absd(gR2, gc), hDiff)), one())),
            };
            // N, S, W, E neighbours of the colour sampled left and right (its W and E are h0m and
            // h0p) and of the one sampled above and below (its N and S are vU and vD).
            const __m512i est[2][4] = {
                {sub(every2<Full>(hr[1], x, width), gU), sub(every2<Full>(hr[3], x, width), gD), sub(h0m, gL),
                 sub(h0p, gR)},
                {sub(vU, gU), sub(vD, gD), sub(every2<Full>(vr[2], x - 1, width), gL),
                 sub(every2<Full>(vr[2], x + 1, width), gR)},
            };
            __m512i t[2];
            weighted16(grad, est, 2, true, gc, t);
            storeColumns<Full>(hOut, hr[2], x, width, t[0], kEveryOther);
            storeColumns<Full>(vOut, vr[2], x, width, t[1], kEveryOther);
        }
        return k;
    }
};

DEVELIX_AVX512 void orthogonalPassRowAvx512(const int16_t* const r[5], const int16_t* const b[5],
                                            const int16_t* const gr[5], int16_t* outR, int16_t* outB, int width,
                                            int y) {
    const int p = (y + 1) & 1;
    const int k = runSteps<OrthogonalPassSteps>(width, p, p, r, b, gr, outR, outB, width, y);
    keepEdges(outR, r[2], 2 + p, 2 * k + p, width);
    keepEdges(outB, b[2], 2 + p, 2 * k + p, width);
}

#else

void greenBalanceRowAvx512(const int16_t* const[5], int16_t*, int, int) {}
void greenByGradientRowAvx512(const int16_t* const[5], const int16_t* const[3], int16_t*, int, int) {}
void colourByDifferenceRowAvx512(const int16_t* const[3], const int16_t* const[3], const int16_t* const[3], int16_t*,
                                 int16_t*, int, int) {}
void greenDirectionalRowAvx512(const int16_t* const[5], const int16_t* const[5], int16_t*, int, int) {}
void diagonalPassRowAvx512(const int16_t* const[3], const int16_t* const[5], const int16_t* const[3], int16_t*, int,
                           int) {}
void orthogonalPassRowAvx512(const int16_t* const[5], const int16_t* const[5], const int16_t* const[5], int16_t*,
                             int16_t*, int, int) {}

#endif

}  // namespace develix
