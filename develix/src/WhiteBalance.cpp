// White-balance measurement on a raw frame, and the luminance of the last development.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "develix/src/Handle.h"
#include "develix/src/Pipeline.h"

namespace develix {
namespace {

constexpr int32_t kUnit = 0x10000;

void unitGains(int32_t gains[3]) { gains[0] = gains[1] = gains[2] = kUnit; }

void setGains(int32_t gains[3], int64_t r, int64_t g, int64_t b) {
    gains[0] = static_cast<int32_t>(r << 9);
    gains[1] = static_cast<int32_t>(g << 9);
    gains[2] = static_cast<int32_t>(b << 9);
}

int32_t frameMethod(sdp_handle& h, const uint16_t* raw, int32_t gains[3]) {
    Phase ph;
    if (const int32_t rc = developPlanes(h, raw, ph); rc != 0) return rc;
    const int s = h.depth == 12 ? 2 : 0;
    const int wp = h.R.width, hp = h.R.height;
    const int mx = 8 + std::max(static_cast<int>(std::trunc((wp - 16) * 5.0 / 100)), 16);
    const int my = 8 + std::max(static_cast<int>(std::trunc((hp - 16) * 5.0 / 100)), 16);
    const int top = h.p.histTop;
    uint16_t* hist = h.histogram;
    std::fill(hist, hist + top + 1, uint16_t{0});
    for (int y = my; y <= hp - my - 1; ++y) {
        const int16_t* L = h.lum.row(y);
        for (int x = mx; x <= wp - mx - 1; ++x) ++hist[std::clamp<int>(L[x], 0, top)];
    }
    const int U = 850 << s;
    auto bin = [&](int level) -> int64_t { return level <= top ? hist[level] : 0; };
    int64_t c = 0;
    for (int level = 0; level <= std::min(U, top); ++level) c += hist[level];
    const int64_t target = 60 * c / 100;
    int64_t sum = 0;
    int P = U;
    do {
        sum += bin(P);
        if (sum >= target || P == 0) break;
        --P;
    } while (true);
    const int lowLevel = std::max(160 << s, P);
    int64_t n = 0, sr = 0, sg = 0, sb = 0, sy = 0;
    for (int y = my; y <= hp - my - 1; ++y) {
        const int16_t *L = h.lum.row(y), *R = h.R.row(y), *G = h.G.row(y), *B = h.B.row(y);
        for (int x = mx; x <= wp - mx - 1; ++x) {
            if (L[x] < lowLevel || L[x] > U) continue;
            ++n;
            sr += R[x] - 128;
            sg += G[x] - 128;
            sb += B[x] - 128;
            sy += L[x] - 128;
        }
    }
    int64_t g[3] = {128, 128, 128};
    if (n >= 1024) {
        const int64_t sums[3] = {sr, sg, sb};
        for (int k = 0; k < 3; ++k)
            if (sums[k] != 0) g[k] = static_cast<int64_t>(std::trunc(128.0 * static_cast<double>(sy) / static_cast<double>(sums[k])));
    }
    for (int k = 0; k < 3; ++k)
        if (g[k] < 1 || g[k] > 1023) g[0] = g[1] = g[2] = 128;
    setGains(gains, g[0], g[1], g[2]);
    return 0;
}

struct Limits {
    int64_t rMin, rMax, bMin, bMax, pMin, pMax;
};

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return std::clamp(v, lo, hi); }

int32_t frameMethod2(sdp_handle& h, const uint16_t* raw, int32_t gains[3]) {
    Phase ph;
    if (const int32_t rc = developPlanes(h, raw, ph); rc != 0) return rc;
    const int s = h.depth == 12 ? 2 : 0;
    const uint16_t* w = h.p.awblimit;
    const Limits lim{w[0], w[1], w[2], w[3], int64_t{w[4]} * 256, int64_t{w[5]} * 256};
    const int wp = h.R.width, hp = h.R.height;
    const int64_t lo = int64_t{64 << s} * 1024, hi = int64_t{768 << s} * 1024;

    int64_t r = 255, b = 141, t = r * b;
    int mode = 1;
    int64_t accB = lim.bMax, accR = lim.rMax;
    int idle = 0;
    for (int iter = 0; iter < 100 && idle < 3; ++iter) {
        int64_t sumR = 0, sumG = 0, sumB = 0, n = 0;
        for (int y = 8; y < hp - 8; ++y) {
            const int16_t *R = h.R.row(y), *G = h.G.row(y), *B = h.B.row(y);
            for (int x = 8; x < wp - 8; ++x) {
                const int64_t gp = 128 * (G[x] - 128) / 128, rp = r * (R[x] - 128) / 128, bp = b * (B[x] - 128) / 128;
                const int64_t luma = 601 * gp + 306 * rp + 117 * bp;
                if (luma < lo || luma > hi) continue;
                sumR += rp;
                sumG += gp;
                sumB += bp;
                ++n;
            }
        }
        if (n == 0 || sumB == 0 || r == 0 || b == 0) {
            unitGains(gains);
            return 0;
        }
        const int ran = mode;
        bool balanced;
        if (mode == 1) {
            balanced = sumR == sumB;
            if (!balanced) {
                const int64_t k = sumR < sumB ? -1 : 1;
                const double q = static_cast<double>(sumR) * b * t / (static_cast<double>(sumB) * r);
                const int64_t L = q > 0 ? static_cast<int64_t>(std::trunc(std::sqrt(q))) : 0;
                const int64_t M = b * (k + 32) / 32;
                int64_t N = std::llabs(L - b) <= std::llabs(M - b) ? L : M;
                N = clampTo(N, lim.bMin, lim.bMax);
                int64_t O = t / N;
                if (O < lim.rMin || O > lim.rMax) {
                    O = clampTo(O, lim.rMin, lim.rMax);
                    N = clampTo(t / O, lim.bMin, lim.bMax);
                }
                if (std::llabs(sumR - sumB) / n > std::llabs(O * sumR / r - N * sumB / b) / n) {
                    accB = N;
                    accR = O;
                } else {
                    mode = 2;
                }
            }
        } else {
            const int64_t rb = sumR + sumB, g2 = 2 * sumG;
            balanced = rb == g2;
            if (!balanced) {
                const int64_t k = rb < g2 ? 1 : -1;
                int64_t U = b * (k + 32) / 32, V = r * (k + 32) / 32;
                if (rb != 0) {
                    const int64_t Q = static_cast<int64_t>(std::trunc(static_cast<double>(g2) * r / rb));
                    const int64_t Rb = static_cast<int64_t>(std::trunc(static_cast<double>(g2) * b / rb));
                    if (std::llabs(Q + Rb - b - r) < std::llabs(U + V - b - r)) {
                        U = Rb;
                        V = Q;
                    }
                }
                if (U < lim.bMin || U > lim.bMax) {
                    U = clampTo(U, lim.bMin, lim.bMax);
                    V = r * U / b;
                }
                if (V < lim.rMin || V > lim.rMax) {
                    V = clampTo(V, lim.rMin, lim.rMax);
                    U = clampTo(b * V / r, lim.bMin, lim.bMax);
                }
                t = U * V;
                if (t < lim.pMin || t > lim.pMax) {
                    const int64_t T = clampTo(t, lim.pMin, lim.pMax);
                    t = T;
                    const double q = static_cast<double>(T) * r / b;
                    if (q <= 0) {
                        unitGains(gains);
                        return 0;
                    }
                    V = static_cast<int64_t>(std::trunc(std::sqrt(q)));
                    if (V == 0) {
                        unitGains(gains);
                        return 0;
                    }
                    U = T / V;
                    V = clampTo(V, lim.rMin, lim.rMax);
                    U = clampTo(U, lim.bMin, lim.bMax);
                }
                if (std::llabs(rb - g2) / n > std::llabs(V * sumR / r + U * sumB / b - g2) / n) {
                    accB = U;
                    accR = V;
                } else {
                    mode = 1;
                }
            }
        }
        if (!balanced && (accB != b || accR != r)) {
            b = accB;
            r = accR;
            idle = 0;
        } else {
            ++idle;
            mode = ran == 1 ? 2 : 1;
        }
    }
    setGains(gains, r, 128, b);
    return 0;
}

int32_t areaMethod(sdp_handle& h, const uint16_t* raw, int x, int y, int w, int ht, int32_t gains[3]) {
    Phase ph;
    if (const int32_t rc = developPlanes(h, raw, ph); rc != 0) return rc;
    const int x0 = x + 8 - ph.l, y0 = y + 8 - ph.o;
    int64_t sr = 0, sg = 0, sb = 0, sy = 0;
    for (int j = 0; j < ht; ++j) {
        const int16_t *L = h.lum.row(y0 + j), *R = h.R.row(y0 + j), *G = h.G.row(y0 + j), *B = h.B.row(y0 + j);
        for (int i = x0; i < x0 + w; ++i) {
            sr += R[i] - 128;
            sg += G[i] - 128;
            sb += B[i] - 128;
            sy += L[i] - 128;
        }
    }
    if (w == 0 || ht == 0 || sr <= 0 || sg <= 0 || sb <= 0 || sy <= 0) {
        setGains(gains, 128, 128, 128);
        return 0;
    }
    const int64_t sums[3] = {sr, sg, sb};
    int64_t g[3];
    for (int k = 0; k < 3; ++k)
        g[k] = std::min<int64_t>(static_cast<int64_t>(std::trunc(128.0 * static_cast<double>(sy) / static_cast<double>(sums[k]))), 1023);
    setGains(gains, g[0], g[1], g[2]);
    return 0;
}

}  // namespace
}  // namespace develix

using namespace develix;

extern "C" {

int32_t sdp_get_frame_wb(int32_t handle, const uint16_t* raw, int32_t gains[3]) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !gains) return kErrArg;
    if (h->kind() == 3) {
        unitGains(gains);
        return 0;
    }
    if (h->width <= 0 || h->height <= 0) return kErrRange;
    return frameMethod(*h, raw, gains);
}

int32_t sdp_get_frame_wb2(int32_t handle, const uint16_t* raw, int32_t gains[3]) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !gains) return kErrArg;
    if (h->kind() == 3) {
        unitGains(gains);
        return 0;
    }
    if (h->width <= 0 || h->height <= 0) return kErrRange;
    return frameMethod2(*h, raw, gains);
}

int32_t sdp_get_area_wb(int32_t handle, const uint16_t* raw, int32_t x, int32_t y, int32_t w, int32_t ht,
                        int32_t gains[3]) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !gains) return kErrArg;
    if (x < 0 || y < 0 || w < 0 || ht < 0 || int64_t{x} + w > h->width || int64_t{y} + ht > h->height) return kErrRange;
    if (h->kind() == 3) {
        unitGains(gains);
        return 0;
    }
    if (h->width <= 0 || h->height <= 0) return kErrRange;
    return areaMethod(*h, raw, x, y, w, ht, gains);
}

int32_t sdp_get_ydata(int32_t handle, int32_t width, int32_t height, int16_t* out) {
    sdp_handle* h = findHandle(handle);
    if (!h || !out) return kErrArg;
    if (width != h->width || height != h->height) return kErrRange;
    const sdp_plane& f = h->fourth;
    if (!f.samples) {
        // Nothing developed yet: there is no luminance to give.
        std::fill(out, out + static_cast<std::ptrdiff_t>(width) * height, int16_t{0});
        return 0;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(out + static_cast<std::ptrdiff_t>(y) * width, f.samples + static_cast<std::ptrdiff_t>(y) * f.width,
                    sizeof(int16_t) * width);
    return 0;
}

}  // extern "C"
