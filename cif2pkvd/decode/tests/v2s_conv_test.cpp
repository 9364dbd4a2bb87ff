// The kind-'2' and kind-'3' frame decoders: the rebuilt JPEG stream, 4:2:2 pixels and the
// kind-'3' cut-out.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "cif2pkvd/decode/V2sConv.h"

namespace cif2pkvd {
namespace {

void put16(Block& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// A compressed or uncompressed kind-'2' scene object of a frame size W × H (W = 4p + 4,
// H = 8q at 200 frames a second).
template <typename Scene>
Scene sceneOf(bool compressed, int p, int q, const Block& frame) {
  Scene s;
  Block rec(736, 0), image(1472, 0);
  put16(rec, 636, compressed ? 1 : 0);
  put16(image, 2, 200);
  image[424] = uint8_t(p >> 8), image[425] = uint8_t(p);
  image[488] = uint8_t(q >> 8), image[489] = uint8_t(q);
  put16(image, 1452, uint16_t(4 * p + 4));
  put16(image, 1454, uint16_t(8 * q));
  put16(image, 1456, uint16_t(4 * p + 4));
  put16(image, 1458, uint16_t(8 * q));
  s.SetRecordingBlock(rec);
  s.SetImageBlock(image);
  s.SetCurrentFrame(frame);
  return s;
}

// Entropy-coded data of a solid-colour picture encoded with the standard tables at quality 50
// and 2 × 1 luminance sampling: everything after the scan header.
Block codedFrame(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 50, TRUE);
  info.comp_info[0].h_samp_factor = 2;
  info.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int x = 0; x < width; ++x) row[size_t(3 * x)] = r, row[size_t(3 * x + 1)] = g, row[size_t(3 * x + 2)] = b;
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Block stream(out, out + size);
  std::free(out);
  // The scan header is the last marker segment before the data.
  size_t at = 2;
  while (at + 4 <= stream.size()) {
    const size_t length = size_t(stream[at + 2] << 8 | stream[at + 3]);
    const bool sos = stream[at + 1] == 0xDA;
    at += 2 + length;
    if (sos) break;
  }
  return Block(stream.begin() + long(at), stream.end());
}

TEST(V2sConv, HeaderTemplate) {
  const auto h = V2sConv::BuildHeader(50, 496, 240);
  ASSERT_EQ(h.size(), V2sConv::kHeaderBytes);
  EXPECT_EQ(h[25], 16);  // luminance entry 0
  EXPECT_EQ(h[26], 11);  // zigzag 1 is row 0, column 1
  EXPECT_EQ(h[27], 12);  // zigzag 2 is row 1, column 0
  EXPECT_EQ(h[88], 99);  // last luminance entry
  EXPECT_EQ(h[90], 17);
  EXPECT_EQ(h[585] << 8 | h[586], 240);
  EXPECT_EQ(h[587] << 8 | h[588], 496);
  EXPECT_EQ(h[599], 0xFF);
  EXPECT_EQ(h[600], 0xDA);
  EXPECT_EQ(V2sConv::BuildHeader(100, 8, 8), V2sConv::BuildHeader(99, 8, 8));
  EXPECT_EQ(V2sConv::BuildHeader(99, 8, 8)[25], uint8_t(99 * 16 / 50.0 + 0.5));
}

TEST(V2sConv, JpegFramesWithoutHeader) {
  const int W = 16, H = 16;
  Block coded = codedFrame(W, H, 200, 40, 30);
  // Kind '2' stores the data with every 4-byte group reversed.
  Block reversed = coded;
  for (size_t at = 0; at + 4 <= reversed.size(); at += 4) {
    std::swap(reversed[at], reversed[at + 3]);
    std::swap(reversed[at + 1], reversed[at + 2]);
  }
  auto v2 = sceneOf<V2sObject>(true, 3, 2, reversed);
  // Frame 0's index entry carries the scale value 50 in its tag bits.
  Block index(52, 0);
  index[24] = uint8_t(reversed.size() / 4 >> 8), index[25] = uint8_t(reversed.size() / 4);
  const uint32_t entry = 50u << 25;
  std::memcpy(index.data() + 48, &entry, 4);
  v2.SetFrameIndexBlock(0, index);
  V2sConv conv(v2);
  ASSERT_EQ(conv.Decode(v2, false, true), 0);
  ASSERT_NE(conv.Result(), nullptr);
  EXPECT_EQ(conv.Result()->width(), W);
  EXPECT_EQ(conv.Result()->height(), H * 8 / 5);
  const uint8_t* mid = conv.Result()->data() + (12 * W + 7) * 3;
  EXPECT_NEAR(mid[2], 200, 12);
  EXPECT_NEAR(mid[1], 40, 12);
  EXPECT_NEAR(mid[0], 30, 12);
  ASSERT_EQ(conv.Decode(v2, true, true), 0);
  ASSERT_NE(conv.Result(), nullptr);
  EXPECT_EQ(conv.Result()->channels(), 1);

  const auto direct = V2sConv::DecodeStream([&] {
    auto s = V2sConv::BuildHeader(50, W, H);
    s.insert(s.end(), coded.begin(), coded.end());
    return s;
  }(), W, H);
  ASSERT_NE(direct, nullptr);
  const uint8_t* px = direct->data() + (5 * W + 7) * 3;  // blue, green, red
  EXPECT_NEAR(px[2], 200, 12);
  EXPECT_NEAR(px[1], 40, 12);
  EXPECT_NEAR(px[0], 30, 12);
  // A stream of another size than the picture allocated is refused.
  auto wrong = V2sConv::BuildHeader(50, W * 4, H);
  wrong.insert(wrong.end(), coded.begin(), coded.end());
  EXPECT_EQ(V2sConv::DecodeStream(wrong, W, H), nullptr);
  // Garbage after the header.
  auto junk = V2sConv::BuildHeader(50, W, H);
  junk.insert(junk.end(), 64, 0xFF);
  (void)V2sConv::DecodeStream(junk, W, H);

  // Kind '3' keeps the byte order and takes the tag position as scale.
  auto v3 = sceneOf<V3Object>(true, 3, 2, coded);
  Block image = *v3.ImageBlock();
  put16(image, 1460, W);
  put16(image, 1462, H);
  v3.SetImageBlock(image);
  V3Conv conv3(v3);
  ASSERT_EQ(conv3.Decode(v3, false, true), 0);
  ASSERT_NE(conv3.Result(), nullptr);
  EXPECT_EQ(conv3.Result()->width(), W);
  EXPECT_EQ(conv3.Result()->height(), H * 8 / 5);
}

TEST(V2sConv, Yuv422Pixels) {
  Block frame(16 * 8 * 2, 0);
  for (size_t at = 0; at < frame.size(); at += 4) frame[at] = 128, frame[at + 1] = 255, frame[at + 2] = 128, frame[at + 3] = 0;
  auto v2 = sceneOf<V2sObject>(false, 3, 1, frame);
  V2sConv conv(v2);
  ASSERT_EQ(conv.Decode(v2, false, true), 0);
  ASSERT_NE(conv.Result(), nullptr);
  EXPECT_EQ(conv.Result()->width(), 16);
  EXPECT_EQ(conv.Result()->height(), 8 * 8 / 5);
  const uint8_t* px = conv.Result()->data() + size_t(6) * 16 * 3;
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[3], 0);
  EXPECT_EQ(px[5], 0);
  uint8_t out[3];
  conv.YccToRgb(255, 128, 128, out, false);
  EXPECT_EQ(out[0] + out[1] + out[2], 765);
}

TEST(V2sConv, CutOutCheckerboard) {
  RGBObject p(4, 4, 1, 1, -1);
  std::fill(p.data(), p.data() + 16, uint8_t(77));
  const auto cut = V3Conv::CutOut(p, 2, 2, 12, 12);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->rowOrder(), -1);
  EXPECT_EQ(cut->data()[0], 77);           // source (2, 2)
  EXPECT_EQ(cut->data()[1 * 12 + 1], 77);  // source (3, 3)
  EXPECT_EQ(cut->data()[2], 255);          // column 2, row 0: bit 2 equal
  EXPECT_EQ(cut->data()[4], 0);            // column 4, row 0: bits differ
  EXPECT_EQ(cut->data()[4 * 12 + 4], 255);
  EXPECT_EQ(cut->data()[4 * 12 + 0], 0);
}

}  // namespace
}  // namespace cif2pkvd
