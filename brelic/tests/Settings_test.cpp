// Settings: accepted values, refusals, the registers they send, and white balance through
// Develix.
#include "brelic/tests/BrelicTestSupport.h"

namespace {

using brelic_test::BrelicTest;

TEST_F(BrelicTest, SettersAcceptRefuseAndSendTheirRegisters) {
  const int32_t h = pcb_open(context, 1);
  ASSERT_GT(h, 0);
  const int32_t board = brelic::liveContext()->boardHandle;
  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  };
  const int32_t gains[3] = {0x20000, 0x10000, 0x30000};
  const Case cases[] = {
      {"fsize above the type", pcb_set_fsize(h, 1281, 1024), SDP_ERR_RANGE},
      {"chroma 2.0", pcb_set_chroma(h, 0x20000), 0},
      {"chroma above 2.0", pcb_set_chroma(h, 0x20200), SDP_ERR_RANGE},
      {"chroma negative", pcb_set_chroma(h, -0x10000), SDP_ERR_RANGE},
      {"hue 460", pcb_set_hue(h, 460 * 256), 0},
      {"hue 461", pcb_set_hue(h, 461 * 256), SDP_ERR_RANGE},
      {"brightness 256", pcb_set_brightness(h, 256), SDP_ERR_RANGE},
      {"contrast above 64000", pcb_set_contrast(h, 64001 << 9), SDP_ERR_RANGE},
      {"gain 3 dB", pcb_set_gain(h, 3), SDP_ERR_VALUE},
      {"gamma index 1", pcb_set_gamma(h, 1), SDP_ERR_VALUE},
      {"knee 2", pcb_set_knee(h, 2), SDP_ERR_VALUE},
      {"colour kind 4", pcb_set_colorf(h, 4), SDP_ERR_ARG},
      {"output form 3", pcb_set_btype(h, 3), SDP_ERR_VALUE},
      {"output form 1", pcb_set_btype(h, 1), 0},
      {"lpf 2", pcb_set_lpf(h, 2), SDP_ERR_RANGE},
      {"matrix switch 2", pcb_set_rgbmatrix(h, 2), SDP_ERR_VALUE},
      {"alignment 2", pcb_set_alignment(h, 2), SDP_ERR_VALUE},
      {"enhancement 3", pcb_set_enh(h, 3), SDP_ERR_VALUE},
      {"rectangle outside", pcb_set_brect(h, 1, 0, 1280, 1024), SDP_ERR_RANGE},
      {"gains", pcb_set_rgbgain(h, gains), 0},
      {"tone table of a null handle", pcb_get_lut(0), SDP_ERR_ARG},
      {"tone table", pcb_get_lut(h), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(pcb_get_chroma(h), 0x20000);
  EXPECT_EQ(pcb_get_hue(h), 460 * 256);
  EXPECT_EQ(pcb_get_btype(h), 1);
  EXPECT_EQ(hooks.reg(board, 0x9c), 255);   // chroma 256 is sent as at most 255
  EXPECT_EQ(hooks.reg(board, 0xa0), 2047);  // 460 x 1600 / 256 above 2047
  EXPECT_EQ(hooks.reg(board, 0x74), 255);   // gain 2.0 (256) sent as 255
  EXPECT_EQ(hooks.reg(board, 0x7c), 255);
  EXPECT_EQ(hooks.reg(board, 0x78), 128);

  // Hue -100 (stored) is sent as -100 x 1600 / 256 + 4096.
  ASSERT_EQ(pcb_set_hue(h, -100 * 256), 0);
  EXPECT_EQ(hooks.reg(board, 0xa0), 3471);
  ASSERT_EQ(pcb_set_hue(h, -461 * 256), 0);
  EXPECT_EQ(hooks.reg(board, 0xa0), 0x800);
  // Low-pass 0 on a primary-mosaic handle stays 1; on a monochrome one it is taken.
  ASSERT_EQ(pcb_set_lpf(h, 0), 0);
  EXPECT_EQ(pcb_get_lpf(h), 1);
  EXPECT_EQ(hooks.reg(board, 0x28), 1);
  ASSERT_EQ(pcb_set_colorf(h, 3), 0);
  ASSERT_EQ(pcb_set_lpf(h, 0), 0);
  EXPECT_EQ(hooks.reg(board, 0x28), 0);
  EXPECT_EQ(hooks.reg(board, 0x14), 3);
  // Enhancement step 6 is gain 512, sent as 511.
  ASSERT_EQ(pcb_set_enh(h, 6), 0);
  EXPECT_EQ(pcb_get_enh(h), 6);
  EXPECT_EQ(hooks.reg(board, 0x80), 511);
  EXPECT_EQ(hooks.reg(board, 0x8c), 511);
  ASSERT_EQ(pcb_set_gain(h, 12), 0);
  EXPECT_EQ(pcb_get_gain(h), 12);
  EXPECT_EQ(hooks.reg(board, 0xb4), 512);
  ASSERT_EQ(pcb_set_brightness(h, -1), 0);
  EXPECT_EQ(hooks.reg(board, 0xb8), 4095);
  ASSERT_EQ(pcb_set_alignment(h, 1), 0);
  EXPECT_EQ(hooks.reg(board, -1), 1);

  uint8_t limits[6] = {1, 2, 3, 0, 5, 6};
  EXPECT_EQ(pcb_set_awblimit(h, limits), SDP_ERR_VALUE);
  limits[3] = 4;
  EXPECT_EQ(pcb_set_awblimit(h, limits), 0);
  uint8_t back[6] = {};
  EXPECT_EQ(pcb_get_awblimit(h, back), 0);
  EXPECT_EQ(std::memcmp(back, limits, 6), 0);

  const int32_t in[3] = {0x20000, 0x10000, 0x10000};
  int32_t out[3] = {};
  EXPECT_EQ(pcb_rb2rgbgain(h, in, out), 0);
  EXPECT_EQ(out[0], 0x1b374);
  EXPECT_EQ(out[1], 0xd9ba);
  EXPECT_EQ(pcb_rb2rgbgain(h, nullptr, out), SDP_ERR_ARG);
}

TEST(BrelicToneTable, EightBitGammaCurveOfTheBoard) {
  brelic::Handle h;
  std::vector<uint32_t> lut(1024);
  brelic::buildBoardLut(h, lut.data());  // gain 0 dB, gamma 0.7, knee on
  EXPECT_EQ(lut[16 + 511], 232u * 0x10101u);
  EXPECT_EQ(lut[1023], 254u * 0x10101u);
  EXPECT_EQ(lut[16], 12u * 0x10101u);
  EXPECT_EQ(lut[0], 1u * 0x10101u);
  // Knee off at 12 dB: the gamma curve keeps rising past L = 127 up to the ceiling.
  h.gain = 512;
  h.knee = 0;
  brelic::buildBoardLut(h, lut.data());
  EXPECT_GT(lut[16 + 140] & 0xff, lut[16 + 128] & 0xff);
  EXPECT_EQ(lut[1023] & 0xff, 254u);
  // Gamma 1.0: a straight line from the pedestal.
  h = brelic::Handle{};
  h.gammaIndex = 0;
  brelic::buildBoardLut(h, lut.data());
  EXPECT_EQ(lut[16 + 511] & 0xff, 232u);
  EXPECT_EQ(lut[16 + 255] & 0xff, static_cast<uint32_t>(255.0 * 220 / 511 + 12.5));
}

TEST_F(BrelicTest, WhiteBalanceIsMeasuredByDevelix) {
  const int w = 128, hgt = 128;
  const int32_t h = open(8, w, hgt);  // identity matrix, black offset 0
  int32_t gains[3] = {1, 2, 3};
  const std::vector<uint16_t> grey(w * hgt, 300);
  EXPECT_EQ(pcb_get_frame_wb(h, grey.data(), gains), 0);
  for (int32_t g : gains) EXPECT_EQ(g, 0x10000);
  EXPECT_EQ(pcb_get_area_wb(h, grey.data(), 8, 8, 0, 16, gains), 0);
  for (int32_t g : gains) EXPECT_EQ(g, 0x10000);
  EXPECT_EQ(pcb_get_area_wb(h, grey.data(), 120, 0, 16, 16, gains), SDP_ERR_RANGE);
  EXPECT_EQ(pcb_get_frame_wb(h, nullptr, gains), SDP_ERR_ARG);
  EXPECT_EQ(pcb_get_frame_wb2(h, grey.data(), nullptr), SDP_ERR_ARG);

  // A mosaic with strong red (pattern 3: red at column 1, row 0) asks for less red gain.
  std::vector<uint16_t> reddish(w * hgt);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x)
      reddish[y * w + x] = (x % 2 == 1 && y % 2 == 0) ? 500 : (x % 2 == 0 && y % 2 == 1) ? 300 : 350;
  ASSERT_EQ(pcb_get_area_wb(h, reddish.data(), 16, 16, 64, 64, gains), 0);
  EXPECT_LT(gains[0], gains[2]);
  EXPECT_EQ(pcb_get_frame_wb2(h, reddish.data(), gains), 0);
  EXPECT_EQ(gains[1], 0x10000);

  // A hot red pixel skews the area; listed as a defect (frame coordinates) it is corrected
  // before Develix measures.
  std::vector<uint16_t> hot = grey;
  hot[20 * w + 21] = 1000;
  ASSERT_EQ(pcb_get_area_wb(h, hot.data(), 16, 16, 16, 16, gains), 0);
  EXPECT_LT(gains[0], 0x10000);
  struct {
    sdp_defect_list head;
    uint16_t entries[2];
  } list{{{0, 0, 0}, 0, 1, 0, 0, 16}, {21, 20}};
  ASSERT_EQ(pcb_set_defect(h, &list), 0);
  ASSERT_EQ(pcb_get_area_wb(h, hot.data(), 16, 16, 16, 16, gains), 0);
  for (int32_t g : gains) EXPECT_EQ(g, 0x10000);
}

}  // namespace
