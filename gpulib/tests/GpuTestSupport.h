#pragma once
// What the graphics-card tests share: a fixture on the emulated device that checks nothing is
// left allocated, device arrays that copy in and out, texture binding, and a whole-plane view
// for reference formulas.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gpu/DeviceRuntime.h"

namespace gpulib::testing {

namespace gpu = platform::gpu;

class EmulatedGpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gpu::setRuntimeFolder(TVX_BIN_DIR);
    ASSERT_TRUE(gpu::emulation::active()) << gpu::deviceRuntimePath();
    gpu::emulation::resetDevices();
    gpu::emulation::clearFaults();
    gpu::emulation::setReverseBlockOrder(false);
    gpu::cudaGetLastError();
    before = gpu::emulation::stats();
  }
  void TearDown() override {
    const gpu::EmulatedStats after = gpu::emulation::stats();
    EXPECT_EQ(after.deviceBytes, before.deviceBytes) << "device memory left behind";
    EXPECT_EQ(after.hostBytes, before.hostBytes) << "host memory left behind";
    gpu::emulation::resetDevices();
    gpu::emulation::clearFaults();
    gpu::emulation::setReverseBlockOrder(false);
  }
  gpu::EmulatedStats before{};
};

// An array in device memory.
template <class T>
class DeviceArray {
 public:
  explicit DeviceArray(size_t n) : n_(n) {
    EXPECT_EQ(gpu::cudaMalloc(reinterpret_cast<void**>(&p_), n * sizeof(T)), gpu::cudaSuccess);
  }
  explicit DeviceArray(const std::vector<T>& values) : DeviceArray(values.size()) { write(values); }
  ~DeviceArray() { gpu::cudaFree(p_); }
  DeviceArray(const DeviceArray&) = delete;
  DeviceArray& operator=(const DeviceArray&) = delete;

  void write(const std::vector<T>& values) {
    EXPECT_EQ(values.size(), n_);
    EXPECT_EQ(gpu::cudaMemcpy(p_, values.data(), n_ * sizeof(T), gpu::cudaMemcpyHostToDevice), gpu::cudaSuccess);
  }
  std::vector<T> read() const {
    std::vector<T> out(n_);
    EXPECT_EQ(gpu::cudaMemcpy(out.data(), p_, n_ * sizeof(T), gpu::cudaMemcpyDeviceToHost), gpu::cudaSuccess);
    return out;
  }
  T* get() const { return p_; }
  size_t size() const { return n_; }

 private:
  T* p_ = nullptr;
  size_t n_;
};

template <class T>
void bind(gpu::textureReference& ref, const DeviceArray<T>& a) {
  const gpu::cudaChannelFormatDesc desc = gpu::cudaCreateChannelDesc<T>();
  ASSERT_EQ(gpu::cudaBindTexture(nullptr, &ref, a.get(), &desc, a.size() * sizeof(T)), gpu::cudaSuccess);
}

// Samples around (x, y) of a w × h plane; 0 outside it (as the tiles read them).
struct PlaneView {
  const std::vector<int16_t>& p;
  int w, h, x, y;
  int operator()(int dx, int dy) const {
    const int xx = x + dx, yy = y + dy;
    return xx < 0 || yy < 0 || xx >= w || yy >= h ? 0 : p[size_t(yy) * w + xx];
  }
};

// Random samples in [lo, hi].
inline std::vector<int16_t> randomPlane(size_t n, int lo, int hi, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<int16_t> v(n);
  for (auto& s : v) s = static_cast<int16_t>(d(rng));
  return v;
}

inline std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

}  // namespace gpulib::testing
