#include "cif2pkvd/decode/V2sConv.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace cif2pkvd {

namespace {

constexpr uint8_t kLuminanceQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24, 40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55,  64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint8_t kChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

constexpr uint8_t kDcLumBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kAcLumBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kAcLumValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Row-order index of each zigzag position.
std::array<int, 64> zigzag() {
  std::array<int, 64> order{};
  int k = 0;
  for (int d = 0; d < 15; ++d)
    for (int i = 0; i < 8; ++i) {
      const int row = d % 2 == 1 ? i : d - i;  // odd diagonals run from the top row down
      const int col = d - row;
      if (row < 0 || row > 7 || col < 0 || col > 7) continue;
      order[size_t(k++)] = row * 8 + col;
    }
  return order;
}

uint16_t blockHost16(const Block* b, size_t at) {
  uint16_t v = 0;
  if (b && at + 2 <= b->size()) std::memcpy(&v, b->data() + at, 2);
  return v;
}

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void onError(j_common_ptr info) {
  auto* mgr = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(mgr->jump, 1);
}

void onMessage(j_common_ptr, int) {}

uint8_t clampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

std::vector<uint8_t> V2sConv::BuildHeader(int scale, int width, int height) {
  scale = std::min(scale, 99);
  std::vector<uint8_t> h;
  h.reserve(kHeaderBytes);
  auto put = [&](std::initializer_list<int> bytes) {
    for (int b : bytes) h.push_back(uint8_t(b));
  };
  auto put16 = [&](int v) { put({(v >> 8) & 0xFF, v & 0xFF}); };
  put({0xFF, 0xD8});
  put({0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 72, 0, 72, 0, 0});
  put({0xFF, 0xDB, 0, 132});
  static const std::array<int, 64> order = zigzag();
  for (int t = 0; t < 2; ++t) {
    put({t});
    const uint8_t* base = t ? kChromaQuant : kLuminanceQuant;
    for (int k = 0; k < 64; ++k) put({int(scale * base[order[size_t(k)]] / 50.0 + 0.5)});
  }
  put({0xFF, 0xC4, 418 >> 8, 418 & 0xFF});
  auto table = [&](int cls, const uint8_t* bits, const uint8_t* values, int count) {
    put({cls});
    h.insert(h.end(), bits, bits + 16);
    h.insert(h.end(), values, values + count);
  };
  table(0x00, kDcLumBits, kDcValues, 12);
  table(0x01, kDcChromaBits, kDcValues, 12);
  table(0x10, kAcLumBits, kAcLumValues, 162);
  table(0x11, kAcChromaBits, kAcChromaValues, 162);
  put({0xFF, 0xDD, 0, 4, 0, 0});
  put({0xFF, 0xC0, 0, 17, 8});
  put16(height);
  put16(width);
  put({3, 1, 0x21, 0, 2, 0x11, 1, 3, 0x11, 1});
  put({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
  return h;
}

std::unique_ptr<RGBObject> V2sConv::DecodeStream(const std::vector<uint8_t>& stream, int width, int height) {
  auto picture = std::make_unique<RGBObject>(width, height, 3, 1, 1);
  if (!picture->data()) return nullptr;
  jpeg_decompress_struct info{};
  ErrorManager err{};
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = onError;
  err.base.emit_message = onMessage;
  // Everything the error path touches exists before the jump point.
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The picture was allocated for the frame size; a stream of another size is not taken.
  if (int(info.output_width) != width || int(info.output_height) != height || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const JDIMENSION y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint8_t* out = picture->data() + size_t(height - 1 - int(y)) * size_t(width) * 3;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = row[size_t(3 * x + 2)];
      out[3 * x + 1] = row[size_t(3 * x + 1)];
      out[3 * x + 2] = row[size_t(3 * x)];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

V2sConv::V2sConv(const V2sObject&) {
  for (int i = -128; i < 128; ++i) {
    const size_t k = size_t(i + 128);
    m_tr[k] = (i * 91881 + 32768) >> 16;
    m_tb[k] = (i * 116130 + 32768) >> 16;
    m_tg1[k] = i * -46802;
    m_tg2[k] = 32768 - i * 22554;
  }
}

void V2sConv::YccToRgb(int y, int cb, int cr, uint8_t* out, bool bgr) const {
  const uint8_t r = clampByte(y + m_tr[size_t(cr)]);
  const uint8_t g = clampByte(y + ((m_tg2[size_t(cb)] + m_tg1[size_t(cr)]) >> 16));
  const uint8_t b = clampByte(y + m_tb[size_t(cb)]);
  out[0] = bgr ? b : r;
  out[1] = g;
  out[2] = bgr ? r : b;
}

bool V2sConv::frameSize(const V2sObject& scene, int32_t& width, int32_t& height) {
  const int64_t w = scene.FrameIndexSize(0), h = scene.FrameIndexSize(1);
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

std::unique_ptr<RGBObject> V2sConv::DecodeJpeg(const V2sObject& scene, int32_t width, int32_t height, bool reverse,
                                               int scale) const {
  const Block* frame = scene.CurrentFrame();
  if (!frame) return nullptr;
  std::vector<uint8_t> stream;
  try {
    stream = BuildHeader(scale, width, height);
    stream.insert(stream.end(), frame->begin(), frame->end());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (reverse)
    for (size_t at = kHeaderBytes; at + 4 <= stream.size(); at += 4) {
      std::swap(stream[at], stream[at + 3]);
      std::swap(stream[at + 1], stream[at + 2]);
    }
  return DecodeStream(stream, width, height);
}

std::unique_ptr<RGBObject> V2sConv::DecodeYuv422(const Block& frame, int64_t pixels, int64_t rows, bool bgr,
                                                 bool v3Order, int16_t rowOrder) const {
  if (pixels < 2 || rows < 1 || pixels > kMaxSide || rows > kMaxSide || pixels * rows * 2 > int64_t(frame.size()))
    return nullptr;
  auto picture = std::make_unique<RGBObject>(int32_t(pixels), int32_t(rows), 3, 1, rowOrder);
  if (!picture->data()) return nullptr;
  const uint8_t* in = frame.data();
  uint8_t* out = picture->data();
  for (int64_t p = 0; p + 1 < pixels * rows; p += 2, in += 4, out += 6) {
    int y0, y1, cb, cr;
    if (v3Order) {
      y1 = in[0], cb = in[1], y0 = in[2], cr = in[3];
    } else {
      cb = in[0], y0 = in[1], cr = in[2], y1 = in[3];
    }
    YccToRgb(y0, cb, cr, out, bgr);
    YccToRgb(y1, cb, cr, out + 3, bgr);
  }
  return picture;
}

void V2sConv::finish(bool grey, bool bgr, int a, int b) {
  if (!m_result) return;
  if (!m_result->StretchVertical(a, b)) {
    m_result.reset();
    return;
  }
  if (grey) m_result->ExtractChannel(bgr ? 1 : 0);
}

namespace {

// Keeps one half of a picture that holds a field pair: the first or the second half of its
// rows as stored.
std::unique_ptr<RGBObject> fieldHalf(const RGBObject& picture, bool second) {
  const int32_t half = picture.height() / 2;
  auto out = std::make_unique<RGBObject>(picture.width(), half, picture.channels(), picture.sampleBytes(),
                                         picture.rowOrder());
  if (!out->data()) return nullptr;
  const size_t bytes = size_t(picture.width()) * size_t(picture.channels()) * size_t(half);
  std::memcpy(out->data(), picture.data() + (second ? picture.bufferSize() / 2 : 0), bytes);
  return out;
}

}  // namespace

int V2sConv::Decode(const V2sObject& scene, bool grey, bool bgr) {
  m_result.reset();
  int32_t width = 0, height = 0;
  if (!frameSize(scene, width, height) || !scene.CurrentFrame()) return 0;
  if (!scene.Compressed()) {
    int64_t rows = height;
    int64_t pixels = int64_t(scene.CurrentFrame()->size()) / 2 / rows;
    if (scene.FieldPairs()) {
      pixels *= 2;
      rows /= 2;
    }
    m_result = DecodeYuv422(*scene.CurrentFrame(), pixels, rows, bgr, false, 1);
  } else {
    FrameSpot spot;
    const int scale = scene.LookupFrame(0, spot) ? spot.tag : 0;
    m_result = DecodeJpeg(scene, width, height, true, scale);
    if (m_result && scene.FieldPairs()) m_result = fieldHalf(*m_result, scene.IsSecondField(scene.CurrentFrameNumber()));
  }
  finish(grey, bgr, 5, 8);
  return 0;
}

std::unique_ptr<RGBObject> V3Conv::CutOut(const RGBObject& picture, int x, int y, int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
  auto out = std::make_unique<RGBObject>(w, h, picture.channels(), picture.sampleBytes(), picture.rowOrder());
  if (!out->data()) return nullptr;
  const int C = picture.channels();
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      uint8_t* px = out->data() + (size_t(row) * size_t(w) + size_t(col)) * size_t(C);
      const int sx = x + col, sy = y + row;
      if (sx >= 0 && sy >= 0 && sx < picture.width() && sy < picture.height()) {
        std::memcpy(px, picture.data() + (size_t(sy) * size_t(picture.width()) + size_t(sx)) * size_t(C), size_t(C));
      } else {
        std::memset(px, ((col >> 2) & 1) == ((row >> 2) & 1) ? 255 : 0, size_t(C));
      }
    }
  return out;
}

int V3Conv::Decode(const V2sObject& object, bool grey, bool bgr) {
  m_result.reset();
  const auto* scene = dynamic_cast<const V3Object*>(&object);
  int32_t width = 0, height = 0;
  if (!scene || !frameSize(*scene, width, height) || !scene->CurrentFrame()) return 0;
  if (!scene->Compressed()) {
    m_result = DecodeYuv422(*scene->CurrentFrame(), width, height, bgr, true, -1);
  } else {
    const int32_t streamHeight = scene->FieldPairs() ? 2 * height : height;
    m_result = DecodeJpeg(*scene, width, streamHeight, false, scene->GetTagPosition());
    if (m_result && scene->FieldPairs())
      m_result = fieldHalf(*m_result, scene->GetFieldParity(scene->CurrentFrameNumber()) != 0);
  }
  if (!m_result) return 0;
  const Block* image = scene->ImageBlock();
  m_result = CutOut(*m_result, blockHost16(image, 1464), blockHost16(image, 1466), blockHost16(image, 1460),
                    blockHost16(image, 1462));
  const bool fast = blockHost16(image, 2) == 500 && blockHost16(image, 0) == 1;
  finish(grey, bgr, 5, fast ? 16 : 8);
  return 0;
}

}  // namespace cif2pkvd
