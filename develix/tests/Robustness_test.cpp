// Random combinations of settings, sizes, rectangles and defect lists on small frames: every
// development and measurement finishes with success or a refusal code, never a crash (run the
// suite with TORMAVEX_SANITIZE to check memory use as well).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    int operator()(int lo, int hi) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return lo + static_cast<int>(s % static_cast<uint64_t>(hi - lo + 1));
    }
};

TEST(DevelixRobustness, RandomSettingsDevelopOrRefuseCleanly) {
    Rng rnd;
    const int lutKinds[4] = {4, 7, 9, 10}, dresModes[5] = {0, 2, 3, 6, 11};
    for (int iter = 0; iter < 120; ++iter) {
        SCOPED_TRACE(iter);
        const int code = rnd(1, 10);  // code 11 is large; its paths are those of code 7
        Session s(code);
        ASSERT_GT(s.h, 0);
        const int w = rnd(1, std::min(sdp_get_width(s.h), 48)), ht = rnd(1, std::min(sdp_get_height(s.h), 40));
        ASSERT_EQ(sdp_set_fsize(s.h, w, ht), 0);
        const int rw = rnd(0, w), rh = rnd(0, ht);
        const int rx = rnd(0, w - rw), ry = rnd(0, ht - rh);
        ASSERT_EQ(sdp_set_brect(s.h, rx, ry, rw, rh), 0);
        sdp_set_depth(s.h, rnd(0, 1) ? 10 : 12);
        sdp_set_colorf(s.h, rnd(1, 3));
        sdp_set_interpolate_type(s.h, rnd(0, 2));
        sdp_set_binning_type(s.h, rnd(0, 2));
        sdp_set_filter_ptn(s.h, rnd(1, 4));
        sdp_set_lut(s.h, lutKinds[rnd(0, 3)]);
        sdp_set_dres(s.h, dresModes[rnd(0, 4)]);
        sdp_set_dres_custom(s.h, rnd(0, 300), rnd(0, 300), rnd(601, 2000));
        sdp_set_custom_lut(s.h, rnd(-10, 5000), rnd(-10, 5000), rnd(-50, 300));
        sdp_set_gamma(s.h, 2 * rnd(0, 2));
        sdp_set_knee(s.h, rnd(0, 1));
        sdp_set_gain(s.h, 6 * rnd(0, 2));
        sdp_set_chroma(s.h, rnd(0, 0x20000));
        sdp_set_hue(s.h, rnd(-460, 460) * 256);
        sdp_set_contrast(s.h, rnd(0, 300) << 9);
        sdp_set_brightness(s.h, rnd(-255, 255));
        sdp_set_h_lpf_sw(s.h, 3, rnd(0, 3));
        sdp_set_enh(s.h, 2 * rnd(0, 3));
        const int32_t gains[3] = {rnd(0, 0x80000), rnd(0, 0x80000), rnd(0, 0x80000)};
        sdp_set_rgbgain(s.h, gains);
        std::vector<uint16_t> lut(4096);
        for (auto& v : lut) v = static_cast<uint16_t>(rnd(0, 65535));
        sdp_set_lutdat(s.h, rnd(0, 1) ? 1024 : 4096, lut.data());
        std::vector<uint8_t> dsp(512);
        for (auto& v : dsp) v = static_cast<uint8_t>(rnd(0, 255));
        const uint16_t db = static_cast<uint16_t>(6 * rnd(0, 2));
        std::memcpy(&dsp[64], &db, 2);
        sdp_set_dsp_param(s.h, dsp.data());
        const int nd = rnd(0, 30);
        if (nd > 0) {
            std::vector<uint8_t> rec(20 + 4 * nd);
            const uint16_t hdr[8] = {0, 0, 0, uint16_t(4 * nd), uint16_t(nd), uint16_t(rnd(0, 200)), uint16_t(rnd(0, 200)), 20};
            std::memcpy(rec.data(), hdr, 16);
            for (int i = 0; i < nd; ++i) {
                const uint16_t p[2] = {uint16_t(rnd(0, 250)), uint16_t(rnd(0, 250))};
                std::memcpy(&rec[20 + 4 * i], p, 4);
            }
            ASSERT_EQ(sdp_set_defect(s.h, rec.data()), 0);
        }
        std::vector<uint16_t> raw(static_cast<std::size_t>(w) * ht);
        for (auto& v : raw) v = static_cast<uint16_t>(rnd(0, 4095));

        const bool binning = sdp_get_binning_type(s.h) != 0;
        const int bw = binning ? rw / 2 : rw, bh = binning ? rh / 2 : rh;
        Dib d;
        const int32_t rc = develop(s.h, raw, bw, bh, d);
        if (binning && ((rw & 1) || (rh & 1)))
            EXPECT_EQ(rc, SDP_ERR_BITMAP);
        else
            EXPECT_EQ(rc, 0);
        sdp_set_btype(s.h, rnd(3, 6));
        std::vector<uint8_t> out(6 * static_cast<std::size_t>(rw) * rh + 8);
        const int32_t rc2 = sdp_sd2rgb(s.h, raw.data(), out.data());
        EXPECT_TRUE(rc2 == 0 || rc2 == SDP_ERR_BITMAP);
        int32_t g[3];
        EXPECT_EQ(sdp_get_frame_wb(s.h, raw.data(), g), 0);
        EXPECT_EQ(sdp_get_frame_wb2(s.h, raw.data(), g), 0);
        EXPECT_EQ(sdp_get_area_wb(s.h, raw.data(), rx, ry, rw, rh, g), 0);
        std::vector<int16_t> yd(static_cast<std::size_t>(w) * ht);
        EXPECT_EQ(sdp_get_ydata(s.h, w, ht, yd.data()), 0);
    }
}

// Frames of fewer rows and columns than the filters reach: a development depends on the frame
// alone, not on what an earlier, larger frame left in the handle's rows.
TEST(DevelixRobustness, TinyFramesDevelopTheSameAfterAnotherFrame) {
    for (const int type : {0, 1, 2}) {
        for (const auto& [w, ht] : {std::pair{3, 2}, {5, 7}, {8, 3}, {2, 9}}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << w << "x" << ht);
            const auto mosaic = frame(w, ht, [](int x, int y) { return static_cast<uint16_t>(100 + 97 * x + 211 * y); });
            const auto other = frame(24, 24, [](int x, int y) { return static_cast<uint16_t>(1000 - 13 * x * y); });
            Dib fresh, after;
            {
                Session s(1);
                sdp_set_interpolate_type(s.h, type);
                useFrame(s.h, w, ht);
                ASSERT_EQ(develop(s.h, mosaic, w, ht, fresh), 0);
            }
            Session s(1);
            sdp_set_interpolate_type(s.h, type);
            useFrame(s.h, 24, 24);
            ASSERT_EQ(develop(s.h, other, 24, 24, after), 0);
            useFrame(s.h, w, ht);
            ASSERT_EQ(develop(s.h, mosaic, w, ht, after), 0);
            EXPECT_EQ(after.bits, fresh.bits);
        }
    }
}

}  // namespace
