// Frames developed on the software board: the calls Brelic makes, what comes out, and the
// refusals.
#include <sstream>

#include "brelic/tests/BrelicTestSupport.h"

namespace {

using brelic_test::BrelicTest;
using brelic_test::stride;

// The full programming sequence of a fresh code-1 handle with a 64 x 32 frame.
std::string programmingOf(int32_t board) {
  const std::pair<int, int> regs[] = {
      {0x00, 64}, {0x04, 32}, {0x0c, 4}, {0x10, 1023}, {0x14, 1}, {0x18, 128}, {0x1c, 8},
      {0x20, 8}, {0x24, 496}, {0x28, 1}, {0x2c, 16}, {0x30, 16}, {0x34, 1}, {0x38, 169},
      {0x3c, 482}, {0x40, 508}, {0x44, 494}, {0x48, 170}, {0x4c, 442}, {0x50, 1}, {0x54, 493},
      {0x58, 205}, {0x74, 128}, {0x78, 128}, {0x7c, 128}, {0x80, 256}, {0x84, 4}, {0x88, 2},
      {0x8c, 256}, {0x90, 4}, {0x94, 1023}, {0x98, 0}, {0x9c, 128}, {0xa0, 0}, {0xa4, 255},
      {0xa8, 0}, {0xac, 232}, {0xb0, 12}, {0xb4, 128}, {0xb8, 0}, {0xbc, 128}};
  std::ostringstream s;
  s << "ktrbSetAlignment(" << board << ", 0)\n";
  for (auto [reg, value] : regs) s << "ktrbSetParam(" << board << ", 0x" << std::hex << reg << std::dec << ", " << value << ")\n";
  s << "ktrbSetLUT(" << board << ")\n";
  s << "ktrbSetFPN(" << board << ", 0x280000, 1)\n";
  s << "ktrbSetFPN(" << board << ", 0x280000, 0)\n";
  return s.str();
}

TEST(BrelicCalls, InitOpenAndDevelopFollowTheBoardSequence) {
  brelic_test::BoardHooks hooks;
  brelic::setBoardFolder(BRELIC_TEST_BOARD_DIR);
  hooks.clear();
  hooks.recordOn(1);
  int data = 1;
  const int32_t ctx = pcb_init(4, &data, nullptr);
  ASSERT_GT(ctx, 0);
  const int32_t b = brelic::liveContext()->boardHandle;
  const std::string bs = std::to_string(b);
  EXPECT_EQ(hooks.take(), "ktrbOpen(0)\nktrbGetRevision(" + bs + ", 128)\nktrbAllocateMemory(" + bs +
                              ", 0x280000)\nktrbAllocateMemory(" + bs + ", 0x190000)\nktrbAllocateMemory(" +
                              bs + ", 0x3c0000)\n");
  const int32_t h = pcb_open(ctx, 1);
  ASSERT_GT(h, 0);
  ASSERT_EQ(pcb_set_fsize(h, 64, 32), 0);
  ASSERT_EQ(pcb_set_brect(h, 0, 0, 64, 32), 0);
  EXPECT_EQ(hooks.take(), "ktrbSetAlignment(" + bs + ", 0)\nktrbSetParam(" + bs + ", 0x0, 64)\nktrbSetParam(" +
                              bs + ", 0x4, 32)\n");
  const auto packed = board_test::pack10(std::vector<uint16_t>(64 * 32, 300));
  const auto hdr = brelic_test::bitmapHeader(64, 32);
  std::vector<uint8_t> bits(stride(64) * 32);
  ASSERT_EQ(pcb_rd2dib(h, packed.data(), hdr.data(), bits.data()), 0);
  const std::string convert = "ktrbConvert(" + bs + ", 0x190000, 0x3c0000)\n";
  EXPECT_EQ(hooks.take(), programmingOf(b) + convert);
  // The same handle again: the board is still programmed for it.
  ASSERT_EQ(pcb_rd2dib(h, packed.data(), hdr.data(), bits.data()), 0);
  EXPECT_EQ(hooks.take(), convert);
  // Two handles alternately: each frame reprograms the board.
  const int32_t h2 = pcb_open(ctx, 1);
  ASSERT_EQ(pcb_set_fsize(h2, 64, 32), 0);
  ASSERT_EQ(pcb_set_brect(h2, 0, 0, 64, 32), 0);
  hooks.clear();
  ASSERT_EQ(pcb_rd2dib(h2, packed.data(), hdr.data(), bits.data()), 0);
  EXPECT_EQ(hooks.take(), programmingOf(b) + convert);
  ASSERT_EQ(pcb_rd2dib(h, packed.data(), hdr.data(), bits.data()), 0);
  EXPECT_EQ(hooks.take(), programmingOf(b) + convert);
  // A setter on the handle that is not current: its register goes out at once, and the
  // current handle is programmed again before its next frame.
  ASSERT_EQ(pcb_set_brightness(h2, 10), 0);
  EXPECT_EQ(hooks.take(), "ktrbSetParam(" + bs + ", 0xb8, 10)\n");
  ASSERT_EQ(pcb_rd2dib(h, packed.data(), hdr.data(), bits.data()), 0);
  EXPECT_EQ(hooks.take(), programmingOf(b) + convert);
  // A setter on the current handle changes the board without a new programming.
  ASSERT_EQ(pcb_set_brightness(h, -10), 0);
  ASSERT_EQ(pcb_rd2dib(h, packed.data(), hdr.data(), bits.data()), 0);
  EXPECT_EQ(hooks.take(), "ktrbSetParam(" + bs + ", 0xb8, 4086)\n" + convert);
  hooks.recordOn(0);
  hooks.clear();
  EXPECT_EQ(pcb_term(ctx), 0);
  brelic::setBoardFolder("");
}

TEST_F(BrelicTest, WholeFrameAndRectanglesComeOutAsBottomUpBitmaps) {
  // Code 7: black offset 0; monochrome so that every pixel keeps its own level.
  const int w = 32, h = 8;
  const int32_t handle = open(7, w, h);
  ASSERT_EQ(pcb_set_colorf(handle, 3), 0);
  // Level 527 is tone-table entry L = 511: 232 with the default gamma 0.7 and knee on.
  std::vector<uint8_t> bits;
  ASSERT_EQ(develop(handle, std::vector<uint16_t>(w * h, 527), w, h, bits), 0);
  for (uint8_t v : bits) ASSERT_EQ(v, 232);
  std::vector<int16_t> y(w * h);
  ASSERT_EQ(pcb_get_ydata(handle, w, h, y.data()), 0);
  for (int16_t v : y) ASSERT_EQ(v, 232);
  EXPECT_EQ(pcb_get_ydata(handle, w, h - 1, y.data()), SDP_ERR_RANGE);
  EXPECT_EQ(pcb_get_ydata(handle, w, h, nullptr), SDP_ERR_ARG);

  // Rows of distinct levels: a 5 x 3 rectangle at (2, 4) is cut out with padded rows.
  std::vector<uint16_t> rows(w * h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) rows[r * w + x] = static_cast<uint16_t>(16 + 20 * r + x);
  ASSERT_EQ(pcb_set_brect(handle, 2, 4, 5, 3), 0);
  ASSERT_EQ(develop(handle, rows, 5, 3, bits), 0);
  ASSERT_EQ(bits.size(), 16u * 3);
  std::vector<uint8_t> whole;
  ASSERT_EQ(pcb_set_brect(handle, 0, 0, w, h), 0);
  ASSERT_EQ(develop(handle, rows, w, h, whole), 0);
  for (int j = 0; j < 3; ++j) {      // bitmap row j (bottom-up) is frame row 6 - j
    const int frameRow = 6 - j;
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(bits[16 * j + 3 * x + k], whole[(h - 1 - frameRow) * w * 3 + (2 + x) * 3 + k]);
    EXPECT_EQ(bits[16 * j + 15], 0);  // row padding
  }
  EXPECT_LT(whole[(h - 1) * w * 3], whole[0]);  // frame row 0 is darker and comes last
  // A header that does not match the rectangle.
  ASSERT_EQ(develop(handle, rows, w, h - 1, bits), SDP_ERR_BITMAP);
}

TEST_F(BrelicTest, FourColourSensorRowsAreShiftedByThreePixels) {
  const int w = 32, h = 4;
  const int32_t handle = open(4, w, h);
  std::vector<uint8_t> bits;
  ASSERT_EQ(develop(handle, std::vector<uint16_t>(w * h, 600), w, h, bits), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = bits.data() + stride(w) * y;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row[i], 0);
    for (int i = 3 * w - 9; i < 3 * w; ++i) EXPECT_EQ(row[i], 0);
    EXPECT_NE(row[9], 0);
  }
}

TEST_F(BrelicTest, DefectsAndFixedPatternReachTheBoard) {
  const int w = 32, h = 4;
  const int32_t handle = open(7, w, h);
  ASSERT_EQ(pcb_set_colorf(handle, 3), 0);
  std::vector<uint16_t> raw(w * h, 400);
  raw[1 * w + 10] = 1000;  // a hot pixel at (10, 1)
  struct {
    sdp_defect_list head;
    uint16_t entries[2];
  } list{{{0, 0, 0}, 0, 1, 0, 0, 16}, {10, 1}};
  ASSERT_EQ(pcb_set_defect(handle, &list), 0);
  const sdp_defect_list* own = pcb_get_defect(handle);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->count, 1);
  std::vector<uint8_t> bits;
  ASSERT_EQ(develop(handle, raw, w, h, bits), 0);
  const uint8_t* row1 = bits.data() + stride(w) * (h - 1 - 1);
  EXPECT_EQ(row1[10 * 3], row1[9 * 3]);  // corrected from its neighbours

  // Fixed-pattern table 1 is centred in the type's maximum frame (1280 x 1024).
  std::vector<int16_t> table(1280 * 1024, 0);
  const int ox = (1280 - w) / 2, oy = (1024 - h) / 2;
  for (int x = 0; x < w; ++x) table[(oy + 2) * 1280 + ox + x] = 100;  // frame row 2 darker
  ASSERT_EQ(pcb_set_fpn(handle, 1, table.data()), 0);
  ASSERT_EQ(develop(handle, raw, w, h, bits), 0);
  const uint8_t* row2 = bits.data() + stride(w) * (h - 1 - 2);
  const uint8_t* row3 = bits.data() + stride(w) * (h - 1 - 3);
  EXPECT_LT(row2[0], row3[0]);
  std::vector<int16_t> back(1280 * 1024);
  ASSERT_EQ(pcb_get_fpn(handle, back.data()), 0);
  EXPECT_EQ(back, table);
  ASSERT_EQ(pcb_set_fpn(handle, 0, nullptr), 0);  // reset: table 1 zero, table 2 at 512
  ASSERT_EQ(pcb_get_fpn2(handle, back.data()), 0);
  EXPECT_EQ(back[0], 512);
  ASSERT_EQ(develop(handle, raw, w, h, bits), 0);
  EXPECT_EQ(row2[0], row3[0]);
  EXPECT_EQ(pcb_set_fpn(handle, 1, nullptr), SDP_ERR_ARG);
}

TEST_F(BrelicTest, DefectsOfASensorAreaAreCorrectedAtTheirFramePixel) {
  // The list's reference frame is a 40 x 8 sensor area with the 32 x 4 frame in its middle
  // (4 columns and 2 rows beside it), as recordings list their defects.
  const int w = 32, h = 4;
  const int32_t handle = open(7, w, h);
  ASSERT_EQ(pcb_set_colorf(handle, 3), 0);
  std::vector<uint16_t> raw(w * h, 400);
  raw[1 * w + 10] = 1000;  // hot at frame pixel (10, 1): sensor pixel (14, 3)
  raw[2 * w + 20] = 1000;  // hot at frame pixel (20, 2): sensor pixel (24, 4)
  struct {
    sdp_defect_list head;
    uint16_t entries[6];
  } list{{{0, 0, 0}, 0, 3, 40, 8, 16}, {14, 3, 24, 4, 1, 0}};  // (1, 0) lies outside the frame
  ASSERT_EQ(pcb_set_defect(handle, &list), 0);
  EXPECT_EQ(pcb_get_defect(handle)->count, 3);
  std::vector<uint8_t> bits;
  ASSERT_EQ(develop(handle, raw, w, h, bits), 0);
  const uint8_t* row1 = bits.data() + stride(w) * (h - 1 - 1);
  const uint8_t* row2 = bits.data() + stride(w) * (h - 1 - 2);
  EXPECT_EQ(row1[10 * 3], row1[9 * 3]);
  EXPECT_EQ(row2[20 * 3], row2[19 * 3]);

  // An entry outside the reference area is refused; the list stays as it was.
  list.entries[4] = 40;
  EXPECT_EQ(pcb_set_defect(handle, &list), SDP_ERR_ARG);
  EXPECT_EQ(pcb_get_defect(handle)->count, 3);

  // A new frame size moves the frame in the area: the marks follow it at the next frame.
  const int h2 = 2;
  ASSERT_EQ(pcb_set_fsize(handle, w, h2), 0);
  ASSERT_EQ(pcb_set_brect(handle, 0, 0, w, h2), 0);
  std::vector<uint16_t> raw2(w * h2, 400);
  raw2[1 * w + 20] = 1000;  // sensor pixel (24, 4) is frame pixel (20, 1) now
  ASSERT_EQ(develop(handle, raw2, w, h2, bits), 0);
  const uint8_t* row = bits.data() + stride(w) * (h2 - 1 - 1);
  EXPECT_EQ(row[20 * 3], row[19 * 3]);
}

TEST_F(BrelicTest, RefusalsAndBoardFailures) {
  // Frames beyond the board's blocks (code 6 allows 1600 x 1200) are refused.
  const int32_t big = pcb_open(context, 6);
  ASSERT_GT(big, 0);
  std::vector<uint8_t> raw(1600 * 1200 * 10 / 8), bits(stride(1600) * 1200);
  auto hdr = brelic_test::bitmapHeader(1600, 1200);
  EXPECT_EQ(pcb_rd2dib(big, raw.data(), hdr.data(), bits.data()), SDP_ERR_ARG);
  ASSERT_EQ(pcb_set_fsize(big, 1280, 1024), 0);
  ASSERT_EQ(pcb_set_brect(big, 0, 0, 1280, 1024), 0);
  hdr = brelic_test::bitmapHeader(1280, 1024);
  EXPECT_EQ(pcb_rd2dib(big, raw.data(), hdr.data(), bits.data()), 0);
  // A rectangle left outside by a smaller frame size is refused, not read past the frame.
  ASSERT_EQ(pcb_set_fsize(big, 640, 480), 0);
  EXPECT_EQ(pcb_rd2dib(big, raw.data(), hdr.data(), bits.data()), SDP_ERR_ARG);

  // Defect entries outside the frame are refused and leave the list as it was.
  const int32_t handle = open(7, 32, 4);
  struct {
    sdp_defect_list head;
    uint16_t entries[4];
  } list{{{0, 0, 0}, 0, 2, 0, 0, 16}, {3, 1, 32, 0}};
  EXPECT_EQ(pcb_set_defect(handle, &list), SDP_ERR_ARG);
  EXPECT_EQ(pcb_get_defect(handle)->count, 0);
  list.entries[2] = 31;
  EXPECT_EQ(pcb_set_defect(handle, &list), 0);
  list.head.count = 0;
  EXPECT_EQ(pcb_set_defect(handle, &list), SDP_ERR_VALUE);
  EXPECT_EQ(pcb_set_defect(handle, nullptr), SDP_ERR_VALUE);

  // Board failures: programming, conversion, a setter's register and tone table.
  std::vector<uint8_t> out;
  const std::vector<uint16_t> frame(32 * 4, 300);
  const struct {
    const char* function;
    int32_t expected;
  } failures[] = {{"ktrbSetParam", PCB_ERR_BOARD_SETUP}, {"ktrbSetLUT", PCB_ERR_BOARD_SETUP},
                  {"ktrbSetFPN", PCB_ERR_BOARD_SETUP}, {"ktrbSetAlignment", PCB_ERR_BOARD_SETUP},
                  {"ktrbConvert", PCB_ERR_BOARD_CONVERT}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.function);
    ASSERT_EQ(pcb_set_fpn(handle, 0, nullptr), 0);  // force a full programming
    hooks.fail(f.function, 0);
    EXPECT_EQ(develop(handle, frame, 32, 4, out), f.expected);
    hooks.fail(nullptr, 0);
    EXPECT_EQ(develop(handle, frame, 32, 4, out), 0);
  }
  hooks.fail("ktrbSetParam", 0);
  EXPECT_EQ(pcb_set_hue(handle, 0), PCB_ERR_BOARD_SETUP);
  hooks.fail("ktrbSetLUT", 0);
  EXPECT_EQ(pcb_set_gamma(handle, 4), PCB_ERR_BOARD_SETUP);
  hooks.fail(nullptr, 0);
  EXPECT_EQ(pcb_rd2dib(handle, nullptr, hdr.data(), bits.data()), SDP_ERR_ARG);
  EXPECT_EQ(pcb_rd2dib(0, raw.data(), hdr.data(), bits.data()), SDP_ERR_ARG);
}

}  // namespace
