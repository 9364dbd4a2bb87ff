// Brelic.so loads by absolute path, reports its version, exports its names only, and develops
// a frame on the software board that sits beside it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brelic/Brelic.h"
#include "platform/dynlib/dynlib.h"

namespace {

using platform::dynlib::Library;

TEST(BrelicLibrary, LoadsByPathAndDevelopsOnTheBoardBesideIt) {
  Library lib = Library::load(BRELIC_SO_PATH);
  ASSERT_TRUE(lib.version().has_value());
  EXPECT_EQ(*lib.version(), "1.3.2.0");
  const char* names[] = {
      "pcb_init", "pcb_term", "pcb_open", "pcb_close", "pcb_rd2dib", "pcb_get_fpn", "pcb_set_fpn",
      "pcb_get_frame_wb", "pcb_get_area_wb", "pcb_get_ydata", "pcb_get_lut", "pcb_get_width",
      "pcb_get_height", "pcb_set_fsize", "pcb_get_rgbgain", "pcb_set_rgbgain", "pcb_get_enh",
      "pcb_set_enh", "pcb_get_chroma", "pcb_set_chroma", "pcb_get_hue", "pcb_set_hue", "pcb_get_gain",
      "pcb_set_gain", "pcb_get_brightness", "pcb_set_brightness", "pcb_get_contrast",
      "pcb_set_contrast", "pcb_get_colorf", "pcb_set_colorf", "pcb_get_lpf", "pcb_set_lpf",
      "pcb_rb2rgbgain", "pcb_rgb2rbgain", "pcb_get_gamma", "pcb_set_gamma", "pcb_get_knee",
      "pcb_set_knee", "pcb_get_brect_x", "pcb_get_brect_y", "pcb_get_brect_w", "pcb_get_brect_h",
      "pcb_set_brect", "pcb_get_btype", "pcb_set_btype", "pcb_get_rgbmatrix", "pcb_set_rgbmatrix",
      "pcb_get_fpn2", "pcb_set_fpn2", "pcb_set_defect", "pcb_get_defect", "pcb_set_alignment",
      "pcb_get_alignment", "pcb_get_frame_wb2", "pcb_get_awblimit", "pcb_set_awblimit",
      "_ZN7CBrelicC1Ev", "_ZN7CBrelicaSERKS_"};
  for (const char* name : names) EXPECT_NE(lib.symbol(name), nullptr) << name;
  EXPECT_EQ(lib.symbol("_ZN6brelic10findHandleEi"), nullptr);  // internals stay hidden

  auto init = lib.function<decltype(&pcb_init)>("pcb_init");
  auto open = lib.function<decltype(&pcb_open)>("pcb_open");
  auto fsize = lib.function<decltype(&pcb_set_fsize)>("pcb_set_fsize");
  auto brect = lib.function<decltype(&pcb_set_brect)>("pcb_set_brect");
  auto develop = lib.function<decltype(&pcb_rd2dib)>("pcb_rd2dib");
  auto term = lib.function<decltype(&pcb_term)>("pcb_term");
  int data = 1;
  const int32_t ctx = init(16, &data, nullptr);
  ASSERT_GT(ctx, 0);
  const int32_t h = open(ctx, 1);
  ASSERT_GT(h, 0);
  ASSERT_EQ(fsize(h, 64, 32), 0);
  ASSERT_EQ(brect(h, 0, 0, 64, 32), 0);
  std::vector<uint8_t> raw(64 * 32 * 10 / 8, 0x80), bits(64 * 3 * 32, 0);
  std::vector<uint8_t> header(40, 0);
  const int32_t size[3] = {40, 64, 32};
  std::memcpy(header.data(), size, sizeof size);
  EXPECT_EQ(develop(h, raw.data(), header.data(), bits.data()), 0);
  EXPECT_NE(bits[0], 0);
  EXPECT_EQ(term(ctx), 0);
}

}  // namespace
