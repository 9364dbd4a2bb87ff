// Fingerprints of developments under settings other than the defaults: defects, rectangles
// with odd offsets, odd frame sizes, picture settings, tone-curve kinds, output forms, colour
// matrices, filter switches, monochrome and four-colour handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

std::vector<uint16_t> texturedMosaic(uint32_t seed, int w, int h, int maxLevel) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-60, 60), pick(0, 199);
    return frame(w, h, [&](int x, int y) -> uint16_t {
        if (pick(rng) == 0) return static_cast<uint16_t>(maxLevel);
        const int base = maxLevel / 10 + ((x + 2 * y) * maxLevel) / (4 * (w + h)) + ((x / 6 + y / 5) % 3) * (maxLevel / 9);
        const int colour = ((x + y) & 1) ? 0 : ((x & 1) ? maxLevel / 7 : -maxLevel / 11);
        return static_cast<uint16_t>(std::clamp(base + colour + noise(rng), 0, maxLevel));
    });
}

uint64_t fnv1aFrom(const uint8_t* p, std::size_t n, uint64_t v = 1469598103934665603ull) {
    for (std::size_t i = 0; i < n; ++i) v = (v ^ p[i]) * 1099511628211ull;
    return v;
}

// A defect list of `n` entries in a 64 x 64 reference frame, clustered so that neighbouring
// defects and frame edges occur.
std::vector<uint8_t> clusteredDefectList(int n) {
    std::vector<uint8_t> bytes(16 + 4 * n, 0);
    sdp_defect_list hdr{};
    hdr.count = static_cast<uint16_t>(n);
    hdr.ref_width = 64;
    hdr.ref_height = 64;
    hdr.first_offset = 16;
    std::memcpy(bytes.data(), &hdr, sizeof hdr);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pos(0, 63), near(-2, 2);
    int x = 10, y = 10;
    for (int i = 0; i < n; ++i) {
        if (i % 4 == 0) {
            x = pos(rng);
            y = pos(rng);
        } else {
            x = std::clamp(x + near(rng), 0, 63);
            y = std::clamp(y + near(rng), 0, 63);
        }
        const uint16_t e[2] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
        std::memcpy(bytes.data() + 16 + 4 * i, e, 4);
    }
    const uint16_t corners[4][2] = {{0, 0}, {63, 63}, {1, 62}, {32, 0}};
    for (int i = 0; i < 4 && i < n; ++i) std::memcpy(bytes.data() + 16 + 4 * i, corners[i], 4);
    return bytes;
}

struct SettingsCase {
    const char* name;
    int code;
    int w, h;                  // frame size
    int rx, ry, rw, rh;        // rectangle
    int form;                  // output form; 2 = sdp_sd2dib
    std::function<void(int32_t)> set;
    uint64_t hash;
};

void none(int32_t) {}

const std::vector<SettingsCase>& settingsCases() {
    static const std::vector<SettingsCase> cases = {
        {"defects default", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { auto d = clusteredDefectList(40); sdp_set_defect(h, d.data()); }, 0x9035c5465d4c7d7dull},
        {"defects type 1", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { auto d = clusteredDefectList(40); sdp_set_defect(h, d.data()); sdp_set_interpolate_type(h, 1); }, 0xba0ba9692e485bc0ull},
        {"defects type 2", 5, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { auto d = clusteredDefectList(40); sdp_set_defect(h, d.data()); sdp_set_interpolate_type(h, 2); }, 0xecea879396e7933dull},
        {"defects binning 2", 7, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { auto d = clusteredDefectList(40); sdp_set_defect(h, d.data()); sdp_set_binning_type(h, 2); }, 0x227471c6bd5ff9b5ull},
        {"defects mono", 9, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { auto d = clusteredDefectList(40); sdp_set_defect(h, d.data()); sdp_set_colorf(h, 3); }, 0xd69b4304ca0f227dull},
        {"rectangle odd offset", 5, 64, 64, 3, 5, 48, 40, 2, none, 0xa7b8e3baea895f7bull},
        {"rectangle odd offset type 1", 5, 64, 64, 7, 1, 50, 58, 2, [](int32_t h) { sdp_set_interpolate_type(h, 1); }, 0xb5486d53930d78d0ull},
        {"rectangle odd offset type 2", 5, 64, 64, 1, 3, 61, 57, 2, [](int32_t h) { sdp_set_interpolate_type(h, 2); }, 0x9e6cd0dd8fddd01dull},
        {"rectangle binning 1", 1, 64, 64, 2, 4, 48, 40, 2, [](int32_t h) { sdp_set_binning_type(h, 1); }, 0x4f5f485b0b08938aull},
        {"rectangle binning 2", 1, 64, 64, 6, 2, 52, 44, 2, [](int32_t h) { sdp_set_binning_type(h, 2); }, 0xf5e357e62dfd0129ull},
        {"odd frame default", 1, 63, 61, 0, 0, 63, 61, 2, none, 0x28ae7bad9ab5b29ull},
        {"odd frame type 1", 1, 63, 61, 0, 0, 63, 61, 2, [](int32_t h) { sdp_set_interpolate_type(h, 1); }, 0x52e28624b74ad351ull},
        {"odd frame type 2", 1, 63, 61, 0, 0, 63, 61, 2, [](int32_t h) { sdp_set_interpolate_type(h, 2); }, 0xa8e2eb74c36cc67aull},
        {"small frame", 1, 20, 18, 0, 0, 20, 18, 2, none, 0x5de7ea6b4348fe7dull},
        {"contrast brightness", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_contrast(h, 170 << 9); sdp_set_brightness(h, 12); }, 0x922f74f1563aa0e0ull},
        {"chroma", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_chroma(h, 200 << 9); }, 0x8476735da0d607abull},
        {"chroma 0", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_chroma(h, 0); }, 0x919941fdb8de3a0aull},
        {"hue", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_hue(h, 70 << 8); }, 0x6ef30296ad4e8d93ull},
        {"every picture setting", 11, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_depth(h, 12); sdp_set_hue(h, -120 << 8); sdp_set_chroma(h, 90 << 9); sdp_set_contrast(h, 100 << 9); sdp_set_brightness(h, -20); }, 0xfb346f1d59cf0737ull},
        {"saturation picture settings", 8, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_hue(h, 30 << 8); sdp_set_contrast(h, 140 << 9); }, 0x4969a9c050f97f7eull},
        {"gain 12 dB gamma 0.45 no knee", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_gain(h, 12); sdp_set_gamma(h, 4); sdp_set_knee(h, 0); }, 0x12362c40d702aab7ull},
        {"lut 7 dres 2", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_lut(h, 7); sdp_set_dres(h, 2); }, 0x1095a9a8259144e1ull},
        {"lut 7 dres 6 depth 12", 7, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_depth(h, 12); sdp_set_lut(h, 7); sdp_set_dres(h, 6); }, 0xfe6b812a33abe709ull},
        {"lut 9", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_lut(h, 9); }, 0x9bcd496e9ecfda7full},
        {"lut 10", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) {
             std::vector<uint16_t> t(1024);
             for (int i = 0; i < 1024; ++i) t[i] = static_cast<uint16_t>((i * 37) % 256);
             sdp_set_lut(h, 10);
             sdp_set_lutdat(h, 1024, t.data()); }, 0x240150ec571550ceull},
        {"form 3", 1, 64, 64, 0, 0, 64, 64, 3, [](int32_t h) { sdp_set_btype(h, 3); }, 0x6302eb9628dc234bull},
        {"form 4", 1, 64, 64, 0, 0, 64, 64, 4, [](int32_t h) { sdp_set_btype(h, 4); }, 0xadebd195ed988933ull},
        {"form 5", 1, 64, 64, 0, 0, 64, 64, 5, [](int32_t h) { sdp_set_btype(h, 5); }, 0xbc76063d4b67d1c0ull},
        {"form 6", 1, 64, 64, 0, 0, 64, 64, 6, [](int32_t h) { sdp_set_btype(h, 6); }, 0x1abfde377e8e8cc9ull},
        {"form 6 depth 12 lut 7", 7, 64, 64, 0, 0, 64, 64, 6, [](int32_t h) { sdp_set_depth(h, 12); sdp_set_btype(h, 6); sdp_set_lut(h, 7); sdp_set_dres(h, 3); }, 0x52128ed5dfe1980eull},
        {"form 6 lut 10", 1, 64, 64, 0, 0, 64, 64, 6, [](int32_t h) {
             std::vector<uint16_t> t(1024);
             for (int i = 0; i < 1024; ++i) t[i] = static_cast<uint16_t>(i * 61);
             sdp_set_btype(h, 6);
             sdp_set_lut(h, 10);
             sdp_set_lutdat(h, 1024, t.data()); }, 0xc21415637164e985ull},
        {"form 4 four colour", 3, 64, 64, 0, 0, 64, 64, 4, [](int32_t h) { sdp_set_btype(h, 4); }, 0x102a2f8a9dea1356ull},
        {"form 5 binning 1", 1, 64, 64, 0, 0, 64, 64, 5, [](int32_t h) { sdp_set_btype(h, 5); sdp_set_binning_type(h, 1); }, 0x3f48f0caca5ae0c6ull},
        {"gains", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { const int32_t g[3] = {200, 128, 90}; sdp_set_rgbgain(h, g); }, 0x625ede33bfcec4ffull},
        {"no matrix", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_rgbmatrix(h, 0); }, 0x7d84bebbe6496d02ull},
        {"matrix scale 100", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { const int32_t m[9] = {120, -10, -10, -5, 110, -5, -20, -20, 140}; sdp_set_rgbmatdat_sf(h, m, 100); }, 0x74a26bf61666a09dull},
        {"wide matrix", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { const int32_t m[9] = {40000, -8000, 0, 0, 33000, 0, -1000, 0, 35000}; sdp_set_rgbmatdat_sf(h, m, 32768); }, 0x2efaff971332c385ull},
        {"detail only", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_h_lpf_sw(h, 3, 1); }, 0xafb80810904947cdull},
        {"chroma filter only", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_h_lpf_sw(h, 3, 2); }, 0x7b51108d8bd50768ull},
        {"no filters", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_h_lpf_sw(h, 3, 0); }, 0x16512ed809524e08ull},
        {"enhancement 6", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_enh(h, 6); }, 0x636bf6ee03ae4792ull},
        {"enhancement 0", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_enh(h, 0); }, 0x4b520aef6757ad7aull},
        {"enhancement 6 type 1 depth 12", 7, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_depth(h, 12); sdp_set_enh(h, 6); sdp_set_interpolate_type(h, 1); }, 0x6f641ebafd1026d7ull},
        {"lpf 0 type 1", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_lpf(h, 0); sdp_set_interpolate_type(h, 1); }, 0xbbd158e589761c05ull},
        {"lpf 0 binning 2", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_lpf(h, 0); sdp_set_binning_type(h, 2); }, 0x70859fd21f1c991aull},
        {"pattern 1", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_filter_ptn(h, 1); }, 0x2f3a4129d52e63f5ull},
        {"pattern 2 type 1", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_filter_ptn(h, 2); sdp_set_interpolate_type(h, 1); }, 0xe8c83773b45f8e20ull},
        {"pattern 4 type 2", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_filter_ptn(h, 4); sdp_set_interpolate_type(h, 2); }, 0xf7c84974ae61d24eull},
        {"pattern 4 binning 2", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_filter_ptn(h, 4); sdp_set_binning_type(h, 2); }, 0xef6ee9474609ce58ull},
        {"mono", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_colorf(h, 3); }, 0xe5dcaf40b16aa243ull},
        {"mono type 1 binning 1", 1, 64, 64, 0, 0, 64, 64, 2, [](int32_t h) { sdp_set_colorf(h, 3); sdp_set_interpolate_type(h, 1); sdp_set_binning_type(h, 1); }, 0xae9ad45539d774dbull},
        {"mono lpf 0 contrast form 4", 1, 64, 64, 0, 0, 64, 64, 4, [](int32_t h) { sdp_set_colorf(h, 3); sdp_set_lpf(h, 0); sdp_set_btype(h, 4); sdp_set_contrast(h, 150 << 9); }, 0xe78ca678732672fcull},
        {"four colour settings", 4, 64, 64, 2, 3, 58, 55, 2, [](int32_t h) { sdp_set_contrast(h, 160 << 9); sdp_set_hue(h, 40 << 8); const int32_t g[3] = {140, 128, 110}; sdp_set_rgbgain(h, g); }, 0xbc7c0bebdfc92cb6ull},
        {"four colour form 6", 3, 64, 64, 0, 0, 64, 64, 6, [](int32_t h) { sdp_set_btype(h, 6); sdp_set_chroma(h, 180 << 9); }, 0x65a41a2a6c1054ull},
    };
    return cases;
}

std::size_t outputBytes(int form, int w, int h) {
    switch (form) {
        case 3: return static_cast<std::size_t>(w) * h;
        case 4: return static_cast<std::size_t>(w) * h * 2;
        case 5: return static_cast<std::size_t>(w) * h * 3;
        case 6: return static_cast<std::size_t>(w) * h * 6;
        default: return dibStride(w) * h;
    }
}

// Develops one case; the output bytes and the luminance left for sdp_get_ydata.
std::vector<uint8_t> developCase(const SettingsCase& c) {
    Session s(c.code);
    const bool deep = c.code == 7 || c.code == 11;
    if (deep) sdp_set_depth(s.h, 12);
    sdp_set_fsize(s.h, c.w, c.h);
    c.set(s.h);
    EXPECT_EQ(sdp_set_brect(s.h, c.rx, c.ry, c.rw, c.rh), 0);
    const bool binning = sdp_get_binning_type(s.h) != 0;
    const int ow = binning ? c.rw / 2 : c.rw, oh = binning ? c.rh / 2 : c.rh;
    const int top = sdp_get_depth(s.h) == 12 ? 4095 : 1023;
    const auto raw = texturedMosaic(static_cast<uint32_t>(c.code * 31 + c.w), c.w, c.h, top);
    std::vector<uint8_t> out(outputBytes(c.form, ow, oh) + 16, 0xAB);
    int32_t rc;
    if (c.form == 2) {
        const auto hdr = bitmapHeader(ow, oh);
        rc = sdp_sd2dib(s.h, raw.data(), hdr.data(), out.data());
    } else {
        rc = sdp_sd2rgb(s.h, raw.data(), out.data());
    }
    EXPECT_EQ(rc, 0);
    if (ow == c.w && oh == c.h) {
        std::vector<int16_t> y(static_cast<std::size_t>(c.w) * c.h);
        EXPECT_EQ(sdp_get_ydata(s.h, c.w, c.h, y.data()), 0);
        const auto* bytes = reinterpret_cast<const uint8_t*>(y.data());
        out.insert(out.end(), bytes, bytes + y.size() * 2);
    }
    return out;
}

TEST(SettingsFingerprint, EverySettingKeepsItsOutputBytes) {
    for (const SettingsCase& c : settingsCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> out = developCase(c);
        const uint64_t got = fnv1aFrom(out.data(), out.size());
        EXPECT_EQ(got, c.hash) << std::hex << "0x" << got << "ull";
    }
}

}  // namespace
