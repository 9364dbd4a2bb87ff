#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "jd_pkvd_fc/fc/src/Vectorised.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {
namespace {

// One output colour of one row from N taps: tap t reads row src[t] at column x + off[t] and
// weighs it by ce[t] at even output positions, co[t] at odd ones.
template <int N>
FC_INLINE void TapRow(const uint16_t* const* src, const int* off, const int32_t* ce, const int32_t* co,
                      int16_t* __restrict out, int n, int parity0) {
  const uint16_t* s[N > 0 ? N : 1];
  int32_t e[N > 0 ? N : 1], o[N > 0 ? N : 1];
  for (int t = 0; t < N; ++t) {
    s[t] = src[t] + off[t];
    e[t] = ce[t];
    o[t] = co[t];
  }
  for (int x = 0; x < n; ++x) {
    const bool odd = ((x + parity0) & 1) != 0;
    int32_t sum = 0;
    for (int t = 0; t < N; ++t) sum += (odd ? o[t] : e[t]) * static_cast<int32_t>(s[t][x]);
    out[x] = static_cast<int16_t>(sum >> 6);
  }
}

FC_HOT void TapRowAny(int taps, const uint16_t* const* src, const int* off, const int32_t* ce, const int32_t* co,
                      int16_t* out, int n, int parity0) {
  switch (taps) {
    case 0: TapRow<0>(src, off, ce, co, out, n, parity0); break;
    case 1: TapRow<1>(src, off, ce, co, out, n, parity0); break;
    case 2: TapRow<2>(src, off, ce, co, out, n, parity0); break;
    case 3: TapRow<3>(src, off, ce, co, out, n, parity0); break;
    case 4: TapRow<4>(src, off, ce, co, out, n, parity0); break;
    case 5: TapRow<5>(src, off, ce, co, out, n, parity0); break;
    case 6: TapRow<6>(src, off, ce, co, out, n, parity0); break;
    case 7: TapRow<7>(src, off, ce, co, out, n, parity0); break;
    case 8: TapRow<8>(src, off, ce, co, out, n, parity0); break;
    default: TapRow<9>(src, off, ce, co, out, n, parity0); break;
  }
}

// The taps of one output colour for one kind of row: kernel entries that are not 0 at either
// column parity.
struct Taps {
  int count = 0;
  int row[9] = {}, off[9] = {};
  int32_t even[9] = {}, odd[9] = {};
};

Taps TapsOf(const BayerFC& bayer, int k, int rowBits) {
  Taps t;
  for (int r = -1; r <= 1; ++r)
    for (int c = -1; c <= 1; ++c) {
      const int32_t e = bayer.GetKernel(k, rowBits, r, c), o = bayer.GetKernel(k, rowBits | 1, r, c);
      if (e == 0 && o == 0) continue;
      t.row[t.count] = r;
      t.off[t.count] = c;
      t.even[t.count] = e;
      t.odd[t.count] = o;
      ++t.count;
    }
  return t;
}

FC_HOT void LowPassRow(const int16_t* __restrict up, const int16_t* mid, const int16_t* __restrict down,
                       int16_t* __restrict out, int w) {
  // (0 1 0) (1 4 1) (0 1 0) over 8; the row's neighbours left and right of its ends are the
  // adjacent elements of the buffer.
  for (int j = 0; j < w; ++j) {
    const int32_t sum = up[j] + mid[j - 1] + 4 * mid[j] + mid[j + 1] + down[j];
    out[j] = static_cast<int16_t>(sum / 8);
  }
}

// Quotients truncated toward zero from double-precision divisions, which truncate to the
// integer ones for 32-bit operands; a block at a time, in 32-bit lanes.
constexpr int kBlock = 256;

FC_INLINE void Divide(int32_t* __restrict v, int n, double d) {
  for (int i = 0; i < n; ++i) v[i] = static_cast<int32_t>(v[i] / d);  // the conversion truncates
}

// One row of the enhancement in 32-bit sums (exact while the weights' magnitudes stay below
// 65536), a block of columns at a time.
// `s` is the row's first pixel to enhance, `w` the plane's row length, `count` the pixels.
FC_HOT void EnhanceRow(const int16_t* s, long long w, long long count, const int32_t* a, const int32_t* b, int32_t divA,
                       int32_t divB, int16_t* __restrict out) {
  const int32_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4];
  const int32_t b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3], b4 = b[4];
  const int16_t *__restrict u2 = s - 2 * w, *__restrict u1 = s - w, *__restrict d1 = s + w, *__restrict d2 = s + 2 * w;
  int32_t across[kBlock], along[kBlock];
  for (long long x0 = 0; x0 < count; x0 += kBlock) {
    const int n = static_cast<int>(std::min<long long>(kBlock, count - x0));
    for (int i = 0; i < n; ++i) {
      const long long x = x0 + i;
      across[i] = b0 * u2[x] + b1 * u1[x] + b2 * s[x] + b3 * d1[x] + b4 * d2[x];
      along[i] = a0 * s[x - 2] + a1 * s[x - 1] + a2 * s[x] + a3 * s[x + 1] + a4 * s[x + 2];
    }
    Divide(across, n, divB);
    Divide(along, n, divA);
    for (int i = 0; i < n; ++i) out[x0 + i] = static_cast<int16_t>(across[i] + along[i]);
  }
}

FC_INLINE int16_t Limit(int32_t r, int32_t max) { return static_cast<int16_t>(r < 0 ? 0 : (r > max ? max : r)); }

// The product wraps as the 32-bit multiplication of the routine does.
FC_INLINE int32_t Product(int gain, int32_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(gain) * static_cast<uint32_t>(v));
}

// The gains from s into p (the same array or apart).
FC_INLINE void Gains(const int16_t* s, int16_t* p, long long n, int gain, int d, int max) {
  if (d == 0) {
    for (long long i = 0; i < n; ++i) p[i] = Limit(s[i], max);
    return;
  }
  if (d == 1) {
    for (long long i = 0; i < n; ++i) p[i] = Limit(static_cast<int16_t>(Product(gain, s[i])), max);
    return;
  }
  int32_t q[kBlock];
  for (long long i0 = 0; i0 < n; i0 += kBlock) {
    const int m = static_cast<int>(std::min<long long>(kBlock, n - i0));
    for (int i = 0; i < m; ++i) q[i] = Product(gain, s[i0 + i]);
    Divide(q, m, d);
    for (int i = 0; i < m; ++i) p[i0 + i] = Limit(static_cast<int16_t>(q[i]), max);
  }
}

FC_HOT void GainRow(int16_t* __restrict p, long long n, int gain, int d, int max) { Gains(p, p, n, gain, d, max); }

FC_HOT void GainRowTo(const int16_t* __restrict s, int16_t* __restrict p, long long n, int gain, int d, int max) {
  Gains(s, p, n, gain, d, max);
}

FC_HOT void LimitRow(int16_t* __restrict p, long long n, int16_t lo, int16_t hi) {
  for (long long i = 0; i < n; ++i) p[i] = p[i] < lo ? lo : (p[i] > hi ? hi : p[i]);
}

FC_HOT void LumaRowIn(const uint16_t* __restrict R, const uint16_t* __restrict G, const uint16_t* __restrict B,
                      int16_t* __restrict luma, int16_t* __restrict cr, int16_t* __restrict cb, int n) {
  for (int i = 0; i < n; ++i) {
    const int r = R[i], g = G[i], b = B[i];
    luma[i] = static_cast<int16_t>((50 * r + 64 * g + 14 * b) >> 7);
    cr[i] = static_cast<int16_t>((90 * r - 76 * g - 14 * b) >> 7);
    cb[i] = static_cast<int16_t>((114 * b - 76 * g - 38 * r) >> 7);
  }
}

FC_HOT void StoreRowIn(const uint8_t* __restrict b, const uint8_t* __restrict g, const uint8_t* __restrict r,
                       uint8_t* __restrict bits, ptrdiff_t at, ptrdiff_t step, int n) {
  if (step == 3) {
    uint8_t* __restrict px = bits + at;
    for (int i = 0; i < n; ++i) {
      px[3 * i] = b[i];
      px[3 * i + 1] = g[i];
      px[3 * i + 2] = r[i];
    }
    return;
  }
  for (int i = 0; i < n; ++i, at += step) {
    uint8_t* px = bits + at;
    px[0] = b[i];
    px[1] = g[i];
    px[2] = r[i];
  }
}

}  // namespace

namespace {

// Whether DemosaicPlanes takes these arguments.
bool DemosaicFits(const BayerFC& bayer, const void* source, const void* planes, int column0, int row0, int columns,
                  int rows) {
  return source != nullptr && planes != nullptr && column0 >= 0 && row0 >= 0 && columns >= 0 && rows >= 0 &&
         columns <= bayer.GetStride() - column0 && rows <= bayer.GetRows() - row0;
}

// The demosaic of DemosaicPlanes a band of the rectangle's rows at a time.
class DemosaicRows {
 public:
  DemosaicRows(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0, int columns,
               int rows)
      : src_(reinterpret_cast<const uint16_t*>(source)),
        planes_(planes),
        stride_(bayer.GetStride()),
        column0_(column0),
        row0_(row0),
        columns_(columns),
        planeSize_(static_cast<long long>(columns) * rows),
        parity0_((column0 + bayer.GetColumnPhase()) & 1),
        rowPhase_(bayer.GetRowPhase()) {
    for (int bits = 0; bits < 2; ++bits)
      for (int k = 0; k < 3; ++k) taps_[bits][k] = TapsOf(bayer, k, bits << 1);
  }
  // Rows [first, last) of the rectangle into the three planes.
  void operator()(long long first, long long last) const {
    for (int i = row0_ + static_cast<int>(first); i < row0_ + last; ++i) {
      const uint16_t* mid = src_ + static_cast<long long>(i) * stride_ + column0_;
      const uint16_t* rowsAt[3] = {mid - stride_, mid, mid + stride_};
      const int bits = (i + rowPhase_) & 1;
      for (int k = 0; k < 3; ++k) {
        const Taps& t = taps_[bits][k];
        const uint16_t* tapRows[9];
        for (int m = 0; m < t.count; ++m) tapRows[m] = rowsAt[t.row[m] + 1];
        int16_t* out = planes_ + k * planeSize_ + static_cast<long long>(i - row0_) * columns_;
        TapRowAny(t.count, tapRows, t.off, t.even, t.odd, out, columns_, parity0_);
      }
    }
  }

 private:
  const uint16_t* src_;
  int16_t* planes_;
  int stride_, column0_, row0_, columns_;
  long long planeSize_;
  int parity0_, rowPhase_;
  Taps taps_[2][3];
};

// Row i of the low-pass filter's rows from `source` into `target`, then its plane's input gain.
void LowPassGainRow(const int16_t* source, int16_t* target, long long i, int w, int gain, int denominator) {
  const int16_t* mid = source + i * w;
  LowPassRow(mid - w, mid, mid + w, target + i * w, w);
  GainRow(target + i * w, w, gain, denominator, 2047);
}

}  // namespace

bool DemosaicPlanes(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0, int columns,
                    int rows) {
  if (!DemosaicFits(bayer, source, planes, column0, row0, columns, rows)) return false;
  const DemosaicRows demosaic(bayer, source, planes, column0, row0, columns, rows);
  ForRowBands(rows, [&](long long first, long long last, int) { demosaic(first, last); });
  return true;
}

namespace {

// The bands of DemosaicLowPassGainPlanes.
class DemosaicLowPassGain {
 public:
  DemosaicLowPassGain(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0, int columns,
                      int rows, const LPF& lpf, int16_t* target, const int gains[3], int denominator)
      : demosaic_(bayer, source, planes, column0, row0, columns, rows),
        planes_(planes),
        target_(target),
        w_(lpf.GetWidth()),
        rows_(rows),
        filterRows_(lpf.GetRows()),
        gains_{gains[0], gains[1], gains[2]},
        denominator_(denominator) {}

  // A band demosaics its rows of the three planes, kFusedRows at a time, and filters each row
  // whose rows above and below it demosaiced itself as soon as the row below is done (the first
  // row of the first plane reads the row above the planes, which no band writes); the first and
  // last row of each plane's band read rows of the bands beside (the planes lie one after the
  // other: a plane's first row reads the one before's last) and are filtered at the seams. The
  // band that holds the last row also copies the last row of the blue plane, which the filter
  // leaves, and gives it its gain.
  void Band(long long first, long long last) const {
    long long next[3], to[3];
    for (int c = 0; c < 3; ++c) {
      const long long plane0 = static_cast<long long>(c) * rows_;
      next[c] = plane0 + first + (first == 0 && c == 0 ? 0 : 1);
      to[c] = std::min(filterRows_, plane0 + last - 1);
    }
    for (long long s = first; s < last; s += kFusedRows) {
      const long long e = std::min(last, s + kFusedRows);
      demosaic_(s, e);
      for (int c = 0; c < 3; ++c)
        for (const long long upto = std::min(to[c], c * rows_ + e - 1); next[c] < upto; ++next[c]) Filter(next[c], c);
    }
    if (last == rows_) {
      int16_t* row = target_ + filterRows_ * w_;
      std::memcpy(row, planes_ + filterRows_ * w_, static_cast<size_t>(w_) * sizeof(int16_t));
      GainRow(row, w_, gains_[2], denominator_, 2047);
    }
  }
  // The rows on either side of the seam in each plane; at the seam of the planes' ends (0), the
  // last row of each plane and the first of the next.
  void Seam(long long seam) const {
    for (int c = 0; c < 3; ++c) {
      const long long plane0 = static_cast<long long>(c) * rows_;
      const long long pair[2] = {seam == 0 ? plane0 - 1 : plane0 + seam - 1, plane0 + seam};
      for (const long long i : pair)
        if (i >= 1 && i < filterRows_) Filter(i, i >= plane0 ? c : c - 1);
    }
  }

 private:
  void Filter(long long i, int plane) const {
    LowPassGainRow(planes_, target_, i, w_, gains_[plane], denominator_);
  }

  DemosaicRows demosaic_;
  const int16_t* planes_;
  int16_t* target_;
  int w_;
  long long rows_, filterRows_;
  int gains_[3];
  int denominator_;
};

}  // namespace

bool DemosaicLowPassGainFits(const BayerFC& bayer, const int16_t* source, const int16_t* planes, int column0,
                             int row0, int columns, int rows, const LPF& lpf, const int16_t* target) {
  return DemosaicFits(bayer, source, planes, column0, row0, columns, rows) && target != nullptr && rows > 0 &&
         lpf.GetWidth() == columns && lpf.GetRows() == 3LL * rows - 1;
}

bool DemosaicLowPassGainPlanes(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0,
                               int columns, int rows, const LPF& lpf, int16_t* target, const int gains[3],
                               int denominator) {
  if (!DemosaicLowPassGainFits(bayer, source, planes, column0, row0, columns, rows, lpf, target)) return false;
  const DemosaicLowPassGain pass(bayer, source, planes, column0, row0, columns, rows, lpf, target, gains, denominator);
  ForRowBandsWithSeams(
      rows, [&](long long first, long long last, int) { pass.Band(first, last); },
      [&](long long seam, int) { pass.Seam(seam); }, true);
  return true;
}

bool DemosaicLowPassGainPlanesThen(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0,
                                   int row0, int columns, int rows, const LPF& lpf, int16_t* target,
                                   const int gains[3], int denominator, const BandsOfRows& band,
                                   const SeamOfRows& seam, int threads) {
  if (!DemosaicLowPassGainFits(bayer, source, planes, column0, row0, columns, rows, lpf, target)) return false;
  const DemosaicLowPassGain pass(bayer, source, planes, column0, row0, columns, rows, lpf, target, gains, denominator);
  ForRowBandsTwice(
      rows, [&](long long first, long long last, int) { pass.Band(first, last); },
      [&](long long at, int) { pass.Seam(at); }, true, band, seam, kMinBandRows, threads);
  return true;
}

bool LowPassPlanes(const LPF& lpf, const int16_t* source, int16_t* target) {
  const int w = lpf.GetWidth(), rows = lpf.GetRows();
  if (source == nullptr || target == nullptr || w <= 0 || rows < 0) return false;
  ForRowBands(rows, [&](long long first, long long last, int) {
    for (long long i = first; i < last; ++i) {
      const int16_t* mid = source + i * w;
      LowPassRow(mid - w, mid, mid + w, target + i * w, w);
    }
  });
  return true;
}

namespace {

// The enhancement's weights and divisors as the fast rows take them.
struct EnhanceWeights {
  int32_t a[5], b[5];
  int32_t divA, divB;
};

enum class EnhanceKind { kUnfit, kWhole, kRows };

// kRows when the rows can be enhanced by EnhanceRow, kWhole when only CEnhance::Calc gives the
// plane (weights whose sums leave 32 bits), kUnfit when the enhancer cannot run (no source, a
// short kernel, a zero divisor).
EnhanceKind WeightsOf(const CEnhance& enhancer, EnhanceWeights& out) {
  const CEnhance::Kernel& ka = enhancer.GetKernelA();
  const CEnhance::Kernel& kb = enhancer.GetKernelB();
  if (enhancer.GetSource() == nullptr || enhancer.GetWidth() <= 0 || enhancer.GetRows() < 0 || ka.weights.size() < 5 ||
      kb.weights.size() < 5)
    return EnhanceKind::kUnfit;
  int32_t sumA = 0, sumB = 0;
  for (int k = 0; k < 5; ++k) {
    out.a[k] = static_cast<int16_t>(ka.weights[k]);
    out.b[k] = static_cast<int16_t>(kb.weights[k]);
    sumA += std::abs(out.a[k]);
    sumB += std::abs(out.b[k]);
  }
  out.divA = static_cast<int16_t>(ka.divisor);
  out.divB = static_cast<int16_t>(kb.divisor);
  if (out.divA == 0 || out.divB == 0) return EnhanceKind::kUnfit;
  return sumA >= 65536 || sumB >= 65536 ? EnhanceKind::kWhole : EnhanceKind::kRows;
}

}  // namespace

bool EnhancePlane(const CEnhance& enhancer, int16_t* target) {
  EnhanceWeights k;
  const EnhanceKind kind = WeightsOf(enhancer, k);
  if (kind == EnhanceKind::kUnfit || target == nullptr) return false;
  if (kind == EnhanceKind::kWhole) return enhancer.Calc(target);
  const int16_t* source = enhancer.GetSource();
  const int w = enhancer.GetWidth(), rows = enhancer.GetRows();
  const auto start = std::chrono::steady_clock::now();
  ForRowBands(rows, [&](long long first, long long last, int) {
    for (long long y = first; y < last; ++y) EnhanceRow(source + y * w, w, w, k.a, k.b, k.divA, k.divB, target + y * w);
  });
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ulvo::DebugOutput("Enhance calc time = %d\n", static_cast<int>(elapsed.count()));
  return true;
}

EnhanceRows::EnhanceRows(const CEnhance* enhancer, const int16_t* luma, int16_t* target, int width, int rows)
    : luma_(luma), target_(target), width_(width) {
  if (enhancer != nullptr) {
    EnhanceWeights k;
    if (WeightsOf(*enhancer, k) == EnhanceKind::kRows && enhancer->GetWidth() == width &&
        enhancer->GetRows() == rows && target != nullptr) {
      std::copy(k.a, k.a + 5, a_);
      std::copy(k.b, k.b + 5, b_);
      divA_ = k.divA;
      divB_ = k.divB;
      source_ = enhancer->GetSource();
      kind_ = Kind::kRows;
      return;
    }
    if (EnhancePlane(*enhancer, target)) {
      kind_ = Kind::kDone;
      return;
    }
  }
  kind_ = Kind::kCopy;
}

int EnhanceRows::Reach(const CEnhance* enhancer, const int16_t* target, int width, int rows) {
  if (enhancer == nullptr || target == nullptr) return 0;
  EnhanceWeights k;
  const EnhanceKind kind = WeightsOf(*enhancer, k);
  if (kind == EnhanceKind::kRows && enhancer->GetWidth() == width && enhancer->GetRows() == rows) return 2;
  return kind == EnhanceKind::kUnfit ? 0 : -1;
}

void EnhanceRows::operator()(long long row, int x0, int m) const {
  const long long at = row * width_ + x0;
  switch (kind_) {
    case Kind::kRows: EnhanceRow(source_ + at, width_, m, a_, b_, divA_, divB_, target_ + at); break;
    case Kind::kCopy: std::memcpy(target_ + at, luma_ + at, static_cast<size_t>(m) * sizeof(int16_t)); break;
    case Kind::kDone: break;
  }
}

// Samples a thread takes at a time in the passes over whole planes.
constexpr long long kSampleBand = 4096;

void GainSamples(int16_t* samples, long long n, int gain, int denominator) {
  ForRowBands(
      n, [&](long long first, long long last, int) { GainRow(samples + first, last - first, gain, denominator, 2047); },
      64, kSampleBand);
}

void GainSamples(const int16_t* source, int16_t* target, long long n, int gain, int denominator, int max) {
  ForRowBands(
      n,
      [&](long long first, long long last, int) {
        if (source == target)
          GainRow(target + first, last - first, gain, denominator, max);
        else
          GainRowTo(source + first, target + first, last - first, gain, denominator, max);
      },
      64, kSampleBand);
}

void LimitSamples(int16_t* samples, long long n, int16_t lo, int16_t hi) { LimitRow(samples, n, lo, hi); }

void LumaRow(const uint16_t* R, const uint16_t* G, const uint16_t* B, int16_t* luma, int16_t* cr, int16_t* cb, int n) {
  LumaRowIn(R, G, B, luma, cr, cb, n);
}

void StoreRow(const uint8_t* b, const uint8_t* g, const uint8_t* r, uint8_t* bits, ptrdiff_t at, ptrdiff_t step,
              int n) {
  StoreRowIn(b, g, r, bits, at, step, n);
}

FC_HOT void StoreColumns(const uint8_t* __restrict band, ptrdiff_t plane, int rows, int n, uint8_t* __restrict bits,
                         ptrdiff_t at, ptrdiff_t pixelStep, ptrdiff_t rowStep) {
  for (int x = 0; x < n; ++x) {
    uint8_t* column = bits + at + x * pixelStep;
    for (int j = 0; j < rows; ++j) {
      const uint8_t* s = band + j * 3 * plane + x;
      uint8_t* px = column + j * rowStep;
      px[0] = s[0];
      px[1] = s[plane];
      px[2] = s[2 * plane];
    }
  }
}

}  // namespace jd_pkvd_fc
