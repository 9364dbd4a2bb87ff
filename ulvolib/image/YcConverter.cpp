#include "ulvolib/image/YcConverter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ulvo {

namespace {

inline uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

YcConverter::YcConverter(int layout) { Init(layout); }

void YcConverter::Init(int layout) {
  if (layout == 0) {
    m_nY0Shift = 0, m_nY1Shift = 8, m_nUShift = 16, m_nVShift = 24;
  } else if (layout == 1) {
    m_nY0Shift = 8, m_nY1Shift = 24, m_nUShift = 0, m_nVShift = 16;
  }
}

bool YcConverter::AllocBuffers(bool withHeader) {
  FreeBuffers();
  m_nConverted = 0;
  if (m_nWidth < 1 || m_nHeight < 1) return false;
  const uint64_t work = static_cast<uint64_t>(m_nWidth) * m_nHeight * 3;
  const uint64_t output = (withHeader ? platform::gdi::kInfoHeaderSize : 0) +
                          platform::gdi::dibStride(m_nWidth, 24) * m_nHeight;
  if (output > platform::gdi::kMaxDibBytes + platform::gdi::kInfoHeaderSize) return false;
  m_pWork.reset(new (std::nothrow) uint8_t[work]());
  m_pOutput.reset(new (std::nothrow) uint8_t[output]());
  if (!m_pWork || !m_pOutput) {
    FreeBuffers();
    return false;
  }
  m_nWorkBytes = work;
  m_nOutputBytes = output;
  m_bHeader = withHeader;
  return true;
}

void YcConverter::FreeBuffers() {
  m_pWork.reset();
  m_pOutput.reset();
  m_nWorkBytes = m_nOutputBytes = 0;
  m_bHeader = false;
}

platform::gdi::BitmapPtr YcConverter::Convert(const uint32_t* words, size_t count) {
  return ConvertWords(words, count) ? MakeBitmap() : nullptr;
}

bool YcConverter::ConvertWords(const uint32_t* words, size_t count) {
  m_nConverted = 0;
  const uint64_t perRow = (static_cast<uint64_t>(m_nWidth) + 1) / 2;
  if (!m_pWork || !words || m_nWorkBytes != static_cast<uint64_t>(m_nWidth) * m_nHeight * 3 ||
      count < perRow * m_nHeight)
    return false;
  const uint32_t* v = words;
  for (int32_t j = 0; j < m_nHeight; ++j) {
    uint8_t* out = m_pWork.get() + static_cast<uint64_t>(j) * m_nWidth * 3;
    for (int32_t k = 0; k < m_nWidth; k += 2) {
      const uint32_t word = *v++;
      const int y0 = (word >> m_nY0Shift) & 0xFF;
      const int y1 = (word >> m_nY1Shift) & 0xFF;
      const int u = static_cast<int>((word >> m_nUShift) & 0xFF) - 128;
      const int vv = static_cast<int>((word >> m_nVShift) & 0xFF) - 128;
      const int b = (u * 116130) >> 16;
      const int g = (u * 22554 + vv * 46802) >> 16;
      const int r = (vv * 91881) >> 16;
      out[0] = clampByte(y0 + b), out[1] = clampByte(y0 - g), out[2] = clampByte(y0 + r);
      out += 3;
      if (k + 1 < m_nWidth) {
        out[0] = clampByte(y1 + b), out[1] = clampByte(y1 - g), out[2] = clampByte(y1 + r);
        out += 3;
      }
    }
  }
  m_nConverted = static_cast<uint32_t>(perRow * 2 * m_nHeight);
  return true;
}

platform::gdi::BitmapPtr YcConverter::MakeBitmap() {
  if (!m_pWork || !m_pOutput ||
      m_nConverted < static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight))
    return nullptr;
  platform::gdi::BITMAPINFOHEADER header{};
  header.biWidth = m_nWidth;
  header.biHeight = -m_nHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = platform::gdi::BI_RGB;
  const uint64_t stride = platform::gdi::dibStride(m_nWidth, 24);
  const uint64_t row = static_cast<uint64_t>(m_nWidth) * 3;
  uint8_t* rows = m_pOutput.get();
  if (m_bHeader) {
    platform::gdi::encodeInfoHeader(header, rows);
    rows += platform::gdi::kInfoHeaderSize;
  }
  for (int32_t j = 0; j < m_nHeight; ++j) {
    std::memcpy(rows + j * stride, m_pWork.get() + j * row, row);
    std::memset(rows + j * stride + row, 0, stride - row);
  }
  void* bits = nullptr;
  auto bitmap = platform::gdi::CreateDIBSection(header, nullptr, &bits);
  if (!bitmap || !bits) return nullptr;
  std::memcpy(bits, rows, stride * m_nHeight);
  return bitmap;
}

}  // namespace ulvo
