#include "jd_pkvd_fc/fc/JdFc.h"

#include <algorithm>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "jd_pkvd_fc/fc/F2JdEnhance.h"
#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/fc/SDCGamma.h"
#include "jd_pkvd_fc/fc/src/BitmapWalk.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/src/Vectorised.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"
#include "jd_pkvd_fc/fc/src/WalkRows.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TableLookUp.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"

namespace jd_pkvd_fc {

namespace {

long ElapsedMs(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

template <typename T>
FC_INLINE uint8_t Clamp8(T v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Coring: values within the threshold become 0, others move towards 0 by it.
template <typename T>
FC_INLINE T Core(T v, T threshold) {
  if (v > -threshold && v < threshold) return 0;
  return v > 0 ? v - threshold : (v < 0 ? v + threshold : 0);
}

// The settings of the colour passes of one conversion. The passes compute in 32 bits when the
// settings keep every intermediate value in that range (every setting a camera or the user
// interface gives), otherwise in 64 bits; both give the same values wherever the 32-bit form is
// defined, so no tuning file or caller value can overflow them. The settings themselves are
// held to +-2^20, far beyond any sensible one, which keeps the 64-bit form in its range.
struct ColourPass {
  int64_t wbf[3], setups[3];
  int last[3];
  const uint16_t* tables[3];
  int64_t L, H, F, Er, Eb, C, S, clipR, clipB;
  bool narrow;  // the 32-bit passes are exact
};

constexpr int64_t kSettingLimit = int64_t{1} << 20;

FC_INLINE int64_t Held(int64_t v) { return std::clamp(v, -kSettingLimit, kSettingLimit); }
// The truncated value of v, held likewise (not a number gives 0).
FC_INLINE int64_t Held(double v) {
  const double limit = static_cast<double>(kSettingLimit);
  return v == v ? static_cast<int64_t>(std::clamp(v, -limit, limit)) : 0;
}

// Whether the 32-bit passes are exact for the settings: samples, levels and colour differences
// are 16-bit, so these magnitudes keep every product and sum below 2^31.
bool NarrowEnough(const ColourPass& p) {
  const auto within = [](int64_t v, int64_t limit) { return v >= -limit && v <= limit; };
  for (int c = 0; c < 3; ++c)
    if (!within(p.wbf[c], 1 << 14) || !within(p.setups[c], 1 << 15)) return false;
  return within(p.F, 1 << 9) && within(p.Er, 1 << 12) && within(p.Eb, 1 << 12) && within(p.clipR, 1 << 16) &&
         within(p.clipB, 1 << 16) && within(p.L, 1 << 16) && within(p.H, 1 << 13) && within(p.C, 128) &&
         within(p.S, 128);
}

// White-balance samples, tone-table indices (clamped levels) of one row.
template <typename T>
FC_INLINE void SampleRowIn(const ColourPass& p, const int16_t* __restrict rp, const int16_t* __restrict gp,
                           const int16_t* __restrict bp, int16_t* __restrict sr, int16_t* __restrict sg,
                           int16_t* __restrict sb, uint16_t* __restrict ir, uint16_t* __restrict ig,
                           uint16_t* __restrict ib, int n) {
  const T w0 = static_cast<T>(p.wbf[0]), w1 = static_cast<T>(p.wbf[1]), w2 = static_cast<T>(p.wbf[2]);
  const T s0 = static_cast<T>(p.setups[0]), s1 = static_cast<T>(p.setups[1]), s2 = static_cast<T>(p.setups[2]);
  const int l0 = p.last[0], l1 = p.last[1], l2 = p.last[2];
  for (int i = 0; i < n; ++i) {
    const int r = rp[i], g = gp[i], b = bp[i];
    sr[i] = static_cast<int16_t>((w0 * (s0 + r)) >> 7);
    sg[i] = static_cast<int16_t>((w1 * (s1 + g)) >> 7);
    sb[i] = static_cast<int16_t>((w2 * (s2 + b)) >> 7);
    ir[i] = static_cast<uint16_t>(std::clamp(r, 0, l0));
    ig[i] = static_cast<uint16_t>(std::clamp(g, 0, l1));
    ib[i] = static_cast<uint16_t>(std::clamp(b, 0, l2));
  }
}

FC_HOT void SampleRow(const ColourPass& p, const int16_t* __restrict rp, const int16_t* __restrict gp,
                      const int16_t* __restrict bp, int16_t* __restrict sr, int16_t* __restrict sg,
                      int16_t* __restrict sb, uint16_t* __restrict ir, uint16_t* __restrict ig,
                      uint16_t* __restrict ib, int n) {
  if (p.narrow)
    SampleRowIn<int>(p, rp, gp, bp, sr, sg, sb, ir, ig, ib, n);
  else
    SampleRowIn<int64_t>(p, rp, gp, bp, sr, sg, sb, ir, ig, ib, n);
}

// Chroma, coring, hue, brightness and contrast of one row: the colour differences are written
// back turned by the hue, and the pixel's bytes go to b, g, r.
template <typename T>
FC_INLINE void PixelRowIn(const ColourPass& p, const int16_t* __restrict yp, int16_t* __restrict crp,
                          int16_t* __restrict cbp, uint8_t* __restrict ob, uint8_t* __restrict og,
                          uint8_t* __restrict orr, int n) {
  const T F = static_cast<T>(p.F), Er = static_cast<T>(p.Er), Eb = static_cast<T>(p.Eb), C = static_cast<T>(p.C),
          S = static_cast<T>(p.S), L = static_cast<T>(p.L), H = static_cast<T>(p.H),
          clipR = static_cast<T>(p.clipR), clipB = static_cast<T>(p.clipB);
  for (int i = 0; i < n; ++i) {
    const T Y = yp[i];
    const T x = Core<T>((F * ((Er * crp[i]) >> 7)) >> 7, clipR);
    const T z = Core<T>((F * ((Eb * cbp[i]) >> 7)) >> 7, clipB);
    const T cr = (x * C - z * S) >> 9;
    const T cb = (z * C + x * S) >> 9;
    crp[i] = static_cast<int16_t>(cr);
    cbp[i] = static_cast<int16_t>(cb);
    const T U = static_cast<int16_t>(((Y + L) * H) >> 7) >> 2;
    ob[i] = Clamp8<T>(U + cb);
    og[i] = Clamp8<T>(U + ((-190 * cb - 520 * cr) >> 10));
    orr[i] = Clamp8<T>(U + cr);
  }
}

FC_HOT void PixelRow(const ColourPass& p, const int16_t* __restrict yp, int16_t* __restrict crp,
                     int16_t* __restrict cbp, uint8_t* __restrict ob, uint8_t* __restrict og, uint8_t* __restrict orr,
                     int n) {
  if (p.narrow)
    PixelRowIn<int>(p, yp, crp, cbp, ob, og, orr, n);
  else
    PixelRowIn<int64_t>(p, yp, crp, cbp, ob, og, orr, n);
}

}  // namespace

JdFc::JdFc(const FcSections& sections, int convClass, int matrix)
    : BaseFc(sections, convClass, -1) {
  kind = 1;
  matrixCorrect = matrix;
}

JdFc::~JdFc() = default;

bool JdFc::IsJdq5() const {
  const std::string t = DeviceType();
  return t == "jdq5" || t == "jhq5";
}
bool JdFc::IsJd4Device() const { return DeviceType() == "jd4 "; }
bool JdFc::IsJdp5() const {
  const std::string t = DeviceType();
  return t == "jdp5" || t == "jhp5";
}

void JdFc::init() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  pending_.pending = false;  // the buffers are made anew
  BaseFc::init();
  decompressor.reset();
  const auto w = static_cast<uint16_t>(frameWidth);
  const auto h = static_cast<uint16_t>(frameHeight);
  if (fsz->GetReadoutMode() == 1) {
    auto t4 = std::make_unique<C8064T4Fc>(w, h);
    if (!t4->HasTables())
      throw BaseFcException("JdFc", __LINE__, 225, 0, "frame size not served by the T4 coding");
    decompressor = std::move(t4);
  } else {
    decompressor = std::make_unique<C8064Fc>(w, h);
  }
  if (fpn) {
    fpnFilter->colOffset = (fpn->GetSensorWidth() - frameWidth) / 2;
    fpnFilter->rowOffset = (fpn->GetSensorHeight() - frameHeight) / 2;
  }
  fpnFilter->blackLevel = static_cast<uint16_t>(
      fpn && fpn->HasBlackLevel() ? fpn->GetBlackLevel() : gen->GetBlackLevel());
  ulvo::DebugOutput("  JdFC init() expire time = %ld\n", ElapsedMs(start));
}

void JdFc::CreateToneCurves() {
  for (auto& curve : toneCurve) curve = std::make_unique<F2JdGamma>(0);
}

void JdFc::CreateEnhancer() {
  auto e = std::make_unique<F2JdEnhance>();
  e->SetImage(yData.data() + 2 * static_cast<size_t>(frameWidth), frameWidth, frameHeight);
  e->ResizeKernels(5, 5);
  enhancer = std::move(e);
}

void JdFc::CreateLutTables() {
  lutTable.assign(4096, 0);
  lutWork.assign(4096, 0);
  std::vector<uint16_t> table(4096, 0);
  if (fsz->GetBitDepth() == 12) {
    SDCGamma curve(12);
    curve.BuildLinear();
    const uint16_t* t = curve.GetTable();
    if (t) std::copy(t, t + std::min(4096, curve.GetTableLength()), table.begin());
  } else {
    SDCGamma curve(10);
    curve.BuildLinear();
    const uint16_t* t = curve.GetTable();
    const int n = t ? std::min(1024, curve.GetTableLength()) : 0;
    for (int i = 0; i < n; ++i)
      std::fill_n(table.begin() + 4 * i, 4, static_cast<uint16_t>(t[i] * 4));
  }
  SetLutTable(4096, table.data());
}

void JdFc::ApplyColorParams() {
  if (!toneCurve[0]) return;
  const WBParam& wb = CurrentPreset();
  const double gains[3] = {wb.red, wb.green, wb.blue};
  const int setups[3] = {tuning.setupR, tuning.setupG, tuning.setupB};
  const int offsets[3] = {offsetR, offsetG, offsetB};
  const int gammaType = gammaSel == 2 ? 2 : (gammaSel == 4 ? 3 : 1);
  const int kneeType = kneeSel == 1 ? 2 : 1;
  for (int c = 0; c < 3; ++c) {
    CGamma& curve = *toneCurve[static_cast<size_t>(c)];
    curve.SetGammaType(gammaType);
    curve.SetKneeType(kneeType);
    curve.ShiftTable(setups[c]);
    // Held to int's range (not a number gives 0): beyond it every source clamps to the table's
    // end all the same, and the conversion has no defined result.
    const double scale = dbGainNum * gains[c];
    const double held = scale == scale ? std::clamp(scale, double{INT_MIN}, double{INT_MAX}) : 0.0;
    curve.ScaleTable(static_cast<int>(held), dbGainDenom);
    curve.ShiftTable(offsets[c]);
  }
}

int JdFc::EnhanceLevel(int setting) {
  switch (setting) {
    case 4: return 1;
    case 6: return 2;
    case 11: return 3;
    case 12: return 4;
    case 13: return 5;
    case 14: return 6;
    case 15: return 7;
    default: return 0;
  }
}

void JdFc::SetEnh(int level) {
  enhSel = level;
  if (enhancer) enhancer->SetLevel(EnhanceLevel(level));
}

void JdFc::SetGamma(int sel) {
  gammaSel = sel;
  ApplyColorParams();
}

void JdFc::SetKnee(int sel) {
  kneeSel = sel;
  ApplyColorParams();
}

void JdFc::FlipRows(int16_t* image, int rows, int width) {
  const size_t w = static_cast<size_t>(width);
  for (int i = 0; i < rows / 2; ++i)
    std::swap_ranges(image + static_cast<size_t>(i) * w, image + static_cast<size_t>(i + 1) * w,
                     image + static_cast<size_t>(rows - 1 - i) * w);
}

void JdFc::TakeFrame(std::span<const uint8_t> frame) {
  const bool hadFrame = frameSeen;
  currentFrame = frame;
  int16_t* image = ImageRow0();
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t h = static_cast<size_t>(frameHeight);
  if (TakeFrameInBands(frame, hadFrame)) return;
  if (!decompressor || !decompressor->Decompress(std::span<int16_t>(image, w * h), frame))
    throw BaseFcException("JdFc", __LINE__, 225, 0, "frame cannot be decompressed");
  frameSeen = true;
  if (IsJdq5() && !hadFrame) CollectZeroPixels();
  if (IsJd4Device()) FlipRows(image + (h / 2) * w, frameHeight / 2, frameWidth);
  if (fpnEnabled && fpnFilter) fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
  if (IsJdq5() && h > 2 && w > 2) {
    std::memcpy(image, image + 2 * w, w * sizeof(int16_t));
    for (size_t r = 0; r < h; ++r) image[r * w] = image[r * w + 2];
  }
}

bool JdFc::TakeFrameInBands(std::span<const uint8_t> frame, bool hadFrame) {
  // The plain 10-bit coding and a per-pixel offset correction work row by row: each band of rows
  // is decompressed and corrected at once, in one pass of the worker threads instead of two.
  // Not for the devices whose first frame is searched for zero pixels before the correction or
  // whose lower half is turned over between the two.
  if (!decompressor || typeid(*decompressor) != typeid(C8064Fc) || !fpnEnabled || !fpnFilter ||
      IsJd4Device() || (IsJdq5() && !hadFrame))
    return false;
  const auto* shading = dynamic_cast<const FpnShadingFilter*>(fpnFilter.get());
  int16_t* image = ImageRow0();
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t h = static_cast<size_t>(frameHeight);
  const std::span<int16_t> samples(image, w * h);
  if (shading == nullptr || !decompressor->RowsFit(samples, frame)) return false;
  const C8064Fc& rows = *decompressor;
  const bool vector = C8064Fc::VectorForm();
  ForRowBands(frameHeight, [&](long long first, long long last, int) {
    rows.DecompressRows(samples, frame, first, last, vector);
    shading->ApplyRows(image, frameHeight, frameWidth, fpnBlackOffset, first, last);
  });
  frameSeen = true;
  if (IsJdq5() && h > 2 && w > 2) {
    std::memcpy(image, image + 2 * w, w * sizeof(int16_t));
    for (size_t r = 0; r < h; ++r) image[r * w] = image[r * w + 2];
  }
  return true;
}

void JdFc::SetImage(std::span<const uint8_t> frame) {
  pending_.pending = false;
  TakeFrame(frame);
  defect.Correct();
  MirrorBorders();
  if (bayerEnabled) DevelopPlanes(true);
}

bool JdFc::PendingFits() const {
  // The settings read at SetImage stand (the gains; the filter even when switched off since), as
  // they did when SetImage developed the planes itself.
  return pending_.x == convX && pending_.y == convY && pending_.w == convWidth && pending_.h == convHeight &&
         lpf.GetWidth() == convWidth && lpf.GetRows() == 3 * convHeight - 1;
}

void JdFc::FinishDevelopment() {
  if (!pending_.pending) return;
  pending_.pending = false;
  // The rectangle changed since SetImage (the planes SetImage developed would not fit it either):
  // the frame is developed as SetImage would develop it now.
  if (!PendingFits()) {
    DevelopPlanes(false);
    return;
  }
  if (!DemosaicLowPassGainPlanes(bayer, ImageRow0(), planes.data() + convWidth, convX, convY, convWidth, convHeight,
                                 lpf, lpfPlanes.data(), pending_.gains, pending_.denominator))
    throw BaseFcException("JdFc", __LINE__, 225, 0, "conversion rectangle outside the frame");
  developed_ = lpfPlanes.data();
}

void JdFc::DevelopPlanes(bool later) {
  const size_t n = static_cast<size_t>(convWidth) * convHeight;
  if (convWidth <= 0 || convHeight <= 0) {
    // An empty rectangle (a recording can give one) develops to an empty picture.
    developed_ = planes.data();
    return;
  }
  // Input gains, clamped to 0..2047; a zero denominator (a tuning file can hold one) leaves
  // the samples as they are.
  const int gains[3] = {tuning.inGainR, tuning.inGainG, tuning.inGainB};
  int16_t* out;
  if (lpfEnabled && lpf.GetWidth() == convWidth && lpf.GetRows() == 3 * convHeight - 1) {
    // The filter covers all rows but the last of the blue plane, which stays unfiltered; each
    // band of rows demosaiced is filtered while it is at hand, and each row takes its gain as
    // soon as it is filtered. Left for conv, which takes it in one job with the colour passes,
    // after checking the arguments here, where a development fails.
    if (!DemosaicLowPassGainFits(bayer, ImageRow0(), planes.data() + convWidth, convX, convY, convWidth, convHeight,
                                 lpf, lpfPlanes.data()))
      throw BaseFcException("JdFc", __LINE__, 225, 0, "conversion rectangle outside the frame");
    pending_ = {true, convX, convY, convWidth, convHeight, {gains[0], gains[1], gains[2]}, tuning.inGainDenom};
    developed_ = lpfPlanes.data();
    if (!later) FinishDevelopment();
    return;
  }
  if (lpfEnabled) {
    // A filter of another shape: filtered whole, then the gains.
    if (!DemosaicPlanes(bayer, ImageRow0(), planes.data() + convWidth, convX, convY, convWidth, convHeight))
      throw BaseFcException("JdFc", __LINE__, 225, 0, "conversion rectangle outside the frame");
    LowPassPlanes(lpf, planes.data() + convWidth, lpfPlanes.data());
    // The filter covers all rows but the last of the blue plane, which stays unfiltered.
    std::memcpy(lpfPlanes.data() + 3 * n - convWidth, planes.data() + 3 * n,
                static_cast<size_t>(convWidth) * sizeof(int16_t));
    out = lpfPlanes.data();
  } else {
    if (!DemosaicPlanes(bayer, ImageRow0(), planes.data(), convX, convY, convWidth, convHeight))
      throw BaseFcException("JdFc", __LINE__, 225, 0, "conversion rectangle outside the frame");
    out = planes.data();
  }
  for (int c = 0; c < 3; ++c)
    GainSamples(out + static_cast<size_t>(c) * n, static_cast<long long>(n), gains[c], tuning.inGainDenom);
  developed_ = out;
}

void JdFc::conv(uint8_t* bits) {
  // A development left for a rectangle or a filter that changed since is done first, whole.
  if (pending_.pending && !PendingFits()) FinishDevelopment();
  if (!developed_ || convWidth <= 0 || convHeight <= 0) return;
  const int w = convWidth;
  const int h = convHeight;
  const size_t n = static_cast<size_t>(w) * h;
  if (awbCollect) awb.Reset();
  const auto start = std::chrono::steady_clock::now();

  const double yRatio = (tuning.yGain != 0 && tuning.yGainDenom != 0)
                            ? static_cast<double>(tuning.yGain) / tuning.yGainDenom
                            : 1.0;
  ColourPass p;
  p.L = Held(brightness / yRatio + tuning.setupY);
  p.H = Held(tuning.yGainDenom != 0 ? int64_t{tuning.yGain} * contrast * 128 / (int64_t{tuning.yGainDenom} * 100)
                                    : int64_t{contrast} * 128 / 100);
  p.F = Held(int64_t{chroma} * 128 / 100);
  p.Er = Held(int64_t{tuning.crGain} * 128 / 100);
  p.Eb = Held(int64_t{tuning.cbGain} * 128 / 100);
  const double angle = -hue / 180.0 * 3.1415;
  p.C = Held(std::cos(angle) * 128);
  p.S = Held(std::sin(angle) * 128);
  p.clipR = Held(int64_t{tuning.crClip});
  p.clipB = Held(int64_t{tuning.cbClip});
  const WBParam& wb = CurrentPreset();
  p.wbf[0] = Held(wb.red * 128);
  p.wbf[1] = Held(wb.green * 128);
  p.wbf[2] = Held(wb.blue * 128);
  p.setups[0] = Held(int64_t{tuning.setupR});
  p.setups[1] = Held(int64_t{tuning.setupG});
  p.setups[2] = Held(int64_t{tuning.setupB});
  for (int c = 0; c < 3; ++c) {
    p.tables[c] = toneCurve[static_cast<size_t>(c)]->GetTable();
    p.last[c] = toneCurve[static_cast<size_t>(c)]->GetTableLength() - 1;
    if (!p.tables[c] || p.last[c] < 0)
      throw BaseFcException("JdFc", __LINE__, 218, 0, "tone curve not built");
  }
  p.narrow = NarrowEnough(p);

  const int16_t* rp = developed_;
  const int16_t* gp = developed_ + n;
  const int16_t* bp = developed_ + 2 * n;
  int16_t* luma = yData.data() + 2 * static_cast<size_t>(w);
  int16_t* yPlane = awbBuffer.data();
  int16_t* crPlane = yPlane + n;
  int16_t* cbPlane = crPlane + n;
  int16_t* sr = sampleBuffer.data();
  int16_t* sg = sr + n;
  int16_t* sb = sg + n;
  // Row scratch: three rows of levels for each thread (sized with the rectangle).
  const int threads = BandThreads();
  const size_t scratch = 3 * static_cast<size_t>(threads) * static_cast<size_t>(w);
  if (rowScratch_.size() < scratch) rowScratch_.assign(scratch, 0);
  auto colourRows = [&](long long first, long long last, int thread) {
    uint16_t* own = rowScratch_.data() + 3 * static_cast<size_t>(thread) * w;
    uint16_t* levels[3] = {own, own + w, own + 2 * static_cast<size_t>(w)};
    for (long long row = first; row < last; ++row) {
      const size_t at = static_cast<size_t>(row) * w;
      SampleRow(p, rp + at, gp + at, bp + at, sr + at, sg + at, sb + at, levels[0], levels[1], levels[2], w);
      for (int c = 0; c < 3; ++c) ulvo::LookUp16(p.tables[c], levels[c], levels[c], w);
      LumaRow(levels[0], levels[1], levels[2], luma + at, crPlane + at, cbPlane + at, w);
    }
  };
  // Each row's luminance is enhanced right before it turns into pixels, while it is at hand.
  auto pixelsOf = [&](const EnhanceRows& enhance) {
    return [&, e = &enhance](int row, int x0, int m, uint8_t* b, uint8_t* g, uint8_t* r) {
      const size_t at = static_cast<size_t>(row) * w + x0;
      (*e)(row, x0, m);
      PixelRow(p, yPlane + at, crPlane + at, cbPlane + at, b, g, r, m);
    };
  };
  const BitmapWalk walk((rotate + baseRotate) % 360, w, h);
  const int reach = WalksRowByRow(walk) ? EnhanceRows::Reach(enhancer.get(), yPlane, w, h) : -1;
  if (reach < 0) {
    FinishDevelopment();
    ForRowBands(h, colourRows, 1, kMinBandRows, threads);
    const EnhanceRows enhance(enhancer.get(), luma, yPlane, w, h);
    WalkRows(walk, w, h, bits, pixelsOf(enhance));
  } else {
    // Rows enhanced a row at a time turn into pixels in the band that coloured them, while the
    // band's planes are still in the processor's cache: all but the rows whose enhancement
    // reads the luminance of the bands beside, which the thread that coloured the second of the
    // two bands turns into pixels at once (no pass waits for every band).
    const EnhanceRows enhance(enhancer.get(), luma, yPlane, w, h);
    const auto pixels = pixelsOf(enhance);
    const BandsOfRows band = [&](long long first, long long last, int thread) {
      long long row = first == 0 ? 0 : first + reach;
      const long long to = last == h ? h : last - reach;
      // kFusedRows rows coloured at a time, each row turned into pixels once the rows its
      // enhancement reads are coloured.
      for (long long s = first; s < last; s += kFusedRows) {
        const long long e = std::min(last, s + kFusedRows);
        colourRows(s, e, thread);
        for (const long long upto = std::min(to, e == h ? h : e - reach); row < upto; ++row)
          WalkRow(walk, w, static_cast<int>(row), bits, pixels);
      }
    };
    const SeamOfRows seam = [&](long long at, int) {
      for (long long row = std::max(0LL, at - reach); row < std::min<long long>(h, at + reach); ++row)
        WalkRow(walk, w, static_cast<int>(row), bits, pixels);
    };
    if (pending_.pending && PendingFits()) {
      // The development SetImage left and the colour passes in one job: a band is coloured as
      // soon as its rows are filtered, while other threads still develop the bands after it.
      pending_.pending = false;
      if (!DemosaicLowPassGainPlanesThen(bayer, ImageRow0(), planes.data() + convWidth, convX, convY, convWidth,
                                         convHeight, lpf, lpfPlanes.data(), pending_.gains, pending_.denominator, band,
                                         seam, threads))
        throw BaseFcException("JdFc", __LINE__, 225, 0, "conversion rectangle outside the frame");
    } else {
      FinishDevelopment();
      ForRowBandsWithSeams(h, band, seam, false, 1, kMinBandRows, threads);
    }
    walk.ClearPadding(bits);
  }
  ulvo::DebugOutput("Enhance calc time = %ld\n", ElapsedMs(start));
  if (awbCollect) {
    const auto awbStart = std::chrono::steady_clock::now();
    awb.Accumulate();
    awb.Step();
    wbPreset[5].red = awb.gainR / 128.0;
    wbPreset[5].green = awb.gainG / 128.0;
    wbPreset[5].blue = awb.gainB / 128.0;
    if (wbSel == 5) ApplyColorParams();
    ulvo::DebugOutput("AUTO WB Calculate time = %ld.\n", ElapsedMs(awbStart));
  }
}

int16_t JdFc::GetPkvdPixel(int x, int y) {
  if (!decompressor || currentFrame.empty()) return -1;
  return decompressor->GetPixel(x, fsz->ToSensorRows(y), currentFrame);
}

int16_t JdFc::GetFpnPixel(int x, int y) {
  const int row = fsz->ToSensorRows(y);
  if (x < 0 || x >= frameWidth || row < 0 || row >= frameHeight || workFrame.empty()) return -1;
  return ImageRow0()[static_cast<size_t>(row) * frameWidth + x];
}

int16_t JdFc::GetPixelFilter(int x, int y) {
  static constexpr int16_t kCodes[24] = {2, 1, 4, 3, 0, 0, 0, 0, 2, 1, 4, 3,
                                         1, 2, 3, 4, 4, 3, 2, 1, 3, 4, 1, 3};
  const int k = play->GetColorKind();
  if (k < 0 || k > 5 || x < 0) return -1;
  const int row = fsz->ToSensorRows(y);
  if (row < 0) return -1;
  return kCodes[(x % 2) + 2 * (row % 2) + 4 * k];
}

bool JdFc::DecodeFrameTo(std::span<int16_t> target) {
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t h = static_cast<size_t>(frameHeight);
  if (!decompressor || target.size() < w * h) return false;
  if (!decompressor->Decompress(target.first(w * h), currentFrame)) return false;
  if (IsJd4Device()) FlipRows(target.data() + (h / 2) * w, frameHeight / 2, frameWidth);
  if (fpnFilter) fpnFilter->Apply(target.data(), target.data(), frameHeight, frameWidth, fpnBlackOffset);
  return true;
}

std::vector<DefectPoint> JdFc::FindZeroPixels(int& areaWidth, int& areaHeight) {
  areaWidth = defectList ? defectList->GetAreaWidth() : 0;
  areaHeight = defectList ? defectList->GetAreaHeight() : 0;
  if (areaWidth == 0 || areaHeight == 0) {
    areaWidth = fpn ? fpn->GetSensorWidth() : frameWidth;
    areaHeight = fpn ? fpn->GetSensorHeight() : frameHeight;
  }
  const int dx = (areaWidth - frameWidth) / 2;
  const int dy = (areaHeight - frameHeight) / 2;
  std::vector<DefectPoint> points;
  const int16_t* image = ImageRow0();
  for (int r = 0; r < frameHeight; ++r)
    for (int c = 0; c < frameWidth; ++c)
      if (image[static_cast<size_t>(r) * frameWidth + c] == 0) points.push_back({c + dx, r + dy});
  return points;
}

int JdFc::CollectZeroPixels() {
  int aw = 0, ah = 0;
  const std::vector<DefectPoint> found = FindZeroPixels(aw, ah);
  if (!found.empty()) {
    if (!defect.frame) {
      std::span<int16_t> image(ImageRow0(), static_cast<size_t>(frameWidth) * frameHeight);
      defect.Configure(image, aw, ah, frameWidth, frameHeight, 5, 1);
    }
    defect.mode = CDefect::kKernel;
    defect.AddPoints(found);
  }
  return static_cast<int>(found.size());
}

}  // namespace jd_pkvd_fc
