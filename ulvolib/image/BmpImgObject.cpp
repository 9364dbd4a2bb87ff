#include "ulvolib/image/BmpImgObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ulvo {

using platform::gdi::BITMAPINFOHEADER;
using platform::gdi::RGBQUAD;

namespace {

inline uint8_t grey(uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint8_t>((green * 9667u + red * 4915u + blue * 1802u) >> 14);
}

inline uint8_t toByte(uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(v, 255)); }

}  // namespace

BmpImgObject::BmpImgObject(int32_t width, int32_t height, int channels, int bitsPerPixel,
                           const void* data) {
  if (!SetBits(width, height, channels, bitsPerPixel, data)) throw std::bad_alloc();
  if (channels == 1 && bitsPerPixel == 8) MakeGrayTable();
}

uint32_t BmpImgObject::GetPaletteSize(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    default: return 0;
  }
}

uint64_t BmpImgObject::DibStride() const {
  return platform::gdi::dibStride(m_nWidth < 0 ? -int64_t{m_nWidth} : m_nWidth, m_nBitsPerPixel);
}

bool BmpImgObject::SetSize(int32_t width, int32_t height, int bitsPerPixel) {
  const int channels = bitsPerPixel == 24 || bitsPerPixel == 32 ? 3 : 1;
  if (width < 0 || width > INT32_MAX - 3) return false;
  if (!IMGObject::Allocate((width + 3) & ~3, height, channels, bitsPerPixel)) return false;
  m_nWidth = width;
  return true;
}

bool BmpImgObject::SetBits(int32_t width, int32_t height, int channels, int bitsPerPixel,
                           const void* data) {
  const auto* src = static_cast<const uint8_t*>(data);
  if (bitsPerPixel == 32) {
    if (!SetSize(width, height, 24)) return false;
    if (!src) return true;
    // Rows land at the DIB stride, so that the picture stays upright for any width.
    const uint64_t stride = DibStride();
    for (int32_t r = 0; r < m_nHeight; ++r) {
      uint8_t* out = GetData() + r * stride;
      for (int32_t x = 0; x < width; ++x, src += 4, out += 3) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
      }
    }
    return true;
  }
  (void)channels;
  if (!SetSize(width, height, bitsPerPixel)) return false;
  if (src && m_nSize) std::memcpy(GetData(), src, m_nSize);
  return true;
}

bool BmpImgObject::SetBitsFlipped(int32_t width, int32_t height, int channels, int bitsPerPixel,
                                  const void* data) {
  if (!SetSize(width, height, bitsPerPixel)) return false;
  if (!data || m_nSize == 0) return true;
  const auto* src = static_cast<const uint8_t*>(data);
  if (bitsPerPixel < 24 || channels != 3) {
    const uint64_t bytes = std::min<uint64_t>(
        static_cast<uint64_t>(width) * m_nHeight * bitsPerPixel / 8, m_nSize);
    std::memcpy(GetData(), src, bytes);
    return true;
  }
  const int sampleBits = bitsPerPixel / channels;
  const int shift = sampleBits - 8;
  const int sampleBytes = sampleBits <= 8 ? 1 : sampleBits <= 16 ? 2 : 4;
  const uint64_t outRow = static_cast<uint64_t>(width) * 3;
  for (int32_t r = 0; r < m_nHeight; ++r) {
    uint8_t* out = GetData() + outRow * (m_nHeight - 1 - r);
    for (int32_t x = 0; x < width; ++x, out += 3) {
      uint32_t s[3];
      for (int i = 0; i < 3; ++i, src += sampleBytes) {
        if (sampleBytes == 1) {
          s[i] = *src;
        } else if (sampleBytes == 2) {
          uint16_t v;
          std::memcpy(&v, src, 2);
          s[i] = static_cast<uint32_t>(v) >> shift;
        } else {
          uint32_t v;
          std::memcpy(&v, src, 4);
          s[i] = v >> std::min(shift, 31);
        }
      }
      out[0] = toByte(s[2]);
      out[1] = toByte(s[1]);
      out[2] = toByte(s[0]);
    }
  }
  return true;
}

namespace {

bool widen(BmpImgObject& image, int32_t width, int32_t height, int channels, int bitsPerPixel,
           const void* data, int newBits, bool swapped) {
  const int sampleBits = newBits / 3;
  if (bitsPerPixel != 24 || channels != 3 || sampleBits <= 8 || width < 0 || !data) return false;
  const int word = sampleBits <= 16 ? 2 : 4;
  if (!image.IMGObject::Allocate(width, height, 3, 3 * 8 * word)) return false;
  const int shift = sampleBits - 8;
  const auto* src = static_cast<const uint8_t*>(data);
  uint8_t* out = image.GetData();
  const uint64_t samples = static_cast<uint64_t>(width) * image.GetHeight();
  for (uint64_t p = 0; p < samples; ++p, src += 3) {
    for (int i = 0; i < 3; ++i, out += word) {
      const uint32_t v = static_cast<uint32_t>(src[swapped ? 2 - i : i]) << std::min(shift, 24);
      if (word == 2) {
        const uint16_t w16 = static_cast<uint16_t>(v);
        std::memcpy(out, &w16, 2);
      } else {
        std::memcpy(out, &v, 4);
      }
    }
  }
  return true;
}

}  // namespace

bool BmpImgObject::Widen(int32_t width, int32_t height, int channels, int bitsPerPixel,
                         const void* data, int newBits) {
  if (!widen(*this, width, height, channels, bitsPerPixel, data, newBits, false)) return false;
  m_nBitsPerPixel = static_cast<int16_t>(newBits);
  return true;
}

bool BmpImgObject::WidenSwapped(int32_t width, int32_t height, int channels, int bitsPerPixel,
                                const void* data, int newBits) {
  if (!widen(*this, width, height, channels, bitsPerPixel, data, newBits, true)) return false;
  m_nBitsPerPixel = static_cast<int16_t>(newBits);
  return true;
}

bool BmpImgObject::SetFromBitmap(const void* bitmap) {
  platform::gdi::BITMAP info;
  if (!platform::gdi::GetObject(bitmap, info)) return false;
  if (!SetSize(info.bmWidth, info.bmHeight, 24)) return false;
  platform::gdi::BITMAPINFO header{};
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = info.bmHeight;
  header.bmiHeader.biBitCount = 24;
  auto* source = const_cast<platform::gdi::Bitmap*>(static_cast<const platform::gdi::Bitmap*>(bitmap));
  return platform::gdi::GetDIBits(source, 0, static_cast<uint32_t>(info.bmHeight), GetData(),
                                  &header, platform::gdi::DIB_RGB_COLORS) == info.bmHeight;
}

bool BmpImgObject::SetColorTable(int bitsPerPixel, const RGBQUAD* entries) {
  const uint32_t count = GetPaletteSize(bitsPerPixel);
  try {
    if (entries)
      m_Palette.assign(entries, entries + count);
    else
      m_Palette.assign(count, RGBQUAD{});
  } catch (const std::bad_alloc&) {
    m_Palette.clear();
    return false;
  }
  m_nBitsPerPixel = static_cast<int16_t>(bitsPerPixel);
  return true;
}

const std::vector<RGBQUAD>& BmpImgObject::MakeGrayTable() {
  m_Palette.resize(256);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    m_Palette[i] = RGBQUAD{v, v, v, 0};
  }
  return m_Palette;
}

BITMAPINFOHEADER BmpImgObject::GetHeader() const {
  BITMAPINFOHEADER h{};
  h.biSize = platform::gdi::kInfoHeaderSize;
  h.biWidth = m_nWidth;
  h.biHeight = m_nOrientation * m_nHeight;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(m_nBitsPerPixel);
  h.biCompression = platform::gdi::BI_RGB;
  h.biSizeImage = m_nSize;
  return h;
}

namespace {

// The colour table a DIB of that depth carries: 2^bits entries for 8 bits or less.
std::vector<RGBQUAD> dibTable(const std::vector<RGBQUAD>& palette, int bits) {
  if (bits > 8) return {};
  std::vector<RGBQUAD> table(palette.begin(),
                             palette.begin() + std::min<size_t>(palette.size(), size_t{1} << bits));
  table.resize(size_t{1} << bits);
  return table;
}

}  // namespace

std::vector<uint8_t> BmpImgObject::ToPackedDib() const {
  const auto table = dibTable(m_Palette, m_nBitsPerPixel);
  std::vector<uint8_t> out(platform::gdi::kInfoHeaderSize + table.size() * 4 + m_nSize);
  platform::gdi::encodeInfoHeader(GetHeader(), out.data());
  uint8_t* p = out.data() + platform::gdi::kInfoHeaderSize;
  for (const auto& q : table) {
    p[0] = q.rgbBlue, p[1] = q.rgbGreen, p[2] = q.rgbRed, p[3] = q.rgbReserved;
    p += 4;
  }
  if (m_nSize) std::memcpy(p, GetData(), m_nSize);
  return out;
}

platform::gdi::BitmapPtr BmpImgObject::MakeBitmap(platform::gdi::DC*) const {
  if (!GetData() || m_nHeight <= 0) return nullptr;
  const uint64_t bytes = DibStride() * static_cast<uint64_t>(m_nHeight);
  if (bytes == 0 || bytes > m_nSize) return nullptr;
  const auto table = dibTable(m_Palette, m_nBitsPerPixel);
  void* bits = nullptr;
  auto bitmap = platform::gdi::CreateDIBSection(GetHeader(), table.empty() ? nullptr : table.data(),
                                                &bits);
  if (!bitmap || !bits) return nullptr;
  std::memcpy(bits, GetData(), bytes);
  return bitmap;
}

int BmpImgObject::GetPixel(int32_t x, int32_t y, uint32_t& value) const {
  value = 0;
  const int64_t w = m_nWidth < 0 ? -int64_t{m_nWidth} : m_nWidth;
  const int64_t h = m_nHeight;
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const int64_t column = m_nWidth < 0 ? w - 1 - x : x;
  const int64_t row = m_nOrientation > 0 ? h - 1 - y : y;
  const uint64_t bytesPerPixel = static_cast<uint64_t>(m_nBitsPerPixel) / 8;
  const uint64_t at = static_cast<uint64_t>(row) * DibStride() + column * bytesPerPixel;
  if (at + bytesPerPixel > m_nSize) return 0;
  const uint8_t* p = GetData() + at;
  switch (m_nBitsPerPixel) {
    case 8: {
      if (*p >= m_Palette.size()) return 1;
      const RGBQUAD& q = m_Palette[*p];
      value = q.rgbBlue | (uint32_t{q.rgbGreen} << 8) | (uint32_t{q.rgbRed} << 16);
      return 1;
    }
    case 24: value = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16); return 1;
    case 32:
      value = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
      return 1;
    default: return 0;
  }
}

bool BmpImgObject::ToGray() {
  if (m_nBitsPerPixel == 8) {
    uint8_t lut[256] = {};
    for (size_t i = 0; i < m_Palette.size() && i < 256; ++i)
      lut[i] = grey(m_Palette[i].rgbBlue, m_Palette[i].rgbGreen, m_Palette[i].rgbRed);
    uint8_t* p = GetData();
    for (uint32_t i = 0; i < m_nSize; ++i) p[i] = lut[p[i]];
    MakeGrayTable();
    return true;
  }
  if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32) return false;
  const int32_t width = m_nWidth, height = m_nHeight;
  const int orientation = m_nOrientation, step = m_nBitsPerPixel / 8;
  const uint64_t srcStride = DibStride();
  if (srcStride * height > m_nSize) return false;
  MemoryObject old;
  old.TakeBlock(*this);
  if (!SetSize(width, orientation * height, 8)) {
    // Keep the picture as it was.
    TakeBlock(old);
    m_nWidth = width, m_nHeight = height, m_nOrientation = static_cast<int16_t>(orientation);
    m_nBitsPerPixel = static_cast<int16_t>(step * 8);
    m_nChannels = 3;
    return false;
  }
  const uint64_t dstStride = DibStride();
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* s = old.GetData() + r * srcStride;
    uint8_t* d = GetData() + r * dstStride;
    for (int32_t x = 0; x < width; ++x, s += step) d[x] = grey(s[0], s[1], s[2]);
  }
  MakeGrayTable();
  return true;
}

}  // namespace ulvo
