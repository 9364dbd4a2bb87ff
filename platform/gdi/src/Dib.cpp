// Device-independent bitmaps: header records and the pixel buffer.

#include "platform/gdi/Dib.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform::gdi {
namespace {

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::vector<RGBQUAD> greyRamp(int bitCount) {
  uint32_t n = 1u << bitCount;
  std::vector<RGBQUAD> ramp(n);
  for (uint32_t i = 0; i < n; ++i) {
    auto v = static_cast<uint8_t>(n == 1 ? 0 : i * 255 / (n - 1));
    ramp[i] = RGBQUAD{v, v, v, 0};
  }
  return ramp;
}

uint64_t pixelBytes(const BITMAPINFOHEADER& h) {
  int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  return dibStride(h.biWidth, h.biBitCount) * static_cast<uint64_t>(height);
}

}  // namespace

void encodeFileHeader(const BITMAPFILEHEADER& h, uint8_t out[kFileHeaderSize]) {
  put16(out, h.bfType);
  put32(out + 2, h.bfSize);
  put16(out + 6, h.bfReserved1);
  put16(out + 8, h.bfReserved2);
  put32(out + 10, h.bfOffBits);
}

BITMAPFILEHEADER decodeFileHeader(const uint8_t in[kFileHeaderSize]) {
  BITMAPFILEHEADER h;
  h.bfType = get16(in);
  h.bfSize = get32(in + 2);
  h.bfReserved1 = get16(in + 6);
  h.bfReserved2 = get16(in + 8);
  h.bfOffBits = get32(in + 10);
  return h;
}

void encodeInfoHeader(const BITMAPINFOHEADER& h, uint8_t out[kInfoHeaderSize]) {
  put32(out, h.biSize);
  put32(out + 4, static_cast<uint32_t>(h.biWidth));
  put32(out + 8, static_cast<uint32_t>(h.biHeight));
  put16(out + 12, h.biPlanes);
  put16(out + 14, h.biBitCount);
  put32(out + 16, h.biCompression);
  put32(out + 20, h.biSizeImage);
  put32(out + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
  put32(out + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
  put32(out + 32, h.biClrUsed);
  put32(out + 36, h.biClrImportant);
}

BITMAPINFOHEADER decodeInfoHeader(const uint8_t in[kInfoHeaderSize]) {
  BITMAPINFOHEADER h;
  h.biSize = get32(in);
  h.biWidth = static_cast<int32_t>(get32(in + 4));
  h.biHeight = static_cast<int32_t>(get32(in + 8));
  h.biPlanes = get16(in + 12);
  h.biBitCount = get16(in + 14);
  h.biCompression = get32(in + 16);
  h.biSizeImage = get32(in + 20);
  h.biXPelsPerMeter = static_cast<int32_t>(get32(in + 24));
  h.biYPelsPerMeter = static_cast<int32_t>(get32(in + 28));
  h.biClrUsed = get32(in + 32);
  h.biClrImportant = get32(in + 36);
  return h;
}

uint32_t colorTableEntries(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed != 0) return h.biClrUsed;
  if (h.biBitCount >= 1 && h.biBitCount <= 8) return 1u << h.biBitCount;
  return 0;
}

bool isSupportedBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

bool isUsableHeader(const BITMAPINFOHEADER& h) {
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<int32_t>::min())
    return false;
  if (h.biPlanes != 1 || h.biCompression != BI_RGB || !isSupportedBitCount(h.biBitCount))
    return false;
  uint32_t entries = colorTableEntries(h);
  if (entries > 256 || (h.biBitCount <= 8 && entries > (1u << h.biBitCount))) return false;
  // Checked without overflow: stride first, then height against what is left.
  uint64_t stride = dibStride(h.biWidth, h.biBitCount);
  uint64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  return stride != 0 && stride <= kMaxDibBytes && height <= kMaxDibBytes / stride;
}

Dib::Dib(int32_t width, int32_t height, int bitCount) {
  BITMAPINFOHEADER h;
  h.biWidth = width;
  h.biHeight = height;
  h.biBitCount = static_cast<uint16_t>(bitCount);
  if (!isSupportedBitCount(bitCount) || !isUsableHeader(h))
    throw std::invalid_argument("Dib: unsupported size or bit count");
  stride_ = static_cast<size_t>(dibStride(width, bitCount));
  pixels_.assign(static_cast<size_t>(pixelBytes(h)), 0);
  h.biSizeImage = static_cast<uint32_t>(pixels_.size());
  header_ = h;
  if (bitCount <= 8) palette_ = greyRamp(bitCount);
}

void Dib::setResolution(int32_t xPelsPerMeter, int32_t yPelsPerMeter) {
  header_.biXPelsPerMeter = xPelsPerMeter;
  header_.biYPelsPerMeter = yPelsPerMeter;
}

bool Dib::setPalette(std::vector<RGBQUAD> colors) {
  if (colors.size() > 256) return false;
  if (header_.biBitCount <= 8 && colors.size() > (size_t{1} << header_.biBitCount)) return false;
  // biClrUsed 0 already means a full table; keep an explicit count when one was given.
  bool full = header_.biBitCount <= 8 && colors.size() == (size_t{1} << header_.biBitCount);
  if (!(full && header_.biClrUsed == 0)) header_.biClrUsed = static_cast<uint32_t>(colors.size());
  palette_ = std::move(colors);
  return true;
}

COLORREF Dib::pixel(int x, int y) const {
  if (empty() || x < 0 || y < 0 || x >= width() || y >= height()) return CLR_INVALID;
  const uint8_t* row = scanLine(y);
  auto fromIndex = [&](unsigned index) -> COLORREF {
    if (index >= palette_.size()) return RGB(0, 0, 0);
    const RGBQUAD& q = palette_[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  };
  switch (header_.biBitCount) {
    case 1: return fromIndex((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return fromIndex((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 8: return fromIndex(row[x]);
    case 16: {
      unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      auto scale = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
      return RGB(scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31));
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

bool Dib::setPixel(int x, int y, COLORREF c) {
  if (empty() || x < 0 || y < 0 || x >= width() || y >= height()) return false;
  uint8_t* row = scanLine(y);
  uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  auto nearest = [&]() -> unsigned {
    unsigned best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned i = 0; i < palette_.size(); ++i) {
      int dr = palette_[i].rgbRed - r, dg = palette_[i].rgbGreen - g, db = palette_[i].rgbBlue - b;
      int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
  };
  switch (header_.biBitCount) {
    case 1: {
      uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>(nearest() ? row[x >> 3] | mask : row[x >> 3] & ~mask);
      break;
    }
    case 4: {
      unsigned i = nearest();
      uint8_t& byte = row[x >> 1];
      byte = static_cast<uint8_t>((x & 1) ? (byte & 0xF0) | i : (byte & 0x0F) | (i << 4));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(nearest()); break;
    case 16: {
      unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      row[2 * x] = static_cast<uint8_t>(v);
      row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    case 24: row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r; break;
    default: row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = 0; break;
  }
  return true;
}

Dib Dib::convertTo(int bitCount) const {
  if (bitCount != 24 && bitCount != 32) throw std::invalid_argument("Dib: convert to 24 or 32 bits");
  Dib out(width(), height(), bitCount);
  out.setResolution(header_.biXPelsPerMeter, header_.biYPelsPerMeter);
  const int w = width(), h = height();
  const int outBytes = bitCount / 8;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = scanLine(y);
    uint8_t* dst = out.scanLine(y);
    if (header_.biBitCount == 24 || header_.biBitCount == 32) {
      const int inBytes = header_.biBitCount / 8;
      for (int x = 0; x < w; ++x) {
        dst[x * outBytes] = src[x * inBytes];
        dst[x * outBytes + 1] = src[x * inBytes + 1];
        dst[x * outBytes + 2] = src[x * inBytes + 2];
      }
    } else if (header_.biBitCount == 8) {
      for (int x = 0; x < w; ++x) {
        unsigned i = src[x];
        RGBQUAD q = i < palette_.size() ? palette_[i] : RGBQUAD{};
        dst[x * outBytes] = q.rgbBlue;
        dst[x * outBytes + 1] = q.rgbGreen;
        dst[x * outBytes + 2] = q.rgbRed;
      }
    } else {
      for (int x = 0; x < w; ++x) {
        COLORREF c = pixel(x, y);
        dst[x * outBytes] = GetBValue(c);
        dst[x * outBytes + 1] = GetGValue(c);
        dst[x * outBytes + 2] = GetRValue(c);
      }
    }
  }
  return out;
}

std::vector<uint8_t> Dib::toPacked() const {
  std::vector<uint8_t> out(kInfoHeaderSize + palette_.size() * 4 + pixels_.size());
  encodeInfoHeader(header_, out.data());
  uint8_t* p = out.data() + kInfoHeaderSize;
  for (const RGBQUAD& q : palette_) {
    p[0] = q.rgbBlue, p[1] = q.rgbGreen, p[2] = q.rgbRed, p[3] = q.rgbReserved;
    p += 4;
  }
  if (!pixels_.empty()) std::memcpy(p, pixels_.data(), pixels_.size());
  return out;
}

bool Dib::fromPacked(const uint8_t* data, size_t size, Dib& out) {
  if (!data || size < kInfoHeaderSize) return false;
  BITMAPINFOHEADER h = decodeInfoHeader(data);
  if (h.biSize < kInfoHeaderSize || h.biSize > size || !isUsableHeader(h)) return false;
  const size_t headerSize = h.biSize;
  const uint64_t tableBytes = uint64_t{colorTableEntries(h)} * 4;
  if (headerSize + tableBytes + pixelBytes(h) > size) return false;
  std::vector<RGBQUAD> table(colorTableEntries(h));
  const uint8_t* t = data + headerSize;
  for (auto& q : table) {
    q = RGBQUAD{t[0], t[1], t[2], t[3]};
    t += 4;
  }
  h.biSize = kInfoHeaderSize;
  out = fromHeader(h, table.data(), data + headerSize + tableBytes);
  return true;
}

Dib Dib::fromHeader(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* pixels) {
  if (!isUsableHeader(header)) throw std::invalid_argument("Dib: unusable bitmap header");
  Dib dib(header.biWidth, header.biHeight, header.biBitCount);
  dib.header_.biXPelsPerMeter = header.biXPelsPerMeter;
  dib.header_.biYPelsPerMeter = header.biYPelsPerMeter;
  dib.header_.biClrImportant = header.biClrImportant;
  dib.header_.biClrUsed = header.biClrUsed;
  uint32_t entries = colorTableEntries(header);
  dib.palette_.assign(colors ? colors : nullptr, colors ? colors + entries : nullptr);
  if (!colors) dib.palette_.resize(entries);
  if (pixels) std::memcpy(dib.pixels_.data(), pixels, dib.pixels_.size());
  return dib;
}

}  // namespace platform::gdi
