#include "develix/src/Demosaic.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "develix/src/Defect.h"
#include "develix/src/Filters.h"
#include "develix/src/Handle.h"
#include "develix/src/Hot.h"

namespace develix {
namespace {

inline int16_t s16(long v) { return static_cast<int16_t>(v); }

// Weighted mean of four estimates, each weighted by the product of the other three gradients,
// returned as (trunc(scale * mean) taken as int16) >> 1.
inline int weightedHalf(const double g[4], const double e[4], double scale) {
    double num = 0, den = 0;
    for (int k = 0; k < 4; ++k) {
        double w = 1;
        for (int j = 0; j < 4; ++j)
            if (j != k) w *= g[j];
        num += w * e[k];
        den += w;
    }
    return static_cast<int16_t>(static_cast<long long>(std::trunc(scale * num / den))) >> 1;
}

// Colour at a G site from the two samples of that colour on one axis (default interpolation).
// Where either G neighbour is dark or the site is flat the colour is the mean of the two
// samples; elsewhere it is a ratio-weighted estimate. The weighted quotients are integer
// divisions truncating toward zero; the products stay below 2^46, where a double quotient
// truncates to exactly the same integer.
DEVELIX_INLINE bool ratioPlain(int gc, int g1, int g2, int dark, int flat) {
    return g1 - 128 < dark || g2 - 128 < dark || std::abs(gc - g2) + std::abs(gc - g1) < flat;
}

// The weighted estimate for k listed sites whose samples were gathered into compact rows; each
// lane divides by its own divisors, so the loop runs in the vector unit.
DEVELIX_INLINE void ratioWeighted(const int32_t* __restrict x1, const int32_t* __restrict x2,
                                  const int32_t* __restrict gcs, const int32_t* __restrict g1s,
                                  const int32_t* __restrict g2s, int32_t* __restrict out, int k) {
    for (int j = 0; j < k; ++j) {
        const int gc = gcs[j], g1 = g1s[j], g2 = g2s[j];
        const int e = std::abs(gc - g2), f = std::abs(gc - g1);
        const double a = std::trunc(double(e) * (x1[j] - 128) * (gc - 128) / double(g1 - 128));
        const double b = std::trunc(double(f) * (x2[j] - 128) * (gc - 128) / double(g2 - 128));
        out[j] = static_cast<int32_t>(128 + std::trunc((a + b) / double(e + f)));
    }
}

// Smooths G into the luminance plane (1 4 1 kernel) and copies it back, or copies G only.
void lumFromGreen141(sdp_handle& h) {
    if (h.p.lpf == 1) {
        smooth141Div32(h.G, h.lum);
        copyPlane(h.lum, h.G);
    } else {
        copyPlane(h.G, h.lum);
    }
}

// Green balance on the G samples of the (even row, odd column) phase.
void greenBalance(sdp_handle& h) {
    const sdp_plane& G = h.G;
    const sdp_plane& C = h.fourth;  // copy of G taken before the step
    copyPlane(G, C);
    const int wp = G.width, hp = G.height;
    const int depthScale = h.depth == 10 ? 4 : 1;
    for (int y = 2; y <= hp - 4; y += 2) {
        for (int x = 3; x <= wp - 3; x += 2) {
            auto g = [&](int dy, int dx) -> int { return C.at(y + dy, x + dx); };
            const int c = g(0, 0);
            const int L = 8 * c - (g(0, -2) + g(0, 2) + g(-2, 0) + g(2, 0) + g(-2, -2) + g(-2, 2) + g(2, -2) + g(2, 2));
            const int gg = std::abs(L) / 9 * depthScale;
            const int u = gg < 257 ? 256 - gg : 0;
            const int64_t wNW = 65536 / (std::abs(g(-1, -1) - g(1, 1)) + std::abs(g(-2, -2) - c) + 1);
            const int64_t wSE = 65536 / (std::abs(g(-1, -1) - g(1, 1)) + std::abs(g(2, 2) - c) + 1);
            const int64_t wNE = 65536 / (std::abs(g(-1, 1) - g(1, -1)) + std::abs(g(-2, 2) - c) + 1);
            const int64_t wSW = 65536 / (std::abs(g(-1, 1) - g(1, -1)) + std::abs(g(2, -2) - c) + 1);
            const int eSE = 4 * g(1, 1) - g(2, 2) - g(0, 2) - c - g(2, 0);
            const int eNE = 4 * g(-1, 1) - g(-2, 2) - g(0, 2) - c - g(-2, 0);
            const int eSW = 4 * g(1, -1) - g(2, -2) - c - g(2, 0) - g(0, -2);
            const int eNW = 4 * g(-1, -1) - g(-2, -2) - c - g(-2, 0) - g(0, -2);
            const int64_t num = wNW * eNW + wSE * eSE + wNE * eNE + wSW * eSW;
            const int64_t den = wNW + wSE + wNE + wSW;
            const int64_t mean = num / den;
            G.at(y, x) = s16(c + ((u * mean / 256 + 2) >> 2));
        }
    }
}

// G at R and B sites by the smaller of the horizontal and vertical gradients (type 1).
void greenByGradient(sdp_handle& h) {
    const sdp_plane& G = h.G;
    const int wp = G.width, hp = G.height;
    for (int y = 2; y <= hp - 3; ++y) {
        const sdp_plane& X = (y & 1) == 0 ? h.R : h.B;
        for (int x = 2 + (y & 1); x <= wp - 3; x += 2) {
            const int hg = std::abs(X.at(y, x - 2) + X.at(y, x + 2) - 2 * X.at(y, x)) + std::abs(G.at(y, x - 1) - G.at(y, x + 1));
            const int vg = std::abs(X.at(y - 2, x) + X.at(y + 2, x) - 2 * X.at(y, x)) + std::abs(G.at(y - 1, x) - G.at(y + 1, x));
            int v;
            if (hg < vg)
                v = (G.at(y, x - 1) + G.at(y, x + 1)) >> 1;
            else if (vg < hg)
                v = (G.at(y - 1, x) + G.at(y + 1, x)) >> 1;
            else
                v = (G.at(y, x - 1) + G.at(y, x + 1) + G.at(y - 1, x) + G.at(y + 1, x)) >> 2;
            G.at(y, x) = s16(v);
        }
    }
}

// R and B by colour differences (type 1).
void colourByDifference(sdp_handle& h) {
    const sdp_plane& G = h.G;
    const int wp = G.width, hp = G.height;
    auto nonNeg = [](int v) { return s16(v < 0 ? 0 : v); };
    auto horiz = [&](const sdp_plane& X, int y, int x) {
        return ((X.at(y, x - 1) + X.at(y, x + 1)) >> 1) + G.at(y, x) - s16((G.at(y, x - 1) + G.at(y, x + 1)) >> 1);
    };
    auto vert = [&](const sdp_plane& X, int y, int x) {
        return ((X.at(y - 1, x) + X.at(y + 1, x)) >> 1) + G.at(y, x) - s16((G.at(y - 1, x) + G.at(y + 1, x)) >> 1);
    };
    auto diag = [&](const sdp_plane& X, int y, int x) {
        return ((X.at(y - 1, x - 1) + X.at(y - 1, x + 1) + X.at(y + 1, x - 1) + X.at(y + 1, x + 1)) >> 2) + G.at(y, x) -
               s16((G.at(y - 1, x - 1) + G.at(y - 1, x + 1) + G.at(y + 1, x - 1) + G.at(y + 1, x + 1)) >> 2);
    };
    for (int y = 2; y <= hp - 3; ++y) {
        for (int x = 2; x <= wp - 3; ++x) {
            const bool evenRow = (y & 1) == 0, evenCol = (x & 1) == 0;
            if (evenRow && !evenCol) {  // G site, R left and right, B above and below
                h.R.at(y, x) = nonNeg(horiz(h.R, y, x));
                h.B.at(y, x) = nonNeg(vert(h.B, y, x));
            } else if (!evenRow && evenCol) {  // G site, R above and below, B left and right
                h.R.at(y, x) = nonNeg(vert(h.R, y, x));
                h.B.at(y, x) = nonNeg(horiz(h.B, y, x));
            } else if (!evenRow) {  // B site
                h.R.at(y, x) = nonNeg(diag(h.R, y, x));
            } else {  // R site
                h.B.at(y, x) = nonNeg(diag(h.B, y, x));
            }
        }
    }
}

// 2 x 2 binning of one plane: sum of four samples - 384, written compactly (stride W'/2).
void binPlane(const sdp_plane& p) {
    const int hw = p.width / 2, hh = p.height / 2;
    for (int j = 0; j < hh; ++j) {
        const int16_t* a = p.row(2 * j);
        const int16_t* b = p.row(2 * j + 1);
        int16_t* out = p.samples + static_cast<std::ptrdiff_t>(j) * hw;
        for (int i = 0; i < hw; ++i) out[i] = s16(a[2 * i] + a[2 * i + 1] + b[2 * i] + b[2 * i + 1] - 384);
    }
}

// Moves the compact half-size image so that its top-left lies at (W'/4, H'/4); 128 elsewhere.
void recentre(const sdp_plane& p) {
    const int hw = p.width / 2, hh = p.height / 2, x0 = p.width / 4, y0 = p.height / 4;
    for (int j = hh - 1; j >= 0; --j)
        std::memmove(p.row(y0 + j) + x0, p.samples + static_cast<std::ptrdiff_t>(j) * hw, sizeof(int16_t) * hw);
    for (int y = 0; y < p.height; ++y) {
        int16_t* row = p.row(y);
        if (y < y0 || y >= y0 + hh) {
            std::fill(row, row + p.width, int16_t{128});
        } else {
            std::fill(row, row + x0, int16_t{128});
            std::fill(row + x0 + hw, row + p.width, int16_t{128});
        }
    }
}

// The four-colour ratio rule for a missing colour M at a site of colour K.
inline int16_t ratioRule(int kl, int k, int kr, int ml, int mr, int thrF, int thrK) {
    const int f = kl + k - 256, g = kr + k - 256;
    if (f > thrF && g > thrF && k - 128 >= thrK)
        return s16(static_cast<long>(std::trunc(((ml - 128) / double(f) + (mr - 128) / double(g)) * (k - 128) + 0.5 + 128)));
    return s16((ml + mr) / 2);
}

}  // namespace

// Two of the steps below compute every column of a row into a scratch row and keep the result
// only at the sites the step is for; dense rows let the compiler use the vector unit.
DEVELIX_HOT void interpolateDefault(sdp_handle& h, int l, int o) {
    const sdp_plane &R = h.R, &G = h.G, &B = h.B;
    const int wp = G.width, hp = G.height;
    const int scale = h.depth == 12 ? 4 : 1;
    const int flat = h.p.thrFlat * scale, dark = h.p.thrDark * scale;
    int32_t* __restrict t0 = h.rowBuf.data();
    int32_t* __restrict t1 = t0 + wp;
    int32_t* __restrict t2 = t1 + wp;
    // The G-site step lists the sites that need the weighted estimate and gathers their samples
    // into compact rows of half the width (the buffer holds eight rows of the full width).
    const int half = wp / 2 + 1;
    int32_t* __restrict lH = t2 + wp;
    int32_t* __restrict lV = lH + half;
    int32_t* __restrict s1 = lV + half;
    int32_t* __restrict s2 = s1 + half;
    int32_t* __restrict sc = s2 + half;
    int32_t* __restrict sg1 = sc + half;
    int32_t* __restrict sg2 = sg1 + half;
    int32_t* __restrict sw = sg2 + half;

    correctGreenDefects(h, l, o);
    // G at every R and B site.
    for (int y = 6; y <= hp - 7; ++y) {
        const int16_t* __restrict r0 = G.row(y);
        const int16_t *u1 = G.row(y - 1), *d1 = G.row(y + 1), *u2 = G.row(y - 2), *d2 = G.row(y + 2);
        const int16_t *u3 = G.row(y - 3), *d3 = G.row(y + 3);
        for (int x = 6; x <= wp - 7; ++x) {
            const int s = 93 * (r0[x - 1] + r0[x + 1] + u1[x] + d1[x]) + 3 * (r0[x - 3] + r0[x + 3] + u3[x] + d3[x]) -
                          16 * (u2[x - 1] + u2[x + 1] + d2[x - 1] + d2[x + 1] + u1[x - 2] + u1[x + 2] + d1[x - 2] + d1[x + 2]);
            t0[x] = s16(s / 256);
        }
        int16_t* __restrict out = G.row(y);
        for (int x = 6 + (y & 1); x <= wp - 7; x += 2) out[x] = static_cast<int16_t>(t0[x]);
    }
    correctRedBlueDefects(h, l, o, true);
    smooth121Shift(G, h.lum);
    copyPlane(h.lum, G);
    // R and B at the two G sites of every cell.
    for (int y = 6; y <= hp - 7; ++y) {
        const bool evenRow = (y & 1) == 0;
        // On even rows R lies left and right of the G site, B above and below; odd rows swap.
        const sdp_plane& Hc = evenRow ? R : B;
        const sdp_plane& Vc = evenRow ? B : R;
        const int16_t *g0 = G.row(y), *gu = G.row(y - 1), *gd = G.row(y + 1);
        const int16_t* h0 = Hc.row(y);
        const int16_t *vu = Vc.row(y - 1), *vd = Vc.row(y + 1);
        int16_t* hOut = Hc.row(y);
        int16_t* vOut = Vc.row(y);
        // Every G site of the row first takes the plain mean and notes whether it needs the
        // weighted estimate, in compact scratch rows that the vector unit fills whole; only the
        // noted sites, listed without branching, then pay for the divisions. Flat areas, the
        // common case, thus cost no division at all.
        const int x0 = 6 + ((y + 1) & 1);
        const int n = x0 <= wp - 7 ? (wp - 7 - x0) / 2 + 1 : 0;
        for (int i = 0; i < n; ++i) {
            const int x = x0 + 2 * i;
            const int gc = g0[x];
            t0[i] = (h0[x - 1] + h0[x + 1]) >> 1;
            t1[i] = (vu[x] + vd[x]) >> 1;
            t2[i] = (ratioPlain(gc, g0[x - 1], g0[x + 1], dark, flat) ? 0 : 1) |
                    (ratioPlain(gc, gu[x], gd[x], dark, flat) ? 0 : 2);
        }
        int kH = 0, kV = 0;
        for (int i = 0; i < n; ++i) {
            lH[kH] = i;
            lV[kV] = i;
            kH += t2[i] & 1;
            kV += t2[i] >> 1;
        }
        for (int j = 0; j < kH; ++j) {
            const int x = x0 + 2 * lH[j];
            s1[j] = h0[x - 1];
            s2[j] = h0[x + 1];
            sc[j] = g0[x];
            sg1[j] = g0[x - 1];
            sg2[j] = g0[x + 1];
        }
        ratioWeighted(s1, s2, sc, sg1, sg2, sw, kH);
        for (int j = 0; j < kH; ++j) t0[lH[j]] = sw[j];
        for (int j = 0; j < kV; ++j) {
            const int x = x0 + 2 * lV[j];
            s1[j] = vu[x];
            s2[j] = vd[x];
            sc[j] = g0[x];
            sg1[j] = gu[x];
            sg2[j] = gd[x];
        }
        ratioWeighted(s1, s2, sc, sg1, sg2, sw, kV);
        for (int j = 0; j < kV; ++j) t1[lV[j]] = sw[j];
        for (int i = 0; i < n; ++i) {
            hOut[x0 + 2 * i] = static_cast<int16_t>(t0[i]);
            vOut[x0 + 2 * i] = static_cast<int16_t>(t1[i]);
        }
    }
    // At every R and B site each plane takes the mean of its left and right neighbours.
    for (int y = 0; y < hp; ++y) {
        int16_t *r = R.row(y), *g = G.row(y), *b = B.row(y);
        for (int x = 2; x <= wp - 3; ++x) {
            t0[x] = (r[x - 1] + r[x + 1]) >> 1;
            t1[x] = (g[x - 1] + g[x + 1]) >> 1;
            t2[x] = (b[x - 1] + b[x + 1]) >> 1;
        }
        for (int x = 2 + (y & 1); x <= wp - 3; x += 2) {
            r[x] = static_cast<int16_t>(t0[x]);
            g[x] = static_cast<int16_t>(t1[x]);
            b[x] = static_cast<int16_t>(t2[x]);
        }
    }
}

void interpolateType1(sdp_handle& h, int l, int o) {
    correctGreenDefects(h, l, o);
    correctRedBlueDefects(h, l, o, false);
    greenBalance(h);
    greenByGradient(h);
    lumFromGreen141(h);
    colourByDifference(h);
}

void interpolateType2(sdp_handle& h, int l, int o) {
    correctGreenDefects(h, l, o);
    correctRedBlueDefects(h, l, o, false);
    greenBalance(h);
    const sdp_plane &R = h.R, &G = h.G, &B = h.B;
    const int wp = G.width, hp = G.height;
    // G at every R and B site by four directional estimates.
    for (int y = 2; y <= hp - 3; ++y) {
        const sdp_plane& X = (y & 1) == 0 ? R : B;
        for (int x = 2 + (y & 1); x <= wp - 3; x += 2) {
            auto g = [&](int dy, int dx) -> int { return G.at(y + dy, x + dx); };
            auto c = [&](int dy, int dx) -> int { return X.at(y + dy, x + dx); };
            const double grad[4] = {
                double(std::abs(g(-2, -1) - g(0, -1)) + 2 * std::abs(c(0, 0) - c(-2, 0)) + 2 * std::abs(g(-1, 0) - g(1, 0)) + std::abs(g(-2, 1) - g(0, 1)) + 1),
                double(std::abs(g(2, 1) - g(0, 1)) + 2 * std::abs(c(0, 0) - c(2, 0)) + 2 * std::abs(g(-1, 0) - g(1, 0)) + std::abs(g(2, -1) - g(0, -1)) + 1),
                double(std::abs(g(1, 2) - g(1, 0)) + 2 * std::abs(c(0, 0) - c(0, 2)) + 2 * std::abs(g(0, -1) - g(0, 1)) + std::abs(g(-1, 2) - g(-1, 0)) + 1),
                double(std::abs(g(-1, -2) - g(-1, 0)) + 2 * std::abs(c(0, 0) - c(0, -2)) + 2 * std::abs(g(0, -1) - g(0, 1)) + std::abs(g(1, -2) - g(1, 0)) + 1)};
            const double est[4] = {double(2 * g(-1, 0) - c(0, 0) - c(-2, 0)), double(2 * g(1, 0) - c(2, 0) - c(0, 0)),
                                   double(2 * g(0, 1) - c(0, 0) - c(0, 2)), double(2 * g(0, -1) - c(0, -2) - c(0, 0))};
            G.at(y, x) = s16(c(0, 0) + weightedHalf(grad, est, 1.0));
        }
    }
    lumFromGreen141(h);
    // First pass: B at R sites, R at B sites, from the diagonal neighbours.
    for (int y = 2; y <= hp - 3; ++y) {
        const bool evenRow = (y & 1) == 0;
        const sdp_plane& X = evenRow ? R : B;
        const sdp_plane& Y = evenRow ? B : R;
        for (int x = 2 + (y & 1); x <= wp - 3; x += 2) {
            static constexpr int dys[4] = {-1, -1, 1, 1}, dxs[4] = {-1, 1, -1, 1};
            double grad[4], est[4];
            const int gc = G.at(y, x), xc = X.at(y, x);
            for (int k = 0; k < 4; ++k) {
                const int dy = dys[k], dx = dxs[k];
                grad[k] = std::abs(G.at(y + dy, x + dx) - gc) + std::abs(xc - X.at(y + 2 * dy, x + 2 * dx)) +
                          std::abs(Y.at(y + dy, x + dx) - Y.at(y - dy, x - dx)) + 1;
                est[k] = Y.at(y + dy, x + dx) - G.at(y + dy, x + dx);
            }
            Y.at(y, x) = s16(gc + weightedHalf(grad, est, 2.0));
        }
    }
    // Second pass: R and B at every G site from the orthogonal neighbours.
    for (int y = 2; y <= hp - 3; ++y) {
        const bool evenRow = (y & 1) == 0;
        const sdp_plane& Hc = evenRow ? R : B;  // samples left and right
        const sdp_plane& Vc = evenRow ? B : R;  // samples above and below
        for (int x = 2 + ((y + 1) & 1); x <= wp - 3; x += 2) {
            auto g = [&](int dy, int dx) -> int { return G.at(y + dy, x + dx); };
            auto hh = [&](int dy, int dx) -> int { return Hc.at(y + dy, x + dx); };
            auto vv = [&](int dy, int dx) -> int { return Vc.at(y + dy, x + dx); };
            const int vDiff = std::abs(vv(-1, 0) - vv(1, 0)), hDiff = std::abs(hh(0, -1) - hh(0, 1));
            const double grad[4] = {
                double(std::abs(std::abs(hh(-2, 1) - hh(0, 1)) + hh(-2, -1) - hh(0, -1)) + 2 * (std::abs(g(-2, 0) - g(0, 0)) + vDiff) + 1),
                double(std::abs(std::abs(hh(2, 1) - hh(0, 1)) + hh(2, -1) - hh(0, -1)) + 2 * (std::abs(g(2, 0) - g(0, 0)) + vDiff) + 1),
                double(std::abs(std::abs(vv(1, -2) - vv(1, 0)) + vv(-1, -2) - vv(-1, 0)) + 2 * (std::abs(g(0, -2) - g(0, 0)) + hDiff) + 1),
                double(std::abs(std::abs(vv(1, 2) - vv(1, 0)) + vv(-1, 2) - vv(-1, 0)) + 2 * (std::abs(g(0, 2) - g(0, 0)) + hDiff) + 1)};
            static constexpr int dys[4] = {-1, 1, 0, 0}, dxs[4] = {0, 0, -1, 1};  // N, S, W, E
            for (const sdp_plane* C : {&R, &B}) {
                double est[4];
                for (int k = 0; k < 4; ++k) est[k] = C->at(y + dys[k], x + dxs[k]) - g(dys[k], dxs[k]);
                C->at(y, x) = s16(g(0, 0) + weightedHalf(grad, est, 2.0));
            }
        }
    }
}

void binCells(sdp_handle& h, int l, int o) {
    correctGreenDefects(h, l, o);
    correctRedBlueDefects(h, l, o, false);
    greenBalance(h);
    const sdp_plane &R = h.R, &G = h.G, &B = h.B;
    const int hw = G.width / 2, hh = G.height / 2;
    for (int j = 0; j < hh; ++j) {
        const int16_t *r0 = R.row(2 * j), *g0 = G.row(2 * j), *g1 = G.row(2 * j + 1), *b1 = B.row(2 * j + 1);
        int16_t* ro = R.samples + static_cast<std::ptrdiff_t>(j) * hw;
        int16_t* go = G.samples + static_cast<std::ptrdiff_t>(j) * hw;
        int16_t* bo = B.samples + static_cast<std::ptrdiff_t>(j) * hw;
        for (int i = 0; i < hw; ++i) {
            ro[i] = s16(2 * r0[2 * i] - 128);
            go[i] = s16(g0[2 * i + 1] + g1[2 * i] - 128);
            bo[i] = s16(2 * b1[2 * i + 1] - 128);
        }
    }
    recentre(R);
    recentre(G);
    recentre(B);
    lumFromGreen141(h);
}

void binColourPlanes(sdp_handle& h) {
    for (const sdp_plane* p : {&h.R, &h.G, &h.B, &h.lum}) {
        binPlane(*p);
        recentre(*p);
    }
}

void interpolateFourColour(sdp_handle& h) {
    const sdp_plane &TL = h.R, &TR = h.G, &BL = h.fourth, &BR = h.B;
    const int wp = TL.width, hp = TL.height;
    const int thrF = h.p.thrRatio1, thrK = h.p.thrRatio2;
    // Missing colour of each sampled row by the ratio rule.
    for (int y = 0; y < hp; ++y) {
        const bool evenRow = (y & 1) == 0;
        const sdp_plane& A = evenRow ? TL : BL;  // sampled at even columns
        const sdp_plane& Bp = evenRow ? TR : BR;  // sampled at odd columns
        const int16_t *a = A.row(y), *b = Bp.row(y);
        int16_t *aOut = A.row(y), *bOut = Bp.row(y);
        for (int x = 4; x <= wp - 6; x += 2) bOut[x] = ratioRule(a[x - 2], a[x], a[x + 2], b[x - 1], b[x + 1], thrF, thrK);
        for (int x = 5; x <= wp - 5; x += 2) aOut[x] = ratioRule(b[x - 2], b[x], b[x + 2], a[x - 1], a[x + 1], thrF, thrK);
    }
    // Rows of the other parity: mean of the rows above and below.
    for (int y = 1; y <= hp - 5; y += 2)
        for (const sdp_plane* p : {&TL, &TR}) {
            const int16_t *u = p->row(y - 1), *d = p->row(y + 1);
            int16_t* out = p->row(y);
            for (int x = 0; x < wp; ++x) out[x] = s16((u[x] + d[x]) / 2);
        }
    for (int y = 2; y <= hp - 4; y += 2)
        for (const sdp_plane* p : {&BL, &BR}) {
            const int16_t *u = p->row(y - 1), *d = p->row(y + 1);
            int16_t* out = p->row(y);
            for (int x = 0; x < wp; ++x) out[x] = s16((u[x] + d[x]) / 2);
        }
    // Luminance from the two samples of each column pair.
    for (int y = 0; y < hp; ++y) {
        const bool evenRow = (y & 1) == 0;
        const int16_t* a = (evenRow ? TL : BL).row(y);
        const int16_t* b = (evenRow ? TR : BR).row(y);
        int16_t* out = h.lum.row(y);
        for (int x = 0; x <= wp - 2; ++x) {
            const int ev = (x & 1) == 0 ? x : x + 1;
            const int od = (x & 1) == 0 ? x + 1 : x;
            out[x] = s16((a[ev] + b[od]) / 2);
        }
    }
    int16_t* rows = h.scratch.samples;
    smooth121Div16InPlace(h.lum, 1, wp - 2, rows, rows + wp);
}

void developMono(sdp_handle& h) {
    correctMonoDefects(h);
    if (h.binningType == 1) {
        binPlane(h.fourth);
        recentre(h.fourth);
    }
}

}  // namespace develix
