// Kinds 9 to 11: per-pixel gain and offset sets of the QV and WK families.

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/fc/src/Vectorised.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc {

namespace {

constexpr int kMaxDarkPixels = 16;

int Gain(int16_t g) { return g & 0x7FFF; }
bool Defective(int16_t g) { return (g & 0x8000) != 0; }

// Truncating mean of the values of the first usable pixels (gain bit 15 clear) among the first
// obWidth columns, at most 16 of them; 0 when there is none or the correction is off.
template <typename Value>
int DarkValue(const int16_t* gains, int cols, int obWidth, int obFlag, Value value) {
  if (!obFlag || obWidth <= 0) return 0;
  int sum = 0, count = 0;
  for (int x = 0; x < std::min(obWidth, cols) && count < kMaxDarkPixels; ++x) {
    if (Defective(gains[x])) continue;
    sum += value(x);
    ++count;
  }
  return count ? sum / count : 0;
}

// One row of the QV correction: (v + offset) x gain / 512 + black, limited to 0..1023 when asked.
template <bool Limit>
FC_INLINE void CorrectRow(const int16_t* in, const int16_t* __restrict G, const int16_t* __restrict O, int16_t* out,
                          int cols, int black) {
  for (int x = 0; x < cols; ++x) {
    const int v = (in[x] + O[x]) * Gain(G[x]) / 512 + black;
    out[x] = static_cast<int16_t>(Limit ? std::clamp(v, 0, 1023) : v);
  }
}

// The row in place, or from `in` into `out` apart from it (rows that partly overlap go through
// CorrectRow as they are).
template <bool Limit>
FC_HOT void CorrectRowInPlace(int16_t* __restrict p, const int16_t* __restrict G, const int16_t* __restrict O,
                              int cols, int black) {
  CorrectRow<Limit>(p, G, O, p, cols, black);
}

template <bool Limit>
FC_HOT void CorrectRowApart(const int16_t* __restrict in, const int16_t* __restrict G, const int16_t* __restrict O,
                            int16_t* __restrict out, int cols, int black) {
  CorrectRow<Limit>(in, G, O, out, cols, black);
}

}  // namespace

bool FpnOffsetGainFilterQv::Build(const BaseFpn* fpn) {
  const int perPixel = fpn ? fpn->GetValuesPerPixel() : 0;
  if (fpn == nullptr || sensorWidth <= 0 || sensorHeight <= 0 || perPixel <= 0) return false;
  const size_t bytesPerSet = size_t(perPixel) * size_t(sensorHeight) * size_t(sensorWidth) * 2;
  if (bytesPerSet > size_t(INT32_MAX)) return false;
  const size_t sets = size_t(GetSetCount());
  const std::span<const uint8_t> plane = fpn->GetPlaneBytes(0);
  if (plane.size() < sets * bytesPerSet) return false;
  setBytes = static_cast<int32_t>(bytesPerSet);
  stored.assign(sets * bytesPerSet / 2, 0);
  std::memcpy(stored.data(), plane.data(), sets * bytesPerSet);
  int shift = fpn->GetFpnBits() == 0 ? 2 : int(fpn->GetFpnBits()) - 10;
  if (depth == 12) shift = 0;
  shift = std::clamp(shift, 0, 15);
  gains.assign(sets * SetValues(), 0);
  offsets.assign(sets * SetValues(), 0);
  for (size_t k = 0; k < sets; ++k) {
    const uint8_t* in = plane.data() + k * bytesPerSet;
    int16_t* g = gains.data() + k * SetValues();
    int16_t* o = offsets.data() + k * SetValues();
    for (size_t i = 0; i < SetPixels(); ++i) {
      g[i] = static_cast<int16_t>(LoadBE16(in + 4 * i));
      o[i] = static_cast<int16_t>(static_cast<int16_t>(LoadBE16(in + 4 * i + 2)) >> shift);
    }
  }
  setIndex = 0;
  return true;
}

const int16_t* FpnOffsetGainFilterQv::GetTableA() const {
  return stored.empty() ? nullptr : stored.data();
}

bool FpnOffsetGainFilterQv::PatternFrame(uint16_t* out, int rows, int cols) const {
  if (gains.empty()) return false;
  return PatternOf(SetOffsets(), SetPixels(), true, out, rows, cols);
}

bool FpnOffsetGainFilterWk::PatternFrame(uint16_t* out, int rows, int cols) const {
  if (gains.empty()) return false;
  return PatternOf(SetOffsets(), SetPixels(), false, out, rows, cols);
}

bool FpnOffsetGainFilterQv::SelectSet(uint16_t index) {
  if (index >= static_cast<uint16_t>(GetSetCount())) return false;
  setIndex = index;
  return true;
}

template <bool Limit>
void FpnOffsetGainFilterQv::Correct(int16_t* dst, const int16_t* src, int rows, int cols,
                                    uint16_t black) {
  size_t first;
  if (gains.empty() || !Window(rows, cols, first) ||
      first + size_t(rows - 1) * sensorWidth + size_t(cols) > SetPixels())
    return FpnFilter::Apply(dst, src, rows, cols, black);
  for (int y = 0; y < rows; ++y) {
    const int16_t* G = SetGains() + first + size_t(y) * sensorWidth;
    const int16_t* O = SetOffsets() + first + size_t(y) * sensorWidth;
    const int16_t* in = src + size_t(y) * cols;
    int16_t* out = dst + size_t(y) * cols;
    if (out == in)
      CorrectRowInPlace<Limit>(out, G, O, cols, black);
    else if (out + cols <= in || in + cols <= out)
      CorrectRowApart<Limit>(in, G, O, out, cols, black);
    else
      CorrectRow<Limit>(in, G, O, out, cols, black);
  }
}

void FpnOffsetGainFilterQv::Apply(int16_t* dst, const int16_t* src, int rows, int cols,
                                  uint16_t offset) {
  Correct<true>(dst, src, rows, cols, offset);
}

void FpnOffsetGainFilterQv::ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols,
                                    uint16_t offset, int, int, int) {
  Correct<false>(dst, src, rows, cols, offset);
}

// ---- WK ----

void FpnOffsetGainFilterWk::ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols,
                                    uint16_t black, int, int obWidth, int obFlag) {
  if (rows <= 0 || cols <= 0) return;
  if (gains.empty() || size_t(rows) * size_t(cols) > SetPixels())
    return FpnFilter::Apply(dst, src, rows, cols, black);
  CorrectRows(dst, src, 0, rows, cols, black, obWidth, obFlag);
}

// Rows from..to-1, each with its own dark value; the set is read from its first element, cols
// values per row. The dark value is taken before the row is written, so dst may be src.
void FpnOffsetGainFilterWk::CorrectRows(int16_t* dst, const int16_t* src, int from, int to,
                                        int cols, uint16_t black, int obWidth, int obFlag) const {
  for (int y = from; y < to; ++y) {
    const int16_t* g = SetGains() + size_t(y) * cols;
    const int16_t* o = SetOffsets() + size_t(y) * cols;
    const int16_t* in = src + size_t(y) * cols;
    int16_t* out = dst + size_t(y) * cols;
    const int d = DarkValue(g, cols, obWidth, obFlag, [&](int x) { return in[x] + o[x]; });
    for (int x = 0; x < cols; ++x)
      out[x] = static_cast<int16_t>((in[x] + static_cast<int16_t>(o[x] - d)) * Gain(g[x]) / 512 +
                                    black);
  }
}

void FpnOffsetGainFilterWk::ApplyBands(int16_t* dst, const int16_t* src, int rows, int cols,
                                       uint16_t black, int16_t* lineCorrection, int,
                                       int obWidth, int obFlag) {
  if (rows <= 0 || cols <= 0) return;
  if (gains.empty() || size_t(rows) * size_t(cols) > SetPixels())
    return FpnFilter::Apply(dst, src, rows, cols, black);
  const int w1 = lineCorrection ? lineCorrection[1] : 0;
  const int w2 = lineCorrection ? lineCorrection[2] : 0;
  const int w3 = lineCorrection ? lineCorrection[3] : 0;
  if (lineCorrection) lineCorrection[0] = 1;
  band.resize(4 * size_t(cols));
  const int bandRows = rows - rows % 4;
  for (int y0 = 0; y0 < bandRows; y0 += 4) {
    const int16_t* G = SetGains() + size_t(y0) * cols;
    const int16_t* O = SetOffsets() + size_t(y0) * cols;
    const int16_t* in = src + size_t(y0) * cols;
    for (size_t i = 0; i < 4 * size_t(cols); ++i)
      band[i] = Defective(G[i]) ? int16_t{0} : static_cast<int16_t>(in[i] + O[i]);
    for (int x = 0; x < cols; ++x) {
      const int t = (w1 * band[size_t(cols) + x] + w2 * band[2 * size_t(cols) + x] +
                     w3 * band[3 * size_t(cols) + x]) / 128;
      for (int r = 0; r < 4; ++r) band[size_t(r) * cols + x] = static_cast<int16_t>(band[size_t(r) * cols + x] - t);
    }
    for (int r = 0; r < 4; ++r) {
      const int16_t* g = G + size_t(r) * cols;
      const int16_t* a = band.data() + size_t(r) * cols;
      int16_t* out = dst + size_t(y0 + r) * cols;
      const int d = DarkValue(g, cols, obWidth, obFlag, [&](int x) { return int{a[x]}; });
      for (int x = 0; x < cols; ++x)
        out[x] = static_cast<int16_t>(std::max((a[x] - d) * Gain(g[x]) / 512 + black, -128));
    }
  }
  // Rows after the last whole band get the row-wise correction.
  CorrectRows(dst, src, bandRows, rows, cols, black, obWidth, obFlag);
}

}  // namespace jd_pkvd_fc
