#include "bench/develix/PlainDevelopment.h"

#include <algorithm>
#include <cstddef>

namespace bench {

namespace {

// R, G, B of the pixel at (x, y) of an R G / G B mosaic by bilinear interpolation, from the
// pixel's sample and the means of its neighbours: the four orthogonal ones, the four diagonal
// ones, the two left and right and the two above and below.
inline void bilinear(int x, int y, int c, int orth, int diag, int across, int down, int& r, int& g, int& b) {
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

// The sample at (x, y), the coordinates mirrored into the frame at its edges.
inline int at(const uint16_t* raw, int w, int h, int x, int y) {
    x = x < 0 ? -x : (x >= w ? 2 * w - 2 - x : x);
    y = y < 0 ? -y : (y >= h ? 2 * h - 2 - y : y);
    return raw[static_cast<std::size_t>(y) * w + x];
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
                bilinear(x, y, mid[x], (mid[x - 1] + mid[x + 1] + up[x] + down[x]) / 4,
                         (up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1]) / 4, (mid[x - 1] + mid[x + 1]) / 2,
                         (up[x] + down[x]) / 2, r, g, b);
            } else {
                auto s = [&](int dx, int dy) { return at(raw, w, h, x + dx, y + dy); };
                bilinear(x, y, s(0, 0), (s(-1, 0) + s(1, 0) + s(0, -1) + s(0, 1)) / 4,
                         (s(-1, -1) + s(1, -1) + s(-1, 1) + s(1, 1)) / 4, (s(-1, 0) + s(1, 0)) / 2,
                         (s(0, -1) + s(0, 1)) / 2, r, g, b);
            }
            row[3 * x] = lut[std::min(b, 4095)];
            row[3 * x + 1] = lut[std::min(g, 4095)];
            row[3 * x + 2] = lut[std::min(r, 4095)];
        }
        for (std::size_t i = 3 * static_cast<std::size_t>(w); i < stride; ++i) row[i] = 0;
    }
}

}  // namespace bench
