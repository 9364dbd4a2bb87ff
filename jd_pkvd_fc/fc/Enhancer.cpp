#include "jd_pkvd_fc/fc/Enhancer.h"

#include <chrono>
#include <algorithm>
#include <climits>

#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

bool setKernel(CEnhance::Kernel& kernel, const int32_t* values, int count, int32_t divisor) {
  if (divisor == 0 || count < 0 || (count > 0 && values == nullptr) ||
      static_cast<size_t>(count) > kernel.weights.size())
    return false;
  for (int i = 0; i < count; ++i) kernel.weights[i] = values[i];
  kernel.divisor = divisor;
  return true;
}

}  // namespace

bool CEnhance::SetLevel(int) { return true; }

void CEnhance::SetImage(const int16_t* source, int width, int rows) {
  source_ = source;
  width_ = width;
  rows_ = rows;
}

void CEnhance::ResizeKernels(int countA, int countB) {
  kernelA_.weights.resize(countA > 0 ? countA : 0, 0);
  kernelB_.weights.resize(countB > 0 ? countB : 0, 0);
}

bool CEnhance::SetKernelA(const int32_t* values, int count, int32_t divisor) {
  return setKernel(kernelA_, values, count, divisor);
}

bool CEnhance::SetKernelB(const int32_t* values, int count, int32_t divisor) {
  return setKernel(kernelB_, values, count, divisor);
}

bool CEnhance::Calc(int16_t* target) const {
  if (source_ == nullptr || target == nullptr || width_ <= 0 || rows_ < 0 ||
      kernelA_.weights.size() < 5 || kernelB_.weights.size() < 5)
    return false;
  int32_t a[5];
  int32_t b[5];
  for (int k = 0; k < 5; ++k) {
    a[k] = static_cast<int16_t>(kernelA_.weights[k]);
    b[k] = static_cast<int16_t>(kernelB_.weights[k]);
  }
  const int32_t divA = static_cast<int16_t>(kernelA_.divisor);
  const int32_t divB = static_cast<int16_t>(kernelB_.divisor);
  if (divA == 0 || divB == 0) return false;

  const auto start = std::chrono::steady_clock::now();
  const long long w = width_;
  for (int y = 0; y < rows_; ++y) {
    const int16_t* s = source_ + y * w;
    int16_t* out = target + y * w;
    for (long long x = 0; x < w; ++x) {
      const int64_t across = (static_cast<int64_t>(b[0]) * s[x - 2 * w] +
                              static_cast<int64_t>(b[1]) * s[x - w] +
                              static_cast<int64_t>(b[2]) * s[x] +
                              static_cast<int64_t>(b[3]) * s[x + w] +
                              static_cast<int64_t>(b[4]) * s[x + 2 * w]) /
                             divB;
      const int64_t along =
          (static_cast<int64_t>(a[0]) * s[x - 2] + static_cast<int64_t>(a[1]) * s[x - 1] +
           static_cast<int64_t>(a[2]) * s[x] + static_cast<int64_t>(a[3]) * s[x + 1] +
           static_cast<int64_t>(a[4]) * s[x + 2]) /
          divA;
      out[x] = static_cast<int16_t>(across + along);
    }
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  ulvo::DebugOutput("Enhance calc time = %d\n", static_cast<int>(elapsed.count()));
  return true;
}

int CEnhance::GetCoringLevel(int interpolateType, int level, bool is12Bit) {
  if (interpolateType == 0) return 4;
  long long c = 0;
  if (level > 0) c = level > 29 ? INT_MAX : std::min<long long>(12LL << (level - 1), INT_MAX);
  if (is12Bit) return static_cast<int>(c);
  return level == 3 ? 14 : static_cast<int>(c / 4);
}

bool SDCEnhance::SetLevel(int level) {
  static constexpr int32_t kVertical[4][3] = {
      {0, 0, 0}, {-5000, 10000, -5000}, {-10000, 20000, -10000}, {-20000, 40000, -20000}};
  static constexpr int32_t kHorizontal[4][11] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 468, -312, -2187, 625, 2812, 625, -2187, -312, 468, 0},
      {0, 937, -625, -4375, 1250, 5625, 1250, -4375, -625, 937, 0},
      {0, 1875, -1250, -8750, 2500, 11250, 2500, -8750, -1250, 1875, 0}};
  constexpr int32_t kDivisor = 10000;
  level_ = level;
  if (level < 0 || level > 3) {
    kernelA_.divisor = kDivisor;
    kernelB_.divisor = kDivisor;
    return true;
  }
  const bool a = SetKernelA(kVertical[level], 3, kDivisor);
  const bool b = SetKernelB(kHorizontal[level], 11, kDivisor);
  return a && b;
}

}  // namespace jd_pkvd_fc
