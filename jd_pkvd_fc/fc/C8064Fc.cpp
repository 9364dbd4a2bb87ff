#include "jd_pkvd_fc/fc/C8064Fc.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/fc/src/Group8064.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"
#include "platform/gpu/CpuId.h"

namespace jd_pkvd_fc {

using detail::kGroupBytes;
using detail::kGroupPixels;

namespace {

// Bytes of a 10-bit packed frame of `pixels` pixels.
size_t PackedBytes(size_t pixels) { return pixels * 10 / 8; }

}  // namespace

C8064Fc::~C8064Fc() = default;

int C8064Fc::GetPackedSize() const { return static_cast<int>(PackedBytes(PixelCount())); }
int C8064Fc::GetUnpackedSize() const { return static_cast<int>(PixelCount() * 2); }

bool C8064Fc::Pack(std::span<uint8_t> stored, std::span<const uint16_t> samples) {
  const size_t groupsPerRow = width / kGroupPixels;
  const size_t groups = groupsPerRow * height;
  if (groups == 0 || stored.size() < groups * kGroupBytes || samples.size() < groups * kGroupPixels)
    return false;
  uint16_t native[kGroupPixels];
  for (size_t g = 0; g < groups; ++g) {
    for (size_t i = 0; i < kGroupPixels; ++i)
      native[i] = detail::FromBigEndianWord(samples[g * kGroupPixels + i]);
    detail::PackGroup(native, stored.data() + g * kGroupBytes);
  }
  return true;
}

// The processor is asked at every call which form it can run.
bool C8064Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return platform::gpu::CCpuId::HasMmx() ? DecompressMmx(samples, stored) : DecompressPlain(samples, stored);
}

namespace {

// Groups of 32 samples in the smallest band worth a thread of its own.
constexpr long long kMinUnpackBandGroups = 2048;

template <bool Vector>
bool UnpackRaster(uint16_t width, uint16_t height, std::span<int16_t> samples,
                  std::span<const uint8_t> stored) {
  const size_t groups = size_t{width / kGroupPixels} * height;
  if (groups == 0 || stored.size() < groups * kGroupBytes ||
      samples.size() < groups * kGroupPixels)
    return false;
  // Each group unpacks into its own 32 samples: the groups are shared out among the threads.
  ForRowBands(
      static_cast<long long>(groups),
      [&](long long first, long long last, int) {
        const uint8_t* in = stored.data() + static_cast<size_t>(first) * kGroupBytes;
        int16_t* out = samples.data() + static_cast<size_t>(first) * kGroupPixels;
        if constexpr (Vector) {
          detail::UnpackGroups(in, out, static_cast<size_t>(last - first));
        } else {
          for (long long g = first; g < last; ++g, in += kGroupBytes, out += kGroupPixels)
            detail::UnpackGroupScalar(in, out);
        }
      },
      1, kMinUnpackBandGroups);
  return true;
}

}  // namespace

bool C8064Fc::RowsFit(std::span<const int16_t> samples, std::span<const uint8_t> stored) const {
  const size_t groups = size_t{width / kGroupPixels} * height;
  return width % kGroupPixels == 0 && groups != 0 && stored.size() >= groups * kGroupBytes &&
         samples.size() >= groups * kGroupPixels;
}

bool C8064Fc::VectorForm() { return platform::gpu::CCpuId::HasMmx(); }

void C8064Fc::DecompressRows(std::span<int16_t> samples, std::span<const uint8_t> stored, long long first,
                             long long last, bool vector) const {
  if (!RowsFit(samples, stored)) return;
  first = std::max(0LL, first);
  last = std::min<long long>(height, last);
  if (first >= last) return;
  const size_t perRow = width / kGroupPixels;
  const uint8_t* in = stored.data() + static_cast<size_t>(first) * perRow * kGroupBytes;
  int16_t* out = samples.data() + static_cast<size_t>(first) * width;
  const size_t groups = static_cast<size_t>(last - first) * perRow;
  if (vector) {
    detail::UnpackGroups(in, out, groups);
  } else {
    for (size_t g = 0; g < groups; ++g, in += kGroupBytes, out += kGroupPixels) detail::UnpackGroupScalar(in, out);
  }
}

bool C8064Fc::DecompressPlain(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return UnpackRaster<false>(width, height, samples, stored);
}

bool C8064Fc::DecompressMmx(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return UnpackRaster<true>(width, height, samples, stored);
}

bool C8064Fc::SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value) {
  if (!Inside(x, y)) return false;
  const size_t start = PackedBytes(size_t{width} * y + size_t(x / 32) * 32);
  if (start + kGroupBytes > stored.size()) return false;
  detail::GroupSet(stored.data() + start, x % 32, detail::FromBigEndianWord(value));
  return true;
}

int16_t C8064Fc::GetPixel(int x, int y, std::span<const uint8_t> stored) const {
  if (!Inside(x, y)) return -1;
  const size_t start = PackedBytes(size_t{width} * y + size_t(x / 32) * 32);
  if (start + kGroupBytes > stored.size()) return -1;
  return static_cast<int16_t>(detail::GroupGet(stored.data() + start, x % 32));
}

bool C8064Fc::CopyRect(const FrameRect& r, std::span<uint8_t> target,
                       std::span<const uint8_t> stored) {
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right >= width ||
      r.bottom >= height)
    return false;
  const size_t rowBytes = PackedBytes(size_t(r.right - r.left + 1));
  const size_t rows = size_t(r.bottom - r.top + 1);
  if (target.size() < rowBytes * rows) return false;
  for (size_t i = 0; i < rows; ++i) {
    const size_t start = PackedBytes(size_t(r.left) + size_t{width} * (r.top + i));
    if (start + rowBytes > stored.size()) return false;
    std::memcpy(target.data() + i * rowBytes, stored.data() + start, rowBytes);
  }
  return true;
}

// ---- F2 ----

int C8064F2Fc::GetPackedSize() const {
  return static_cast<int>(size_t(bits > 0 ? bits : 0) * PixelCount() / 8);
}

bool C8064F2Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  const size_t n = PixelCount();
  if (bits != 8 || n == 0 || stored.size() < n || samples.size() < n) return false;
  for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(stored[i] << 2);
  return true;
}

bool C8064F2Fc::SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value) {
  if (!Inside(x, y)) return false;
  if (bits != 8) return true;
  const size_t at = size_t{width} * y + x;
  if (at >= stored.size()) return false;
  stored[at] = static_cast<uint8_t>(value >> 2);
  return true;
}

int16_t C8064F2Fc::GetPixel(int x, int y, std::span<const uint8_t> stored) const {
  if (!Inside(x, y) || bits != 8) return -1;
  const size_t at = size_t{width} * y + x;
  if (at >= stored.size()) return -1;
  return static_cast<int16_t>(stored[at] << 2);
}

bool C8064F2Fc::CopyRect(const FrameRect& r, std::span<uint8_t> target,
                         std::span<const uint8_t> stored) {
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right >= width ||
      r.bottom >= height || bits <= 0)
    return false;
  const size_t bytesPerPixel = size_t(bits) / 8;
  const size_t rowBytes = size_t(r.right - r.left + 1) * bytesPerPixel;
  const size_t rows = size_t(r.bottom - r.top + 1);
  if (rowBytes == 0 || target.size() < rowBytes * rows) return false;
  for (size_t i = 0; i < rows; ++i) {
    const size_t start = (size_t(r.left) + size_t{width} * (r.top + i)) * bytesPerPixel;
    if (start + rowBytes > stored.size()) return false;
    std::memcpy(target.data() + i * rowBytes, stored.data() + start, rowBytes);
  }
  return true;
}

}  // namespace jd_pkvd_fc
