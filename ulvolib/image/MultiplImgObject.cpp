#include "ulvolib/image/MultiplImgObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ulvo {

namespace {

int sampleBytes(int bits) { return bits == 8 ? 1 : bits == 16 ? 2 : bits == 32 ? 4 : 0; }

uint64_t maxOf(int bytes) { return bytes == 1 ? 0xFF : bytes == 2 ? 0xFFFF : 0xFFFFFFFFull; }

inline uint64_t load(const uint8_t* base, int bytes, uint64_t i) {
  switch (bytes) {
    case 1: return base[i];
    case 2: { uint16_t v; std::memcpy(&v, base + i * 2, 2); return v; }
    default: { uint32_t v; std::memcpy(&v, base + i * 4, 4); return v; }
  }
}

inline void store(uint8_t* base, int bytes, uint64_t i, uint64_t v) {
  switch (bytes) {
    case 1: base[i] = static_cast<uint8_t>(v); break;
    case 2: { auto w = static_cast<uint16_t>(v); std::memcpy(base + i * 2, &w, 2); break; }
    default: { auto w = static_cast<uint32_t>(v); std::memcpy(base + i * 4, &w, 4); break; }
  }
}

inline uint64_t clampSigned(__int128 v, uint64_t max) {
  if (v < 0) return 0;
  if (v > static_cast<__int128>(max)) return max;
  return static_cast<uint64_t>(v);
}

inline int64_t factor(double x) { return static_cast<int64_t>(x * 1024.0); }

// Applies f(v) → result to every sample of `bytes` width.
template <typename F>
bool eachSample(MultiplImgObject& image, int bytes, F f) {
  if (bytes == 0) return false;
  const uint64_t count = image.GetSize() / bytes;
  uint8_t* data = image.GetData();
  for (uint64_t i = 0; i < count; ++i) store(data, bytes, i, f(load(data, bytes, i)));
  return true;
}

// Applies f(v, o) to every sample pair; the other picture's samples are `otherBytes` wide.
template <typename F>
bool eachPair(MultiplImgObject& image, int bytes, const MultiplImgObject& other, int otherBytes,
              F f) {
  if (bytes == 0 || otherBytes == 0) return false;
  const uint64_t count = image.GetSize() / bytes;
  if (other.GetSize() / otherBytes != count) return false;
  uint8_t* data = image.GetData();
  const uint8_t* o = other.GetData();
  for (uint64_t i = 0; i < count; ++i)
    store(data, bytes, i, f(load(data, bytes, i), load(o, otherBytes, i)));
  return true;
}

}  // namespace

MultiplImgObject::MultiplImgObject(int32_t width, int32_t height, int bitsPerPixel,
                                   const void* data) {
  if (!IMGObject::Allocate(width, height, 1, bitsPerPixel)) throw std::bad_alloc();
  if (data && m_nSize) std::memcpy(GetData(), data, m_nSize);
}

int MultiplImgObject::SampleBytesPerPixel() const { return sampleBytes(m_nBitsPerPixel); }

int MultiplImgObject::SampleBytesPerChannel() const {
  return m_nChannels > 0 ? sampleBytes(m_nBitsPerPixel / m_nChannels) : 0;
}

bool MultiplImgObject::GainOffset(double x, int64_t offset) {
  const int b = SampleBytesPerPixel();
  const __int128 k = factor(x);
  return eachSample(*this, b, [&](uint64_t v) {
    return clampSigned(((static_cast<__int128>(v) * k) >> 10) + offset, maxOf(b));
  });
}

bool MultiplImgObject::MulImageDiv(const MultiplImgObject& other, double x) {
  const int b = SampleBytesPerPixel();
  const int64_t k = factor(x);
  if (k == 0) return false;
  return eachPair(*this, b, other, other.SampleBytesPerPixel(), [&](uint64_t v, uint64_t o) {
    return clampSigned((static_cast<__int128>(v) * o / k) >> 10, maxOf(b));
  });
}

bool MultiplImgObject::MulDivImage(double x, const MultiplImgObject& other) {
  const int b = SampleBytesPerPixel();
  const __int128 k = factor(x);
  return eachPair(*this, b, other, other.SampleBytesPerPixel(), [&](uint64_t v, uint64_t o) {
    if (o == 0) return maxOf(b);
    return clampSigned((k * v / static_cast<__int128>(o)) >> 10, maxOf(b));
  });
}

bool MultiplImgObject::AddAt(int32_t column, int32_t row, int64_t n) {
  const int b = SampleBytesPerPixel();
  if (b == 0 || column < 0 || row < 0 || column >= m_nWidth || row >= m_nHeight) return false;
  const uint64_t i = static_cast<uint64_t>(row) * m_nWidth + column;
  if ((i + 1) * b > m_nSize) return false;
  const __int128 sum = static_cast<__int128>(load(GetData(), b, i)) + n;
  // 32-bit samples are not limited: the sum wraps.
  store(GetData(), b, i, b == 4 ? static_cast<uint64_t>(sum) : clampSigned(sum, maxOf(b)));
  return true;
}

bool MultiplImgObject::AddConst(int64_t n) {
  const int b = SampleBytesPerChannel();
  return eachSample(*this, b, [&](uint64_t v) {
    return clampSigned(static_cast<__int128>(v) + n, maxOf(b));
  });
}

bool MultiplImgObject::AddImage(const MultiplImgObject& other) {
  const int b = SampleBytesPerChannel();
  const int ob = other.SampleBytesPerChannel();
  if (b != ob && !(b >= 2 && ob != 0)) return false;
  return eachPair(*this, b, other, ob, [&](uint64_t v, uint64_t o) {
    return b == 4 ? (v + o) & 0xFFFFFFFFull : std::min(v + o, maxOf(b));
  });
}

bool MultiplImgObject::SubConst(int64_t n) {
  const int b = SampleBytesPerChannel();
  return eachSample(*this, b, [&](uint64_t v) {
    return clampSigned(static_cast<__int128>(v) - n, maxOf(b));
  });
}

bool MultiplImgObject::SubImage(const MultiplImgObject& other) {
  const int b = SampleBytesPerChannel();
  return eachPair(*this, b, other, other.SampleBytesPerChannel(),
                  [](uint64_t v, uint64_t o) { return v > o ? v - o : 0; });
}

bool MultiplImgObject::Gain(double x) {
  const int b = SampleBytesPerChannel();
  const __int128 k = factor(x);
  return eachSample(*this, b, [&](uint64_t v) { return clampSigned((v * k) >> 10, maxOf(b)); });
}

bool MultiplImgObject::MulImage(const MultiplImgObject& other) {
  const int b = SampleBytesPerChannel();
  return eachPair(*this, b, other, other.SampleBytesPerChannel(), [&](uint64_t v, uint64_t o) {
    return b == 4 ? (v * o) & 0xFFFFFFFFull : std::min(v * o, maxOf(b));
  });
}

bool MultiplImgObject::DivConst(double x) {
  const int b = SampleBytesPerChannel();
  const int64_t k = factor(x);
  if (k == 0) return false;
  return eachSample(*this, b, [&](uint64_t v) {
    return clampSigned((static_cast<__int128>(v) / k) >> 10, maxOf(b));
  });
}

bool MultiplImgObject::DivImage(const MultiplImgObject& other) {
  const int b = SampleBytesPerChannel();
  return eachPair(*this, b, other, other.SampleBytesPerChannel(),
                  [&](uint64_t v, uint64_t o) { return o == 0 ? maxOf(b) : v / o; });
}

bool MultiplImgObject::ToByte(int window) {
  const int b = SampleBytesPerPixel();
  if (b != 2 && b != 4) return true;
  const int bits = b * 8;
  const int top = bits - 8;  // 8 for 16-bit samples, 24 for 32-bit ones
  uint64_t shift, mask;
  if (window >= 0 && window <= top) {
    shift = static_cast<uint64_t>(top - window);
    mask = window == 0 ? 0 : (maxOf(b) << (bits - window)) & maxOf(b);
  } else {
    shift = mask = static_cast<uint64_t>(static_cast<uint32_t>(window));
  }
  const uint64_t pixels =
      std::min<uint64_t>(static_cast<uint64_t>(m_nWidth) * m_nHeight, m_nSize / b);
  MemoryObject old;
  old.TakeBlock(*this);
  const int32_t width = m_nWidth, height = m_nHeight;
  const int orientation = m_nOrientation;
  if (!IMGObject::Allocate(width, orientation * height, 1, 8)) {
    TakeBlock(old);
    m_nWidth = width, m_nHeight = height, m_nBitsPerPixel = static_cast<int16_t>(bits);
    m_nChannels = 1;
    return false;
  }
  for (uint64_t i = 0; i < pixels; ++i) {
    const uint64_t v = load(old.GetData(), b, i);
    const uint64_t shifted = shift >= 64 ? 0 : v >> shift;
    GetData()[i] = (v & mask) ? 255 : static_cast<uint8_t>(std::min<uint64_t>(shifted, 255));
  }
  return true;
}

bool MultiplImgObject::Bin(int32_t columns, int32_t rows) {
  const int b = SampleBytesPerPixel();
  if (m_nChannels != 1 || b == 0 || columns <= 0 || rows <= 0) return false;
  if (columns >= m_nWidth || rows >= m_nHeight) return true;
  const int64_t w = m_nWidth;
  if (static_cast<uint64_t>(w) * m_nHeight * b > m_nSize) return false;
  const int64_t bw = w / columns, bh = m_nHeight / rows;
  MemoryObject old;
  old.TakeBlock(*this);
  const int32_t width = m_nWidth, height = m_nHeight;
  if (!IMGObject::Allocate(columns, m_nOrientation * rows, 1, m_nBitsPerPixel)) {
    TakeBlock(old);
    m_nWidth = width, m_nHeight = height, m_nBitsPerPixel = static_cast<int16_t>(b * 8);
    m_nChannels = 1;
    return false;
  }
  const uint8_t* src = old.GetData();
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < columns; ++c) {
      uint64_t sum = 0;
      for (int64_t y = r * bh; y < (r + 1) * bh; ++y)
        for (int64_t x = c * bw; x < (c + 1) * bw; ++x) sum += load(src, b, y * w + x);
      store(GetData(), b, r * columns + c, sum / static_cast<uint64_t>(bw * bh));
    }
  }
  return true;
}

}  // namespace ulvo
