#include <gtest/gtest.h>

#include <vector>

#include "develix/Develix.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

// Code 9: identity colour matrix, black offset 0, R at column 1 of row 0 (filter pattern 3).
// Raw levels 300, 100, 400 on the default gamma curve give 164, 81, 198.
constexpr int kR = 164, kG = 81, kB = 198;

void expectPixel(const Dib& d, int x, int y, int r, int g, int b) {
    EXPECT_EQ(int{d.px(x, y)[2]}, r) << "R at " << x << "," << y;
    EXPECT_EQ(int{d.px(x, y)[1]}, g) << "G at " << x << "," << y;
    EXPECT_EQ(int{d.px(x, y)[0]}, b) << "B at " << x << "," << y;
}

TEST(DevelixDevelop, FlatColourEveryInterpolation) {
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        Session s(9);
        useFrame(s.h, 16, 16);
        sdp_set_interpolate_type(s.h, type);
        Dib d;
        ASSERT_EQ(develop(s.h, flatMosaic(16, 16, 1, 0, 300, 100, 400), 16, 16, d), 0);
        // The interpolations with their own margins are exact over the whole frame; the default
        // one is exact away from the left and right edges.
        const int x0 = type == 0 ? 6 : 0, x1 = type == 0 ? 12 : 16;
        for (int y = 0; y < 16; ++y)
            for (int x = x0; x < x1; ++x) expectPixel(d, x, y, kR, kG, kB);
    }
}

TEST(DevelixDevelop, MosaicPhaseFollowsFilterPattern) {
    const int phase[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int ptn = 1; ptn <= 4; ++ptn) {
        SCOPED_TRACE(ptn);
        Session s(9);
        useFrame(s.h, 16, 16);
        ASSERT_EQ(sdp_set_filter_ptn(s.h, ptn), 0);
        sdp_set_interpolate_type(s.h, 1);
        Dib d;
        ASSERT_EQ(develop(s.h, flatMosaic(16, 16, phase[ptn - 1][0], phase[ptn - 1][1], 300, 100, 400), 16, 16, d), 0);
        expectPixel(d, 7, 7, kR, kG, kB);
        expectPixel(d, 0, 15, kR, kG, kB);
    }
}

TEST(DevelixDevelop, Binning) {
    // Binning 1 adds four pixels: level 100 becomes 400 (198); binning 2 doubles: 200 (127).
    const int expected[3] = {0, 198, 127};
    const auto raw = flatMosaic(48, 48, 1, 0, 100, 100, 100);
    for (int type = 1; type <= 2; ++type) {
        SCOPED_TRACE(type);
        Session s(9);
        useFrame(s.h, 48, 48);
        sdp_set_binning_type(s.h, type);
        Dib full;
        EXPECT_EQ(develop(s.h, raw, 48, 48, full), SDP_ERR_BITMAP);
        Dib d;
        ASSERT_EQ(develop(s.h, raw, 24, 24, d), 0);
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x) expectPixel(d, x, y, expected[type], expected[type], expected[type]);
        // sdp_sd2rgb passes the full rectangle to the bitmap form, which binning cannot match.
        std::vector<uint8_t> out(dibStride(48) * 48);
        EXPECT_EQ(sdp_sd2rgb(s.h, raw.data(), out.data()), SDP_ERR_BITMAP);
        // An odd rectangle cannot be halved.
        sdp_set_brect(s.h, 0, 0, 47, 48);
        EXPECT_EQ(develop(s.h, raw, 23, 24, d), SDP_ERR_BITMAP);
        EXPECT_EQ(develop(s.h, raw, 24, 24, d), SDP_ERR_BITMAP);
    }
}

TEST(DevelixDevelop, MonoDibLayoutIsBottomUpWithPaddedRows) {
    Session s(9);
    useFrame(s.h, 5, 3);
    ASSERT_EQ(sdp_set_colorf(s.h, 3), 0);
    sdp_set_enh(s.h, 0);
    sdp_set_lpf(s.h, 0);
    // Rows of levels 0, 511 and 1007 map to 12, 232 and 254 on the default curve.
    const uint16_t rows[3] = {0, 511, 1007};
    const auto raw = frame(5, 3, [&](int, int y) { return rows[y]; });
    Dib d;
    ASSERT_EQ(develop(s.h, raw, 5, 3, d), 0);
    ASSERT_EQ(dibStride(5), 16u);
    const uint8_t expect[3] = {254, 232, 12};  // first row in memory is the bottom of the picture
    for (int r = 0; r < 3; ++r) {
        const uint8_t* row = d.bits.data() + 16 * r;
        for (int i = 0; i < 15; ++i) EXPECT_EQ(row[i], expect[r]) << "row " << r << " byte " << i;
        EXPECT_EQ(row[15], 0) << "padding of row " << r;
    }
    EXPECT_EQ(d.bits[48], 0xAB);  // nothing written past the bitmap
    EXPECT_EQ(sdp_get_filter_ptn(s.h), 1);
}

TEST(DevelixDevelop, UserTableLimitsDibAndByteForms) {
    Session s(9);
    useFrame(s.h, 6, 2);
    sdp_set_colorf(s.h, 3);
    sdp_set_enh(s.h, 0);
    sdp_set_lpf(s.h, 0);
    std::vector<uint16_t> table(1024, 0);
    table[16 + 1] = 255;  // level 1
    table[16 + 2] = 300;  // level 2
    ASSERT_EQ(sdp_set_lutdat(s.h, 1024, table.data()), 0);
    ASSERT_EQ(sdp_set_lut(s.h, 10), 0);
    const auto raw = frame(6, 2, [](int x, int) { return uint16_t(x % 3); });
    Dib d;
    ASSERT_EQ(develop(s.h, raw, 6, 2, d), 0);
    EXPECT_EQ(d.px(0, 0)[0], 1);    // 0 is written as 1
    EXPECT_EQ(d.px(1, 0)[0], 254);  // 255 as 254
    EXPECT_EQ(d.px(2, 0)[0], 254);  // the 8-bit forms are limited to 255 first

    ASSERT_EQ(sdp_set_btype(s.h, 3), 0);
    std::vector<uint8_t> y8(12, 0xAB);
    ASSERT_EQ(sdp_sd2rgb(s.h, raw.data(), y8.data()), 0);
    EXPECT_EQ(y8[0], 0);
    EXPECT_EQ(y8[1], 255);
    EXPECT_EQ(y8[2], 255);

    ASSERT_EQ(sdp_set_btype(s.h, 4), 0);  // 16-bit forms keep the table's values
    std::vector<uint16_t> y16(12);
    ASSERT_EQ(sdp_sd2rgb(s.h, raw.data(), y16.data()), 0);
    EXPECT_EQ(y16[1], 255);
    EXPECT_EQ(y16[2], 300);
    EXPECT_EQ(y16[7], 255);
}

TEST(DevelixDevelop, RgbFormsMatchTheBitmap) {
    Session s(9);
    useFrame(s.h, 16, 16);
    sdp_set_interpolate_type(s.h, 1);
    const auto raw = flatMosaic(16, 16, 1, 0, 300, 100, 400);
    ASSERT_EQ(sdp_set_btype(s.h, 5), 0);
    std::vector<uint8_t> rgb(16 * 16 * 3);
    ASSERT_EQ(sdp_sd2rgb(s.h, raw.data(), rgb.data()), 0);
    EXPECT_EQ(rgb[0], kR);
    EXPECT_EQ(rgb[1], kG);
    EXPECT_EQ(rgb[2], kB);
    EXPECT_EQ(rgb[3 * 255 + 2], kB);
    ASSERT_EQ(sdp_set_btype(s.h, 3), 0);
    std::vector<uint8_t> y(16 * 16);
    ASSERT_EQ(sdp_sd2rgb(s.h, raw.data(), y.data()), 0);
    EXPECT_EQ(y[100], static_cast<int>(0.299 * kR + 0.587 * kG + 0.114 * kB));
    // The luminance of the last development is kept for sdp_get_ydata.
    std::vector<int16_t> yd(16 * 16);
    EXPECT_EQ(sdp_get_ydata(s.h, 15, 16, yd.data()), SDP_ERR_RANGE);
    ASSERT_EQ(sdp_get_ydata(s.h, 16, 16, yd.data()), 0);
    EXPECT_EQ(yd[100], y[100]);
    ASSERT_EQ(sdp_set_btype(s.h, 6), 0);  // 16-bit forms use the raw-like scale of the curve
    std::vector<uint16_t> rgb16(16 * 16 * 3);
    ASSERT_EQ(sdp_sd2rgb(s.h, raw.data(), rgb16.data()), 0);
    EXPECT_GT(rgb16[0], 255);
    EXPECT_GT(rgb16[2], rgb16[0]);
}

TEST(DevelixDevelop, ArgumentsAndSizes) {
    Session s(1);
    const std::vector<uint16_t> raw(1280 * 1024, 200);
    std::vector<uint8_t> bits(dibStride(1280) * 1024);
    const auto good = bitmapHeader(1280, 1024), shortOne = bitmapHeader(1280, 1023);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), shortOne.data(), bits.data()), SDP_ERR_BITMAP);
    EXPECT_EQ(sdp_sd2dib(0, raw.data(), good.data(), bits.data()), SDP_ERR_ARG);
    EXPECT_EQ(sdp_sd2dib(s.h, nullptr, good.data(), bits.data()), SDP_ERR_ARG);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), nullptr, bits.data()), SDP_ERR_ARG);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), good.data(), nullptr), SDP_ERR_ARG);
    EXPECT_EQ(sdp_sd2rgb(s.h, nullptr, bits.data()), SDP_ERR_ARG);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), good.data(), bits.data()), 0);
    // A smaller frame size leaves the old rectangle outside the frame: refused, nothing read.
    ASSERT_EQ(sdp_set_fsize(s.h, 640, 480), 0);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), good.data(), bits.data()), SDP_ERR_RANGE);
    ASSERT_EQ(sdp_set_btype(s.h, 5), 0);
    EXPECT_EQ(sdp_sd2rgb(s.h, raw.data(), bits.data()), SDP_ERR_RANGE);
    ASSERT_EQ(sdp_set_btype(s.h, 2), 0);
    ASSERT_EQ(sdp_set_fsize(s.h, 1280, 1024), 0);
    sdp_set_binning_type(s.h, 1);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), good.data(), bits.data()), SDP_ERR_BITMAP);
    const auto half = bitmapHeader(640, 512);
    EXPECT_EQ(sdp_sd2dib(s.h, raw.data(), half.data(), bits.data()), 0);
}

TEST(DevelixDevelop, OddWidthDevelopsToTheLastColumn) {
    Session s(9);
    useFrame(s.h, 15, 9);
    sdp_set_interpolate_type(s.h, 1);
    Dib d;
    ASSERT_EQ(develop(s.h, flatMosaic(15, 9, 1, 0, 300, 100, 400), 15, 9, d), 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 15; ++x) expectPixel(d, x, y, kR, kG, kB);
}

TEST(DevelixDevelop, ColourStageSettings) {
    const auto raw = flatMosaic(16, 16, 1, 0, 300, 100, 400);
    Dib d;
    {
        // Chroma 0 leaves a grey picture of the luminance.
        Session s(9);
        useFrame(s.h, 16, 16);
        sdp_set_interpolate_type(s.h, 1);
        ASSERT_EQ(sdp_set_chroma(s.h, 0), 0);
        ASSERT_EQ(develop(s.h, raw, 16, 16, d), 0);
        const int y = static_cast<int>(0.299 * kR + 0.587 * kG + 0.114 * kB + 0.5);
        expectPixel(d, 8, 8, y, y, y);
    }
    {
        // Without the colour matrix a grey mosaic stays grey on a type with a strong matrix.
        Session s(1);
        useFrame(s.h, 16, 16);
        sdp_set_interpolate_type(s.h, 1);
        const auto grey = flatMosaic(16, 16, 1, 0, 300, 300, 300);
        ASSERT_EQ(develop(s.h, grey, 16, 16, d), 0);
        EXPECT_NE(d.px(8, 8)[0], d.px(8, 8)[2]);
        ASSERT_EQ(sdp_set_rgbmatrix(s.h, 0), 0);
        ASSERT_EQ(develop(s.h, grey, 16, 16, d), 0);
        EXPECT_EQ(d.px(8, 8)[0], d.px(8, 8)[2]);
        EXPECT_EQ(d.px(8, 8)[1], d.px(8, 8)[2]);
    }
    {
        // Devices 8 and 9 turn a pixel with two colours above the saturation level white.
        Session s(9);
        useFrame(s.h, 16, 16);
        sdp_set_interpolate_type(s.h, 1);
        std::vector<uint16_t> table(1024, 0);
        table[16 + 300] = 255;
        table[16 + 100] = 252;
        table[16 + 400] = 10;
        sdp_set_lutdat(s.h, 1024, table.data());
        sdp_set_lut(s.h, 10);
        ASSERT_EQ(develop(s.h, raw, 16, 16, d), 0);
        expectPixel(d, 8, 8, 254, 254, 254);
    }
}

TEST(DevelixDevelop, FourColourRowsAreShifted) {
    Session s(4);
    useFrame(s.h, 32, 16);
    const auto raw = frame(32, 16, [](int, int) { return uint16_t(400); });
    Dib d;
    ASSERT_EQ(develop(s.h, raw, 32, 16, d), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x : {0, 1, 2, 29, 30, 31}) expectPixel(d, x, y, 0, 0, 0);
        EXPECT_GT(d.px(15, y)[1], 0);
    }
}

}  // namespace
