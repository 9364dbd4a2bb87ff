// Whole developments through the vector forms give the bytes of the portable rows, on every
// instruction set of the vector kernels this processor runs: every colour kind, interpolation,
// binning, filter switch, output form, depth, rectangle, picture setting and the defect
// corrections, with the luminance kept for sdp_get_ydata and the white-balance measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "develix/Develix.h"
#include "develix/src/VectorRows.h"
#include "develix/tests/DevelixTestSupport.h"
#include "ulvolib/image/testing/VectorTargets.h"

namespace {

using namespace develix_test;

constexpr int kW = 150, kH = 90;

struct Case {
    const char* name;
    int code;
    int kind;  // 0: the device's own
    int interpolation, binning;
    int rect[4];
    int form;  // 2: DIB through sdp_sd2dib, 3 .. 6 the packed forms
    int depth;
    bool defects;
    int lpfSwitch;  // -1: the device's own, else the h_lpf_sw bits
    int chroma, hue, contrast, brightness, enh;
};

// Edges, texture and noise, and a dark corner and a bright one where the clamps take effect.
std::vector<uint16_t> scene(int depth) {
    const int top = depth == 12 ? 4095 : 1023;
    uint32_t seed = 1234;
    return frame(kW, kH, [&](int x, int y) -> uint16_t {
        seed = seed * 1664525u + 1013904223u;
        int v = (x * 7 + y * 5) % 600 + ((x / 11 + y / 5) % 2) * 250 + static_cast<int>(seed >> 25) + ((x & 1) ? 70 : -30);
        if (x < 20 && y < 15) v = static_cast<int>(seed >> 29);
        if (x > 130 && y > 75) v = 1023 - static_cast<int>(seed >> 28);
        return static_cast<uint16_t>(std::clamp(v * top / 1023, 0, top));
    });
}

// A column, a diagonal and scattered single defects.
std::vector<uint8_t> defects() {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < kH; ++y) points.push_back({41, y});
    for (int k = 0; k < 40; ++k) points.push_back({70 + k, 10 + k});
    for (int y : {3, 30, 31, 60, 88})
        for (int x : {2, 77, 78, 148}) points.push_back({x, y});
    return defectRecord(points, kW, kH);
}

struct Output {
    std::vector<uint8_t> bytes;
    std::vector<int16_t> ydata;
    int32_t ydataRc = 0;
    int32_t gains[3] = {0, 0, 0};
    bool operator==(const Output& o) const {
        return bytes == o.bytes && ydata == o.ydata && ydataRc == o.ydataRc && std::equal(gains, gains + 3, o.gains);
    }
};

Output develop(const Case& c) {
    Session s(c.code);
    useFrame(s.h, kW, kH);
    if (c.kind) sdp_set_colorf(s.h, c.kind);
    sdp_set_depth(s.h, c.depth);
    sdp_set_interpolate_type(s.h, c.interpolation);
    sdp_set_binning_type(s.h, c.binning);
    if (c.lpfSwitch >= 0) sdp_set_h_lpf_sw(s.h, 3, c.lpfSwitch);
    if (c.chroma) sdp_set_chroma(s.h, c.chroma);
    if (c.hue) sdp_set_hue(s.h, c.hue);
    if (c.contrast) sdp_set_contrast(s.h, c.contrast);
    if (c.brightness) sdp_set_brightness(s.h, c.brightness);
    if (c.enh) sdp_set_enh(s.h, c.enh);
    if (c.defects) {
        EXPECT_EQ(sdp_set_defect(s.h, defects().data()), 0);
    }
    sdp_set_btype(s.h, c.form);
    const std::vector<uint16_t> raw = scene(c.depth);
    Output out;
    EXPECT_EQ(sdp_get_frame_wb(s.h, raw.data(), out.gains), 0);
    sdp_set_brect(s.h, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    const int div = c.binning ? 2 : 1;
    const int w = c.rect[2] / div, h = c.rect[3] / div;
    out.bytes.assign(dibStride(w) * h * 2 + 64, 0xAB);
    if (c.form == 2) {
        EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), bitmapHeader(w, h).data(), out.bytes.data()), 0);
    } else {
        EXPECT_EQ(sdp_sd2rgb(s.h, raw.data(), out.bytes.data()), 0);
    }
    out.ydata.assign(static_cast<std::size_t>(kW) * kH, 0);
    out.ydataRc = sdp_get_ydata(s.h, w, h, out.ydata.data());
    return out;
}

TEST(VectorDevelopment, EveryDevelopmentGivesThePortableBytesOnEveryInstructionSet) {
    const Case cases[] = {
        {"default", 9, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, -1, 0, 0, 0, 0, 0},
        {"default, 12 bits, defects, rectangle", 7, 0, 0, 0, {5, 7, 131, 70}, 2, 12, true, -1, 0, 0, 0, 0, 0},
        {"default, matrix, low-pass only", 1, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, 2, 0, 0, 0, 0, 0},
        {"default, detail only, enhancement 3", 5, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, 1, 0, 0, 0, 0, 3},
        {"default, no filters", 9, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, 0, 0, 0, 0, 0, 0},
        {"default, picture settings", 9, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, -1, 90, 20, 150, 12, 5},
        {"default, saturation, 16-bit levels", 8, 0, 0, 0, {0, 0, kW, kH}, 6, 10, false, -1, 0, 0, 0, 0, 0},
        {"type 1", 9, 0, 1, 0, {0, 0, kW, kH}, 2, 10, false, -1, 0, 0, 0, 0, 0},
        {"type 1, 12 bits, defects, rectangle", 7, 0, 1, 0, {3, 9, 140, 76}, 2, 12, true, -1, 0, 0, 0, 0, 0},
        {"type 2", 9, 0, 2, 0, {0, 0, kW, kH}, 2, 10, false, -1, 0, 0, 0, 0, 0},
        {"type 2, 12 bits, defects, packed 48-bit", 7, 0, 2, 0, {0, 0, kW, kH}, 6, 12, true, -1, 0, 0, 0, 0, 0},
        {"binning 1", 1, 0, 0, 1, {0, 0, kW, kH}, 2, 10, true, -1, 0, 0, 0, 0, 0},
        {"binning 1, type 2", 9, 0, 2, 1, {2, 4, 140, 80}, 2, 10, false, -1, 0, 0, 0, 0, 0},
        {"binning 2 (cells)", 1, 0, 0, 2, {0, 0, kW, kH}, 2, 10, true, -1, 0, 0, 0, 0, 0},
        {"four colours, smoothing 1 2 1 and its detail", 3, 0, 0, 0, {0, 0, kW, kH}, 2, 10, false, 3, 0, 0, 0, 0, 0},
        {"four colours, low-pass, packed 8-bit", 4, 0, 0, 0, {0, 4, kW, 80}, 3, 10, false, -1, 0, 0, 0, 0, 0},
        {"mono", 9, 3, 0, 0, {0, 0, kW, kH}, 2, 10, true, -1, 0, 0, 0, 0, 0},
        {"mono, type 1 smoothing, packed 16-bit", 9, 3, 1, 0, {0, 0, kW, kH}, 4, 10, false, -1, 0, 0, 0, 0, 0},
        {"mono, binning 1", 9, 3, 0, 1, {0, 0, kW, kH}, 2, 10, true, -1, 0, 0, 0, 0, 0},
        {"type 1, packed 24-bit", 9, 0, 1, 0, {0, 0, kW, kH}, 5, 10, false, -1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        develix::usePortableRows(true);
        const Output portable = develop(c);
        develix::usePortableRows(false);
        ulvo_test::forEachVectorTarget([&] { EXPECT_TRUE(develop(c) == portable); });
    }
}

}  // namespace
