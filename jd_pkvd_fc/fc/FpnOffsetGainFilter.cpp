// Kinds 1 and 6: two-point correction and per-pixel offset and gain.

#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/fc/src/FpnPlanes.h"

namespace jd_pkvd_fc {

namespace {

size_t CorrectionPixels(int32_t width, int32_t height) {
  return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

}  // namespace

// ---- kind 1 ----

bool FpnOffsetGainFilter::Build(const BaseFpn* fpn) {
  const size_t n = CorrectionPixels(sensorWidth, sensorHeight);
  if (fpn == nullptr || n == 0) return false;
  std::vector<uint16_t> d, b;
  if (!detail::ReadPlaneValues(*fpn, 0, 0, n, d) || !detail::ReadPlaneValues(*fpn, 1, 0, n, b))
    return false;
  dark.assign(d.begin(), d.end());
  bright.assign(b.begin(), b.end());
  for (int i = 0; i < 4; ++i) {
    lowLevel[i] = static_cast<int16_t>(fpn->GetLowLevel(i));
    highLevel[i] = static_cast<int16_t>(fpn->GetHighLevel(i));
  }
  return true;
}

void FpnOffsetGainFilter::Apply(int16_t* dst, const int16_t* src, int rows, int cols,
                                uint16_t offset) {
  size_t first;
  if (dark.empty() || !Window(rows, cols, first)) return FpnFilter::Apply(dst, src, rows, cols, offset);
  for (int y = 0; y < rows; ++y) {
    const int16_t* D = dark.data() + first + size_t(y) * sensorWidth;
    const int16_t* B = bright.data() + first + size_t(y) * sensorWidth;
    const int16_t* in = src + size_t(y) * cols;
    int16_t* out = dst + size_t(y) * cols;
    for (int x = 0; x < cols; ++x) {
      const int p = (y % 2) * 2 + (x % 2);
      const int low = lowLevel[p];
      const int span = static_cast<int16_t>(highLevel[p] - low);
      const int diff = static_cast<int16_t>(in[x] - D[x]);
      const int bright = B[x] == 0 ? 1 : B[x];
      const int range = bright - D[x];
      // A pixel whose bright value equals its dark value keeps gain 1.
      const int v = range == 0 ? low + diff : low + diff * span / range;
      out[x] = static_cast<int16_t>(v);
    }
  }
}

// ---- kind 6 ----

bool FpnOffsetGainFilter2::Build(const BaseFpn* fpn) {
  const size_t n = CorrectionPixels(sensorWidth, sensorHeight);
  if (fpn == nullptr || n == 0) return false;
  const auto t = [&](int k) { return int(static_cast<int8_t>(fpn->GetPlaneParam(k))); };
  if (t(2) == 0 && t(3) == 0 && t(4) == 0) {
    std::vector<uint16_t> off, g;
    if (!detail::ReadPlaneValues(*fpn, 0, 0, n, off) || !detail::ReadPlaneValues(*fpn, 0, n, n, g))
      return false;
    offset.resize(n);
    for (size_t i = 0; i < n; ++i) offset[i] = static_cast<int16_t>(detail::SignExtend11(off[i]));
    gain.assign(g.begin(), g.end());
    return true;
  }
  std::vector<uint16_t> offs[4], gs[4];
  for (int k = 0; k < 4; ++k)
    if (!detail::ReadPlaneValues(*fpn, k, 0, n, offs[k]) ||
        !detail::ReadPlaneValues(*fpn, k, n, n, gs[k]))
      return false;
  const int v = static_cast<int8_t>(interpValue & 0xFF);
  const int a = v - t(0), b = v - t(2), c = t(4) - t(2);
  offset = InterpolatePlanes11(offs, a, b, c);
  gain = InterpolatePlanes12(gs, a, b, c);
  return true;
}

void FpnOffsetGainFilter2::Apply(int16_t* dst, const int16_t* src, int rows, int cols,
                                 uint16_t black) {
  size_t first;
  if (gain.empty() || !Window(rows, cols, first)) return FpnFilter::Apply(dst, src, rows, cols, black);
  const int add = blackLevel + black;
  for (int y = 0; y < rows; ++y) {
    const int16_t* O = offset.data() + first + size_t(y) * sensorWidth;
    const int16_t* G = gain.data() + first + size_t(y) * sensorWidth;
    const int16_t* in = src + size_t(y) * cols;
    int16_t* out = dst + size_t(y) * cols;
    for (int x = 0; x < cols; ++x) {
      const int corrected = static_cast<int16_t>(in[x] + O[x]);
      out[x] = static_cast<int16_t>(((corrected * G[x]) >> 9) + add);
    }
  }
}

}  // namespace jd_pkvd_fc
