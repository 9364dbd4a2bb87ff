#include <gtest/gtest.h>

#include <vector>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

constexpr int32_t kOne = 0x10000;

TEST(DevelixWhiteBalance, UniformGreyGivesUnitGains) {
    // Level 300 on device 9: every working sample is 428, inside the band 160 to 850.
    Session s(9);
    const std::vector<uint16_t> raw(640 * 480, 300);
    int32_t g[3] = {};
    ASSERT_EQ(sdp_get_frame_wb(s.h, raw.data(), g), 0);
    EXPECT_EQ(g[0], kOne);
    EXPECT_EQ(g[1], kOne);
    EXPECT_EQ(g[2], kOne);
    ASSERT_EQ(sdp_get_area_wb(s.h, raw.data(), 100, 100, 64, 64, g), 0);
    EXPECT_EQ(g[0], kOne);
    EXPECT_EQ(g[2], kOne);
}

TEST(DevelixWhiteBalance, FlatColourFieldGivesRatioToLuminance) {
    // R 200, G 300, B 400 above black: gains 128 * 300 / 200 = 192 and 128 * 300 / 400 = 96.
    Session s(9);
    useFrame(s.h, 96, 96);
    sdp_set_interpolate_type(s.h, 1);
    const auto raw = flatMosaic(96, 96, 1, 0, 200, 300, 400);
    int32_t g[3] = {};
    ASSERT_EQ(sdp_get_frame_wb(s.h, raw.data(), g), 0);
    EXPECT_EQ(g[0], 192 << 9);
    EXPECT_EQ(g[1], 128 << 9);
    EXPECT_EQ(g[2], 96 << 9);
    ASSERT_EQ(sdp_get_area_wb(s.h, raw.data(), 20, 20, 40, 30, g), 0);
    EXPECT_EQ(g[0], 192 << 9);
    EXPECT_EQ(g[1], 128 << 9);
    EXPECT_EQ(g[2], 96 << 9);
}

TEST(DevelixWhiteBalance, ColourBarsMeasuredBarByBar) {
    // Two bars: R 200, G 300, B 400 on the left and R 300, G 300, B 150 on the right.
    Session s(9);
    useFrame(s.h, 128, 128);
    sdp_set_interpolate_type(s.h, 1);
    const auto raw = frame(128, 128, [](int x, int y) -> uint16_t {
        const bool rx = (x & 1) == 1, ry = (y & 1) == 0;
        const bool left = x < 64;
        if (rx && ry) return left ? 200 : 300;
        if (!rx && !ry) return left ? 400 : 150;
        return 300;
    });
    int32_t g[3] = {};
    ASSERT_EQ(sdp_get_area_wb(s.h, raw.data(), 8, 8, 40, 100, g), 0);
    EXPECT_EQ(g[0], 192 << 9);
    EXPECT_EQ(g[1], 128 << 9);
    EXPECT_EQ(g[2], 96 << 9);
    ASSERT_EQ(sdp_get_area_wb(s.h, raw.data(), 76, 8, 40, 100, g), 0);
    EXPECT_EQ(g[0], 128 << 9);
    EXPECT_EQ(g[1], 128 << 9);
    EXPECT_EQ(g[2], 256 << 9);
}

TEST(DevelixWhiteBalance, TooFewSamplesOrDarkFramesGiveUnitGains) {
    Session s(9);
    useFrame(s.h, 48, 48);  // a measured region of 16 x 16 samples only
    const auto small = flatMosaic(48, 48, 1, 0, 200, 300, 400);
    int32_t g[3] = {};
    ASSERT_EQ(sdp_get_frame_wb(s.h, small.data(), g), 0);
    EXPECT_EQ(g[0], kOne);
    EXPECT_EQ(g[2], kOne);
    // A width of 0 gives 1.0.
    ASSERT_EQ(sdp_get_area_wb(s.h, small.data(), 10, 10, 0, 5, g), 0);
    EXPECT_EQ(g[0], kOne);
    // A dark frame never reaches the band of the second method.
    const std::vector<uint16_t> dark(48 * 48, 20);
    ASSERT_EQ(sdp_get_frame_wb2(s.h, dark.data(), g), 0);
    EXPECT_EQ(g[0], kOne);
    EXPECT_EQ(g[1], kOne);
    EXPECT_EQ(g[2], kOne);
}

TEST(DevelixWhiteBalance, SecondMethodStaysWithinItsLimits) {
    Session s(1);
    useFrame(s.h, 256, 256);
    sdp_set_interpolate_type(s.h, 1);
    const auto raw = flatMosaic(256, 256, 1, 0, 150, 250, 120);
    int32_t g[3] = {};
    ASSERT_EQ(sdp_get_frame_wb2(s.h, raw.data(), g), 0);
    uint8_t lim[6];
    sdp_get_awblimit(s.h, lim);
    const int r = g[0] >> 9, b = g[2] >> 9;
    EXPECT_EQ(g[1], kOne);
    EXPECT_GE(r, lim[0]);
    EXPECT_LE(r, lim[1]);
    EXPECT_GE(b, lim[2]);
    EXPECT_LE(b, lim[3]);
    EXPECT_NE(g[0], 255 << 9);  // it moved from the start
}

TEST(DevelixWhiteBalance, ArgumentsAndMonochrome) {
    Session s(9);
    useFrame(s.h, 64, 64);
    const std::vector<uint16_t> raw(64 * 64, 300);
    int32_t g[3] = {};
    EXPECT_EQ(sdp_get_frame_wb(0, raw.data(), g), SDP_ERR_ARG);
    EXPECT_EQ(sdp_get_frame_wb(s.h, nullptr, g), SDP_ERR_ARG);
    EXPECT_EQ(sdp_get_frame_wb2(s.h, raw.data(), nullptr), SDP_ERR_ARG);
    EXPECT_EQ(sdp_get_area_wb(s.h, raw.data(), -1, 0, 4, 4, g), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_get_area_wb(s.h, raw.data(), 60, 0, 5, 4, g), SDP_ERR_RANGE);
    EXPECT_EQ(sdp_get_area_wb(s.h, raw.data(), 0, 0, 4, 65, g), SDP_ERR_RANGE);
    sdp_set_colorf(s.h, 3);
    g[0] = g[1] = g[2] = 0;
    EXPECT_EQ(sdp_get_frame_wb(s.h, raw.data(), g), 0);
    EXPECT_EQ(g[0], kOne);
    EXPECT_EQ(g[1], kOne);
    EXPECT_EQ(g[2], kOne);
    EXPECT_EQ(sdp_get_frame_wb2(s.h, raw.data(), g), 0);
    EXPECT_EQ(sdp_get_area_wb(s.h, raw.data(), 0, 0, 8, 8, g), 0);
    EXPECT_EQ(g[2], kOne);
}

}  // namespace
