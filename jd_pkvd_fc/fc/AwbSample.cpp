#include "jd_pkvd_fc/fc/AwbSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

// A gain in 1/128 held in its 16-bit field: a very dark colour would otherwise wrap round.
int16_t toGain(double v) {
  return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

}  // namespace

bool AwbSample::Reset(int16_t w, int16_t h, const int16_t* p, const int16_t* p2) {
  x = -1;
  y = -1;
  gainR = gainG = gainB = 128;
  width = w;
  height = h;
  planes = p;
  planes2 = p2;
  rangeW = 1;
  rangeH = 1;
  return true;
}

bool AwbSample::IsValid(int w, int h) const {
  return x >= 0 && x < w && y >= 0 && y < h && planes != nullptr && planes2 != nullptr;
}

bool AwbSample::Sample(int x0, int y0) {
  using ulvo::DebugOutput;
  DebugOutput("    AwbSample::CalWBParam(%d, %d)\n", x0, y0);
  if (x0 < 0 || y0 < 0 || planes == nullptr || planes2 == nullptr || width <= 0 || height <= 0)
    return false;
  const long long planeSize = static_cast<long long>(width) * height;
  long long sumR = 0;
  long long sumG = 0;
  long long sumB = 0;
  long long count = 0;
  const bool trace = ulvo::DebugOutputEnabled();
  for (int j = 0; j < rangeH && y0 + j < height; ++j) {
    for (int i = 0; i < rangeW && x0 + i < width; ++i) {
      const long long n = static_cast<long long>(y0 + j) * width + (x0 + i);
      sumR += planes[n];
      sumG += planes2[planeSize + n];
      sumB += planes[2 * planeSize + n];
      ++count;
      if (trace) {
        DebugOutput("    AwbSample::SamplingPos(%d, %d)  ", x0 + i, y0 + j);
        DebugOutput("    AwbSample::Sampling(r = %lld, g= %lld, b = %lld)\n", sumR, sumG, sumB);
      }
    }
  }
  if (count == 0) return false;
  const long long avgR = sumR / count;
  const long long avgG = sumG / count;
  const long long avgB = sumB / count;
  DebugOutput("    AwbSample::Pixel Count(%lld)  ", count);
  DebugOutput("    AwbSample::Average(r = %lld, g = %lld, b = %lld)\n", avgR, avgG, avgB);
  if (avgR == 0 || avgB == 0) return false;
  const double t = static_cast<double>(gainG) * static_cast<double>(avgG);
  gainR = toGain(t / static_cast<double>(avgR));
  gainB = toGain(t / static_cast<double>(avgB));
  return true;
}

}  // namespace jd_pkvd_fc
