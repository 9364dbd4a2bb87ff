#include "ulvolib/image/IMGObject.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace ulvo {

IMGObject::IMGObject(int32_t width, int32_t height, int channels, int bitsPerPixel,
                     int orientation, int attribute)
    : MemoryObject(static_cast<uint64_t>(std::llabs(int64_t{width} * bitsPerPixel * height)) / 8),
      m_nWidth(width),
      m_nHeight(height),
      m_nChannels(static_cast<int16_t>(channels)),
      m_nBitsPerPixel(static_cast<int16_t>(bitsPerPixel)),
      m_nOrientation(static_cast<int16_t>(orientation)),
      m_nAttribute(static_cast<int16_t>(attribute)) {}

int IMGObject::BytesPerChannel() const {
  if (m_nChannels <= 0 || m_nBitsPerPixel <= 0) return 0;
  return ((m_nBitsPerPixel / m_nChannels) + 7) / 8;
}

uint64_t IMGObject::RowBytes() const {
  if (m_nWidth <= 0) return 0;
  return static_cast<uint64_t>(m_nWidth) * m_nChannels * BytesPerChannel();
}

bool IMGObject::Allocate(int32_t width, int32_t height, int channels, int bitsPerPixel) {
  Free();
  m_nWidth = m_nHeight = 0;
  if (width < 0 || channels <= 0 || bitsPerPixel <= 0 || height == INT32_MIN) return false;
  const int32_t rows = height < 0 ? -height : height;
  const uint64_t bytesPerChannel = static_cast<uint64_t>(((bitsPerPixel / channels) + 7) / 8);
  const uint64_t bytes = static_cast<uint64_t>(width) * rows * channels * bytesPerChannel;
  if (bytes != 0 && !Alloc(bytes)) return false;
  m_nWidth = width;
  m_nHeight = rows;
  m_nChannels = static_cast<int16_t>(channels);
  m_nBitsPerPixel = static_cast<int16_t>(bitsPerPixel);
  m_nOrientation = height < 0 ? -1 : 1;
  return true;
}

std::unique_ptr<MemoryObject> IMGObject::ExtractChannel(bool red) const {
  if (m_nChannels <= 1) {
    try {
      return std::make_unique<MemoryObject>(*this);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  const uint64_t pixels = static_cast<uint64_t>(m_nWidth) * m_nHeight;
  const int step = m_nChannels;
  if (pixels * step > m_nSize || (red && step < 3)) return nullptr;
  auto out = std::make_unique<MemoryObject>();
  uint8_t* dst = out->Alloc(pixels);
  if (!dst) return nullptr;
  const uint8_t* src = GetData() + (red ? 2 : 0);
  for (uint64_t i = 0; i < pixels; ++i, src += step) dst[i] = *src;
  return out;
}

std::unique_ptr<MemoryObject> IMGObject::FlipCopy() const {
  const uint64_t row = RowBytes();
  if (row * m_nHeight > m_nSize) return nullptr;
  auto out = std::make_unique<MemoryObject>();
  if (m_nSize == 0) return out;
  uint8_t* dst = out->Alloc(m_nSize);
  if (!dst) return nullptr;
  const uint8_t* src = GetData();
  for (int32_t r = 0; r < m_nHeight; ++r)
    std::memcpy(dst + (m_nHeight - 1 - r) * row, src + r * row, row);
  return out;
}

bool IMGObject::FlipInPlace() {
  const uint64_t row = RowBytes();
  if (row * m_nHeight > m_nSize) return false;
  std::vector<uint8_t> line(row);
  uint8_t* data = GetData();
  for (int32_t top = 0, bottom = m_nHeight - 1; top < bottom; ++top, --bottom) {
    std::memcpy(line.data(), data + top * row, row);
    std::memcpy(data + top * row, data + bottom * row, row);
    std::memcpy(data + bottom * row, line.data(), row);
  }
  m_nOrientation = static_cast<int16_t>(-m_nOrientation);
  return true;
}

std::unique_ptr<IMGObject> IMGObject::Crop(int32_t x, int32_t y, int32_t width,
                                           int32_t height) const {
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return nullptr;
  width = (width + 3) & ~3;
  if (x + int64_t{width} > m_nWidth) x = m_nWidth - width;
  if (x < 0 || y + int64_t{height} > m_nHeight || RowBytes() * m_nHeight > m_nSize) return nullptr;
  auto out = std::make_unique<IMGObject>();
  if (!out->Allocate(width, height, m_nChannels, m_nBitsPerPixel)) return nullptr;
  out->m_nOrientation = m_nOrientation;
  out->m_nAttribute = 1;
  const uint64_t pixelBytes = static_cast<uint64_t>(m_nChannels) * BytesPerChannel();
  const uint64_t srcRow = RowBytes(), dstRow = out->RowBytes();
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(out->GetData() + r * dstRow, GetData() + (y + r) * srcRow + x * pixelBytes, dstRow);
  return out;
}

bool IMGObject::Rotate(int angle) {
  if (angle % 90 != 0) return false;
  angle %= 360;
  if (angle < 0) angle += 360;
  if (angle == 0) return false;
  const uint64_t pixelBytes = static_cast<uint64_t>(m_nChannels) * BytesPerChannel();
  const int64_t w = m_nWidth, h = m_nHeight;
  const uint64_t total = static_cast<uint64_t>(w * h) * pixelBytes;
  if (pixelBytes == 0 || total > m_nSize) return false;
  std::vector<uint8_t> old;
  try {
    old.assign(GetData(), GetData() + total);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const bool swap = angle != 180;
  const int64_t newWidth = swap ? h : w;
  uint8_t* data = GetData();
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      int64_t nx, ny;
      if (angle == 90) {
        nx = h - 1 - y, ny = x;
      } else if (angle == 180) {
        nx = w - 1 - x, ny = h - 1 - y;
      } else {
        nx = y, ny = w - 1 - x;
      }
      std::memcpy(data + (ny * newWidth + nx) * pixelBytes, old.data() + (y * w + x) * pixelBytes,
                  pixelBytes);
    }
  }
  if (swap) {
    m_nWidth = static_cast<int32_t>(h);
    m_nHeight = static_cast<int32_t>(w);
  }
  return true;
}

bool IMGObject::SetRotation(int angle) {
  if (angle % 90 != 0 || angle < 0 || angle >= 360) return false;
  if (angle == m_nRotation) return true;
  // The turn that brings the stored rotation to the target, as the angle Rotate takes.
  if (!Rotate(m_nRotation - angle)) return false;
  m_nRotation = static_cast<int16_t>(angle);
  return true;
}

}  // namespace ulvo
