// Kernels of one 1280 x 1024 frame on the emulated device: unpacking, a tiled interpolation,
// the tone stage and the bitmap packer (frames/s and megapixels/s).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gpulib/cuda_develix_kernel.h"
#include "gpulib/cuda_jd.h"
#include "platform/gpu/DeviceRuntime.h"

namespace {

namespace gpu = platform::gpu;
using namespace gpulib;

constexpr int W = 1280, H = 1024, PW = W + 32, PH = H + 32;

template <class T>
T* deviceArray(size_t n) {
  void* p = nullptr;
  gpu::cudaMalloc(&p, n * sizeof(T));
  gpu::cudaMemset(p, 0, n * sizeof(T));
  return static_cast<T*>(p);
}

template <class T>
void bindPlane(textureReference& ref, const T* p, size_t n) {
  const gpu::cudaChannelFormatDesc d = gpu::cudaCreateChannelDesc<T>();
  gpu::cudaBindTexture(nullptr, &ref, p, &d, n * sizeof(T));
}

bool ready(benchmark::State& state) {
  gpu::setRuntimeFolder(TVX_BIN_DIR);
  if (gpu::deviceRuntimeAvailable()) return true;
  state.SkipWithError("no emulated device");
  return false;
}

void Report(benchmark::State& state) {
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * W * H / 1e6, benchmark::Counter::kIsRate);
}

void BM_JdUnpack(benchmark::State& state) {
  if (!ready(state)) return;
  auto* packed = deviceArray<uint8_t>(size_t(W) * H * 10 / 8);
  auto* samples = deviceArray<uint16_t>(size_t(W) * H);
  for (auto _ : state) cuda_jd_unpack(packed, samples, W, H);
  Report(state);
  gpu::cudaFree(packed);
  gpu::cudaFree(samples);
}

void BM_GreenInterpolation(benchmark::State& state) {
  if (!ready(state)) return;
  const size_t n = size_t(PW) * PH;
  auto* g = deviceArray<int16_t>(n);
  bindPlane(tex_g, g, n);
  for (auto _ : state) cuda_sdc_blockD2_(dim3((PW + 15) / 16, (PH + 15) / 16), g, PW, PH, 6, 6);
  Report(state);
  gpu::cudaUnbindTexture(&tex_g);
  gpu::cudaFree(g);
}

void BM_ToneStageAndBitmap(benchmark::State& state) {
  if (!ready(state)) return;
  const size_t n = size_t(PW) * PH;
  int16_t* planes[6];
  for (auto& p : planes) p = deviceArray<int16_t>(n);
  auto* lut = deviceArray<uint16_t>(1024);
  auto* out = deviceArray<uint8_t>(size_t(W) * H * 6);
  bindPlane(tex_r, planes[0], n);
  bindPlane(tex_g, planes[1], n);
  bindPlane(tex_b, planes[2], n);
  bindPlane(tex_y, planes[3], n);
  bindPlane(tex_yh, planes[4], n);
  bindPlane(tex_enh, planes[5], n);
  bindPlane(tex_lut, lut, 1024);
  for (auto _ : state) {
    cuda_sdc_blockQXRSTUV_(dim3(PW / 32, (PH + 7) / 8), dim3(32, 8), planes[3], planes[0], planes[1], planes[2], PW, PH,
                           0, 1023, 16, 1.0f, 0, 128.0f, 0, 0.0f, 1.0f, false, 255.0f, 250, -128.0f, 127.0f, 0, 255);
    cuda_sdc_blockK_dib24_(dim3(W / 16, H / 16), dim3(16, 16), out, size_t(W) * H * 6, W, H, 16, 16, 0, 1, 0, PW);
  }
  Report(state);
  for (auto* t : {&tex_r, &tex_g, &tex_b, &tex_y, &tex_yh, &tex_enh, &tex_lut}) gpu::cudaUnbindTexture(t);
  for (auto* p : planes) gpu::cudaFree(p);
  gpu::cudaFree(lut);
  gpu::cudaFree(out);
}

BENCHMARK(BM_JdUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreenInterpolation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToneStageAndBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
