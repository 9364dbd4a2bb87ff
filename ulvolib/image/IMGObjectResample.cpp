// Vertical resampling of 24-bit pictures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "ulvolib/image/IMGObject.h"

namespace ulvo {

namespace {

uint8_t clampToByte(double v) {
  if (v <= 0.0) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

// Coefficients of the 8-tap filter for the 16/10 stretch; each kernel sums to 1.
constexpr double kW[11][8] = {
    {1, 0, 0, 0, 0, 0, 0, 0},
    {0.122936, 1.434248, -1.173476, 1.132301, -0.796805, 0.368807, -0.100064, 0.012053},
    {-0.018337, 0.641804, 0.641804, -0.458431, 0.291729, -0.128361, 0.033779, -0.003986},
    {-0.003427, 0.051411, 1.079636, -0.199933, 0.105847, -0.043185, 0.010905, -0.001254},
    {0.004395, -0.05127, 0.461426, 0.769043, -0.256348, 0.092285, -0.021973, 0.002441},
    {-0.001084, 0.011156, -0.063216, 0.948239, 0.135463, -0.03793, 0.008246, -0.000874},
    {-0.001637, 0.015621, -0.073643, 0.286388, 0.859165, -0.1031, 0.019093, -0.001888},
    {0.002186, -0.019838, 0.084574, -0.243471, 0.892726, 0.321381, -0.041203, 0.003644},
    {0, 0, 0, 0, 1, 0, 0, 0},
    {-0.002186, 0.021134, -0.102418, 0.443813, 0.739688, -0.12104, 0.023359, -0.002348},
    {0, 0, 0, 0, 0, 0, 0, 1},
};
constexpr int kA[8] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kB[8] = {8, 6, 6, 4, 5, 5, 6, 7};
constexpr int kC[8] = {8, 9, 2, 3, 4, 5, 6, 10};

}  // namespace

std::unique_ptr<MemoryObject> IMGObject::Resample(int32_t newHeight, double factor) const {
  const int64_t w = m_nWidth, h = m_nHeight, nh = newHeight;
  const uint64_t row = static_cast<uint64_t>(w) * 3;
  if (m_nBitsPerPixel != 24 || w <= 0 || h <= 0 || nh <= 0 || factor <= 0.0 ||
      row * h > m_nSize)
    return nullptr;
  std::vector<uint8_t> work;
  try {
    work.assign(row * static_cast<uint64_t>(nh + 2), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  auto out = std::make_unique<MemoryObject>();
  uint8_t* dst = out->Alloc(row * static_cast<uint64_t>(nh));
  if (!dst) return nullptr;
  // The picture sits centred in the work block; rows that fall outside it stay black.
  const int64_t start = nh / 2 - h / 2;
  for (int64_t r = 0; r < h; ++r) {
    const int64_t target = start + r;
    if (target >= 0 && target < nh + 2) std::memcpy(&work[target * row], GetData() + r * row, row);
  }
  const int64_t halfH = nh / 2, halfW = w / 2;
  auto pixel = [&](int64_t r, int64_t c, int ch) -> double {
    const int64_t wr = r + halfH, wc = c + halfW;
    if (wr < 0 || wr >= nh + 2 || wc < 0 || wc >= w) return 0.0;
    return work[wr * row + wc * 3 + ch];
  };
  for (int64_t i = -halfH; i < nh - halfH; ++i) {
    const double y = static_cast<double>(i) / factor;
    const double y0 = std::floor(y);
    const double wy = y - y0;
    const int64_t iy0 = static_cast<int64_t>(y0);
    uint8_t* outRow = dst + (i + halfH) * row;
    for (int64_t j = -halfW; j < w - halfW; ++j) {
      uint8_t* p = outRow + (j + halfW) * 3;
      if (iy0 < -halfH || iy0 >= nh - halfH) {
        p[0] = p[1] = p[2] = 0;
        continue;
      }
      // The column is a whole number, so its own weight is 0 and the next column adds nothing.
      for (int ch = 0; ch < 3; ++ch) {
        const double v = wy * pixel(iy0 + 1, j, ch) + (1.0 - wy) * pixel(iy0, j, ch);
        p[ch] = clampToByte(v);
      }
    }
  }
  return out;
}

std::unique_ptr<MemoryObject> IMGObject::HalfToFull() const {
  return Resample(m_nHeight * 2, 2.0);
}

std::unique_ptr<MemoryObject> IMGObject::Stretch16To10() const {
  return Resample(static_cast<int32_t>(int64_t{m_nHeight} * 16 / 10), 1.6);
}

std::unique_ptr<MemoryObject> IMGObject::Resize(int from, int to) const {
  if (from <= 0 || to <= 0) return nullptr;
  const int64_t nh = int64_t{m_nHeight} * to / from;
  if (nh <= 0 || nh > INT32_MAX / 2) return nullptr;
  return Resample(static_cast<int32_t>(nh), static_cast<double>(to) / from);
}

std::unique_ptr<MemoryObject> IMGObject::Stretch16To10Filtered() const {
  const int64_t w = m_nWidth, h = m_nHeight, nh = h * 16 / 10;
  const uint64_t row = static_cast<uint64_t>(w) * 3;
  // The first and last eight output rows each need eight source rows of their own.
  if (m_nBitsPerPixel != 24 || w <= 0 || h < 10 || row * h > m_nSize) return nullptr;
  auto out = std::make_unique<MemoryObject>();
  uint8_t* dst = out->Alloc(row * static_cast<uint64_t>(nh));
  if (!dst) return nullptr;
  const uint8_t* src = GetData();
  for (int64_t o = 0; o < nh; ++o) {
    int64_t s;
    const double* k;
    if (o < 8) {
      s = 0, k = kW[kA[o]];
    } else if (o < nh - 8) {
      s = std::clamp<int64_t>(static_cast<int64_t>(0.625 * o - 3.5), 0, h - 8);
      k = kW[kB[o % 8]];
    } else {
      s = h - 8, k = kW[kC[o % 8]];
    }
    for (uint64_t c = 0; c < row; ++c) {
      double sum = 0.0;
      for (int t = 0; t < 8; ++t) sum += k[t] * src[(s + t) * row + c];
      dst[o * row + c] = clampToByte(sum);
    }
  }
  return out;
}

}  // namespace ulvo
