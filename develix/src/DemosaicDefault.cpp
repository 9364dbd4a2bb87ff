#include "develix/src/Demosaic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "develix/src/DemosaicDefaultVector.h"
#include "develix/src/Hot.h"
#include "develix/src/Rows.h"
#include "develix/src/VectorRows.h"

namespace develix {
namespace {

// Where either G neighbour is dark or the site is flat the colour is the mean of the two
// samples; elsewhere it is a ratio-weighted estimate.
DEVELIX_INLINE bool ratioPlain(int gc, int g1, int g2, int dark, int flat) {
    return g1 - 128 < dark || g2 - 128 < dark || std::abs(gc - g2) + std::abs(gc - g1) < flat;
}

// The weighted estimate for k listed sites whose samples were gathered into compact rows; each
// lane divides by its own divisors, so the loop runs in the vector unit. The products stay
// below 2^46, where a double quotient truncates to the same integer as a 64-bit division. A
// quotient beyond 32 bits (levels far outside a camera's, never a frame's) is held to them.
DEVELIX_INLINE void ratioWeighted(const int32_t* __restrict x1, const int32_t* __restrict x2,
                                  const int32_t* __restrict gcs, const int32_t* __restrict g1s,
                                  const int32_t* __restrict g2s, int32_t* __restrict out, int k) {
    for (int j = 0; j < k; ++j) {
        const int gc = gcs[j], g1 = g1s[j], g2 = g2s[j];
        const int e = std::abs(gc - g2), f = std::abs(gc - g1);
        const double a = std::trunc(double(e) * (x1[j] - 128) * (gc - 128) / double(g1 - 128));
        const double b = std::trunc(double(f) * (x2[j] - 128) * (gc - 128) / double(g2 - 128));
        out[j] = static_cast<int32_t>(std::clamp(128 + std::trunc((a + b) / double(e + f)), -2147483648.0, 2147483647.0));
    }
}
// out[i] = row[2 (k0 + i) + parity] for i = 0 .. n - 1.
DEVELIX_INLINE void halfRow(const int16_t* __restrict row, int parity, int k0, int n, int16_t* __restrict out) {
    const int16_t* __restrict p = row + 2 * k0 + parity;
    for (int i = 0; i < n; ++i) out[i] = p[2 * i];
}

// Writes n column pairs from column 0 of out: at parity q the sites' values, at the other
// parity the row `keep`.
DEVELIX_INLINE void interleaveSites(int16_t* __restrict out, const int16_t* __restrict sites, const int16_t* __restrict keep,
                                    int n, int q) {
    if (q == 0) {
        for (int i = 0; i < n; ++i) {
            out[2 * i] = sites[i];
            out[2 * i + 1] = keep[2 * i + 1];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            out[2 * i] = keep[2 * i];
            out[2 * i + 1] = sites[i];
        }
    }
}

}  // namespace

DEVELIX_HOT void greenAtSitesRowPortable(const int16_t* const g[7], int16_t* __restrict out, int width, int y, int16_t* scratch) {
    const int16_t* __restrict r0 = g[3];
    // The sites x = 2k + q, columns 6 .. W - 7, computed over column halves: the rows y and
    // y +- 2 hold their G samples in the other half, the rows y +- 1 and y +- 3 in the same.
    const int q = y & 1;
    const int k0 = 3, k1 = (width - 7 - q) / 2;  // sites k0 .. k1
    copyRow(r0, out, width);
    if (k1 < k0) return;
    const int n = k1 - k0 + 1, m = n + 4;  // halves reach two columns further on each side
    int16_t* halves[8];
    for (int i = 0; i < 8; ++i) halves[i] = scratch + i * m;
    // Other half, from k0 - 2: rows y, y - 2, y + 2; same half, from k0 - 1: y -+ 1, y -+ 3.
    halfRow(g[3], 1 - q, k0 - 2, m, halves[0]);
    halfRow(g[1], 1 - q, k0 - 2, m, halves[1]);
    halfRow(g[5], 1 - q, k0 - 2, m, halves[2]);
    halfRow(g[2], q, k0 - 1, n + 2, halves[3]);
    halfRow(g[4], q, k0 - 1, n + 2, halves[4]);
    halfRow(g[0], q, k0, n, halves[5]);
    halfRow(g[6], q, k0, n, halves[6]);
    // In the other half, column x - 1 is entry k + q - 1 (counted from k0 - 2: index i + q + 1).
    const int16_t* __restrict o0 = halves[0] + q + 1;
    const int16_t* __restrict o1 = halves[1] + q + 1;
    const int16_t* __restrict o2 = halves[2] + q + 1;
    const int16_t* __restrict u1 = halves[3] + 1;
    const int16_t* __restrict d1 = halves[4] + 1;
    const int16_t* __restrict u3 = halves[5];
    const int16_t* __restrict d3 = halves[6];
    int16_t* __restrict t = halves[7];
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        // o[i] is column x - 1, o[i + 1] column x + 1, o[i - 1] x - 3 and o[i + 2] x + 3.
        const int s = 93 * (o0[i] + o0[i + 1] + u1[i] + d1[i]) + 3 * (o0[i - 1] + o0[i + 2] + u3[i] + d3[i]) -
                      16 * (o1[i] + o1[i + 1] + o2[i] + o2[i + 1] + u1[i - 1] + u1[i + 1] + d1[i - 1] + d1[i + 1]);
        t[i] = s16(s / 256);
    }
    interleaveSites(out + 2 * k0, t, r0 + 2 * k0, n, q);
}

namespace {

// Step f of the default interpolation on one plane, from the values xG at the G sites (column
// 2k + p is entry k): every R and B site of columns 2 .. W - 3 takes the mean of its left and
// right neighbours; the other R and B sites keep `rb`'s value.
DEVELIX_INLINE void siteMeansRow(const int16_t* __restrict xG, const int16_t* __restrict rb, int16_t* __restrict out,
                                 int width, int q) {
    const int p = 1 - q;
    const int j1 = (width - 3 - q) / 2;  // pairs 1 .. j1 have their R/B site inside
    for (int x = 0; x < std::min(2, width); ++x) out[x] = (x & 1) == p ? xG[x >> 1] : rb[x];
    if (q == 0) {
        for (int j = 1; j <= j1; ++j) {
            out[2 * j] = static_cast<int16_t>((xG[j - 1] + xG[j]) >> 1);
            out[2 * j + 1] = xG[j];
        }
    } else {
        for (int j = 1; j <= j1; ++j) {
            out[2 * j] = xG[j];
            out[2 * j + 1] = static_cast<int16_t>((xG[j] + xG[j + 1]) >> 1);
        }
    }
    for (int x = 2 * j1 + 2; x < width; ++x) out[x] = (x & 1) == p ? xG[x >> 1] : rb[x];
}

}  // namespace

DEVELIX_HOT void defaultColoursRowPortable(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                                           int16_t* __restrict outR, int16_t* __restrict outG, int16_t* __restrict outB,
                                           int width, int y, bool sites, RatioThresholds th, int32_t* scratch) {
    const int wp = width;
    const bool evenRow = (y & 1) == 0;
    const int q = y & 1, p = 1 - q;  // parities of the R/B sites and of the G sites
    const int half = wp / 2 + 40;
    int32_t* __restrict t0 = scratch;
    int32_t* __restrict t1 = t0 + half;
    int32_t* __restrict t2 = t1 + half;
    int32_t* __restrict lH = t2 + half;
    int32_t* __restrict lV = lH + half;
    int32_t* __restrict s1 = lV + half;
    int32_t* __restrict s2 = s1 + half;
    int32_t* __restrict sc = s2 + half;
    int32_t* __restrict sg1 = sc + half;
    int32_t* __restrict sg2 = sg1 + half;
    int32_t* __restrict sw = sg2 + half;
    int16_t* halves = reinterpret_cast<int16_t*>(sw + half);
    int16_t* __restrict rG = halves;  // R, B and G at the G sites (entry k: column 2k + p)
    int16_t* __restrict bG = rG + half;
    int16_t* __restrict sG = bG + half;
    const int nG = (wp - p + 1) / 2;
    halfRow(r[1], p, 0, nG, rG);
    halfRow(b[1], p, 0, nG, bG);
    halfRow(s[1], p, 0, nG, sG);
    // The G sites of columns 6 .. W - 7: k0 .. k1.
    const int k0 = 3, k1 = (wp - 7 - p) / 2;
    const int n = sites && k1 >= k0 ? k1 - k0 + 1 : 0;
    if (n > 0) {
        // On even rows R lies left and right of the G site, B above and below; odd rows swap.
        const int16_t* const* hr = evenRow ? r : b;
        const int16_t* const* vr = evenRow ? b : r;
        int16_t* __restrict hN = sG + half;  // the row's own samples left and right, from k0 - q
        int16_t* __restrict gN = hN + half;  // G left and right
        int16_t* __restrict vU = gN + half;  // samples above and below, and G there
        int16_t* __restrict vD = vU + half;
        int16_t* __restrict gU = vD + half;
        int16_t* __restrict gD = gU + half;
        halfRow(hr[1], q, k0 - q, n + 1, hN);
        halfRow(s[1], q, k0 - q, n + 1, gN);
        halfRow(vr[0], p, k0, n, vU);
        halfRow(vr[2], p, k0, n, vD);
        halfRow(s[0], p, k0, n, gU);
        halfRow(s[2], p, k0, n, gD);
        const int16_t* __restrict gC = sG + k0;
        const int dark = th.dark, flat = th.flat;
        // Every G site first takes the plain mean and notes whether it needs the weighted
        // estimate; only the noted sites, listed without branching, then pay for the
        // divisions. Flat areas, the common case, are passed over a block of sites at a time.
        DEVELIX_IVDEP
        for (int i = 0; i < n; ++i) {
            const int gc = gC[i];
            t0[i] = (hN[i] + hN[i + 1]) >> 1;
            t1[i] = (vU[i] + vD[i]) >> 1;
            t2[i] = (ratioPlain(gc, gN[i], gN[i + 1], dark, flat) ? 0 : 1) | (ratioPlain(gc, gU[i], gD[i], dark, flat) ? 0 : 2);
        }
        // The noted sites of each block of 32 as bit masks, then listed bit by bit.
        for (int i = n; i < n + 32; ++i) t2[i] = 0;
        int kH = 0, kV = 0;
        for (int i0 = 0; i0 < n; i0 += 32) {
            uint32_t mH = 0, mV = 0;
            for (int i = 0; i < 32; ++i) {
                mH |= static_cast<uint32_t>(t2[i0 + i] & 1) << i;
                mV |= static_cast<uint32_t>(t2[i0 + i] >> 1) << i;
            }
            for (; mH != 0; mH &= mH - 1) lH[kH++] = i0 + __builtin_ctz(mH);
            for (; mV != 0; mV &= mV - 1) lV[kV++] = i0 + __builtin_ctz(mV);
        }
        if (kH > 0) {
            for (int j = 0; j < kH; ++j) {
                const int i = lH[j];
                s1[j] = hN[i];
                s2[j] = hN[i + 1];
                sc[j] = gC[i];
                sg1[j] = gN[i];
                sg2[j] = gN[i + 1];
            }
            ratioWeighted(s1, s2, sc, sg1, sg2, sw, kH);
            for (int j = 0; j < kH; ++j) t0[lH[j]] = sw[j];
        }
        if (kV > 0) {
            for (int j = 0; j < kV; ++j) {
                const int i = lV[j];
                s1[j] = vU[i];
                s2[j] = vD[i];
                sc[j] = gC[i];
                sg1[j] = gU[i];
                sg2[j] = gD[i];
            }
            ratioWeighted(s1, s2, sc, sg1, sg2, sw, kV);
            for (int j = 0; j < kV; ++j) t1[lV[j]] = sw[j];
        }
        int16_t* __restrict hG = (evenRow ? rG : bG) + k0;
        int16_t* __restrict vG = (evenRow ? bG : rG) + k0;
        DEVELIX_IVDEP
        for (int i = 0; i < n; ++i) {
            hG[i] = static_cast<int16_t>(t0[i]);
            vG[i] = static_cast<int16_t>(t1[i]);
        }
    }
    // At every R and B site each plane takes the mean of its left and right neighbours.
    siteMeansRow(rG, r[1], outR, wp, q);
    siteMeansRow(sG, s[1], outG, wp, q);
    siteMeansRow(bG, b[1], outB, wp, q);
}

bool greenAtSitesRow(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch) {
    if (vectorRowsAvailable()) return greenAtSitesRowVector(g, out, width, y, scratch);
    greenAtSitesRowPortable(g, out, width, y, scratch);
    return false;
}

int defaultColoursRow(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3], int16_t* outR,
                      int16_t* outG, int16_t* outB, int width, int y, bool sites, RatioThresholds th, int limit,
                      int32_t* scratch) {
    // The vector form lists its sites by 16-bit column.
    if (vectorRowsAvailable() && width <= 65535)
        return defaultColoursRowVector(r, b, s, outR, outG, outB, width, y, sites, th, limit, scratch);
    defaultColoursRowPortable(r, b, s, outR, outG, outB, width, y, sites, th, scratch);
    if (limit < 0) return 0;
    for (int16_t* o : {outR, outG, outB})
        for (int x = 0; x < width; ++x) o[x] = static_cast<int16_t>(std::clamp<int>(o[x], 0, limit));
    return 0;
}

}  // namespace develix
