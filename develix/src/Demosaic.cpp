#include "develix/src/Demosaic.h"

#include "develix/src/DemosaicVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "develix/src/Hot.h"
#include "develix/src/Rows.h"
#include "develix/src/VectorRows.h"

namespace develix {
namespace {

// The four-colour ratio rule for a missing colour M at a site of colour K.
inline int16_t ratioRule(int kl, int k, int kr, int ml, int mr, int thrF, int thrK) {
    const int f = kl + k - 256, g = kr + k - 256;
    if (f > thrF && g > thrF && k - 128 >= thrK)
        return s16(static_cast<long>(std::trunc(((ml - 128) / double(f) + (mr - 128) / double(g)) * (k - 128) + 0.5 + 128)));
    return s16((ml + mr) / 2);
}

// Rows split into their even and odd columns, for kernels that compute every other column: a
// site at column x = 2k + p reads column x + dx of a row as entry k + ((p + dx) >> 1) of the
// half of parity (p + dx) & 1. Kernels run over k = 1 .. (W - 3) / 2 (columns 2 .. W - 3); the
// halves are padded with zeros so that reads past the row's end stay defined.
class Halves {
public:
    Halves(int16_t* scratch, int width) : base_(scratch), stride_(width / 2 + 8), width_(width) {}
    int add(const int16_t* __restrict row) {
        int16_t* __restrict e = base_ + static_cast<std::ptrdiff_t>(2 * count_) * stride_;
        int16_t* __restrict o = e + stride_;
        const int no = width_ / 2, ne = (width_ + 1) / 2;
        for (int j = 0; j < no; ++j) {
            e[j] = row[2 * j];
            o[j] = row[2 * j + 1];
        }
        if (ne > no) e[no] = row[2 * no];
        std::fill(e + ne, e + stride_, int16_t{0});
        std::fill(o + no, o + stride_, int16_t{0});
        return count_++;
    }
    // Column x + dx of the sites x = 2k + p, k = 1, 2, ..., as an array from k = 1.
    const int16_t* at(int slot, int p, int dx) const {
        const int s = p + dx;
        return base_ + static_cast<std::ptrdiff_t>(2 * slot + (s & 1)) * stride_ + (s >> 1) + 1;
    }
    // Room for results, one entry per k from k = 1.
    int16_t* result(int i) const { return base_ + static_cast<std::ptrdiff_t>(2 * kSlots + i) * stride_; }
    // 32-bit rows of the same length, for the integer parts of the double-precision kernels.
    int32_t* wide(int i) const {
        return reinterpret_cast<int32_t*>(base_ + static_cast<std::ptrdiff_t>(2 * kSlots + 8) * stride_) + i * stride_;
    }
    static constexpr int kSlots = 16;

private:
    int16_t* base_;
    std::ptrdiff_t stride_;
    int width_;
    int count_ = 0;
};

// Writes the columns 2 .. W - 3 of out from e (even columns) and o (odd columns), arrays from
// k = 1, and every other column from `keep`.
DEVELIX_INLINE void writeInterior(int16_t* __restrict out, const int16_t* __restrict e, const int16_t* __restrict o,
                                  const int16_t* __restrict keep, int width) {
    const int n = pairCount(width);
    for (int x = 0; x < std::min(2, width); ++x) out[x] = keep[x];
    for (int k = 1; k < n; ++k) {
        out[2 * k] = e[k - 1];
        out[2 * k + 1] = o[k - 1];
    }
    for (int x = std::max(2 * n, 2); x < width; ++x)
        out[x] = x > width - 3 ? keep[x] : ((x & 1) == 0 ? e[x / 2 - 1] : o[x / 2 - 1]);
}

// The row `keep` with its sites of parity p (columns 2 .. W - 3) taken from t; `slot` holds
// the halves of `keep`.
DEVELIX_INLINE void writeSites(int16_t* out, const int16_t* t, const Halves& h, int slot, int p, const int16_t* keep,
                               int width) {
    const int16_t* other = h.at(slot, 1 - p, 0);
    writeInterior(out, p == 0 ? t : other, p == 0 ? other : t, keep, width);
}

// Weighted mean of four estimates, each weighted by the product of the other three gradients,
// returned as (trunc(scale * mean) taken as int16) >> 1. The products and sums run in the
// order written here, so every build gives the same result.
DEVELIX_INLINE int weightedHalf4(double g0, double g1, double g2, double g3, double e0, double e1, double e2, double e3,
                                 double scale) {
    const double w0 = g1 * g2 * g3;
    const double w1 = g0 * g2 * g3;
    const double w2 = g0 * g1 * g3;
    const double w3 = g0 * g1 * g2;
    const double num = w0 * e0 + w1 * e1 + w2 * e2 + w3 * e3;
    const double den = w0 + w1 + w2 + w3;
    return static_cast<int16_t>(static_cast<int32_t>(std::trunc(scale * num / den))) >> 1;
}

DEVELIX_INLINE int absd(int a, int b) { return std::abs(a - b); }

}  // namespace

DEVELIX_HOT void greenBalanceRowPortable(const int16_t* const g[5], int16_t* __restrict out, int width, bool sites, int depthScale,
                                 int16_t* scratch) {
    if (!sites) {
        copyRow(g[2], out, width);
        return;
    }
    Halves h(scratch, width);
    for (int k = 0; k < 5; ++k) h.add(g[k]);
    const int p = 1;  // the G samples of (even row, odd column)
    const int16_t *__restrict c0 = h.at(2, p, 0), *__restrict cL = h.at(2, p, -2), *__restrict cR = h.at(2, p, 2);
    const int16_t *__restrict u0 = h.at(0, p, 0), *__restrict uL = h.at(0, p, -2), *__restrict uR = h.at(0, p, 2);
    const int16_t *__restrict d0 = h.at(4, p, 0), *__restrict dL = h.at(4, p, -2), *__restrict dR = h.at(4, p, 2);
    const int16_t *__restrict nL = h.at(1, p, -1), *__restrict nR = h.at(1, p, 1);  // row y - 1
    const int16_t *__restrict sL = h.at(3, p, -1), *__restrict sR = h.at(3, p, 1);  // row y + 1
    int16_t* __restrict t = h.result(0);
    const int n = pairCount(width);
    // The weights 65536 / d come from single-precision quotients: for d up to 2^17 the float
    // quotient truncates to the integer one. The weighted sums stay below 2^37, where the
    // double quotient truncates to the integer one too.
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        const int c = c0[i];
        const int L = 8 * c - (cL[i] + cR[i] + u0[i] + d0[i] + uL[i] + uR[i] + dL[i] + dR[i]);
        const int gg = (L < 0 ? -L : L) / 9 * depthScale;
        const int u = gg < 257 ? 256 - gg : 0;
        const int a = absd(nL[i], sR[i]), b = absd(nR[i], sL[i]);
        const int32_t wNW = static_cast<int32_t>(65536.0f / static_cast<float>(a + absd(uL[i], c) + 1));
        const int32_t wSE = static_cast<int32_t>(65536.0f / static_cast<float>(a + absd(dR[i], c) + 1));
        const int32_t wNE = static_cast<int32_t>(65536.0f / static_cast<float>(b + absd(uR[i], c) + 1));
        const int32_t wSW = static_cast<int32_t>(65536.0f / static_cast<float>(b + absd(dL[i], c) + 1));
        const int eSE = 4 * sR[i] - dR[i] - cR[i] - c - d0[i];
        const int eNE = 4 * nR[i] - uR[i] - cR[i] - c - u0[i];
        const int eSW = 4 * sL[i] - dL[i] - c - d0[i] - cL[i];
        const int eNW = 4 * nL[i] - uL[i] - c - u0[i] - cL[i];
        const double num = double(wNW) * eNW + double(wSE) * eSE + double(wNE) * eNE + double(wSW) * eSW;
        const int32_t den = wNW + wSE + wNE + wSW;
        // Four weights of 0 (neighbours more than 65535 apart, never a frame's) correct nothing.
        const int32_t mean = den == 0 ? 0 : static_cast<int32_t>(std::trunc(num / den));
        t[i] = s16(c + ((u * mean / 256 + 2) >> 2));
    }
    writeInterior(out, h.at(2, 0, 0), t, g[2], width);
}

DEVELIX_HOT void greenByGradientRowPortable(const int16_t* const xr[5], const int16_t* const g[3], int16_t* __restrict out,
                                    int width, int y, bool sites, int16_t* scratch) {
    if (!sites) {
        copyRow(g[1], out, width);
        return;
    }
    Halves h(scratch, width);
    const int sx = h.add(xr[2]), su = h.add(xr[0]), sd = h.add(xr[4]);
    const int sg = h.add(g[1]), sgu = h.add(g[0]), sgd = h.add(g[2]);
    const int p = y & 1;  // the R or B sites of the row
    const int16_t *__restrict X = h.at(sx, p, 0), *__restrict XL = h.at(sx, p, -2), *__restrict XR = h.at(sx, p, 2);
    const int16_t *__restrict Xu = h.at(su, p, 0), *__restrict Xd = h.at(sd, p, 0);
    const int16_t *__restrict GL = h.at(sg, p, -1), *__restrict GR = h.at(sg, p, 1);
    const int16_t *__restrict Gu = h.at(sgu, p, 0), *__restrict Gd = h.at(sgd, p, 0);
    int16_t* __restrict t = h.result(0);
    const int n = pairCount(width);
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        const int x2 = 2 * X[i];
        const int hg = std::abs(XL[i] + XR[i] - x2) + absd(GL[i], GR[i]);
        const int vg = std::abs(Xu[i] + Xd[i] - x2) + absd(Gu[i], Gd[i]);
        const int hv = (GL[i] + GR[i]) >> 1, vv = (Gu[i] + Gd[i]) >> 1, both = (GL[i] + GR[i] + Gu[i] + Gd[i]) >> 2;
        t[i] = s16(hg < vg ? hv : (vg < hg ? vv : both));
    }
    writeSites(out, t, h, sg, p, g[1], width);
}

DEVELIX_HOT void colourByDifferenceRowPortable(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                                       int16_t* __restrict outR, int16_t* __restrict outB, int width, int y, bool sites,
                                       int16_t* scratch) {
    if (!sites) {
        copyRow(r[1], outR, width);
        copyRow(b[1], outB, width);
        return;
    }
    // The colour sampled on this row (R on even rows) is found at the G sites from its left and
    // right samples; the other from the samples above and below, and at this row's own sites
    // from the four diagonal ones.
    const bool even = (y & 1) == 0;
    const int16_t* const* hc = even ? r : b;
    const int16_t* const* vc = even ? b : r;
    Halves h(scratch, width);
    const int sh = h.add(hc[1]), svu = h.add(vc[0]), svd = h.add(vc[2]);
    const int sg = h.add(g[1]), sgu = h.add(g[0]), sgd = h.add(g[2]);
    const int p = (y + 1) & 1, q = 1 - p;  // G sites, own sites
    auto nonNeg = [](int v) { return s16(v < 0 ? 0 : v); };
    int16_t* __restrict hG = h.result(0);
    int16_t* __restrict vG = h.result(1);
    int16_t* __restrict vQ = h.result(2);
    const int n = pairCount(width);
    {
        const int16_t *__restrict HL = h.at(sh, p, -1), *__restrict HR = h.at(sh, p, 1);
        const int16_t *__restrict G0 = h.at(sg, p, 0), *__restrict GL = h.at(sg, p, -1), *__restrict GR = h.at(sg, p, 1);
        const int16_t *__restrict Vu = h.at(svu, p, 0), *__restrict Vd = h.at(svd, p, 0);
        const int16_t *__restrict Gu = h.at(sgu, p, 0), *__restrict Gd = h.at(sgd, p, 0);
        DEVELIX_IVDEP
        for (int i = 0; i < n; ++i) {
            hG[i] = nonNeg(((HL[i] + HR[i]) >> 1) + G0[i] - s16((GL[i] + GR[i]) >> 1));
            vG[i] = nonNeg(((Vu[i] + Vd[i]) >> 1) + G0[i] - s16((Gu[i] + Gd[i]) >> 1));
        }
    }
    {
        const int16_t *__restrict VuL = h.at(svu, q, -1), *__restrict VuR = h.at(svu, q, 1);
        const int16_t *__restrict VdL = h.at(svd, q, -1), *__restrict VdR = h.at(svd, q, 1);
        const int16_t *__restrict GuL = h.at(sgu, q, -1), *__restrict GuR = h.at(sgu, q, 1);
        const int16_t *__restrict GdL = h.at(sgd, q, -1), *__restrict GdR = h.at(sgd, q, 1);
        const int16_t* __restrict G0 = h.at(sg, q, 0);
        DEVELIX_IVDEP
        for (int i = 0; i < n; ++i)
            vQ[i] = nonNeg(((VuL[i] + VuR[i] + VdL[i] + VdR[i]) >> 2) + G0[i] - s16((GuL[i] + GuR[i] + GdL[i] + GdR[i]) >> 2));
    }
    int16_t* hOut = even ? outR : outB;
    int16_t* vOut = even ? outB : outR;
    writeSites(hOut, hG, h, sh, p, hc[1], width);
    writeInterior(vOut, p == 0 ? vG : vQ, p == 0 ? vQ : vG, vc[1], width);
}

DEVELIX_HOT void greenDirectionalRowPortable(const int16_t* const gr[5], const int16_t* const xr[5], int16_t* __restrict out,
                                     int width, int y, bool sites, int16_t* scratch) {
    if (!sites) {
        copyRow(gr[2], out, width);
        return;
    }
    Halves h(scratch, width);
    int sg[5];
    for (int k = 0; k < 5; ++k) sg[k] = h.add(gr[k]);
    const int sx = h.add(xr[2]), sxu = h.add(xr[0]), sxd = h.add(xr[4]);
    const int p = y & 1;  // the R or B sites
    auto G = [&](int dy, int dx) { return h.at(sg[2 + dy], p, dx); };
    const int16_t *__restrict gAm = G(-2, -1), *__restrict gAp = G(-2, 1), *__restrict gBm = G(2, -1), *__restrict gBp = G(2, 1);
    const int16_t *__restrict g0m = G(0, -1), *__restrict g0p = G(0, 1), *__restrict gu = G(-1, 0), *__restrict gd = G(1, 0);
    const int16_t *__restrict gdR = G(1, 2), *__restrict guR = G(-1, 2), *__restrict guL = G(-1, -2), *__restrict gdL = G(1, -2);
    const int16_t *__restrict c0 = h.at(sx, p, 0), *__restrict cL = h.at(sx, p, -2), *__restrict cR = h.at(sx, p, 2);
    const int16_t *__restrict cu = h.at(sxu, p, 0), *__restrict cd = h.at(sxd, p, 0);
    int16_t* __restrict t = h.result(0);
    const int n = pairCount(width);
    // Integer gradients and estimates first, then the double-precision weighting.
    int32_t *__restrict gN = h.wide(0), *__restrict gS = h.wide(1), *__restrict gE = h.wide(2), *__restrict gW = h.wide(3);
    int32_t *__restrict eN = h.wide(4), *__restrict eS = h.wide(5), *__restrict eE = h.wide(6), *__restrict eW = h.wide(7);
    int32_t* __restrict cc = h.wide(8);
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        const int c = c0[i];
        const int gv = 2 * absd(gu[i], gd[i]), gh = 2 * absd(g0m[i], g0p[i]);
        gN[i] = absd(gAm[i], g0m[i]) + 2 * absd(c, cu[i]) + gv + absd(gAp[i], g0p[i]) + 1;
        gS[i] = absd(gBp[i], g0p[i]) + 2 * absd(c, cd[i]) + gv + absd(gBm[i], g0m[i]) + 1;
        gE[i] = absd(gdR[i], gd[i]) + 2 * absd(c, cR[i]) + gh + absd(guR[i], gu[i]) + 1;
        gW[i] = absd(guL[i], gu[i]) + 2 * absd(c, cL[i]) + gh + absd(gdL[i], gd[i]) + 1;
        eN[i] = 2 * gu[i] - c - cu[i];
        eS[i] = 2 * gd[i] - cd[i] - c;
        eE[i] = 2 * g0p[i] - c - cR[i];
        eW[i] = 2 * g0m[i] - cL[i] - c;
        cc[i] = c;
    }
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) t[i] = s16(cc[i] + weightedHalf4(gN[i], gS[i], gE[i], gW[i], eN[i], eS[i], eE[i], eW[i], 1.0));
    writeSites(out, t, h, sg[2], p, gr[2], width);
}

DEVELIX_HOT void diagonalPassRowPortable(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                                 int16_t* __restrict out, int width, int y, bool sites, int16_t* scratch) {
    if (!sites) {
        copyRow(other[1], out, width);
        return;
    }
    Halves h(scratch, width);
    const int sgu = h.add(g[0]), sg = h.add(g[1]), sgd = h.add(g[2]);
    const int sx = h.add(own[2]), sxu = h.add(own[0]), sxd = h.add(own[4]);
    const int syu = h.add(other[0]), sy = h.add(other[1]), syd = h.add(other[2]);
    const int p = y & 1;  // the sites of the row's own colour
    const int16_t *__restrict gc0 = h.at(sg, p, 0), *__restrict xc0 = h.at(sx, p, 0);
    // Diagonal neighbours NW, NE, SW, SE: G and the missing colour one step away, the own
    // colour two steps away, the missing colour opposite.
    const int16_t* gd[4] = {h.at(sgu, p, -1), h.at(sgu, p, 1), h.at(sgd, p, -1), h.at(sgd, p, 1)};
    const int16_t* xd[4] = {h.at(sxu, p, -2), h.at(sxu, p, 2), h.at(sxd, p, -2), h.at(sxd, p, 2)};
    const int16_t* yd[4] = {h.at(syu, p, -1), h.at(syu, p, 1), h.at(syd, p, -1), h.at(syd, p, 1)};
    const int16_t *__restrict g0 = gd[0], *__restrict g1 = gd[1], *__restrict g2 = gd[2], *__restrict g3 = gd[3];
    const int16_t *__restrict x0 = xd[0], *__restrict x1 = xd[1], *__restrict x2 = xd[2], *__restrict x3 = xd[3];
    const int16_t *__restrict y0 = yd[0], *__restrict y1 = yd[1], *__restrict y2 = yd[2], *__restrict y3 = yd[3];
    int16_t* __restrict t = h.result(0);
    const int n = pairCount(width);
    int32_t *__restrict a0 = h.wide(0), *__restrict a1 = h.wide(1), *__restrict a2 = h.wide(2), *__restrict a3 = h.wide(3);
    int32_t *__restrict e0 = h.wide(4), *__restrict e1 = h.wide(5), *__restrict e2 = h.wide(6), *__restrict e3 = h.wide(7);
    int32_t* __restrict cc = h.wide(8);
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        const int gc = gc0[i], xc = xc0[i];
        a0[i] = absd(g0[i], gc) + absd(xc, x0[i]) + absd(y0[i], y3[i]) + 1;
        a1[i] = absd(g1[i], gc) + absd(xc, x1[i]) + absd(y1[i], y2[i]) + 1;
        a2[i] = absd(g2[i], gc) + absd(xc, x2[i]) + absd(y2[i], y1[i]) + 1;
        a3[i] = absd(g3[i], gc) + absd(xc, x3[i]) + absd(y3[i], y0[i]) + 1;
        e0[i] = y0[i] - g0[i];
        e1[i] = y1[i] - g1[i];
        e2[i] = y2[i] - g2[i];
        e3[i] = y3[i] - g3[i];
        cc[i] = gc;
    }
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) t[i] = s16(cc[i] + weightedHalf4(a0[i], a1[i], a2[i], a3[i], e0[i], e1[i], e2[i], e3[i], 2.0));
    writeSites(out, t, h, sy, p, other[1], width);
}

DEVELIX_HOT void orthogonalPassRowPortable(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const gr[5],
                                   int16_t* __restrict outR, int16_t* __restrict outB, int width, int y, bool sites,
                                   int16_t* scratch) {
    if (!sites) {
        copyRow(r[2], outR, width);
        copyRow(b[2], outB, width);
        return;
    }
    Halves h(scratch, width);
    int sr[5], sb[5], sg[5];
    for (int k = 0; k < 5; ++k) {
        sr[k] = h.add(r[k]);
        sb[k] = h.add(b[k]);
        sg[k] = h.add(gr[k]);
    }
    const bool even = (y & 1) == 0;
    const int* sh = even ? sr : sb;  // samples left and right
    const int* sv = even ? sb : sr;  // samples above and below
    const int p = (y + 1) & 1;  // G sites
    auto H = [&](int dy, int dx) { return h.at(sh[2 + dy], p, dx); };
    auto V = [&](int dy, int dx) { return h.at(sv[2 + dy], p, dx); };
    auto G = [&](int dy, int dx) { return h.at(sg[2 + dy], p, dx); };
    const int16_t *__restrict hAp = H(-2, 1), *__restrict hAm = H(-2, -1), *__restrict hBp = H(2, 1), *__restrict hBm = H(2, -1);
    const int16_t *__restrict h0p = H(0, 1), *__restrict h0m = H(0, -1);
    const int16_t *__restrict vU = V(-1, 0), *__restrict vD = V(1, 0), *__restrict vDm = V(1, -2), *__restrict vUm = V(-1, -2);
    const int16_t *__restrict vDp = V(1, 2), *__restrict vUp = V(-1, 2);
    const int16_t *__restrict g0 = G(0, 0), *__restrict gA = G(-2, 0), *__restrict gB = G(2, 0), *__restrict gL2 = G(0, -2);
    const int16_t *__restrict gR2 = G(0, 2), *__restrict gU = G(-1, 0), *__restrict gD = G(1, 0), *__restrict gL = G(0, -1);
    const int16_t* __restrict gR = G(0, 1);
    // N, S, W, E neighbours of R and B.
    const int16_t *__restrict rN = h.at(sr[1], p, 0), *__restrict rS = h.at(sr[3], p, 0), *__restrict rW = h.at(sr[2], p, -1),
                  *__restrict rE = h.at(sr[2], p, 1);
    const int16_t *__restrict bN = h.at(sb[1], p, 0), *__restrict bS = h.at(sb[3], p, 0), *__restrict bW = h.at(sb[2], p, -1),
                  *__restrict bE = h.at(sb[2], p, 1);
    int16_t* __restrict tR = h.result(0);
    int16_t* __restrict tB = h.result(1);
    const int n = pairCount(width);
    int32_t *__restrict a0 = h.wide(0), *__restrict a1 = h.wide(1), *__restrict a2 = h.wide(2), *__restrict a3 = h.wide(3);
    int32_t *__restrict r0 = h.wide(4), *__restrict r1 = h.wide(5), *__restrict r2 = h.wide(6), *__restrict r3 = h.wide(7);
    int32_t *__restrict b0 = h.wide(8), *__restrict b1 = h.wide(9), *__restrict b2 = h.wide(10), *__restrict b3 = h.wide(11);
    int32_t* __restrict cc = h.wide(12);
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        const int gc = g0[i];
        const int vDiff = absd(vU[i], vD[i]), hDiff = absd(h0m[i], h0p[i]);
        a0[i] = std::abs(absd(hAp[i], h0p[i]) + hAm[i] - h0m[i]) + 2 * (absd(gA[i], gc) + vDiff) + 1;
        a1[i] = std::abs(absd(hBp[i], h0p[i]) + hBm[i] - h0m[i]) + 2 * (absd(gB[i], gc) + vDiff) + 1;
        a2[i] = std::abs(absd(vDm[i], vD[i]) + vUm[i] - vU[i]) + 2 * (absd(gL2[i], gc) + hDiff) + 1;
        a3[i] = std::abs(absd(vDp[i], vD[i]) + vUp[i] - vU[i]) + 2 * (absd(gR2[i], gc) + hDiff) + 1;
        r0[i] = rN[i] - gU[i];
        r1[i] = rS[i] - gD[i];
        r2[i] = rW[i] - gL[i];
        r3[i] = rE[i] - gR[i];
        b0[i] = bN[i] - gU[i];
        b1[i] = bS[i] - gD[i];
        b2[i] = bW[i] - gL[i];
        b3[i] = bE[i] - gR[i];
        cc[i] = gc;
    }
    DEVELIX_IVDEP
    for (int i = 0; i < n; ++i) {
        tR[i] = s16(cc[i] + weightedHalf4(a0[i], a1[i], a2[i], a3[i], r0[i], r1[i], r2[i], r3[i], 2.0));
        tB[i] = s16(cc[i] + weightedHalf4(a0[i], a1[i], a2[i], a3[i], b0[i], b1[i], b2[i], b3[i], 2.0));
    }
    writeSites(outR, tR, h, sr[2], p, r[2], width);
    writeSites(outB, tB, h, sb[2], p, b[2], width);
}

void weightedMeansPortable(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out,
                           int n, bool doubled) {
    for (int i = 0; i < n; ++i)
        out[i] = centre[i] + weightedHalf4(g[0][i], g[1][i], g[2][i], g[3][i], e[0][i], e[1][i], e[2][i], e[3][i], doubled ? 2.0 : 1.0);
}

namespace {

// N consecutive rows a kernel reads.
template <int N>
struct RowSet {
    const int16_t* const* rows;
};

// Whether an output row is none of the rows read: the vector forms write their sites as they
// go, so they take only such rows. The comparisons are taken in one unrolled run, without
// branches.
template <int... N>
bool apartFrom(const int16_t* out, RowSet<N>... sets) {
    bool clash = false;
    auto check = [&](const int16_t* const* rows, int n) {
        for (int k = 0; k < n; ++k) clash |= rows[k] == out;
    };
    (check(sets.rows, N), ...);
    return !clash;
}

}  // namespace

void greenBalanceRow(const int16_t* const g[5], int16_t* out, int width, bool sites, int depthScale, int16_t* scratch) {
    if (sites && vectorRowsAvailable() && apartFrom(out, RowSet<5>{g}))
        greenBalanceRowVector(g, out, width, depthScale, scratch);
    else
        greenBalanceRowPortable(g, out, width, sites, depthScale, scratch);
}

void greenByGradientRow(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y, bool sites,
                        int16_t* scratch) {
    if (sites && vectorRowsAvailable() && apartFrom(out, RowSet<5>{x}, RowSet<3>{g}))
        greenByGradientRowVector(x, g, out, width, y, scratch);
    else
        greenByGradientRowPortable(x, g, out, width, y, sites, scratch);
}

void colourByDifferenceRow(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3], int16_t* outR,
                           int16_t* outB, int width, int y, bool sites, int limit, int16_t* scratch) {
    if (sites && vectorRowsAvailable() && outR != outB && apartFrom(outR, RowSet<3>{r}, RowSet<3>{b}, RowSet<3>{g}) &&
        apartFrom(outB, RowSet<3>{r}, RowSet<3>{b}, RowSet<3>{g})) {
        colourByDifferenceRowVector(r, b, g, outR, outB, width, y, limit, scratch);
    } else {
        colourByDifferenceRowPortable(r, b, g, outR, outB, width, y, sites, scratch);
        holdRowsPortable(outR, outB, width, limit);
    }
}

void greenDirectionalRow(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y, bool sites,
                         int16_t* scratch) {
    if (sites && vectorRowsAvailable() && apartFrom(out, RowSet<5>{g}, RowSet<5>{x}))
        greenDirectionalRowVector(g, x, out, width, y, scratch);
    else
        greenDirectionalRowPortable(g, x, out, width, y, sites, scratch);
}

void diagonalPassRow(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3], int16_t* out,
                     int width, int y, bool sites, int16_t* scratch) {
    if (sites && vectorRowsAvailable() && apartFrom(out, RowSet<3>{g}, RowSet<5>{own}, RowSet<3>{other}))
        diagonalPassRowVector(g, own, other, out, width, y, scratch);
    else
        diagonalPassRowPortable(g, own, other, out, width, y, sites, scratch);
}

void orthogonalPassRow(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5], int16_t* outR,
                       int16_t* outB, int width, int y, bool sites, int limit, int16_t* scratch) {
    if (sites && vectorRowsAvailable() && outR != outB && apartFrom(outR, RowSet<5>{r}, RowSet<5>{b}, RowSet<5>{g}) &&
        apartFrom(outB, RowSet<5>{r}, RowSet<5>{b}, RowSet<5>{g})) {
        orthogonalPassRowVector(r, b, g, outR, outB, width, y, limit, scratch);
    } else {
        orthogonalPassRowPortable(r, b, g, outR, outB, width, y, sites, scratch);
        holdRowsPortable(outR, outB, width, limit);
    }
}

DEVELIX_HOT void holdRow(const int16_t* in, int16_t* out, int n, int limit) {
    // In 16 bits, which keeps the loop in the vector unit's 16-bit lanes.
    const int16_t hi = static_cast<int16_t>(std::min(limit, 32767));
    for (int x = 0; x < n; ++x) out[x] = std::min(std::max(in[x], int16_t{0}), hi);
}

void holdRowsPortable(int16_t* a, int16_t* b, int n, int limit) {
    if (limit < 0) return;
    holdRow(a, a, n, limit);
    holdRow(b, b, n, limit);
}

DEVELIX_HOT void binRow(const int16_t* __restrict a, const int16_t* __restrict b, int16_t* __restrict out, int half) {
    for (int i = 0; i < half; ++i) out[i] = s16(a[2 * i] + a[2 * i + 1] + b[2 * i] + b[2 * i + 1] - 384);
}

DEVELIX_HOT void binCellsRow(const int16_t* __restrict r, const int16_t* __restrict g0, const int16_t* __restrict g1,
                             const int16_t* __restrict bRow, int16_t* __restrict outR, int16_t* __restrict outG,
                             int16_t* __restrict outB, int half) {
    for (int i = 0; i < half; ++i) {
        outR[i] = s16(2 * r[2 * i] - 128);
        outG[i] = s16(g0[2 * i + 1] + g1[2 * i] - 128);
        outB[i] = s16(2 * bRow[2 * i + 1] - 128);
    }
}

void fourColourRatioRow(int16_t* a, int16_t* b, int width, int thrF, int thrK) {
    for (int x = 4; x <= width - 6; x += 2) b[x] = ratioRule(a[x - 2], a[x], a[x + 2], b[x - 1], b[x + 1], thrF, thrK);
    for (int x = 5; x <= width - 5; x += 2) a[x] = ratioRule(b[x - 2], b[x], b[x + 2], a[x - 1], a[x + 1], thrF, thrK);
}

void fourColourLumRow(const int16_t* a, const int16_t* b, int16_t* out, int width) {
    for (int x = 0; x <= width - 2; ++x) {
        const int ev = (x & 1) == 0 ? x : x + 1;
        const int od = (x & 1) == 0 ? x + 1 : x;
        out[x] = s16((a[ev] + b[od]) / 2);
    }
}

}  // namespace develix
