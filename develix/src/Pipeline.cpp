#include "develix/src/Pipeline.h"

#include <algorithm>
#include <cstring>

#include "develix/src/Defect.h"
#include "develix/src/Demosaic.h"
#include "develix/src/Filters.h"
#include "develix/src/Handle.h"
#include "develix/src/Hot.h"
#include "develix/src/ToneCurve.h"

namespace develix {
namespace {

Phase phaseOf(int filterPtn) {
    switch (filterPtn) {
        case 2: return {0, 1};
        case 3: return {1, 0};
        case 4: return {1, 1};
        default: return {0, 0};
    }
}

// Carves the work area into the planes of a W' x H' development.
bool carvePlanes(sdp_handle& h) {
    const std::size_t wp = static_cast<std::size_t>(h.width) + 2 * h.p.borderX;
    const std::size_t hp = static_cast<std::size_t>(h.height) + 2 * h.p.borderY;
    const std::size_t plane = wp * hp;
    const std::size_t need = 4 * plane + 4 * wp + 4096 + 4096;
    if (need > h.work.size() || plane > h.lumStore.size() || 8 * wp + 64 > h.rowBuf.size()) return false;
    int16_t* base = h.work.data();
    const int32_t w = static_cast<int32_t>(wp), ht = static_cast<int32_t>(hp);
    h.R = {w, ht, base};
    h.G = {w, ht, base + plane};
    h.B = {w, ht, base + 2 * plane};
    h.fourth = {w, ht, base + 3 * plane};
    h.scratch = {w, 4, base + 4 * plane};
    h.tone = reinterpret_cast<uint16_t*>(base + 4 * plane + 4 * wp);
    h.histogram = h.tone + 4096;
    h.lum = {w, ht, h.lumStore.data()};
    return true;
}

// Unpacks the raw frame into a padded plane with black offset and bias, then mirrors the border.
DEVELIX_HOT void unpack(const sdp_handle& h, const uint16_t* raw, const sdp_plane& p) {
    const int s = h.depth == 12 ? 2 : 0;
    const int add = h.p.blackOffset * (1 << s) + 128;
    const int w = h.width, ht = h.height;
    for (int y = 0; y < ht; ++y) {
        const uint16_t* __restrict in = raw + static_cast<std::ptrdiff_t>(y) * w;
        int16_t* __restrict out = p.row(8 + y) + 8;
        for (int x = 0; x < w; ++x) {
            const int16_t v = static_cast<int16_t>(in[x] + add);
            out[x] = v < 0 ? int16_t{0} : v;
        }
    }
    // Mirror without repeating the edge; top and bottom rows alternate so that tiny frames
    // only read rows already written.
    for (int i = 0; i < 8; ++i) {
        std::memcpy(p.row(8 - 1 - i) + 8, p.row(8 + 1 + i) + 8, sizeof(int16_t) * w);
        std::memcpy(p.row(8 + ht + i) + 8, p.row(8 + ht - 2 - i) + 8, sizeof(int16_t) * w);
    }
    for (int y = 0; y < p.height; ++y) {
        int16_t* row = p.row(y);
        for (int i = 0; i < 8; ++i) {
            row[8 - 1 - i] = row[8 + 1 + i];
            row[8 + w + i] = row[8 + w - 2 - i];
        }
    }
}

// Splits the mosaic into colour planes so that every 2 x 2 cell at even coordinates has the
// first colour at its top-left. Indexing by cell keeps odd widths correct to the last column.
DEVELIX_HOT void splitPlanes(sdp_handle& h, Phase ph) {
    const bool four = h.kind() == 2;
    const sdp_plane& src = h.lum;
    const int wp = src.width, hp = src.height;
    const int cellsX = (wp - 6) / 2 + 1, cellsY = (hp - 6) / 2 + 1;
    const int xEnd = 2 + 2 * cellsX, yEnd = 2 + 2 * cellsY;  // first column and row after the cells
    const sdp_plane* targets[4] = {&h.R, &h.G, &h.B, &h.fourth};
    const int planes = four ? 4 : 3;
    // Positions no cell covers stay 0.
    for (int k = 0; k < planes; ++k) {
        const sdp_plane& p = *targets[k];
        for (int y = 0; y < hp; ++y) {
            int16_t* row = p.row(y);
            if (y < 2 || y >= yEnd) {
                std::fill(row, row + wp, int16_t{0});
            } else {
                row[0] = row[1] = 0;
                std::fill(row + std::min(xEnd, wp), row + wp, int16_t{0});
            }
        }
    }
    for (int n = 0; n < cellsY; ++n) {
        const int sy = 2 + ph.o + 2 * n, dy = 2 + 2 * n;
        const int16_t* __restrict top = src.row(sy);
        const int16_t* __restrict bot = src.row(sy + 1);
        int16_t* __restrict r0 = h.R.row(dy);
        int16_t* __restrict r1 = h.R.row(dy + 1);
        int16_t* __restrict g0 = h.G.row(dy);
        int16_t* __restrict g1 = h.G.row(dy + 1);
        int16_t* __restrict b0 = h.B.row(dy);
        int16_t* __restrict b1 = h.B.row(dy + 1);
        if (four) {
            int16_t* __restrict f0 = h.fourth.row(dy);
            int16_t* __restrict f1 = h.fourth.row(dy + 1);
            for (int m = 0; m < cellsX; ++m) {
                const int sx = 2 + ph.l + 2 * m, dx = 2 + 2 * m;
                r0[dx] = top[sx]; r0[dx + 1] = 0; r1[dx] = 0; r1[dx + 1] = 0;
                g0[dx] = 0; g0[dx + 1] = top[sx + 1]; g1[dx] = 0; g1[dx + 1] = 0;
                f0[dx] = 0; f0[dx + 1] = 0; f1[dx] = bot[sx]; f1[dx + 1] = 0;
                b0[dx] = 0; b0[dx + 1] = 0; b1[dx] = 0; b1[dx + 1] = bot[sx + 1];
            }
        } else {
            for (int m = 0; m < cellsX; ++m) {
                const int sx = 2 + ph.l + 2 * m, dx = 2 + 2 * m;
                r0[dx] = top[sx]; r0[dx + 1] = 0; r1[dx] = 0; r1[dx + 1] = 0;
                g0[dx] = 0; g0[dx + 1] = top[sx + 1]; g1[dx] = bot[sx]; g1[dx + 1] = 0;
                b0[dx] = 0; b0[dx + 1] = 0; b1[dx] = 0; b1[dx + 1] = bot[sx + 1];
            }
        }
    }
}

// Truncating division by a positive scale, shift-based for powers of two.
template <bool Pow2, typename Acc>
DEVELIX_INLINE Acc divScale(Acc v, Acc scale, int shift) {
    if constexpr (Pow2) {
        return (v + (v < 0 ? scale - 1 : 0)) >> shift;
    } else {
        return v / scale;
    }
}

// Acc is wide enough for the matrix at hand: int32_t when every coefficient fits in 14 bits.
template <bool Pow2, typename Acc>
DEVELIX_INLINE void matrixPrimary(sdp_handle& h, int limit) {
    Acc m[9];
    for (int i = 0; i < 9; ++i) m[i] = h.p.rgbmat[i];
    const Acc scale = h.p.rgbmatSf;
    int shift = 0;
    while ((1 << shift) < scale) ++shift;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(h.R.width) * h.R.height;
    int16_t* __restrict R = h.R.samples;
    int16_t* __restrict G = h.G.samples;
    int16_t* __restrict B = h.B.samples;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const Acc r = R[i] - 128, g = G[i] - 128, b = B[i] - 128;
        const Acc r2 = divScale<Pow2>(m[0] * r + m[1] * g + m[2] * b, scale, shift) + 128;
        const Acc g2 = divScale<Pow2>(m[3] * r + m[4] * g + m[5] * b, scale, shift) + 128;
        const Acc b2 = divScale<Pow2>(m[6] * r + m[7] * g + m[8] * b, scale, shift) + 128;
        R[i] = static_cast<int16_t>(std::clamp<Acc>(r2, 0, limit));
        G[i] = static_cast<int16_t>(std::clamp<Acc>(g2, 0, limit));
        B[i] = static_cast<int16_t>(std::clamp<Acc>(b2, 0, limit));
    }
}

DEVELIX_HOT void applyPrimaryMatrix(sdp_handle& h, int limit, bool pow2, bool narrow) {
    if (pow2 && narrow)
        matrixPrimary<true, int32_t>(h, limit);
    else if (pow2)
        matrixPrimary<true, int64_t>(h, limit);
    else
        matrixPrimary<false, int64_t>(h, limit);
}

void matrixFourColour(sdp_handle& h, int limit) {
    const int* a = h.p.fourMat;
    const int* off = h.p.fourOffs;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(h.R.width) * h.R.height;
    int16_t* __restrict R = h.R.samples;
    int16_t* __restrict G = h.G.samples;
    int16_t* __restrict F = h.fourth.samples;
    int16_t* __restrict B = h.B.samples;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const int64_t t1 = R[i] - 128, t2 = G[i] - 128, t3 = F[i] - 128, t4 = B[i] - 128;
        const int64_t r = (a[0] * t1 + a[1] * t2 + a[2] * t3 + a[3] * t4) / 128 + off[0] + 128;
        const int64_t g = (a[4] * t1 + a[5] * t2 + a[6] * t3 + a[7] * t4) / 128 + off[1] + 128;
        const int64_t b = (a[8] * t1 + a[9] * t2 + a[10] * t3 + a[11] * t4) / 128 + off[2] + 128;
        R[i] = static_cast<int16_t>(std::clamp<int64_t>(r, 0, limit));
        G[i] = static_cast<int16_t>(std::clamp<int64_t>(g, 0, limit));
        B[i] = static_cast<int16_t>(std::clamp<int64_t>(b, 0, limit));
    }
}

}  // namespace

int32_t developPlanes(sdp_handle& h, const uint16_t* raw, bool withTone, Phase& phase) {
    if (const int32_t rc = buildDefectClasses(h); rc != 0) return rc;
    phase = phaseOf(h.p.filterPtn);
    if (!carvePlanes(h)) return kErrMemory;
    if (withTone) prepareToneTable(h);

    const int kind = h.kind();
    unpack(h, raw, kind == 3 ? h.fourth : h.lum);
    if (kind == 3) {
        developMono(h);
        return 0;
    }
    splitPlanes(h, phase);
    if (kind == 1) {
        if (h.binningType == 2) {
            binCells(h, phase.l, phase.o);
        } else {
            if (h.interpolateType == 1)
                interpolateType1(h, phase.l, phase.o);
            else if (h.interpolateType == 2)
                interpolateType2(h, phase.l, phase.o);
            else
                interpolateDefault(h, phase.l, phase.o);
            if (h.binningType == 1) binColourPlanes(h);
        }
    } else {
        interpolateFourColour(h);
    }

    const int limit = h.depth == 12 ? 8192 : 2048;
    if (kind == 1 && h.p.rgbmatrix == 1) {
        const int32_t sf = h.p.rgbmatSf;
        const bool pow2 = sf > 0 && (sf & (sf - 1)) == 0;
        bool narrow = true;
        for (int32_t c : h.p.rgbmat) narrow = narrow && c >= -(1 << 14) && c <= (1 << 14);
        applyPrimaryMatrix(h, limit, pow2, narrow);
    } else if (kind == 2) {
        matrixFourColour(h, limit);
    }
    return 0;
}

}  // namespace develix
