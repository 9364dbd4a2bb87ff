#pragma once
// Helpers shared by the converter tests: where a developed pixel lands for each rotation, and a
// registry in a fresh temporary folder with the conversion server registered beside the
// suite's libraries.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

namespace jd_pkvd_fc::testing {

// Pixel index in the developed 24-bit bitmap of source pixel (row i from the top, column k) of
// a w x h rectangle, for the output orientation `angle` (rows packed without filler; the test
// frames have sizes that are multiples of 4).
inline size_t OutIndex(int angle, int i, int k, int w, int h) {
  const size_t n = size_t(w) * h;
  switch (angle) {
    case 90: return n - 1 - size_t(h) * k - i;
    case 180: return size_t(i) * w + (w - 1 - k);
    case 270: return size_t(k) * h + i;
    default: return size_t(h - 1 - i) * w + k;
  }
}

struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

inline Bgr PixelAt(const std::vector<uint8_t>& bits, size_t index) {
  return {bits[3 * index], bits[3 * index + 1], bits[3 * index + 2]};
}

class RegistryScope {
 public:
  // Registers the conversion server in the suite's output folder (where Develix.so is).
  explicit RegistryScope(bool registerServer = true) {
    UseRegistry(dir.Path(), registerServer ? BinFolder() : std::string{});
  }
  TempDir dir;
};

// The red, green and blue plane values the demosaic (the converter's own kernels) and the
// 3 x 3 low-pass filter give inside a field of one colour, at the pixel of pattern position p.
inline std::array<int, 3> PlaneValues(const BaseFc& fc, const std::array<uint16_t, 3>& colour, int p) {
  auto site = [&](int q) { return q == 0 ? colour[0] : (q == 3 ? colour[2] : colour[1]); };
  auto dem = [&](int k, int q) {
    int sum = 0;
    for (int r = -1; r <= 1; ++r)
      for (int c = -1; c <= 1; ++c) sum += fc.bayer.GetKernel(k, q, r, c) * site(q ^ ((c & 1) | ((r & 1) << 1)));
    return sum >> 6;
  };
  std::array<int, 3> v{};
  for (int k = 0; k < 3; ++k) v[size_t(k)] = (4 * dem(k, p) + 2 * dem(k, p ^ 1) + 2 * dem(k, p ^ 2)) / 8;
  return v;
}

inline int PatternPosition(const BaseFc& fc, int i, int k) {
  return 2 * ((i + fc.bayer.GetRowPhase()) % 2) + ((k + fc.bayer.GetColumnPhase()) % 2);
}

// The processor path (JD, QV, WK, raw) for plane values (r, g, b), as the converter's settings define it:
// input gains, tone curves, luminance and colour differences, level-0 enhancement, brightness,
// contrast, chroma, coring and hue, output clamp.
inline Bgr ExpectedPixel(const BaseFc& fc, int r, int g, int b) {
  const auto& t = fc.tuning;
  auto in = [&](int gain, int v) { return std::clamp(static_cast<int>(int16_t(gain * v / t.inGainDenom)), 0, 2047); };
  const int R = fc.toneCurve[0]->GetTable()[in(t.inGainR, r)];
  const int G = fc.toneCurve[1]->GetTable()[in(t.inGainG, g)];
  const int B = fc.toneCurve[2]->GetTable()[in(t.inGainB, b)];
  const int Y0 = (50 * R + 64 * G + 14 * B) >> 7;
  const int Y = 50 * Y0 / 100 + 50 * Y0 / 100;
  const int Cr = (90 * R - 76 * G - 14 * B) >> 7;
  const int Cb = (114 * B - 76 * G - 38 * R) >> 7;
  const int F = fc.chroma * 128 / 100, Er = t.crGain * 128 / 100, Eb = t.cbGain * 128 / 100;
  auto core = [](int v, int c) { return (v > -c && v < c) ? 0 : (v > 0 ? v - c : (v < 0 ? v + c : 0)); };
  const int x = core((F * ((Er * Cr) >> 7)) >> 7, t.crClip);
  const int z = core((F * ((Eb * Cb) >> 7)) >> 7, t.cbClip);
  const double a = -fc.hue / 180.0 * 3.1415;
  const int C = static_cast<int>(std::cos(a) * 128), S = static_cast<int>(std::sin(a) * 128);
  const int cr = (x * C - z * S) >> 9, cb = (z * C + x * S) >> 9;
  const int L = static_cast<int>(fc.brightness / (double(t.yGain) / t.yGainDenom) + t.setupY);
  const int H = t.yGain * fc.contrast * 128 / (t.yGainDenom * 100);
  const int U = int16_t(((Y + L) * H) >> 7) >> 2;
  auto c8 = [](int v) { return std::clamp(v, 0, 255); };
  return {c8(U + cb), c8(U + ((-190 * cb - 520 * cr) >> 10)), c8(U + cr)};
}

// Four vertical bars: grey, red, green, blue.
inline const std::vector<std::array<uint16_t, 3>> kBars = {
    {400, 400, 400}, {700, 300, 250}, {250, 650, 300}, {200, 300, 700}};

// True when column k of a w-wide frame lies at least 3 pixels inside its bar and the frame.
inline bool InsideBar(int k, int w, int bars) {
  const int bw = w / bars;
  const int off = k % bw;
  return off >= 3 && off < bw - 3;
}

// Mean colour of each of `bars` vertical bars of an upright w x h bitmap, over the part of the
// bar at least `margin` pixels inside it and the frame.
inline std::vector<std::array<double, 3>> BarMeans(const std::vector<uint8_t>& bits, int w, int h,
                                                  int bars, int margin) {
  std::vector<std::array<double, 3>> means(size_t(bars), {0, 0, 0});
  for (int bar = 0; bar < bars; ++bar) {
    double n = 0;
    for (int i = margin; i < h - margin; ++i)
      for (int k = bar * w / bars + margin; k < (bar + 1) * w / bars - margin; ++k) {
        const Bgr p = PixelAt(bits, OutIndex(0, i, k, w, h));
        means[size_t(bar)][0] += p.b;
        means[size_t(bar)][1] += p.g;
        means[size_t(bar)][2] += p.r;
        n += 1;
      }
    for (double& v : means[size_t(bar)]) v /= n;
  }
  return means;
}

// The bars of kBars as developed: grey neutral within `greyTolerance`, every colour bar led by
// its own colour.
inline void ExpectGreyAndBarColours(const std::vector<std::array<double, 3>>& m,
                                    double greyTolerance) {
  EXPECT_NEAR(m[0][0], m[0][1], greyTolerance) << "grey blue against green";
  EXPECT_NEAR(m[0][2], m[0][1], greyTolerance) << "grey red against green";
  EXPECT_GT(m[1][2], std::max(m[1][0], m[1][1])) << "red bar";
  EXPECT_GT(m[2][1], std::max(m[2][0], m[2][2])) << "green bar";
  EXPECT_GT(m[3][0], std::max(m[3][1], m[3][2])) << "blue bar";
}

// The factory's converter for a class; a refusal becomes a std::runtime_error naming the
// source, line, code and message, so a test that does not expect one says what happened.
inline std::unique_ptr<BaseFc> Make(FcRecording& file, int conversionClass) {
  try {
    return file.CreateConverter(conversionClass);
  } catch (const ulvo::ulvoException& e) {
    throw std::runtime_error(std::string(e.file ? e.file : "") + ":" + std::to_string(e.line) +
                             " code " + std::to_string(e.code) + " " + e.message);
  }
}

}  // namespace jd_pkvd_fc::testing
