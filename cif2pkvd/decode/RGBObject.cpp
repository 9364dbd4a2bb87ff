#include "cif2pkvd/decode/RGBObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace cif2pkvd {

namespace {

std::unique_ptr<PixelBuffer> allocate(int64_t bytes) {
  if (bytes < 0) return nullptr;
  try {
    return std::make_unique<PixelBuffer>(static_cast<size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

}  // namespace

RGBObject::RGBObject(int32_t width, int32_t height, int16_t channels, int16_t sampleBytes, int16_t rowOrder)
    : m_width(width), m_height(height), m_channels(channels), m_sampleBytes(sampleBytes), m_rowOrder(rowOrder) {
  if (width >= 0 && height >= 0 && channels >= 0 && sampleBytes >= 0)
    m_buffer = allocate(int64_t{width} * height * channels * sampleBytes);
}

RGBObject::RGBObject(const RGBObject& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_channels(other.m_channels),
      m_sampleBytes(other.m_sampleBytes),
      m_rowOrder(other.m_rowOrder),
      m_buffer(other.m_buffer ? std::make_unique<PixelBuffer>(*other.m_buffer) : nullptr) {}

RGBObject& RGBObject::operator=(const RGBObject& other) {
  if (this != &other) *this = RGBObject(other);
  return *this;
}

PixelBuffer* RGBObject::StretchVertical(int a, int b) {
  if (!m_buffer || a <= 0 || b <= 0) return nullptr;
  const int64_t D = int64_t{m_height} * 16 * b / (int64_t{a} * 16);
  const int64_t R = int64_t{m_width} * m_channels;
  const int64_t rowBytes = R * m_sampleBytes;
  auto centred = allocate(rowBytes * (D + 2));
  if (!centred) return nullptr;
  const int64_t top = D / 2 - m_height / 2;
  const int64_t oldRows = std::min<int64_t>(m_height, int64_t(m_buffer->size()) / std::max<int64_t>(R, 1));
  for (int64_t y = 0; y < oldRows; ++y)
    if (top + y >= 0 && top + y < D + 2)
      std::memcpy(centred->data() + (top + y) * R, m_buffer->data() + y * R, size_t(R));
  m_buffer = std::move(centred);
  auto out = allocate(rowBytes * (D + 2));
  if (!out) return nullptr;  // the centred copy stays, with the old height
  const int64_t L = D / 2, E = m_width / 2;
  const float ratio = static_cast<float>(a) / static_cast<float>(b);
  const uint8_t* src = m_buffer->data();
  uint8_t* dst = out->data();
  for (int64_t i = -L; i < L; ++i) {
    const float m = static_cast<float>(i) * ratio;
    const int64_t t = m > 0 ? static_cast<int64_t>(m) : static_cast<int64_t>(m) - 1;
    const float f = m - static_cast<float>(t);
    uint8_t* row = dst + (L + i) * R;
    if (t < -L || t >= L) continue;  // stays 0
    const uint8_t* s0 = src + (L + t) * R;
    const uint8_t* s1 = s0 + R;
    for (int64_t j = -E; j < E; ++j) {
      const int64_t at = (E + j) * m_channels;
      for (int c = 0; c < m_channels; ++c) {
        const float v0 = s0[at + c], v1 = s1[at + c];
        const int value = static_cast<int>(v0 - f * (v0 - v1));
        row[at + c] = static_cast<uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
  m_buffer = std::move(out);
  m_height = static_cast<int32_t>(D);
  return m_buffer.get();
}

PixelBuffer* RGBObject::ExtractChannel(int thirdByte) {
  if (m_channels == 1 || !m_buffer) return m_buffer.get();
  const int64_t pixels = int64_t{m_width} * m_height;
  if (pixels * m_channels > int64_t(m_buffer->size())) return nullptr;
  auto out = allocate(pixels);
  if (!out) return nullptr;
  const int pick = thirdByte ? 2 : 0;
  for (int64_t p = 0; p < pixels; ++p) (*out)[size_t(p)] = (*m_buffer)[size_t(p * m_channels + pick)];
  m_buffer = std::move(out);
  m_channels = 1;
  return m_buffer.get();
}

std::unique_ptr<PixelBuffer> RGBObject::ConvBMP() const {
  if (!m_buffer) return nullptr;
  const int64_t R = int64_t{m_width} * m_channels;
  if (R * m_height > int64_t(m_buffer->size())) return nullptr;
  auto out = allocate(R * m_height);
  if (!out) return nullptr;
  for (int64_t k = 0; k < m_height; ++k)
    std::memcpy(out->data() + (m_height - 1 - k) * R, m_buffer->data() + k * R, size_t(R));
  return out;
}

RGBObject RGBObject::Crop(int32_t x, int32_t y, int32_t w, int32_t h) const {
  if (w % 4 != 0) {
    w = (w + 3) / 4 * 4;
    if (x + w > m_width) x -= x + w - m_width;
  }
  RGBObject out(w, h, m_channels, m_sampleBytes, m_rowOrder);
  if (!m_buffer || !out.m_buffer) return out;
  const int64_t rowBytes = int64_t{w} * m_channels;
  for (int32_t row = 0; row < h; ++row) {
    const int64_t from = (int64_t{x} + (int64_t{y} + row) * m_width) * m_channels;
    // Only what lies inside the source is copied; the rest stays zero.
    if (from < 0 || from + rowBytes > int64_t(m_buffer->size())) continue;
    std::memcpy(out.m_buffer->data() + row * rowBytes, m_buffer->data() + from, size_t(rowBytes));
  }
  return out;
}

}  // namespace cif2pkvd
