// One live image of the largest WK frame (2560 x 1920 x 24 bits, a 14.7 MB packed bitmap) as the
// V6 server delivers it: LiveRedraw through the event sink's Invoke (argument checks, header
// check, one copy into the writer's slot under the lock), then the reader's take and give-back;
// beside one plain copy of the same bytes. The aim: the whole way costs at most 1.2 times the
// plain copy and allocates nothing per image ("allocations" counter, per image).
// One run on a loaded 8-core machine: 3.30 ms through sink and buffer, 3.09 ms for the plain
// copy (1.07 times), 0 allocations per image.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloNode.h"

namespace {

std::atomic<uint64_t> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace pelmora;
namespace com = platform::com;

constexpr int32_t kWidth = 2560;
constexpr int32_t kHeight = 1920;
constexpr size_t kImageBytes = 40 + size_t{kWidth} * kHeight * 3;

std::vector<uint8_t> LiveBitmap() {
  std::vector<uint8_t> dib(kImageBytes);
  uint32_t x = 12345;
  for (uint8_t& b : dib) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  const uint32_t header = 40, zero = 0;
  const uint16_t bits = 24;
  std::memcpy(&dib[0], &header, 4);
  std::memcpy(&dib[4], &kWidth, 4);
  std::memcpy(&dib[8], &kHeight, 4);
  std::memcpy(&dib[14], &bits, 2);
  std::memcpy(&dib[16], &zero, 4);
  std::memcpy(&dib[20], &zero, 4);
  std::memcpy(&dib[32], &zero, 4);
  return dib;
}

void BM_LiveImageThroughSinkAndRingBuffer(benchmark::State& state) {
  CZeloV6Manage manager;
  CZeloV6Device record;  // a camera without heads: one buffer
  auto node = std::make_unique<CZeloV6Node>(&manager, record, platform::window::TargetRef(),
                                            &manager.EventMessages(), false);
  node->CreateLiveBuffers();
  com::ComPtr<CZeloEvents> sink(new CZeloV6Events());
  sink->Attach(node.get(), &manager);
  std::vector<uint8_t> image = LiveBitmap();
  com::DispParams params{{com::Variant(std::string(
                              "1,-1,0,24/01/02 03:04:05.123456,0,0,0,0,0,0,-1,-1,0,VIEW,0,0,0,0,0,0,0")),
                          com::Variant::fromPointer(image.data())}};
  const uint64_t before = gAllocations.load();
  for (auto _ : state) {
    sink->Invoke(10, com::DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    int32_t ok = 0;
    CLiveData* live = node->TakeLive(1, ok);
    if (!live) {
      state.SkipWithError("no image taken");
      break;
    }
    benchmark::DoNotOptimize(live->image[kImageBytes - 1]);
    node->GiveBackLive(1, live);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
  sink->Detach();
}

void BM_PlainCopyOfTheImage(benchmark::State& state) {
  const std::vector<uint8_t> image = LiveBitmap();
  std::vector<uint8_t> target(kImageBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), image.data(), kImageBytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

BENCHMARK(BM_LiveImageThroughSinkAndRingBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopyOfTheImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
