// One 1280 x 1024 JD frame developed on the emulated device through the graphics-card worker,
// as a converter asks for it: the frame upload and the development into a 24-bit bitmap per
// interpolation type (frames/s and megapixels/s, request hand-over included).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gpulib/CudaProxy.h"
#include "platform/gpu/DeviceRuntime.h"

namespace {

namespace gpu = platform::gpu;
using namespace gpulib;

constexpr int W = 1280, H = 1024;

void BM_DevelopThroughTheWorker(benchmark::State& state) {
  gpu::setRuntimeFolder(TVX_BIN_DIR);
  if (!gpu::deviceRuntimeAvailable()) {
    state.SkipWithError("no emulated device");
    return;
  }
  CCudaJdT3Proxy proxy(W, H, true, "");
  if (proxy.Start() != 0 || proxy.GetState() != kProxyRunning) {
    state.SkipWithError("the worker did not start");
    return;
  }
  CCudaFc& fc = *proxy.GetFc();
  fc.interpolateType = int32_t(state.range(0));
  fc.wbGain.r = fc.wbGain.g = fc.wbGain.b = 1.0f;
  CCudaProxyMsg reply;
  std::vector<uint16_t> lut(1024);
  for (int i = 0; i < 1024; ++i) lut[size_t(i)] = uint16_t(i / 4);
  proxy.SendLutYRGB(reply, lut.data(), uint32_t(lut.size() * 2));
  const float h[11] = {0, 0, 0, -0.25f, 0, 0.5f, 0, -0.25f}, v[3] = {-0.25f, 0.5f, -0.25f};
  proxy.SendEnhCoefH(reply, h, sizeof h);
  proxy.SendEnhCoefV(reply, v, sizeof v);
  std::vector<uint8_t> frame(size_t(W) * H * 10 / 8);
  std::mt19937 random(7);
  for (uint8_t& b : frame) b = uint8_t(random());
  std::vector<uint8_t> bitmap(size_t(W) * H * 3);
  for (auto _ : state) {
    proxy.SendFrame(reply, frame.data(), uint32_t(frame.size()));
    proxy.SendDevelop(reply, bitmap.data(), uint32_t(bitmap.size()));
    if (reply.status != 0) {
      state.SkipWithError("development failed");
      break;
    }
    benchmark::DoNotOptimize(bitmap.data());
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * W * H / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DevelopThroughTheWorker)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
