// YcConverter's run-by-run conversion: a frame of luma/colour-difference words converted as its
// pieces arrive, with the packed bottom-up result of a complete frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoFile.h"
#include "ulvolib/image/YcConverter.h"

namespace ulvo {

namespace {

inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

YcConverter::YcConverter(int32_t width, int32_t height, bool field, int order) {
  m_nWidth = width;
  m_nHeight = height;
  m_bStretch = field ? 1 : 0;
  SetComponentOrder(order);
}

int YcConverter::SetComponentOrder(int order) {
  Init(order);
  return order == 0 || order == 1 ? 0 : order - 1;
}

int32_t YcConverter::GetOutputHeight() const {
  return m_bStretch ? static_cast<int32_t>((int64_t{8} * m_nHeight) / 5) : m_nHeight;
}

int64_t YcConverter::GetPaddedPixelCount() const {
  const int64_t w = m_nWidth + (m_nWidth % 4 != 0 ? 1 : 0);
  const int32_t oh = GetOutputHeight();
  const int64_t h = oh + (oh % 4 != 0 ? 1 : 0);
  return w * h;
}

bool YcConverter::ConvertRun(const uint8_t* words, size_t byteCount) {
  // A word gives two pixels: an odd width would write past the end of its rows.
  if (!m_pWork || m_nWidth < 2 || m_nHeight < 1 || m_nWidth % 2 != 0 ||
      m_nWorkBytes != static_cast<uint64_t>(m_nWidth) * m_nHeight * 3)
    return false;
  const uint64_t pixels = static_cast<uint64_t>(m_nWidth) * m_nHeight;
  if (m_nConverted >= pixels) m_nConverted = 0;
  size_t available = words ? byteCount / 4 : 0;
  const uint8_t* next = words;
  uint64_t converted = 0;
  int32_t column = static_cast<int32_t>(m_nConverted % static_cast<uint64_t>(m_nWidth));
  for (int32_t row = static_cast<int32_t>(m_nConverted / static_cast<uint64_t>(m_nWidth)); row < m_nHeight; ++row) {
    uint8_t* out = m_pWork.get() + (static_cast<uint64_t>(row) * m_nWidth + column) * 3;
    const bool stop = available == 0;
    while (available > 0 && column < m_nWidth) {
      const uint32_t word = ReadUInt32(next, true);
      next += 4;
      --available;
      ++converted;
      const int y0 = GetY0(word), y1 = GetY1(word), cb = GetCb(word), cr = GetCr(word);
      const int b = (cb * 116130) >> 16;
      const int g = (cb * 22554 + cr * 46802) >> 16;
      const int r = (cr * 91881) >> 16;
      out[0] = ClampByte(y0 + b), out[1] = ClampByte(y0 - g), out[2] = ClampByte(y0 + r);
      out[3] = ClampByte(y1 + b), out[4] = ClampByte(y1 - g), out[5] = ClampByte(y1 + r);
      out += 6;
      column += 2;
    }
    if (column < m_nWidth) {
      std::memset(out, 0, static_cast<size_t>(m_nWidth - column) * 3);
      // A run that ends inside a row blacks the row after it too.
      if (column > 0 && row + 1 < m_nHeight)
        std::memset(m_pWork.get() + static_cast<uint64_t>(row + 1) * m_nWidth * 3, 0,
                    static_cast<size_t>(m_nWidth) * 3);
    }
    if (stop || column < m_nWidth) break;
    column = 0;
  }
  m_nConverted = static_cast<uint32_t>(std::min<uint64_t>(m_nConverted + 2 * converted, pixels));
  return true;
}

int YcConverter::ConvertPart(const void* words, size_t byteCount) {
  if (!ConvertRun(static_cast<const uint8_t*>(words), byteCount) || !m_pOutput) return 0;
  const uint64_t pixels = static_cast<uint64_t>(m_nWidth) * m_nHeight;
  if (m_nConverted < pixels) return 0;
  const size_t row = static_cast<size_t>(m_nWidth) * 3;
  const size_t headerBytes = m_bHeader ? platform::gdi::kInfoHeaderSize : 0;
  if (headerBytes + row * static_cast<size_t>(m_nHeight) > m_nOutputBytes) return 0;
  uint8_t* area = m_pOutput.get() + headerBytes;
  for (int32_t j = 0; j < m_nHeight; ++j)
    std::memcpy(area + static_cast<size_t>(j) * row, m_pWork.get() + static_cast<size_t>(m_nHeight - 1 - j) * row, row);
  RotateOutput(area, m_nWidth, m_nHeight);
  if (m_bHeader) {
    // The header tells the rows that are there: unstretched, and turned.
    const bool turned = m_nRotation == 90 || m_nRotation == 270;
    platform::gdi::BITMAPINFOHEADER header{};
    header.biWidth = turned ? m_nHeight : m_nWidth;
    header.biHeight = turned ? m_nWidth : m_nHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = platform::gdi::BI_RGB;
    header.biSizeImage = static_cast<uint32_t>(row * static_cast<size_t>(m_nHeight));
    platform::gdi::encodeInfoHeader(header, m_pOutput.get());
  }
  return 1;
}

platform::gdi::BitmapPtr YcConverter::ConvertPartBitmap(const void* words, size_t byteCount) {
  if (!ConvertRun(static_cast<const uint8_t*>(words), byteCount)) return nullptr;
  return MakeBitmap();
}

YcConverter::AddDataResult YcConverter::AddData(const void* words, size_t byteCount, bool makeBitmap) {
  AddDataResult result;
  if (!makeBitmap) {
    result.complete = ConvertPart(words, byteCount);
  } else if (ConvertRun(static_cast<const uint8_t*>(words), byteCount)) {
    result.bitmap = MakeViewBitmap();
  }
  return result;
}

std::vector<uint8_t> YcConverter::StretchField() const {
  const int32_t w = m_nWidth, h = m_nHeight;
  const int32_t outH = static_cast<int32_t>((int64_t{8} * h) / 5);
  const size_t row = static_cast<size_t>(w) * 3;
  // The frame in the middle of a black scratch image of outH + 2 rows.
  std::vector<uint8_t> scratch(row * static_cast<size_t>(outH + 2), 0);
  const int32_t top = outH / 2 - h / 2;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t at = top + y;
    if (at >= 0 && at < outH + 2)
      std::memcpy(scratch.data() + static_cast<size_t>(at) * row, m_pWork.get() + static_cast<size_t>(y) * row, row);
  }
  std::vector<uint8_t> out(row * static_cast<size_t>(outH));
  for (int32_t i = -outH / 2; i < outH - outH / 2; ++i) {
    const float p = static_cast<float>(i) * 0.625f;
    const float g = std::floor(p);
    const float f = p - g;
    const int32_t ra = std::clamp(outH / 2 + static_cast<int32_t>(g), 0, outH + 1);
    const int32_t rb = std::min(ra + 1, outH + 1);
    const uint8_t* a = scratch.data() + static_cast<size_t>(ra) * row;
    const uint8_t* b = scratch.data() + static_cast<size_t>(rb) * row;
    uint8_t* o = out.data() + static_cast<size_t>(i + outH / 2) * row;
    for (size_t k = 0; k < row; ++k)
      o[k] = ClampByte(static_cast<int>(static_cast<float>(a[k]) - f * static_cast<float>(a[k] - b[k])));
  }
  return out;
}

platform::gdi::BitmapPtr YcConverter::MakeViewBitmap() {
  if (!m_pWork || m_nWidth < 1 || m_nHeight < 1 ||
      m_nConverted < static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight))
    return nullptr;
  const int32_t w = m_nWidth;
  int32_t h = m_nHeight;
  std::vector<uint8_t> frame;
  if (m_bStretch) {
    frame = StretchField();
    h = static_cast<int32_t>((int64_t{8} * m_nHeight) / 5);
  } else {
    frame.assign(m_pWork.get(), m_pWork.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  }
  const std::vector<uint8_t> turnedRows = Rotate(frame, w, h);
  const bool turned = m_nRotation == 90 || m_nRotation == 270;
  const int32_t nw = turned ? h : w, nh = turned ? w : h;
  const size_t nrow = static_cast<size_t>(nw) * 3;
  const uint64_t stride = platform::gdi::dibStride(nw, 24);
  platform::gdi::BITMAPINFOHEADER header{};
  header.biWidth = nw;
  header.biHeight = -nh;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = platform::gdi::BI_RGB;
  header.biSizeImage = static_cast<uint32_t>(stride * static_cast<uint64_t>(nh));
  void* bits = nullptr;
  auto bitmap = platform::gdi::CreateDIBSection(header, nullptr, &bits);
  if (!bitmap || !bits) return nullptr;
  auto* out = static_cast<uint8_t*>(bits);
  for (int32_t y = 0; y < nh; ++y) {
    std::memcpy(out + static_cast<size_t>(y) * stride, turnedRows.data() + static_cast<size_t>(y) * nrow, nrow);
    std::memset(out + static_cast<size_t>(y) * stride + nrow, 0, stride - nrow);
  }
  return bitmap;
}

std::vector<uint8_t> YcConverter::Rotate(const std::vector<uint8_t>& rows, int32_t w, int32_t h) const {
  // RotateOutput turns bottom-up rows: turn the rows over, rotate, and turn them back.
  const size_t row = static_cast<size_t>(w) * 3;
  std::vector<uint8_t> bottomUp(rows.size());
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, rows.data() + static_cast<size_t>(y) * row, row);
  RotateOutput(bottomUp.data(), w, h);
  const bool turned = m_nRotation == 90 || m_nRotation == 270;
  const int32_t nw = turned ? h : w, nh = turned ? w : h;
  const size_t nrow = static_cast<size_t>(nw) * 3;
  std::vector<uint8_t> out(bottomUp.size());
  for (int32_t y = 0; y < nh; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * nrow, bottomUp.data() + static_cast<size_t>(nh - 1 - y) * nrow, nrow);
  return out;
}

void YcConverter::RotateOutput(uint8_t* area, int32_t w, int32_t h) const {
  if (m_nRotation != 90 && m_nRotation != 180 && m_nRotation != 270) return;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
  std::vector<uint8_t> copy(area, area + bytes);
  const bool turned = m_nRotation != 180;
  const int32_t nw = turned ? h : w, nh = turned ? w : h;
  // Pixel (x, y) counted from the top-left; rows lie bottom-up in memory.
  auto at = [](uint8_t* base, int32_t width, int32_t height, int32_t x, int32_t y) {
    return base + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  };
  for (int32_t y = 0; y < nh; ++y)
    for (int32_t x = 0; x < nw; ++x) {
      int32_t sx = x, sy = y;
      if (m_nRotation == 90) sx = y, sy = h - 1 - x;
      else if (m_nRotation == 180) sx = w - 1 - x, sy = h - 1 - y;
      else sx = w - 1 - y, sy = x;
      std::memcpy(at(area, nw, nh, x, y), at(copy.data(), w, h, sx, sy), 3);
    }
}

}  // namespace ulvo
