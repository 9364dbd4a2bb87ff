// Helpers shared by the development library tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "develix/Develix.h"

namespace develix_test {

// One context with one open handle, closed at the end of the test.
struct Session {
    int32_t ctx = 0;
    int32_t h = 0;
    explicit Session(int code, int slots = 4) {
        static const int kCallerData = 1;
        ctx = sdc_init(slots, &kCallerData, nullptr);
        h = sdp_open(ctx, code);
    }
    ~Session() { sdc_term(ctx); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// A 40-byte bitmap header of the given size, 24 bits per pixel.
inline std::vector<uint8_t> bitmapHeader(int32_t w, int32_t h) {
    std::vector<uint8_t> hdr(40, 0);
    const int32_t size = 40;
    const int16_t planes = 1, bits = 24;
    std::memcpy(hdr.data(), &size, 4);
    std::memcpy(hdr.data() + 4, &w, 4);
    std::memcpy(hdr.data() + 8, &h, 4);
    std::memcpy(hdr.data() + 12, &planes, 2);
    std::memcpy(hdr.data() + 14, &bits, 2);
    return hdr;
}

inline std::size_t dibStride(int w) { return (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3}; }

// A raw frame whose sample at (x, y) is f(x, y).
inline std::vector<uint16_t> frame(int w, int h, const std::function<uint16_t(int, int)>& f) {
    std::vector<uint16_t> raw(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) raw[static_cast<std::size_t>(y) * w + x] = f(x, y);
    return raw;
}

// A primary mosaic of flat colour: (r, g, b) levels with R at (px, py) of every 2 x 2 cell.
inline std::vector<uint16_t> flatMosaic(int w, int h, int px, int py, uint16_t r, uint16_t g, uint16_t b) {
    return frame(w, h, [=](int x, int y) -> uint16_t {
        const bool rx = (x & 1) == px, ry = (y & 1) == py;
        if (rx && ry) return r;
        if (!rx && !ry) return b;
        return g;
    });
}

// Sets the frame size and a full-frame rectangle.
inline void useFrame(int32_t h, int w, int ht) {
    sdp_set_fsize(h, w, ht);
    sdp_set_brect(h, 0, 0, w, ht);
}

struct Dib {
    int w = 0, h = 0;
    std::vector<uint8_t> bits;
    // Pixel (x, y) counted from the top of the picture, as B, G, R.
    const uint8_t* px(int x, int y) const { return bits.data() + (h - 1 - y) * dibStride(w) + 3 * x; }
};

// A defect list of `points` (x, y) in a reference frame of w x h, as sdp_set_defect takes it.
inline std::vector<uint8_t> defectRecord(const std::vector<std::pair<int, int>>& points, int w, int h) {
    std::vector<uint8_t> rec(20 + 4 * points.size(), 0);
    auto put = [&](std::size_t off, uint16_t v) { std::memcpy(&rec[off], &v, 2); };
    put(6, static_cast<uint16_t>(4 * points.size()));
    put(8, static_cast<uint16_t>(points.size()));
    put(10, static_cast<uint16_t>(w));
    put(12, static_cast<uint16_t>(h));
    put(14, 20);
    for (std::size_t i = 0; i < points.size(); ++i) {
        put(20 + 4 * i, static_cast<uint16_t>(points[i].first));
        put(22 + 4 * i, static_cast<uint16_t>(points[i].second));
    }
    return rec;
}

inline int32_t develop(int32_t h, const std::vector<uint16_t>& raw, int w, int ht, Dib& out) {
    out.w = w;
    out.h = ht;
    out.bits.assign(dibStride(w) * ht + 16, 0xAB);
    const auto hdr = bitmapHeader(w, ht);
    return sdp_sd2dib(h, raw.data(), hdr.data(), out.bits.data());
}

}  // namespace develix_test
