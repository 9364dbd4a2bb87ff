// The GIF writer, read back by a small decoder of the test's own: palette, LZW codes across
// code-size steps and table restarts, and sizes that do not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "lkb/core/GifWriter.h"

namespace lkb {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

std::optional<Decoded> decodeGif(const std::vector<uint8_t>& f) {
  if (f.size() < 13 + 768 + 11 || std::string(f.begin(), f.begin() + 6) != "GIF89a") return {};
  Decoded d;
  d.width = f[6] | f[7] << 8;
  d.height = f[8] | f[9] << 8;
  const uint8_t* palette = &f[13];
  size_t p = 13 + 768;
  if (f[p] != 0x2C) return {};
  p += 10;
  const int minBits = f[p++];
  std::vector<uint8_t> data;
  while (p < f.size() && f[p] != 0) {
    const size_t n = f[p++];
    if (p + n > f.size()) return {};
    data.insert(data.end(), f.begin() + p, f.begin() + p + n);
    p += n;
  }
  if (p + 2 != f.size() || f[p + 1] != 0x3B) return {};
  const uint32_t clear = 1u << minBits, end = clear + 1;
  std::vector<std::vector<uint8_t>> table;
  int width = minBits + 1;
  size_t bit = 0;
  std::vector<uint8_t> indexes, previous;
  const auto reset = [&] {
    table.clear();
    for (uint32_t i = 0; i < clear + 2; ++i) table.push_back({static_cast<uint8_t>(i)});
    width = minBits + 1;
    previous.clear();
  };
  reset();
  while (true) {
    if (bit + width > data.size() * 8) return {};
    uint32_t code = 0;
    for (int i = 0; i < width; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1u) << i;
    if (code == clear) { reset(); continue; }
    if (code == end) break;
    std::vector<uint8_t> entry;
    if (code < table.size()) entry = table[code];
    else if (code == table.size() && !previous.empty()) { entry = previous; entry.push_back(previous[0]); }
    else return {};
    if (!previous.empty() && table.size() < 4096) {
      auto added = previous;
      added.push_back(entry[0]);
      table.push_back(added);
    }
    if (table.size() == (1u << width) && width < 12) ++width;
    indexes.insert(indexes.end(), entry.begin(), entry.end());
    previous = entry;
  }
  if (indexes.size() != static_cast<size_t>(d.width) * d.height) return {};
  for (uint8_t i : indexes) d.rgb.insert(d.rgb.end(), palette + 3 * i, palette + 3 * i + 3);
  return d;
}

std::vector<uint8_t> pattern(int w, int h, bool manyColours) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      if (manyColours) {
        seed = seed * 1103515245 + 12345;
        px[0] = static_cast<uint8_t>(x);
        px[1] = static_cast<uint8_t>(y);
        px[2] = static_cast<uint8_t>(seed >> 16);
      } else {
        const int c = (x / 7 + y / 5) % 3;
        px[0] = c == 0 ? 255 : 0;
        px[1] = c == 1 ? 200 : 10;
        px[2] = c == 2 ? 128 : 0;
      }
    }
  return rgb;
}

TEST(GifWriter, FewColoursRoundTripExactly) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 11}, std::pair{640, 480}}) {
    const auto rgb = pattern(w, h, false);
    const auto file = encodeGif({rgb.data(), w, h, w * 3});
    ASSERT_TRUE(file) << w;
    const auto d = decodeGif(*file);
    ASSERT_TRUE(d) << w;
    EXPECT_EQ(d->width, w);
    EXPECT_EQ(d->height, h);
    EXPECT_EQ(d->rgb, rgb) << w;
  }
}

TEST(GifWriter, ManyColoursUseTheFixedPaletteAndRestartTheTable) {
  const int w = 256, h = 256;
  const auto rgb = pattern(w, h, true);  // noise: the code table fills many times
  const auto file = encodeGif({rgb.data(), w, h, w * 3});
  ASSERT_TRUE(file);
  const auto d = decodeGif(*file);
  ASSERT_TRUE(d);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    ASSERT_LE(std::abs(int(d->rgb[i]) - rgb[i]), 36) << i;
    ASSERT_LE(std::abs(int(d->rgb[i + 2]) - rgb[i + 2]), 85) << i;
  }
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    std::filesystem::create_directories(out);
    const auto sample = pattern(320, 240, false);
    EXPECT_TRUE(writeGif(std::filesystem::path(out) / "overlay_sample.gif",
                         {sample.data(), 320, 240, 320 * 3}));
  }
}

TEST(GifWriter, SizesThatDoNotFit) {
  const std::vector<uint8_t> px(3 * 4, 0);
  EXPECT_FALSE(encodeGif({px.data(), 0, 1, 3}));
  EXPECT_FALSE(encodeGif({px.data(), 65536, 1, 65536 * 3}));
  EXPECT_FALSE(encodeGif({px.data(), 4, 1, 6}));  // stride shorter than a row
  EXPECT_FALSE(encodeGif({nullptr, 1, 1, 3}));
  EXPECT_FALSE(writeGif("/nonexistent-folder/x.gif", {px.data(), 2, 2, 6}));
}

}  // namespace
}  // namespace lkb
