#include "develix/src/Filters.h"

#include "develix/src/Hot.h"

#include <algorithm>
#include <cstring>

namespace develix {

void copyPlane(const sdp_plane& src, const sdp_plane& dst) {
    std::memmove(dst.samples, src.samples, sizeof(int16_t) * src.width * src.height);
}

void fillPlane(const sdp_plane& p, int16_t value) {
    std::fill(p.samples, p.samples + static_cast<std::ptrdiff_t>(p.width) * p.height, value);
}

DEVELIX_HOT void smooth121Shift(const sdp_plane& src, const sdp_plane& dst) {
    const int w = src.width;
    for (int y = 1; y < src.height - 1; ++y) {
        const int16_t* __restrict a = src.row(y - 1);
        const int16_t* __restrict b = src.row(y);
        const int16_t* __restrict c = src.row(y + 1);
        int16_t* __restrict d = dst.row(y);
        for (int x = 1; x < w - 1; ++x) {
            const int s = a[x - 1] + 2 * a[x] + a[x + 1] + 2 * (b[x - 1] + 2 * b[x] + b[x + 1]) +
                          c[x - 1] + 2 * c[x] + c[x + 1];
            d[x] = static_cast<int16_t>(s >> 4);
        }
    }
}

DEVELIX_HOT void smooth141Div32(const sdp_plane& src, const sdp_plane& dst) {
    const int w = src.width;
    for (int y = 1; y < src.height - 1; ++y) {
        const int16_t* __restrict a = src.row(y - 1);
        const int16_t* __restrict b = src.row(y);
        const int16_t* __restrict c = src.row(y + 1);
        int16_t* __restrict d = dst.row(y);
        for (int x = 1; x < w - 1; ++x) {
            const int s = a[x - 1] + 4 * a[x] + a[x + 1] + 4 * b[x - 1] + 12 * b[x] + 4 * b[x + 1] +
                          c[x - 1] + 4 * c[x] + c[x + 1];
            d[x] = static_cast<int16_t>(s / 32);
        }
    }
}

void smooth121Div16InPlace(const sdp_plane& p, int x0, int x1, int16_t* prev, int16_t* cur) {
    const int w = p.width;
    if (p.height < 3 || x1 < x0) return;
    std::memcpy(prev, p.row(0), sizeof(int16_t) * w);
    for (int y = 1; y < p.height - 1; ++y) {
        int16_t* row = p.row(y);
        const int16_t* next = p.row(y + 1);
        std::memcpy(cur, row, sizeof(int16_t) * w);
        for (int x = x0; x <= x1; ++x) {
            const int s = prev[x - 1] + 2 * prev[x] + prev[x + 1] + 2 * (cur[x - 1] + 2 * cur[x] + cur[x + 1]) +
                          next[x - 1] + 2 * next[x] + next[x + 1];
            row[x] = static_cast<int16_t>(s / 16);
        }
        std::swap(prev, cur);
    }
}

void detail121Div16(const sdp_plane& src, const sdp_plane& detail, int x0, int x1) {
    for (int y = 1; y < src.height - 1; ++y) {
        const int16_t* a = src.row(y - 1);
        const int16_t* b = src.row(y);
        const int16_t* c = src.row(y + 1);
        int16_t* d = detail.row(y);
        for (int x = x0; x <= x1; ++x) {
            const int s = a[x - 1] + 2 * a[x] + a[x + 1] + 2 * (b[x - 1] + 2 * b[x] + b[x + 1]) +
                          c[x - 1] + 2 * c[x] + c[x + 1];
            d[x] = static_cast<int16_t>(b[x] - s / 16);
        }
    }
}

namespace {

inline void verticalSums(const int16_t* __restrict a, const int16_t* __restrict b,
                         const int16_t* __restrict c, int32_t* __restrict v, int w) {
    for (int x = 0; x < w; ++x) v[x] = a[x] + 2 * b[x] + c[x];
}

inline int32_t horizontalTap(const int32_t* v, int x) {
    return (4 * (v[x - 5] + v[x + 5]) - 7 * (v[x - 3] + v[x + 3]) + 20 * (v[x - 1] + v[x + 1]) + 30 * v[x]) >> 8;
}

}  // namespace

DEVELIX_HOT void chromaLowPassInPlace(const sdp_plane& p, int16_t* prev, int32_t* sums) {
    const int w = p.width;
    if (p.height < 3 || w < 11) return;
    std::memcpy(prev, p.row(0), sizeof(int16_t) * w);
    for (int y = 1; y < p.height - 1; ++y) {
        int16_t* row = p.row(y);
        verticalSums(prev, row, p.row(y + 1), sums, w);
        std::memcpy(prev, row, sizeof(int16_t) * w);
        for (int x = 5; x <= w - 6; ++x) row[x] = static_cast<int16_t>(horizontalTap(sums, x));
    }
}

DEVELIX_HOT void chromaDetail(const sdp_plane& src, const sdp_plane& detail, int32_t* sums) {
    const int w = src.width;
    if (src.height < 3 || w < 11) return;
    for (int y = 1; y < src.height - 1; ++y) {
        const int16_t* row = src.row(y);
        verticalSums(src.row(y - 1), row, src.row(y + 1), sums, w);
        int16_t* d = detail.row(y);
        for (int x = 5; x <= w - 6; ++x) d[x] = static_cast<int16_t>(row[x] - horizontalTap(sums, x));
    }
}

namespace {

inline int core(int t, int c) {
    if (t >= c) return t - c;
    if (t <= -c) return t + c;
    return 0;
}

}  // namespace

DEVELIX_HOT void addEnhancement(const sdp_plane& lum, const sdp_plane& detail, const Enhancement& e) {
    int c[6] = {0, 0, 0, 0, 0, 0};
    switch (e.type) {
        case 0: c[0] = 48; c[1] = -32; c[2] = 8; break;
        case 1: c[0] = 48; c[1] = -16; c[2] = -16; c[3] = 8; break;
        case 2: c[0] = 36; c[1] = 8; c[2] = -28; c[3] = -4; c[4] = 6; break;
        default: break;
    }
    const int w = lum.width, hgt = lum.height;
    if (w >= 11) {
        for (int y = 0; y < hgt; ++y) {
            const int16_t* __restrict L = lum.row(y);
            int16_t* __restrict d = detail.row(y);
            for (int x = 5; x <= w - 6; ++x) {
                int s = c[0] * L[x];
                for (int k = 1; k <= 5; ++k) s += c[k] * (L[x - k] + L[x + k]);
                d[x] = static_cast<int16_t>(d[x] + core(e.gainH * s / 16384, e.coringH));
            }
        }
    }
    for (int y = 1; y < hgt - 1; ++y) {
        const int16_t* __restrict a = lum.row(y - 1);
        const int16_t* __restrict b = lum.row(y);
        const int16_t* __restrict cc = lum.row(y + 1);
        int16_t* __restrict d = detail.row(y);
        for (int x = 0; x < w; ++x) {
            const int t = e.gainV * (2 * b[x] - a[x] - cc[x]) / 256;
            d[x] = static_cast<int16_t>(d[x] + core(t, e.coringV));
        }
    }
}

}  // namespace develix
