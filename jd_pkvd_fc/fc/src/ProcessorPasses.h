#pragma once
// Fast forms of the per-frame passes of the processor converters. Each gives exactly the values
// of the routine it stands for, runs its loops in the vector unit (AVX-512, AVX2 or portable
// builds, chosen when the library loads) and allocates nothing but the scratch its caller holds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "jd_pkvd_fc/fc/BayerFC.h"
#include "jd_pkvd_fc/fc/Enhancer.h"
#include "jd_pkvd_fc/fc/LPF.h"

namespace jd_pkvd_fc {

// BayerFC::Demosaic of `source`, the frame the demosaic was initialised with.
bool DemosaicPlanes(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0, int columns,
                    int rows);

// LPF::Apply of `source`, the buffer the filter was initialised with.
bool LowPassPlanes(const LPF& lpf, const int16_t* source, int16_t* target);

// Rows a thread takes at a time in a joined pass (demosaic then filter, colour then pixels):
// they pass from one step to the next in the processor's nearest caches.
inline constexpr long long kFusedRows = 16;

// DemosaicPlanes of `rows` rows into `planes`, then LowPassPlanes of the three planes held one
// after the other (the filter's rows are all of them but the last), each filtered row taking
// the input gain of its plane as GainSamples gives it; the last row of the blue plane, which
// the filter leaves, is copied and takes its gain likewise. A band of rows at a time, while its
// planes are at hand, in one pass of the worker threads. The same samples
// as the demosaic, the filter, the copy and GainSamples on each plane one after the other.
// False, with nothing done, when DemosaicPlanes refuses the arguments or the filter is not of
// that shape (as wide as the rectangle, three times its rows but one).
bool DemosaicLowPassGainPlanes(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0,
                               int columns, int rows, const LPF& lpf, int16_t* target, const int gains[3],
                               int denominator);
// Whether DemosaicLowPassGainPlanes takes these arguments.
bool DemosaicLowPassGainFits(const BayerFC& bayer, const int16_t* source, const int16_t* planes, int column0,
                             int row0, int columns, int rows, const LPF& lpf, const int16_t* target);

// A pass over bands of rows: band(first, last, thread) and seam(row, thread) as ForRowBandsWithSeams
// takes them (without wrap).
using BandsOfRows = std::function<void(long long, long long, int)>;
using SeamOfRows = std::function<void(long long, int)>;
// DemosaicLowPassGainPlanes, and a pass over the filtered rows in the same job of `threads`
// threads (ForRowBandsTwice): each band of `band` starts once its rows of the three filtered
// planes are done, and `seam` follows the two bands beside it; no band waits for the whole of the
// filter. The same values as DemosaicLowPassGainPlanes, then ForRowBandsWithSeams(rows, band,
// seam, false, 1, kMinBandRows, threads). False, with nothing done, when DemosaicLowPassGainPlanes
// would refuse the arguments.
bool DemosaicLowPassGainPlanesThen(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0,
                                   int row0, int columns, int rows, const LPF& lpf, int16_t* target,
                                   const int gains[3], int denominator, const BandsOfRows& band,
                                   const SeamOfRows& seam, int threads);

// CEnhance::Calc.
bool EnhancePlane(const CEnhance& enhancer, int16_t* target);

// The enhanced luminance plane a piece of a row at a time, for the pass that turns each row
// into pixels right after: what `if (!enhancer || !EnhancePlane(*enhancer, target))` copying
// `luma` into `target` otherwise gives the whole plane. An enhancer that cannot run a row at a
// time (weights whose sums leave 32 bits, a plane of another size) enhances the whole plane
// when this is made; the pieces then are already there.
class EnhanceRows {
 public:
  EnhanceRows(const CEnhance* enhancer, const int16_t* luma, int16_t* target, int width, int rows);
  // The rows above and below a row that the EnhanceRows made of the same arguments reads to
  // enhance it (from the enhancer's image, the luminance plane; 0 when it copies the row), or -1
  // when that one enhances the whole plane when it is made (the plane must be complete then).
  static int Reach(const CEnhance* enhancer, const int16_t* target, int width, int rows);
  // The m values of `row` from column x0 into the target; every piece of the plane once, from
  // any thread.
  void operator()(long long row, int x0, int m) const;

 private:
  enum class Kind { kRows, kCopy, kDone };
  Kind kind_ = Kind::kCopy;
  const int16_t* source_ = nullptr;
  const int16_t* luma_;
  int16_t* target_;
  long long width_;
  int32_t a_[5] = {}, b_[5] = {};
  int32_t divA_ = 1, divB_ = 1;
};

// The input gains of the processor converters on n samples in place: g v / d taken as a signed
// 16-bit value (v itself when d is 0), clamped to 0 .. 2047.
void GainSamples(int16_t* samples, long long n, int gain, int denominator);
// The same from `source` into `target` (the same array or apart), clamped to 0 .. max.
void GainSamples(const int16_t* source, int16_t* target, long long n, int gain, int denominator, int max);

// Limits n samples in place to lo .. hi.
void LimitSamples(int16_t* samples, long long n, int16_t lo, int16_t hi);

// Luminance (50 R + 64 G + 14 B) >> 7 and colour differences (90 R - 76 G - 14 B) >> 7 and
// (114 B - 76 G - 38 R) >> 7 of n tone-mapped levels.
void LumaRow(const uint16_t* R, const uint16_t* G, const uint16_t* B, int16_t* luma, int16_t* cr, int16_t* cb, int n);

// n pixels (bytes b, g, r) into the bitmap from byte `at`, `step` bytes from one pixel to the next.
void StoreRow(const uint8_t* b, const uint8_t* g, const uint8_t* r, uint8_t* bits, ptrdiff_t at, ptrdiff_t step,
              int n);

// `rows` rows of n pixels each into the bitmap, column by column: the pixel of row j, column x
// goes to byte at + j rowStep + x pixelStep. Row j's b, g and r bytes lie at band + j 3 plane,
// + plane and + 2 plane. For turned pictures, whose rows run down the bitmap's columns: the
// pixels of a column then land side by side.
void StoreColumns(const uint8_t* band, ptrdiff_t plane, int rows, int n, uint8_t* bits, ptrdiff_t at,
                  ptrdiff_t pixelStep, ptrdiff_t rowStep);

}  // namespace jd_pkvd_fc
