#include "bench/develix/PlainDevelopment.h"

#include <algorithm>
#include <cstddef>

namespace bench {

namespace {

// The sample at (x, y), the coordinates mirrored into the frame at its edges.
inline int at(const uint16_t* raw, int w, int h, int x, int y) {
    x = x < 0 ? -x : (x >= w ? 2 * w - 2 - x : x);
    y = y < 0 ? -y : (y >= h ? 2 * h - 2 - y : y);
    return raw[static_cast<std::size_t>(y) * w + x];
}

// R, G, B of the pixel at (x, y) of an R G / G B mosaic by bilinear interpolation.
inline void bilinear(const uint16_t* raw, int w, int h, int x, int y, int& r, int& g, int& b) {
    const int c = at(raw, w, h, x, y);
    const int orth = (at(raw, w, h, x - 1, y) + at(raw, w, h, x + 1, y) + at(raw, w, h, x, y - 1) + at(raw, w, h, x, y + 1)) / 4;
    const int diag = (at(raw, w, h, x - 1, y - 1) + at(raw, w, h, x + 1, y - 1) + at(raw, w, h, x - 1, y + 1) +
                      at(raw, w, h, x + 1, y + 1)) / 4;
    const int across = (at(raw, w, h, x - 1, y) + at(raw, w, h, x + 1, y)) / 2;
    const int down = (at(raw, w, h, x, y - 1) + at(raw, w, h, x, y + 1)) / 2;
    const bool evenRow = (y & 1) == 0, evenColumn = (x & 1) == 0;
    if (evenRow && evenColumn) {
        r = c, g = orth, b = diag;
    } else if (!evenRow && !evenColumn) {
        r = diag, g = orth, b = c;
    } else if (evenRow) {
        r = across, g = c, b = down;
    } else {
        r = down, g = c, b = across;
    }
}

}  // namespace

void developPlain(const uint16_t* raw, int w, int h, const uint8_t* lut, uint8_t* dib) {
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    for (int y = 0; y < h; ++y) {
        uint8_t* row = dib + static_cast<std::size_t>(h - 1 - y) * stride;
        const bool inside = y > 0 && y < h - 1;
        const uint16_t* up = raw + static_cast<std::size_t>(y - (inside ? 1 : 0)) * w;
        const uint16_t* mid = raw + static_cast<std::size_t>(y) * w;
        const uint16_t* down = raw + static_cast<std::size_t>(y + (inside ? 1 : 0)) * w;
        for (int x = 0; x < w; ++x) {
            int r, g, b;
            if (inside && x > 0 && x < w - 1) {
                // Inside the frame every neighbour is at hand.
                const int c = mid[x];
                const int orth = (mid[x - 1] + mid[x + 1] + up[x] + down[x]) / 4;
                const int diag = (up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1]) / 4;
                const int across = (mid[x - 1] + mid[x + 1]) / 2, vertical = (up[x] + down[x]) / 2;
                const bool evenRow = (y & 1) == 0, evenColumn = (x & 1) == 0;
                if (evenRow && evenColumn) {
                    r = c, g = orth, b = diag;
                } else if (!evenRow && !evenColumn) {
                    r = diag, g = orth, b = c;
                } else if (evenRow) {
                    r = across, g = c, b = vertical;
                } else {
                    r = vertical, g = c, b = across;
                }
            } else {
                bilinear(raw, w, h, x, y, r, g, b);
            }
            row[3 * x] = lut[std::min(b, 4095)];
            row[3 * x + 1] = lut[std::min(g, 4095)];
            row[3 * x + 2] = lut[std::min(r, 4095)];
        }
        for (std::size_t i = 3 * static_cast<std::size_t>(w); i < stride; ++i) row[i] = 0;
    }
}

}  // namespace bench
