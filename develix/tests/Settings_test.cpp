#include <gtest/gtest.h>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using develix_test::Session;


TEST(DevelixLifecycle, ContextAndHandles) {
    static const int data = 1;
    EXPECT_EQ(sdc_init(0, &data, nullptr), SDP_ERR_ARG);
    EXPECT_EQ(sdc_init(1, nullptr, nullptr), SDP_ERR_ARG);
    const int32_t ctx = sdc_init(1, &data, nullptr);
    ASSERT_GT(ctx, 0);
    EXPECT_LT(static_cast<uint32_t>(ctx), 0xffff0000u);
    EXPECT_EQ(sdp_open(ctx, 12), SDP_ERR_DEVICE);
    EXPECT_EQ(sdp_open(0, 1), SDP_ERR_ARG);
    const int32_t h = sdp_open(ctx, 1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(sdp_open(ctx, 2), SDP_ERR_NO_SLOT);
    EXPECT_EQ(sdp_get_width(h), 1280);  // the first handle still works
    EXPECT_EQ(sdp_close(0), SDP_ERR_ARG);
    EXPECT_EQ(sdp_close(h), 0);
    EXPECT_EQ(sdp_close(h), SDP_ERR_NOT_HELD);
    EXPECT_EQ(sdp_get_width(h), SDP_ERR_ARG);
    const int32_t h2 = sdp_open(ctx, 11);
    ASSERT_GT(h2, 0);
    EXPECT_NE(h2, h);
    EXPECT_EQ(sdc_term(ctx), 0);
    // The handle went with its context.
    EXPECT_EQ(sdp_get_width(h2), SDP_ERR_ARG);
    EXPECT_EQ(sdp_close(h2), SDP_ERR_NOT_HELD);
    EXPECT_EQ(sdc_term(ctx), SDP_ERR_ARG);
    EXPECT_EQ(sdc_cs(), 0);
    EXPECT_EQ(sdc_ref(5), 1);
    EXPECT_STREQ(TormavexVersion(), "1.3.2.0");
}

}  // namespace

// Each scalar setting: its default, and per attempted value the setter's result and what the
// getter reports afterwards (a refused value leaves the setting unchanged).
struct Attempt {
    int32_t value;
    int32_t result;
    int32_t after;
};
struct ScalarCase {
    const char* name;
    int32_t (*set)(int32_t, int32_t);
    int32_t (*get)(int32_t);
    int32_t byDefault;
    std::vector<Attempt> attempts;
};

TEST(DevelixSettings, ScalarDefaultsRangesAndRefusals) {
    constexpr int32_t R = SDP_ERR_RANGE, V = SDP_ERR_VALUE, A = SDP_ERR_ARG;
    const std::vector<ScalarCase> cases = {
        {"chroma", sdp_set_chroma, sdp_get_chroma, 0x10000, {{0x20000, 0, 0x20000}, {0x20200, R, 0x20000}, {-0x10000, R, 0x20000}, {0, 0, 0}}},
        {"hue", sdp_set_hue, sdp_get_hue, 0, {{460 * 256, 0, 460 * 256}, {461 * 256, R, 460 * 256}, {-461 * 256, 0, -461 * 256}, {-462 * 256, R, -461 * 256}}},
        {"brightness", sdp_set_brightness, sdp_get_brightness, 0, {{255, 0, 255}, {256, R, 255}, {-255, 0, -255}, {-256, R, -255}}},
        {"contrast", sdp_set_contrast, sdp_get_contrast, 0x10000, {{64000 << 9, 0, 64000 << 9}, {64001 << 9, R, 64000 << 9}, {-1, R, 64000 << 9}}},
        {"gain", sdp_set_gain, sdp_get_gain, 0, {{6, 0, 6}, {12, 0, 12}, {3, V, 12}, {0, 0, 0}}},
        {"gamma", sdp_set_gamma, sdp_get_gamma, 2, {{0, 0, 0}, {4, 0, 4}, {1, V, 4}, {3, V, 4}}},
        {"knee", sdp_set_knee, sdp_get_knee, 1, {{0, 0, 0}, {2, V, 0}, {1, 0, 1}}},
        {"btype", sdp_set_btype, sdp_get_btype, 2, {{1, V, 2}, {6, 0, 6}, {7, V, 6}, {3, 0, 3}}},
        {"filter_ptn", sdp_set_filter_ptn, sdp_get_filter_ptn, 3, {{4, 0, 4}, {0, V, 4}, {5, V, 4}, {1, 0, 1}}},
        {"enh", sdp_set_enh, sdp_get_enh, 4, {{6, 0, 6}, {0, 0, 0}, {3, V, 0}, {2, 0, 2}}},
        {"rgbmatrix", sdp_set_rgbmatrix, sdp_get_rgbmatrix, 1, {{0, 0, 0}, {2, V, 0}}},
        {"dres", sdp_set_dres, sdp_get_dres, 0, {{11, 0, 11}, {4, V, 11}, {2, 0, 2}, {6, 0, 6}, {3, 0, 3}}},
        {"lut", sdp_set_lut, sdp_get_lut, 4, {{9, 0, 9}, {5, V, 9}, {7, 0, 7}, {10, 0, 10}}},
        {"depth", sdp_set_depth, sdp_get_depth, 10, {{12, 12, 12}, {11, A, 12}, {10, 10, 10}}},
        {"interpolate_type", sdp_set_interpolate_type, sdp_get_interpolate_type, 0, {{7, 0, 7}, {-3, 0, -3}}},
        {"binning_type", sdp_set_binning_type, sdp_get_binning_type, 0, {{2, 0, 2}, {9, 0, 9}}},
        {"colorf", sdp_set_colorf, sdp_get_colorf, 1, {{0, V, 1}, {4, V, 1}, {2, 0, 2}, {3, 0, 3}}},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(1);
        ASSERT_GT(s.h, 0);
        EXPECT_EQ(c.get(s.h), c.byDefault);
        for (const Attempt& a : c.attempts) {
            SCOPED_TRACE(a.value);
            EXPECT_EQ(c.set(s.h, a.value), a.result);
            EXPECT_EQ(c.get(s.h), a.after);
        }
        EXPECT_EQ(c.get(0), A);
        EXPECT_EQ(c.set(0, c.byDefault), A);
    }
}

TEST(DevelixSettings, FrameSizeAndRectangle) {
    Session s(1);
    EXPECT_EQ(sdp_get_brect_w(s.h), 1280);
    EXPECT_EQ(sdp_set_fsize(s.h, 1281, 1024), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_fsize(s.h, -1, 10), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_fsize(s.h, 640, 480), 0);
    EXPECT_EQ(sdp_get_width(s.h), 640);
    EXPECT_EQ(sdp_get_brect_w(s.h), 1280);  // the rectangle does not follow the frame size
    EXPECT_EQ(sdp_set_brect(s.h, 0, 0, 1280, 1024), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_brect(s.h, 600, 0, 41, 480), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_brect(s.h, -1, 0, 10, 10), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_brect(s.h, 0x7fffffff, 0, 2, 2), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_set_brect(s.h, 600, 400, 40, 80), 0);
    EXPECT_EQ(sdp_get_brect_x(s.h), 600);
    EXPECT_EQ(sdp_get_brect_y(s.h), 400);
    EXPECT_EQ(sdp_get_brect_h(s.h), 80);

    Session big(11);
    EXPECT_EQ(sdp_get_width(big.h), 2624);
    EXPECT_EQ(sdp_get_brect_w(big.h), 2560);
    EXPECT_EQ(sdp_get_brect_h(big.h), 1920);
}

TEST(DevelixSettings, DependentSettings) {
    Session s(1);
    // Depth also moves the custom curve's top.
    EXPECT_EQ(sdp_get_custom_dmax(s.h), 1023);
    EXPECT_EQ(sdp_set_depth(s.h, 12), 12);
    EXPECT_EQ(sdp_get_custom_dmax(s.h), 4000);
    EXPECT_EQ(sdp_set_depth(s.h, 10), 10);
    EXPECT_EQ(sdp_get_custom_dmax(s.h), 1096);
    EXPECT_EQ(sdp_set_custom_lut(s.h, 700, -5, 3), 0);
    EXPECT_EQ(sdp_get_custom_dmin(s.h), 700);
    EXPECT_EQ(sdp_get_custom_dmax(s.h), -5);
    EXPECT_EQ(sdp_get_custom_gamma(s.h), 3);

    // The four-colour enhancement step 6 is 384.
    EXPECT_EQ(sdp_set_colorf(s.h, 2), 0);
    EXPECT_EQ(sdp_get_rgbmatrix(s.h), 1);
    EXPECT_EQ(sdp_set_enh(s.h, 6), 0);
    EXPECT_EQ(sdp_get_enh(s.h), 6);
    EXPECT_EQ(sdp_set_colorf(s.h, 1), 0);
    EXPECT_EQ(sdp_get_enh(s.h), SDP_ERR_VALUE);  // 384 means nothing for a primary mosaic
    EXPECT_EQ(sdp_set_colorf(s.h, 3), 0);
    EXPECT_EQ(sdp_get_rgbmatrix(s.h), 0);

    // lpf drives both chroma low-pass bits; the bits can be set one by one.
    EXPECT_EQ(sdp_get_h_lpf_sw(s.h), 3);
    EXPECT_EQ(sdp_set_h_lpf_sw(s.h, 1, 0), 2);
    EXPECT_EQ(sdp_set_h_lpf_sw(s.h, 0, 5), 3);
    EXPECT_EQ(sdp_set_lpf(s.h, 0), 0);
    EXPECT_EQ(sdp_get_h_lpf_sw(s.h), 0);
    EXPECT_EQ(sdp_set_lpf(s.h, 1), 0);
    EXPECT_EQ(sdp_get_h_lpf_sw(s.h), 3);
}

TEST(DevelixSettings, ArraySettings) {
    Session s(1);
    int32_t gains[3] = {0x18000, 0x10000, 0x8000}, back[3];
    EXPECT_EQ(sdp_set_rgbgain(s.h, gains), 0);
    EXPECT_EQ(sdp_get_rgbgain(s.h, back), 0);
    EXPECT_EQ(back[0], 0x18000);
    EXPECT_EQ(back[2], 0x8000);
    EXPECT_EQ(sdp_set_rgbgain(s.h, nullptr), SDP_ERR_ARG);
    gains[0] = 0x101ff;  // seven fractional bits are kept
    sdp_set_rgbgain(s.h, gains);
    sdp_get_rgbgain(s.h, back);
    EXPECT_EQ(back[0], 0x10000);

    int32_t m[9], sf = 0;
    EXPECT_EQ(sdp_get_rgbmatdat_sf(s.h, m, &sf), 0);
    EXPECT_EQ(m[0], 169);
    EXPECT_EQ(m[5], -70);
    EXPECT_EQ(sf, 128);
    const int32_t zero[9] = {};
    EXPECT_EQ(sdp_set_rgbmatdat(s.h, zero), SDP_ERR_VALUE);
    EXPECT_EQ(sdp_set_rgbmatdat_sf(s.h, zero, 0), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_rgbmatdat_sf(s.h, zero, 64), 0);  // accepted here
    sdp_get_rgbmatdat_sf(s.h, m, &sf);
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(sf, 64);

    uint8_t lim[6];
    EXPECT_EQ(sdp_get_awblimit(s.h, lim), 0);
    EXPECT_EQ(lim[0], 168);
    EXPECT_EQ(lim[1], 255);
    const int16_t words[6] = {100, 300, 50, 200, 60, 250};
    EXPECT_EQ(sdp_set_awblimit2(s.h, words), 0);
    EXPECT_EQ(sdp_get_awblimit(s.h, lim), 0);
    EXPECT_EQ(lim[1], 255);  // 300 reads as 255
    int16_t w2[6];
    sdp_get_awblimit2(s.h, w2);
    EXPECT_EQ(w2[1], 300);
    const uint8_t withZero[6] = {1, 2, 0, 4, 5, 6};
    EXPECT_EQ(sdp_set_awblimit(s.h, withZero), SDP_ERR_VALUE);
    // A pair whose minimum is not below its maximum is refused and changes nothing.
    const uint8_t crossed[6] = {200, 100, 10, 20, 30, 40};
    EXPECT_EQ(sdp_set_awblimit(s.h, crossed), SDP_ERR_VALUE);
    const int16_t equal[6] = {10, 20, 30, 40, 50, 50};
    EXPECT_EQ(sdp_set_awblimit2(s.h, equal), SDP_ERR_VALUE);
    sdp_get_awblimit2(s.h, w2);
    EXPECT_EQ(w2[0], 100);
    EXPECT_EQ(w2[5], 250);

    std::vector<uint16_t> table(4096, 7), out(4096, 0);
    int32_t count = -1;
    EXPECT_EQ(sdp_get_lutdat(s.h, &count, out.data()), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sdp_set_lutdat(s.h, 1000, table.data()), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_lutdat(s.h, 1024, nullptr), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_lutdat(s.h, 4096, table.data()), 0);
    EXPECT_EQ(sdp_get_lutdat(s.h, &count, out.data()), 0);
    EXPECT_EQ(count, 4096);
    EXPECT_EQ(out[4095], 7);

    std::vector<uint8_t> lin(788), linBack(788);
    for (std::size_t i = 0; i < lin.size(); ++i) lin[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(sdp_set_linearprm(s.h, lin.data()), 0);
    EXPECT_EQ(sdp_get_linearprm(s.h, linBack.data()), 0);
    EXPECT_EQ(lin, linBack);
}

TEST(DevelixSettings, DynamicRangeCustomValues) {
    Session s(1);
    int32_t a, b, c;
    EXPECT_EQ(sdp_get_dres_custom(s.h, &a, &b, &c), 0);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(sdp_set_dres_custom(s.h, 10, 20, 29), SDP_ERR_ARG);
    // c = a + b would make the expansion curve divide by zero: refused.
    EXPECT_EQ(sdp_set_dres_custom(s.h, 10, 20, 30), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_dres_custom(s.h, -5, 5, 7), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_dres_custom(s.h, 0, 0, 0), 0);  // all zero selects the plain curve
    EXPECT_EQ(sdp_set_dres_custom(s.h, 10, 20, 31), 0);
    sdp_get_dres_custom(s.h, &a, &b, &c);
    EXPECT_EQ(c, 31);
}

TEST(DevelixSettings, FourColourParameterArea) {
    Session s(4);
    EXPECT_EQ(sdp_get_colorf(s.h), 2);
    EXPECT_EQ(sdp_get_filter_ptn(s.h), 1);
    std::vector<uint8_t> area(512, 0);
    for (int i = 0; i < 12; ++i) {
        const int32_t v = (i + 1) * 512 + 300;  // rounds toward zero to i + 1
        std::memcpy(&area[16 + 4 * i], &v, 4);
    }
    const int16_t rec6[4] = {0, 40, -80, 12};
    std::memcpy(&area[96], rec6, sizeof rec6);
    uint16_t db = 6;
    std::memcpy(&area[64], &db, 2);
    EXPECT_EQ(sdp_set_dsp_param(s.h, area.data()), 0);
    std::vector<uint8_t> back(512);
    EXPECT_EQ(sdp_get_dsp_param(s.h, back.data()), 0);
    EXPECT_EQ(area, back);
    db = 5;
    std::memcpy(&area[64], &db, 2);
    EXPECT_EQ(sdp_set_dsp_param(s.h, area.data()), SDP_ERR_VALUE);
    EXPECT_EQ(sdp_set_dsp_param(s.h, nullptr), SDP_ERR_ARG);
    EXPECT_EQ(sdp_set_gain(s.h, 7), SDP_ERR_VALUE);
    EXPECT_EQ(sdp_set_gain(s.h, 6), 0);
}

TEST(DevelixGainNotation, Conversions) {
    int32_t out[3];
    const int32_t unit[3] = {0x10000, 0x10000, 0x10000};
    EXPECT_EQ(sdp_rb2rgbgain(0, unit, out), 0);
    EXPECT_EQ(out[0], 0xffff);
    EXPECT_EQ(out[1], 0xffff);
    EXPECT_EQ(out[2], 0xffff);
    const int32_t twoR[3] = {0x20000, 0, 0x10000};
    sdp_rb2rgbgain(0, twoR, out);
    EXPECT_EQ(out[0], 0x1b374);
    EXPECT_EQ(out[1], 0xd9ba);
    EXPECT_EQ(out[2], 0xd9ba);
    const int32_t zeroB[3] = {0x20000, 0, 0};
    sdp_rb2rgbgain(0, zeroB, out);
    EXPECT_EQ(out[0], 0x10000);
    EXPECT_EQ(out[2], 0x10000);

    const int32_t rgb[3] = {0x30000, 0x20000, 0x10000};
    out[1] = 1234;
    EXPECT_EQ(sdp_rgb2rbgain(0, rgb, out), 0);
    EXPECT_EQ(out[0], 0x18000);
    EXPECT_EQ(out[1], 1234);  // untouched
    EXPECT_EQ(out[2], 0x8000);
    const int32_t zeroG[3] = {5, 0, 6};
    sdp_rgb2rbgain(0, zeroG, out);
    EXPECT_EQ(out[0], 0x10000);
    EXPECT_EQ(out[2], 0x10000);
}
