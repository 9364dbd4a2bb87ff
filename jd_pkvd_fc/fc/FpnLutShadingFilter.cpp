// Kind 2 (look-up tables per column and row class) and kinds 3, 4 and 7 (per-pixel offsets).

#include <algorithm>
#include <cstdint>

#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/fc/src/FpnPlanes.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"
#include "jd_pkvd_fc/fc/src/Vectorised.h"

namespace jd_pkvd_fc {

namespace {

// One row of the per-pixel offsets: offset + value + black level, clamped as FpnFilter::Clamp;
// without a table the black level alone.
template <bool Table>
FC_INLINE void ShadeRow(const int16_t* in, const int16_t* __restrict table, int16_t* out, int n, int black) {
  for (int j = 0; j < n; ++j)
    out[j] = FpnFilter::Clamp(static_cast<uint16_t>((Table ? table[j] : 0) + in[j] + black));
}

template <bool Table>
FC_HOT void ShadeRowInPlace(int16_t* __restrict p, const int16_t* __restrict table, int n, int black) {
  ShadeRow<Table>(p, table, p, n, black);
}

template <bool Table>
FC_HOT void ShadeRowApart(const int16_t* __restrict in, const int16_t* __restrict table, int16_t* __restrict out,
                          int n, int black) {
  ShadeRow<Table>(in, table, out, n, black);
}

// The row in place, or from `in` into `out` apart from it (rows that partly overlap go through
// ShadeRow as they are).
template <bool Table>
void Shade(const int16_t* in, const int16_t* table, int16_t* out, int n, int black) {
  if (out == in)
    ShadeRowInPlace<Table>(out, table, n, black);
  else if (out + n <= in || in + n <= out)
    ShadeRowApart<Table>(in, table, out, n, black);
  else
    ShadeRow<Table>(in, table, out, n, black);
}

}  // namespace

// ---- kind 2 ----

bool FpnLUTFilter::Build(const BaseFpn* fpn) {
  const int knots = fpn ? fpn->GetValuesPerPixel() : 0;
  // Tables must reach every clamped input (0..1023): at least 256 knots of 4 entries.
  if (fpn == nullptr || sensorWidth <= 0 || sensorHeight <= 0 || knots < 256) return false;
  const size_t pixels = size_t(sensorWidth) * size_t(sensorHeight);
  const size_t count = pixels * size_t(knots);
  std::vector<uint16_t> planes[4];
  for (int k = 0; k < 4; ++k)
    if (!detail::ReadPlaneValues(*fpn, k, 0, count, planes[k])) return false;
  const int t1 = fpn->GetPlaneParam(1), t3 = fpn->GetPlaneParam(3);
  const std::vector<int16_t> q =
      InterpolatePlanes12(planes, interpValue + 128, interpValue + 128 - t1, t3 - t1);
  entries = 4 * size_t(knots);
  tables.assign(pixels * entries, 0);
  for (size_t p = 0; p < pixels; ++p) {
    const int16_t* knot = q.data() + p * size_t(knots);
    uint16_t* table = tables.data() + p * entries;
    for (int k = 0; k + 1 < knots; ++k) {
      const int q0 = static_cast<uint16_t>(knot[k]);
      const int q1 = static_cast<uint16_t>(knot[k + 1]);
      // A falling pair of knots gives a flat step instead of a wrapped slope.
      const int d = std::max(0, q1 - q0 + 1);
      table[4 * k] = static_cast<uint16_t>(q0);
      table[4 * k + 1] = static_cast<uint16_t>(q0 + (d >> 2));
      table[4 * k + 2] = static_cast<uint16_t>(q0 + 2 * d / 4);
      table[4 * k + 3] = static_cast<uint16_t>(q0 + 3 * d / 4);
    }
    std::fill_n(table + 4 * (knots - 1), 4, static_cast<uint16_t>(knot[knots - 1]));
  }
  return true;
}

void FpnLUTFilter::Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) {
  const size_t tableCount = entries ? tables.size() / entries : 0;
  if (rows / 2 <= 0 || cols <= 0 || cols > sensorWidth || tableCount == 0)
    return FpnFilter::Apply(dst, src, rows, cols, offset);
  const int half = rows / 2;
  for (int i = 0; i < rows; ++i) {
    const size_t rowClass = size_t(2 * (i / half) + (i % 2));
    const int16_t* in = src + size_t(i) * cols;
    int16_t* out = dst + size_t(i) * cols;
    if ((rowClass + 1) * size_t(sensorWidth) > tableCount) {
      FpnFilter::Apply(out, in, 1, cols, offset);
      continue;
    }
    const uint16_t* table = tables.data() + rowClass * size_t(sensorWidth) * entries;
    for (int j = 0; j < cols; ++j, table += entries)
      out[j] = static_cast<int16_t>(table[Clamp(offset + static_cast<uint16_t>(in[j]))]);
  }
}

// ---- kinds 3, 4 and 7 ----

bool FpnShadingFilter::Build(const BaseFpn* fpn) {
  const int perPixel = fpn ? fpn->GetValuesPerPixel() : 0;
  if (fpn == nullptr || sensorWidth <= 0 || sensorHeight <= 0 || perPixel <= 0) return false;
  const size_t n = size_t(perPixel) * size_t(sensorHeight) * size_t(sensorWidth);
  offsets.clear();
  unity.clear();
  // No plane: no tables, whatever size the section declares; Apply then adds the black level
  // alone, as zero offsets would.
  if (fpn->GetPlane(0) == nullptr) return true;
  const std::span<const uint8_t> plane = fpn->GetPlaneBytes(0);
  if (plane.size() < n) return false;
  offsets.assign(n, 0);
  unity.assign(n, 512);
  for (size_t i = 0; i < n; ++i) offsets[i] = StoredOffset(plane[i]);
  return true;
}

void FpnShadingFilter::ShadeRows(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                                 long long firstRow, long long lastRow) const {
  const uint16_t f = static_cast<uint16_t>(blackLevel + offset);
  const int lead = kind == 4 ? 4 : 0;
  for (int i = static_cast<int>(firstRow); i < lastRow; ++i) {
    const int16_t* in = src + size_t(i) * cols;
    int16_t* out = dst + size_t(i) * cols;
    int row = i;
    if (rows <= sensorHeight) {
      row = rowOffset + i;
    } else if (i >= sensorHeight) {
      std::copy(in, in + cols, out);  // rows beyond the correction data stay as they are
      continue;
    }
    const int count = cols - lead;
    const int64_t start = int64_t{sensorWidth} * row + colOffset;
    // A section's sensor width may be negative (Build refuses it, the filter still runs).
    const bool covered = count > 0 && row >= 0 && row < sensorHeight && colOffset >= 0 &&
                         start >= 0 && start + count <= int64_t(offsets.size());
    if (!covered) {
      Shade<false>(in, nullptr, out, cols, f);
      continue;
    }
    for (int j = 0; j < lead; ++j) out[j] = Clamp(static_cast<uint16_t>(in[j] + f));
    const int16_t* table = offsets.data() + start;
    Shade<true>(in + lead, table, out + lead, count, f);
  }
}

void FpnShadingFilter::Apply(int16_t* dst, const int16_t* src, int rows, int cols,
                             uint16_t offset) {
  if (rows <= 0 || cols <= 0) return;
  // Each row is read from its own source row and written to its own target row: in place or
  // between frames apart, the rows may be shaded in any order, on several threads. Frames that
  // overlap otherwise are shaded top to bottom as one pass.
  const uintptr_t bytes = uintptr_t(rows) * uintptr_t(cols) * sizeof(int16_t);
  const uintptr_t to = reinterpret_cast<uintptr_t>(dst), from = reinterpret_cast<uintptr_t>(src);
  if (to == from || to + bytes <= from || from + bytes <= to)
    ForRowBands(rows, [&](long long first, long long last, int) { ShadeRows(dst, src, rows, cols, offset, first, last); });
  else
    ShadeRows(dst, src, rows, cols, offset, 0, rows);
}

void FpnShadingFilter::ApplyRows(int16_t* image, int rows, int cols, uint16_t offset, long long first,
                                 long long last) const {
  if (rows <= 0 || cols <= 0) return;
  ShadeRows(image, image, rows, cols, offset, std::max(0LL, first), std::min<long long>(rows, last));
}

}  // namespace jd_pkvd_fc
