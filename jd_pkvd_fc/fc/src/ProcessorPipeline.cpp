#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"

#include <algorithm>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/SDCGamma.h"
#include "jd_pkvd_fc/fc/src/BitmapWalk.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"
#include "jd_pkvd_fc/fc/src/Vectorised.h"
#include "jd_pkvd_fc/fc/src/WalkRows.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TableLookUp.h"

namespace jd_pkvd_fc::pipeline {

namespace {

FC_INLINE uint8_t Clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Coring: values within the threshold become 0, others move towards 0 by it.
FC_INLINE int Core(int v, int threshold) {
  if (v > -threshold && v < threshold) return 0;
  return v > 0 ? v - threshold : (v < 0 ? v + threshold : 0);
}

// The per-frame settings of the colour passes.
struct ColourPass {
  int L, H, K, Er, Eb, S, C, clipR, clipB;
  int gains[3], setups[3];
  int last[3];
};

// Columns the colour passes take at a time (their level and byte rows live on the stack).
constexpr int kChunk = 256;

// White-balance samples and tone-table indices (levels limited to the tables) of n pixels.
FC_HOT void SampleRow(const ColourPass& p, const int16_t* __restrict rp, const int16_t* __restrict gp,
                      const int16_t* __restrict bp, int16_t* __restrict sr, int16_t* __restrict sg,
                      int16_t* __restrict sb, uint16_t* __restrict ir, uint16_t* __restrict ig,
                      uint16_t* __restrict ib, int n) {
  const int gR = p.gains[0], gG = p.gains[1], gB = p.gains[2];
  const int sR = p.setups[0], sG = p.setups[1], sB = p.setups[2];
  const int lR = p.last[0], lG = p.last[1], lB = p.last[2];
  for (int i = 0; i < n; ++i) {
    const int r = rp[i], g = gp[i], b = bp[i];
    sr[i] = static_cast<int16_t>((static_cast<int16_t>(sR + r) * gR) >> 7);
    sg[i] = static_cast<int16_t>((static_cast<int16_t>(sG + g) * gG) >> 7);
    sb[i] = static_cast<int16_t>((static_cast<int16_t>(sB + b) * gB) >> 7);
    ir[i] = static_cast<uint16_t>(std::clamp(r, 0, lR));
    ig[i] = static_cast<uint16_t>(std::clamp(g, 0, lG));
    ib[i] = static_cast<uint16_t>(std::clamp(b, 0, lB));
  }
}

// Table indices of n values: each limited to 0 .. last.
FC_HOT void IndexRow(const int16_t* __restrict v, uint16_t* __restrict index, int last, int n) {
  for (int i = 0; i < n; ++i) index[i] = static_cast<uint16_t>(std::clamp<int>(v[i], 0, last));
}

// Chroma with coring, hue, brightness and contrast of n pixels: the colour differences are
// written back turned by the hue, the pixel's bytes go to b, g, r.
FC_HOT void PixelRow(const ColourPass& p, const int16_t* __restrict yp, int16_t* __restrict crp,
                     int16_t* __restrict cbp, uint8_t* __restrict ob, uint8_t* __restrict og,
                     uint8_t* __restrict orr, int n) {
  const int L = p.L, H = p.H, K = p.K, Er = p.Er, Eb = p.Eb, C = p.C, S = p.S;
  const int clipR = p.clipR, clipB = p.clipB;
  for (int i = 0; i < n; ++i) {
    const int Y = static_cast<int16_t>(((yp[i] + L) * H) >> 7) >> 2;
    const int cr = Core(static_cast<int16_t>((((crp[i] * Er) >> 7) * K) >> 7), clipR);
    const int cb = Core(static_cast<int16_t>((((cbp[i] * Eb) >> 7) * K) >> 7), clipB);
    const int cbr = (cb * C + cr * S) >> 9;
    const int crr = (cr * C - cb * S) >> 9;
    crp[i] = static_cast<int16_t>(crr);
    cbp[i] = static_cast<int16_t>(cbr);
    ob[i] = Clamp8(static_cast<int16_t>(Y + cbr));
    og[i] = Clamp8(static_cast<int16_t>(Y + ((-190 * cbr - 520 * crr) >> 10)));
    orr[i] = Clamp8(static_cast<int16_t>(Y + crr));
  }
}

// A tone-curve table and its last index.
struct Table {
  const uint16_t* entries;
  int last;
};

Table TableOf(const CGamma* curve) {
  if (!curve || !curve->GetTable() || curve->GetTableLength() <= 0)
    throw BaseFcException("ProcessorPipeline", __LINE__, 218, 0, "tone curve not built");
  return {curve->GetTable(), curve->GetTableLength() - 1};
}

}  // namespace

const int16_t* DevelopPlanes(BaseFc& fc, int gainMax, bool clampBeforeLpf, int columnShift) {
  const int w = fc.convWidth;
  const int h = fc.convHeight;
  // A rectangle without rows or columns (a recording without a display height gives one)
  // develops to an empty picture: nothing to filter, and no last row to carry over.
  if (w <= 0 || h <= 0) return fc.planes.data();
  const size_t n = static_cast<size_t>(w) * h;
  const int16_t* out;
  if (fc.lpfEnabled) {
    int16_t* target = fc.planes.data() + w;
    if (!DemosaicPlanes(fc.bayer, fc.bayer.GetSource(), target, fc.convX + columnShift, fc.convY, w, h))
      throw BaseFcException("ProcessorPipeline", __LINE__, 225, 0,
                            "conversion rectangle outside the frame");
    if (clampBeforeLpf) LimitSamples(target, static_cast<long long>(3 * n), 0, 1023);
    // The filter reads the row above the red plane as black; the gains below write the
    // previous frame's first row there, which must not reach this frame.
    std::fill_n(fc.planes.data(), static_cast<size_t>(w), int16_t{0});
    LowPassPlanes(fc.lpf, fc.lpf.GetSource(), fc.lpfPlanes.data());
    // The filter covers every row but the last of the blue plane, which stays unfiltered.
    std::memcpy(fc.lpfPlanes.data() + 3 * n - w, target + 3 * n - w,
                static_cast<size_t>(w) * sizeof(int16_t));
    out = fc.lpfPlanes.data();
  } else {
    if (!DemosaicPlanes(fc.bayer, fc.bayer.GetSource(), fc.planes.data(), fc.convX + columnShift, fc.convY, w, h))
      throw BaseFcException("ProcessorPipeline", __LINE__, 225, 0,
                            "conversion rectangle outside the frame");
    out = fc.planes.data();
  }
  // Input gains into `planes`; a zero denominator (a tuning file can hold one) leaves the
  // samples as they are.
  const int gains[3] = {fc.tuning.inGainR, fc.tuning.inGainG, fc.tuning.inGainB};
  int16_t* dst = fc.planes.data();
  for (size_t c = 0; c < 3; ++c)
    GainSamples(out + c * n, dst + c * n, static_cast<long long>(n), gains[c], fc.tuning.inGainDenom, gainMax);
  return dst;
}

void DevelopBitmap(BaseFc& fc, const int16_t* planes, uint8_t* bits, int angle,
                   const Luminance& luminance) {
  const int w = fc.convWidth;
  const int h = fc.convHeight;
  if (w <= 0 || h <= 0) return;  // an empty rectangle gives an empty picture
  const size_t n = static_cast<size_t>(w) * h;
  if (fc.awbCollect) fc.awb.Reset();
  const auto& t = fc.tuning;

  ColourPass p;
  const double yRatio =
      (t.yGain != 0 && t.yGainDenom != 0) ? static_cast<double>(t.yGain) / t.yGainDenom : 1.0;
  p.L = static_cast<int>(fc.brightness / yRatio + t.setupY);
  p.H = t.yGainDenom != 0
            ? static_cast<int>(static_cast<double>(128) * fc.contrast * t.yGain /
                               (static_cast<double>(t.yGainDenom) * 100))
            : fc.contrast * 128 / 100;
  p.K = fc.chroma * 128 / 100;
  p.Er = t.crGain * 128 / 100;
  p.Eb = t.cbGain * 128 / 100;
  const double phi = -fc.hueInEffect / 180.0 * static_cast<double>(3.1415f);
  p.S = static_cast<int>(128 * std::sin(phi));
  p.C = static_cast<int>(128 * std::cos(phi));
  p.clipR = t.crClip;
  p.clipB = t.cbClip;
  const WBParam& wb = fc.wbPreset[static_cast<size_t>(fc.wbSel) & 7];
  p.gains[0] = static_cast<int16_t>(static_cast<int>(wb.red * 128));
  p.gains[1] = static_cast<int16_t>(static_cast<int>(wb.green * 128));
  p.gains[2] = static_cast<int16_t>(static_cast<int>(wb.blue * 128));
  p.setups[0] = t.setupR;
  p.setups[1] = t.setupG;
  p.setups[2] = t.setupB;

  const Table curves[3] = {TableOf(fc.toneCurve[0].get()), TableOf(fc.toneCurve[1].get()),
                           TableOf(fc.toneCurve[2].get())};
  for (int c = 0; c < 3; ++c) p.last[c] = curves[c].last;
  const bool givenLuma = luminance.raw != nullptr;
  const Table lumaCurve = givenLuma ? TableOf(luminance.curve) : Table{nullptr, 0};

  const int16_t* rp = planes;
  const int16_t* gp = planes + n;
  const int16_t* bp = planes + 2 * n;
  int16_t* luma = fc.yData.data() + 2 * static_cast<size_t>(w);
  int16_t* yPlane = fc.awbBuffer.data();
  int16_t* crPlane = yPlane + n;
  int16_t* cbPlane = crPlane + n;
  int16_t* sr = fc.sampleBuffer.data();
  int16_t* sg = sr + n;
  int16_t* sb = sg + n;
  ForRowBands(h, [&](long long first, long long last, int) {
    uint16_t levels[3][kChunk];
    const size_t end = static_cast<size_t>(last) * w;
    for (size_t i = static_cast<size_t>(first) * w; i < end; i += kChunk) {
      const int m = static_cast<int>(std::min<size_t>(kChunk, end - i));
      SampleRow(p, rp + i, gp + i, bp + i, sr + i, sg + i, sb + i, levels[0], levels[1], levels[2], m);
      for (int c = 0; c < 3; ++c) ulvo::LookUp16(curves[c].entries, levels[c], levels[c], m);
      LumaRow(levels[0], levels[1], levels[2], luma + i, crPlane + i, cbPlane + i, m);
      if (givenLuma) {
        IndexRow(luminance.raw + i, levels[0], lumaCurve.last, m);
        ulvo::LookUp16(lumaCurve.entries, levels[0], reinterpret_cast<uint16_t*>(luma + i), m);
      }
    }
  });
  // Each row's luminance is enhanced right before it turns into pixels, while it is at hand.
  const EnhanceRows enhance(fc.enhancer.get(), luma, yPlane, w, h);
  WalkRows(BitmapWalk(angle, w, h), w, h, bits, [&](int row, int x0, int m, uint8_t* b, uint8_t* g, uint8_t* r) {
    const size_t i = static_cast<size_t>(row) * w + x0;
    enhance(row, x0, m);
    PixelRow(p, yPlane + i, crPlane + i, cbPlane + i, b, g, r, m);
  });
  if (fc.awbCollect) {
    const auto start = std::chrono::steady_clock::now();
    fc.awb.Accumulate();
    fc.awb.Step();
    fc.TakeAwbResult();
    fc.ApplyColorParams();
    ulvo::DebugOutput("AUTO WB Calculate time = %ld.\n", ElapsedMs(start));
  }
}

int EnhanceLevel(int setting) {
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

void ApplyToneCurves(BaseFc& fc, int kneeType) {
  if (!fc.toneCurve[0]) return;
  const WBParam& wb = fc.wbPreset[static_cast<size_t>(fc.wbSel) & 7];
  const double gains[3] = {wb.red, wb.green, wb.blue};
  const int setups[3] = {fc.tuning.setupR, fc.tuning.setupG, fc.tuning.setupB};
  const int offsets[3] = {fc.offsetR, fc.offsetG, fc.offsetB};
  const int gammaType = fc.gammaSel == 2 ? 2 : (fc.gammaSel == 4 ? 3 : 1);
  for (auto& curve : fc.toneCurve) curve->SetGammaType(gammaType);
  for (auto& curve : fc.toneCurve) curve->SetKneeType(kneeType);
  for (size_t c = 0; c < 3; ++c) {
    CGamma& curve = *fc.toneCurve[c];
    curve.ShiftTable(setups[c]);
    // Held to int's range (not a number gives 0): beyond it every source clamps to the table's
    // end all the same, and the conversion has no defined result.
    const double scale = fc.dbGainNum * gains[c];
    const double held = scale == scale ? std::clamp(scale, double{INT_MIN}, double{INT_MAX}) : 0.0;
    curve.ScaleTable(static_cast<int>(held), fc.dbGainDenom);
    curve.ShiftTable(offsets[c]);
  }
}

void LoadLookupTable(BaseFc& fc, bool is12Bit, const uint16_t* recorded) {
  fc.lutTable.assign(4096, 0);
  fc.lutWork.assign(4096, 0);
  std::vector<uint16_t> table(4096, 0);
  if (recorded) {
    std::copy(recorded, recorded + 4096, table.begin());
  } else {
    SDCGamma curve(is12Bit ? 12 : 10);
    curve.BuildLinear();
    const uint16_t* t = curve.GetTable();
    if (is12Bit) {
      if (t) std::copy(t, t + std::min(4096, curve.GetTableLength()), table.begin());
    } else {
      const int n = t ? std::min(1024, curve.GetTableLength()) : 0;
      for (int i = 0; i < n; ++i)
        std::fill_n(table.begin() + 4 * i, 4, static_cast<uint16_t>(t[i] * 4));
    }
  }
  fc.SetLutTable(4096, table.data());
}

}  // namespace jd_pkvd_fc::pipeline
