// White-balance measurement: the shortened development and the processor arithmetic.
#include "gpulib/cuda_develix_wb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "gpulib/cuda_develix_kernel.h"
#include "gpulib/cuda_fc.h"
#include "platform/gpu/DeviceRuntime.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kWbSource = "cuda_develix_wb";

void Raise(int line, int code) { throw CudaRuntimeException(kWbSource, line, code, gpu::cudaGetLastError()); }

// Page-locked host copies of the converter's planes for one measurement.
class HostPlanes {
 public:
  HostPlanes(const CCudaFc& fc, int count) : w_(int(fc.PaddedWidth())), h_(int(fc.PaddedHeight())) {
    const size_t bytes = size_t(w_) * h_ * 2;
    for (int k = 0; k < count; ++k) {
      void* p = nullptr;
      if (const gpu::cudaError_t e = gpu::cudaMallocHost(&p, bytes); e != gpu::cudaSuccess) {
        Release();
        Raise(__LINE__, e);
      }
      planes_.push_back(static_cast<int16_t*>(p));
    }
  }
  ~HostPlanes() { Release(); }
  HostPlanes(const HostPlanes&) = delete;
  HostPlanes& operator=(const HostPlanes&) = delete;
  void Fetch(int index, const void* device) {
    const gpu::cudaError_t e =
        gpu::cudaMemcpy(planes_[size_t(index)], device, size_t(w_) * h_ * 2, gpu::cudaMemcpyDeviceToHost);
    if (e != gpu::cudaSuccess) Raise(__LINE__, e);
  }
  int16_t* operator[](int index) const { return planes_[size_t(index)]; }
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  void Release() {
    for (int16_t* p : planes_) gpu::cudaFreeHost(p);
    planes_.clear();
  }
  int w_, h_;
  std::vector<int16_t*> planes_;
};

void Neutral(int32_t (&gains)[3]) { gains[0] = gains[1] = gains[2] = 65536; }

void ToFixed(const int32_t (&g)[3], int32_t (&out)[3]) {
  for (int k = 0; k < 3; ++k) out[k] = gain_to_fixed16(g[k]);
}

}  // namespace

int32_t gain_to_fixed16(int32_t g) { return (g / 128) * 65536 + (g % 128) * 512; }

void cuda_sdc_wb_develop(CCudaFc& fc) {
  if (!fc.colour) return;
  gpu::cudaGetLastError();
  fc.BindAll();
  try {
    fc.BuildPlanes(false, true);
    if (fc.matrixFlag) {
      const uint32_t PW = fc.PaddedWidth(), PH = fc.PaddedHeight();
      cuda_sdc_blockE_(dim3((PW + 15) / 16, (PH + 15) / 16), dim3(16, 16), fc.planeR->Samples(), fc.planeG->Samples(),
                       fc.planeB->Samples(), int(PW), int(PH), fc.matrix, fc.GetMatrixScale());
    }
  } catch (...) {
    fc.UnbindAll();
    throw;
  }
  fc.UnbindAll();
  // A launch that failed leaves planes of another frame: no gains are taken from them.
  if (const gpu::cudaError_t e = gpu::cudaGetLastError(); e != gpu::cudaSuccess)
    throw CudaRuntimeException(kWbSource, __LINE__, e, e);
}

namespace {

// The shortened development, then the green copy (when asked for) and the colour planes on
// the host.
std::unique_ptr<HostPlanes> DevelopAndFetch(CCudaFc& fc, bool withGreenCopy, WbPlanes& view) {
  cuda_sdc_wb_develop(fc);
  auto host = std::make_unique<HostPlanes>(fc, withGreenCopy ? 4 : 3);
  int k = 0;
  if (withGreenCopy) host->Fetch(k++, fc.LuminancePlane().get_ptr());
  const int first = k;
  for (int c = 0; c < 3; ++c) host->Fetch(k++, fc.ColourPlane(c).get_ptr());
  view = WbPlanes{withGreenCopy ? (*host)[0] : nullptr, (*host)[first], (*host)[first + 1], (*host)[first + 2],
                  host->w(), host->h()};
  return host;
}

}  // namespace

void cuda_sdc_wb_rect(CCudaFc& fc, int32_t (&gains)[3], int32_t x, int32_t y, int32_t width, int32_t height) {
  Neutral(gains);
  if (!fc.colour) return;
  WbPlanes p;
  const auto host = DevelopAndFetch(fc, true, p);
  int32_t g[3];
  wb_rect_gains(wb_rect_average(p, x + 14, y + 14, width, height), g);
  ToFixed(g, gains);
}

void cuda_sdc_wb_auto(CCudaFc& fc, int32_t (&gains)[3]) {
  Neutral(gains);
  if (!fc.colour) return;
  WbPlanes p;
  const auto host = DevelopAndFetch(fc, true, p);
  int32_t g[3];
  wb_auto_gains(p, g);
  ToFixed(g, gains);
}

void cuda_sdc_wb_search(CCudaFc& fc, int32_t (&gains)[3]) {
  Neutral(gains);
  if (!fc.colour) return;
  WbPlanes p;
  const auto host = DevelopAndFetch(fc, false, p);
  uint16_t limits[6];
  for (int k = 0; k < 6; ++k) limits[k] = static_cast<uint16_t>(fc.whiteDetection[k]);
  int32_t g[3];
  wb_search_gains(p, limits, fc.bits == 12 ? 2 : 0, g);
  ToFixed(g, gains);
}

// ---- processor side ----

namespace {

// Single-precision sums of (sample - 128) of the four planes, and their means.
struct MeanSums {
  float y = 0, r = 0, g = 0, b = 0;
  long long count = 0;
  void Add(const WbPlanes& p, size_t i) {
    y += float(p.y[i] - 128);
    r += float(p.r[i] - 128);
    g += float(p.g[i] - 128);
    b += float(p.b[i] - 128);
    ++count;
  }
  WbMeans Means() const {
    WbMeans m;
    m.count = count;
    if (count == 0) return m;
    m.y = y / float(count);
    m.r = r / float(count);
    m.g = g / float(count);
    m.b = b / float(count);
    return m;
  }
};

}  // namespace

WbMeans wb_rect_average(const WbPlanes& p, int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const long long x1 = std::min<long long>(p.w, (long long)x + std::max(w, 0));
  const long long y1 = std::min<long long>(p.h, (long long)y + std::max(h, 0));
  MeanSums sums;
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) sums.Add(p, size_t(row) * p.w + col);
  return sums.Means();
}

void wb_rect_gains(const WbMeans& m, int32_t (&gains)[3]) {
  gains[0] = gains[1] = gains[2] = 128;
  if (!(m.y > 0 && m.r > 0 && m.g > 0 && m.b > 0)) return;
  gains[0] = int32_t(m.y * 128 / m.r);
  gains[1] = int32_t(m.y * 128 / m.g);
  gains[2] = int32_t(m.y * 128 / m.b);
}

std::vector<uint32_t> wb_histogram(const WbPlanes& p, int m) {
  std::vector<uint32_t> bins(1024, 0);
  for (int row = m; row < p.h - m; ++row)
    for (int col = m; col < p.w - m; ++col) ++bins[size_t(std::clamp<int>(p.y[size_t(row) * p.w + col], 0, 1023))];
  return bins;
}

float wb_histogram_level(const std::vector<uint32_t>& bins) {
  long long n = 0;
  for (int i = 0; i <= 850; ++i) n += bins[size_t(i)];
  const float target = float(double(60 * n) / 100.0);
  float sum = 0;
  int added = 0;
  for (int i = 1023; i >= 0; --i) {
    sum += float(bins[size_t(i)]);
    ++added;
    if (sum >= target) break;
  }
  return float(1025 - added);
}

WbMeans wb_window_average(const WbPlanes& p, int m, float level) {
  const int low = std::max(160, int(level));
  MeanSums sums;
  for (int row = m; row < p.h - m; ++row)
    for (int col = m; col < p.w - m; ++col) {
      const size_t i = size_t(row) * p.w + col;
      if (p.y[i] >= low && p.y[i] <= 850) sums.Add(p, i);
    }
  return sums.Means();
}

void wb_auto_gains(const WbPlanes& p, int32_t (&gains)[3]) {
  gains[0] = gains[1] = gains[2] = 128;
  const int margin = 16 + std::max(int((p.w - 32) * 5 / 100), 16);
  const float level = wb_histogram_level(wb_histogram(p, margin));
  const WbMeans m = wb_window_average(p, margin, level);
  if (m.count < 1024) return;
  const float means[3] = {m.r, m.g, m.b};
  for (int k = 0; k < 3; ++k)
    if (means[k] != 0) gains[k] = int32_t(m.y * 128 / means[k]);
}

WbSums wb_luma_window_sums(const WbPlanes& p, int r, int b, int shift) {
  uint32_t sr = 0, sg = 0, sb = 0, n = 0;
  for (int row = 16; row < p.h - 16; ++row)
    for (int col = 16; col < p.w - 16; ++col) {
      const size_t i = size_t(row) * p.w + col;
      const int R = r * (p.r[i] - 128) / 128, G = 128 * (p.g[i] - 128) / 128, B = b * (p.b[i] - 128) / 128;
      const int Y = int(0.587f * float(G) + 0.299f * float(R) + 0.114f * float(B));
      if (Y < (64 << shift) || Y > (768 << shift)) continue;
      ++n;
      sr += uint32_t(R);
      sg += uint32_t(G);
      sb += uint32_t(B);
    }
  return {sr, sg, sb, n};
}

void wb_search_gains(const WbPlanes& p, const uint16_t (&limits)[6], int shift, int32_t (&gains)[3]) {
  const long long rmin = limits[0], rmax = limits[1], bmin = limits[2], bmax = limits[3];
  const long long pmin = (long long)limits[4] * 256, pmax = (long long)limits[5] * 256;
  auto clamp = [](long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); };
  auto neutral = [&] { gains[0] = gains[1] = gains[2] = 128; };
  gains[0] = 255;
  gains[1] = 128;
  gains[2] = 141;
  long long r = 255, b = 141, P = 35955;
  long long bestR = rmax, bestB = bmax;
  int mode = 1, unchanged = 0, iterations = 100;
  while (true) {
    --iterations;
    const WbSums s = wb_luma_window_sums(p, int(r), int(b), shift);
    if (s.n == 0 || s.b == 0 || r == 0 || b == 0) return neutral();
    const double SR = s.r, SG = s.g, SB = s.b, N = s.n;
    const double eRB = std::fabs(SR - SB) / N, eGrey = std::fabs(SR + SB - 2 * SG) / N;
    bool apply = false;
    if (mode == 1) {
      if (s.r == s.b) {
        mode = 2;
      } else {
        const int k = s.r > s.b ? 1 : -1;
        const long long bs = b * (32 + k) / 32;
        const long long be = (long long)std::sqrt(SR * double(b) * double(P) / (SB * double(r)));
        long long b2 = std::llabs(be - b) < std::llabs(bs - b) ? be : bs;
        b2 = clamp(b2, bmin, bmax);
        if (b2 == 0) return neutral();
        long long r2 = P / b2;
        if (r2 < rmin || r2 > rmax) {
          r2 = clamp(r2, rmin, rmax);
          if (r2 == 0) return neutral();
          b2 = clamp(P / r2, bmin, bmax);
        }
        if (std::fabs(double(r2) * SR / double(r) - double(b2) * SB / double(b)) / N < eRB) {
          bestR = r2;
          bestB = b2;
        } else {
          mode = 2;
        }
        if (bestR == r && bestB == b) mode = 2;
        else apply = true;
      }
    } else {
      const long long sum = (long long)s.r + s.b, t = 2LL * s.g;
      if (sum == t) {
        mode = 1;
      } else {
        const int k = sum > t ? -1 : 1;
        const long long rs = r * (32 + k) / 32, bs = b * (32 + k) / 32;
        const long long re = r * t / sum, be = b * t / sum;
        long long r2 = rs, b2 = bs;
        if (std::llabs(re + be - r - b) < std::llabs(rs + bs - r - b)) {
          r2 = re;
          b2 = be;
        }
        if (b2 < bmin || b2 > bmax) {
          b2 = clamp(b2, bmin, bmax);
          r2 = b2 * r / b;
        }
        if (r2 < rmin || r2 > rmax) {
          r2 = clamp(r2, rmin, rmax);
          b2 = clamp(r2 * b / r, bmin, bmax);
        }
        long long q = r2 * b2;
        if (q < pmin || q > pmax) {
          q = clamp(q, pmin, pmax);
          const double x = double(r) * double(q) / double(b);
          const long long rq = x > 0 ? (long long)std::sqrt(x) : 0;
          if (rq <= 0) return neutral();
          b2 = clamp(q / rq, bmin, bmax);
          r2 = clamp(rq, rmin, rmax);
        }
        P = q;
        if (std::fabs(double(r2) * SR / double(r) + double(b2) * SB / double(b) - double(t)) / N < eGrey) {
          bestR = r2;
          bestB = b2;
        } else {
          mode = 1;
        }
        if (bestR == r && bestB == b) mode = 1;
        else apply = true;
      }
    }
    if (apply) {
      r = bestR;
      b = bestB;
      gains[0] = int32_t(r);
      gains[2] = int32_t(b);
      unchanged = 0;
    } else if (++unchanged == 3) {
      return;
    }
    if (iterations == 0) return;
  }
}

}  // namespace gpulib
