#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/SDCGamma.h"
#include "jd_pkvd_fc/fc/src/BitmapWalk.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc::pipeline {

namespace {

inline uint8_t Clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Coring: values within the threshold become 0, others move towards 0 by it.
inline int Core(int v, int threshold) {
  if (v > -threshold && v < threshold) return 0;
  return v > 0 ? v - threshold : (v < 0 ? v + threshold : 0);
}

// A tone-curve table and its last index.
struct Table {
  const uint16_t* entries;
  int last;
  int operator()(int v) const { return entries[std::clamp(v, 0, last)]; }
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
  int16_t* out;
  if (fc.lpfEnabled) {
    int16_t* target = fc.planes.data() + w;
    if (!fc.bayer.Demosaic(target, fc.convX + columnShift, fc.convY, w, h))
      throw BaseFcException("ProcessorPipeline", __LINE__, 225, 0,
                            "conversion rectangle outside the frame");
    if (clampBeforeLpf)
      for (size_t i = 0; i < 3 * n; ++i)
        target[i] = static_cast<int16_t>(std::clamp<int>(target[i], 0, 1023));
    // The filter reads the row above the red plane as black; the gains below write the
    // previous frame's first row there, which must not reach this frame.
    std::fill_n(fc.planes.data(), static_cast<size_t>(w), int16_t{0});
    fc.lpf.Apply(fc.lpfPlanes.data());
    // The filter covers every row but the last of the blue plane, which stays unfiltered.
    std::memcpy(fc.lpfPlanes.data() + 3 * n - w, target + 3 * n - w,
                static_cast<size_t>(w) * sizeof(int16_t));
    out = fc.lpfPlanes.data();
  } else {
    if (!fc.bayer.Demosaic(fc.planes.data(), fc.convX + columnShift, fc.convY, w, h))
      throw BaseFcException("ProcessorPipeline", __LINE__, 225, 0,
                            "conversion rectangle outside the frame");
    out = fc.planes.data();
  }
  // Input gains into `planes`; a zero denominator (a tuning file can hold one) leaves the
  // samples as they are.
  const int gains[3] = {fc.tuning.inGainR, fc.tuning.inGainG, fc.tuning.inGainB};
  const int d = fc.tuning.inGainDenom;
  int16_t* dst = fc.planes.data();
  for (int c = 0; c < 3; ++c) {
    const int g = gains[c];
    const int16_t* s = out + static_cast<size_t>(c) * n;
    int16_t* p = dst + static_cast<size_t>(c) * n;
    for (size_t i = 0; i < n; ++i) {
      const int q = d != 0 ? static_cast<int16_t>(static_cast<int32_t>(g * s[i] / d)) : s[i];
      p[i] = static_cast<int16_t>(q < 0 ? 0 : (q > gainMax ? gainMax : q));
    }
  }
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

  const double yRatio =
      (t.yGain != 0 && t.yGainDenom != 0) ? static_cast<double>(t.yGain) / t.yGainDenom : 1.0;
  const int L = static_cast<int>(fc.brightness / yRatio + t.setupY);
  const int H = t.yGainDenom != 0
                    ? static_cast<int>(static_cast<double>(128) * fc.contrast * t.yGain /
                                       (static_cast<double>(t.yGainDenom) * 100))
                    : fc.contrast * 128 / 100;
  const int K = fc.chroma * 128 / 100;
  const int Er = t.crGain * 128 / 100;
  const int Eb = t.cbGain * 128 / 100;
  const double phi = -fc.hueInEffect / 180.0 * static_cast<double>(3.1415f);
  const int S = static_cast<int>(128 * std::sin(phi));
  const int C = static_cast<int>(128 * std::cos(phi));
  const WBParam& wb = fc.wbPreset[static_cast<size_t>(fc.wbSel) & 7];
  const int gR = static_cast<int16_t>(static_cast<int>(wb.red * 128));
  const int gG = static_cast<int16_t>(static_cast<int>(wb.green * 128));
  const int gB = static_cast<int16_t>(static_cast<int>(wb.blue * 128));
  const int sR = t.setupR, sG = t.setupG, sB = t.setupB;

  const Table red = TableOf(fc.toneCurve[0].get());
  const Table green = TableOf(fc.toneCurve[1].get());
  const Table blue = TableOf(fc.toneCurve[2].get());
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
  for (size_t i = 0; i < n; ++i) {
    const int r = rp[i], g = gp[i], b = bp[i];
    sr[i] = static_cast<int16_t>((static_cast<int16_t>(sR + r) * gR) >> 7);
    sg[i] = static_cast<int16_t>((static_cast<int16_t>(sG + g) * gG) >> 7);
    sb[i] = static_cast<int16_t>((static_cast<int16_t>(sB + b) * gB) >> 7);
    const int R = red(r), G = green(g), B = blue(b);
    luma[i] = static_cast<int16_t>(givenLuma ? lumaCurve(luminance.raw[i])
                                             : (50 * R + 64 * G + 14 * B) >> 7);
    crPlane[i] = static_cast<int16_t>((90 * R - 76 * G - 14 * B) >> 7);
    cbPlane[i] = static_cast<int16_t>((38 * (3 * B - 2 * G - R)) >> 7);
  }
  if (!fc.enhancer || !fc.enhancer->Calc(yPlane)) std::memcpy(yPlane, luma, n * sizeof(int16_t));

  const BitmapWalk walk(angle, w, h);
  const int clipR = t.crClip, clipB = t.cbClip;
  size_t i = 0;
  for (int row = 0; row < h; ++row) {
    ptrdiff_t at = walk.RowStart(row);
    for (int col = 0; col < w; ++col, ++i, at += walk.pixelStep) {
      const int Y = static_cast<int16_t>(((yPlane[i] + L) * H) >> 7) >> 2;
      const int cr = Core(static_cast<int16_t>((((crPlane[i] * Er) >> 7) * K) >> 7), clipR);
      const int cb = Core(static_cast<int16_t>((((cbPlane[i] * Eb) >> 7) * K) >> 7), clipB);
      const int cbr = (cb * C + cr * S) >> 9;
      const int crr = (cr * C - cb * S) >> 9;
      crPlane[i] = static_cast<int16_t>(crr);
      cbPlane[i] = static_cast<int16_t>(cbr);
      uint8_t* px = bits + at;
      px[0] = Clamp8(static_cast<int16_t>(Y + cbr));
      px[1] = Clamp8(static_cast<int16_t>(Y + ((-190 * cbr - 520 * crr) >> 10)));
      px[2] = Clamp8(static_cast<int16_t>(Y + crr));
    }
  }
  walk.ClearPadding(bits);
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
    curve.ScaleTable(static_cast<int>(fc.dbGainNum * gains[c]), fc.dbGainDenom);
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
