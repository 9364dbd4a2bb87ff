// The emulated graphics device behind the runtime and driver calls: what it reports, how it
// checks memory, runs launches phase by phase, and fails when a test arms a fault.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gpu/DeviceRuntime.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;
namespace emu = platform::gpu::emulation;

class EmulatedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    gpu::setRuntimeFolder(TVX_BIN_DIR);
    ASSERT_TRUE(gpu::deviceRuntimeAvailable()) << gpu::deviceRuntimePath();
    ASSERT_TRUE(emu::active());
    emu::resetDevices();
    emu::clearFaults();
    gpu::cudaGetLastError();
    before = emu::stats();
  }
  void TearDown() override {
    const gpu::EmulatedStats after = emu::stats();
    EXPECT_EQ(after.deviceBytes, before.deviceBytes) << "device memory left behind";
    EXPECT_EQ(after.hostBytes, before.hostBytes) << "host memory left behind";
    EXPECT_EQ(after.arrays, before.arrays);
    emu::resetDevices();
    emu::clearFaults();
    emu::setReverseBlockOrder(false);
  }
  gpu::EmulatedStats before{};
};

TEST_F(EmulatedDevice, ProbeAndRuntimeSeeAnOrdinaryDevice) {
  gpu::Runtime probe = gpu::Runtime::load(std::string(TVX_BIN_DIR) + "/libcudart.so");
  ASSERT_TRUE(probe.isLoaded());
  EXPECT_EQ(probe.version(), 4020);
  int n = 0;
  ASSERT_EQ(probe.deviceCount(n), 0);
  ASSERT_EQ(n, 1);
  gpu::DeviceProperties p;
  ASSERT_EQ(probe.deviceProperties(p, 0), 0);
  EXPECT_EQ(p.name, "TORMAVEX Emulated Device");
  EXPECT_EQ(p.major, 2);
  EXPECT_EQ(p.minor, 0);
  EXPECT_EQ(p.maxThreadsPerBlock, 1024);
  EXPECT_EQ(p.maxGridSize[0], 65535);
  EXPECT_EQ(p.sharedMemPerBlock, 49152u);
  EXPECT_EQ(p.totalGlobalMem, 1ull << 30);

  // Devices as a test sets them, seen alike by the runtime and the driver calls.
  ASSERT_TRUE(emu::setDevices({emu::device("Card A", 3, 5, 1 << 20), emu::device("Card B")}));
  ASSERT_EQ(gpu::cudaGetDeviceCount(&n), 0);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(gpu::cudaGetDeviceProperties(&p, 0), 0);
  EXPECT_EQ(p.name, "Card A");
  EXPECT_EQ(p.major, 3);
  EXPECT_EQ(p.minor, 5);
  EXPECT_EQ(gpu::cudaGetDeviceProperties(&p, 2), gpu::cudaErrorInvalidDevice);
  ASSERT_EQ(gpu::cuInit(0), gpu::CUDA_SUCCESS);
  char name[5];
  ASSERT_EQ(gpu::cuDeviceGetName(name, sizeof name, 1), gpu::CUDA_SUCCESS);
  EXPECT_STREQ(name, "Card");  // cut to the buffer
  EXPECT_EQ(gpu::cuDeviceGetName(name, sizeof name, 2), gpu::CUDA_ERROR_INVALID_DEVICE);
}

TEST_F(EmulatedDevice, MemoryIsCheckedAgainstTheLiveBlocks) {
  size_t freeBefore = 0, total = 0;
  ASSERT_EQ(gpu::cudaMemGetInfo(&freeBefore, &total), 0);
  void* dev = nullptr;
  ASSERT_EQ(gpu::cudaMalloc(&dev, 1000), 0);
  size_t freeAfter = 0;
  ASSERT_EQ(gpu::cudaMemGetInfo(&freeAfter, &total), 0);
  EXPECT_EQ(freeBefore - freeAfter, 1000u);

  std::vector<uint8_t> in(1000), out(1000, 0);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(gpu::cudaMemcpy(dev, in.data(), 1000, gpu::cudaMemcpyHostToDevice), 0);
  ASSERT_EQ(gpu::cudaMemcpy(out.data(), dev, 1000, gpu::cudaMemcpyDeviceToHost), 0);
  EXPECT_EQ(out, in);
  ASSERT_EQ(gpu::cudaMemset(static_cast<uint8_t*>(dev) + 10, 0xAB, 5), 0);
  ASSERT_EQ(gpu::cudaMemcpy(out.data(), dev, 16, gpu::cudaMemcpyDeviceToHost), 0);
  EXPECT_EQ(out[9], in[9]);
  EXPECT_EQ(out[10], 0xAB);
  EXPECT_EQ(out[15], in[15]);

  void* pinned = nullptr;
  ASSERT_EQ(gpu::cudaMallocHost(&pinned, 100), 0);
  void* big = reinterpret_cast<void*>(1);
  struct Case {
    const char* what;
    gpu::cudaError_t result;
  };
  const Case cases[] = {
      {"copy past the device block", gpu::cudaMemcpy(out.data(), dev, 1001, gpu::cudaMemcpyDeviceToHost)},
      {"copy from inside past its end",
       gpu::cudaMemcpy(out.data(), static_cast<uint8_t*>(dev) + 999, 2, gpu::cudaMemcpyDeviceToHost)},
      {"host memory named as device memory", gpu::cudaMemcpy(out.data(), in.data(), 4, gpu::cudaMemcpyHostToDevice)},
      {"device memory named as host memory", gpu::cudaMemcpy(dev, in.data(), 4, gpu::cudaMemcpyHostToHost)},
      {"past a page-locked block", gpu::cudaMemcpy(pinned, dev, 101, gpu::cudaMemcpyDeviceToHost)},
      {"unknown direction", gpu::cudaMemcpy(out.data(), dev, 4, static_cast<gpu::cudaMemcpyKind>(9))},
      {"fill past the block", gpu::cudaMemset(dev, 0, 1001)},
      {"more than the device holds", gpu::cudaMalloc(&big, total)},
  };
  const gpu::cudaError_t expected[] = {gpu::cudaErrorInvalidValue,         gpu::cudaErrorInvalidValue,
                                       gpu::cudaErrorInvalidDevicePointer, gpu::cudaErrorInvalidValue,
                                       gpu::cudaErrorInvalidValue,         gpu::cudaErrorInvalidMemcpyDirection,
                                       gpu::cudaErrorInvalidValue,         gpu::cudaErrorMemoryAllocation};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;
  EXPECT_EQ(big, nullptr);
  EXPECT_EQ(gpu::cudaGetLastError(), gpu::cudaErrorMemoryAllocation);
  EXPECT_EQ(gpu::cudaGetLastError(), gpu::cudaSuccess);  // read once, then cleared
  ASSERT_EQ(emu::stats().deviceBlocks, before.deviceBlocks + 1);

  EXPECT_EQ(gpu::cudaFreeHost(pinned), 0);
  EXPECT_EQ(gpu::cudaFree(in.data()), gpu::cudaErrorInvalidDevicePointer);
  EXPECT_EQ(gpu::cudaFree(dev), 0);
  EXPECT_EQ(gpu::cudaFree(dev), gpu::cudaErrorInvalidDevicePointer);
  void* zero = reinterpret_cast<void*>(1);
  EXPECT_EQ(gpu::cudaMalloc(&zero, 0), 0);
  EXPECT_EQ(zero, nullptr);
}

TEST_F(EmulatedDevice, ArraysAndTextureBindings) {
  const gpu::cudaChannelFormatDesc floats = gpu::cudaCreateChannelDesc<float>();
  EXPECT_EQ(floats.x, 32);
  EXPECT_EQ(floats.f, gpu::cudaChannelFormatKindFloat);
  EXPECT_EQ(gpu::cudaCreateChannelDesc<int16_t>().f, gpu::cudaChannelFormatKindSigned);
  EXPECT_EQ(gpu::cudaCreateChannelDesc<uint32_t>().f, gpu::cudaChannelFormatKindUnsigned);

  gpu::cudaArray* array = nullptr;
  ASSERT_EQ(gpu::cudaMallocArray(&array, &floats, 11, 1), 0);
  const float coef[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(gpu::cudaMemcpyToArray(array, 0, 0, coef, sizeof coef, gpu::cudaMemcpyHostToDevice), 0);
  EXPECT_EQ(gpu::cudaMemcpyToArray(array, 1, 0, coef, sizeof coef, gpu::cudaMemcpyHostToDevice),
            gpu::cudaErrorInvalidValue);
  gpu::textureReference tex;
  ASSERT_EQ(gpu::cudaBindTextureToArray(&tex, array, &floats), 0);
  ASSERT_NE(tex.boundPointer, nullptr);
  EXPECT_EQ(tex.boundBytes, sizeof coef);
  EXPECT_EQ(static_cast<const float*>(tex.boundPointer)[10], 11.0f);
  const gpu::cudaChannelFormatDesc shorts = gpu::cudaCreateChannelDesc<int16_t>();
  EXPECT_EQ(gpu::cudaBindTextureToArray(&tex, array, &shorts), gpu::cudaErrorInvalidChannelDescriptor);

  void* dev = nullptr;
  ASSERT_EQ(gpu::cudaMalloc(&dev, 64), 0);
  size_t offset = 99;
  ASSERT_EQ(gpu::cudaBindTexture(&offset, &tex, dev, &shorts, 64), 0);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(tex.boundPointer, dev);
  EXPECT_EQ(tex.boundArray, nullptr);
  EXPECT_EQ(gpu::cudaBindTexture(nullptr, &tex, dev, &shorts, 65), gpu::cudaErrorInvalidValue);
  gpu::cudaChannelFormatDesc none{};
  EXPECT_EQ(gpu::cudaBindTexture(nullptr, &tex, dev, &none, 64), gpu::cudaErrorInvalidChannelDescriptor);
  EXPECT_EQ(gpu::cudaBindTexture(nullptr, &tex, coef, &shorts, 4), gpu::cudaErrorInvalidDevicePointer);
  EXPECT_EQ(gpu::cudaUnbindTexture(&tex), 0);
  EXPECT_EQ(tex.boundPointer, nullptr);
  EXPECT_EQ(tex.boundBytes, 0u);
  EXPECT_EQ(gpu::cudaFree(dev), 0);
  EXPECT_EQ(gpu::cudaFreeArray(array), 0);
  EXPECT_EQ(gpu::cudaFreeArray(array), gpu::cudaErrorInvalidValue);
}

// A kernel of two phases: phase 0 stores each thread's number in shared memory, phase 1 reads
// the next thread's number, so only a barrier between the phases gives the right answer.
struct RingArgs {
  int* out;
  std::vector<unsigned>* blockOrder;
};

void RingBlock(const gpu::KernelBlock* b, const void* args) {
  const auto& a = *static_cast<const RingArgs*>(args);
  const unsigned threads = b->blockDim.x * b->blockDim.y;
  const unsigned block = b->blockIdx.y * b->gridDim.x + b->blockIdx.x;
  auto* shared = static_cast<int*>(b->shared);
  bool zeroed = true;
  for (unsigned t = 0; t < threads; ++t) zeroed &= shared[t] == 0;
  a.blockOrder->push_back(zeroed ? block : 9999);
  for (unsigned t = 0; t < threads; ++t) shared[t] = static_cast<int>(block * 1000 + t);
  for (unsigned t = 0; t < threads; ++t) a.out[block * threads + t] = shared[(t + 1) % threads];
}

TEST_F(EmulatedDevice, LaunchRunsEveryBlockWithItsOwnSharedMemory) {
  std::vector<int> out(2 * 3 * 12, -1);
  std::vector<unsigned> order;
  RingArgs args{out.data(), &order};
  ASSERT_EQ(gpu::launchKernel(gpu::dim3(2, 3), gpu::dim3(4, 3), 12 * sizeof(int), &RingBlock, &args), 0);
  EXPECT_EQ(order, (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
  for (unsigned block = 0; block < 6; ++block)
    for (unsigned t = 0; t < 12; ++t) EXPECT_EQ(out[block * 12 + t], int(block * 1000 + (t + 1) % 12));

  order.clear();
  emu::setReverseBlockOrder(true);
  ASSERT_EQ(gpu::launchKernel(gpu::dim3(2, 3), gpu::dim3(4, 3), 12 * sizeof(int), &RingBlock, &args), 0);
  EXPECT_EQ(order, (std::vector<unsigned>{5, 4, 3, 2, 1, 0}));
}

TEST_F(EmulatedDevice, LaunchGeometryIsCheckedLikeADevice) {
  std::vector<int> out(2048);
  std::vector<unsigned> order;
  RingArgs args{out.data(), &order};
  const unsigned long long launchesBefore = emu::stats().launches;
  struct Case {
    gpu::dim3 grid, block;
    size_t shared;
    gpu::cudaError_t expected;
  };
  const Case cases[] = {
      {gpu::dim3(1), gpu::dim3(32, 33), 0, gpu::cudaErrorInvalidConfiguration},  // 1056 threads
      {gpu::dim3(1, 1, 2), gpu::dim3(1), 0, gpu::cudaErrorInvalidConfiguration},
      {gpu::dim3(65536), gpu::dim3(1), 0, gpu::cudaErrorInvalidConfiguration},
      {gpu::dim3(0), gpu::dim3(1), 0, gpu::cudaErrorInvalidConfiguration},
      {gpu::dim3(1), gpu::dim3(1, 1, 65), 0, gpu::cudaErrorInvalidConfiguration},
      {gpu::dim3(1), gpu::dim3(1), 49153, gpu::cudaErrorLaunchOutOfResources},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gpu::launchKernel(c.grid, c.block, c.shared, &RingBlock, &args), c.expected);
    EXPECT_EQ(gpu::cudaPeekAtLastError(), c.expected);
    EXPECT_EQ(gpu::cudaThreadSynchronize(), c.expected);
    EXPECT_EQ(gpu::cudaGetLastError(), c.expected);
  }
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(1), 0, nullptr, &args), gpu::cudaErrorInvalidDeviceFunction);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(emu::stats().launches, launchesBefore);
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(32, 32), 1024 * sizeof(int), &RingBlock, &args), 0);
}

TEST_F(EmulatedDevice, ArmedFaultsStrikeAfterTheirCount) {
  void* p[3] = {};
  ASSERT_TRUE(emu::setFault(gpu::kFaultDeviceAlloc, 1, 1));
  EXPECT_EQ(gpu::cudaMalloc(&p[0], 16), 0);
  EXPECT_EQ(gpu::cudaMalloc(&p[1], 16), gpu::cudaErrorMemoryAllocation);
  EXPECT_EQ(gpu::cudaMalloc(&p[2], 16), 0);
  gpu::cudaFree(p[0]);
  gpu::cudaFree(p[2]);

  void* host = nullptr;
  ASSERT_TRUE(emu::setFault(gpu::kFaultHostAlloc));
  EXPECT_EQ(gpu::cudaMallocHost(&host, 16), gpu::cudaErrorMemoryAllocation);
  EXPECT_EQ(host, nullptr);

  std::vector<int> out(16, -1);
  std::vector<unsigned> order;
  RingArgs args{out.data(), &order};
  ASSERT_TRUE(emu::setFault(gpu::kFaultLaunch, 0, -1));
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(4), 16, &RingBlock, &args), gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(4), 16, &RingBlock, &args), gpu::cudaErrorLaunchFailure);
  EXPECT_TRUE(order.empty());
  emu::clearFaults();
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(4), 16, &RingBlock, &args), 0);

  int n = 5;
  ASSERT_TRUE(emu::setFault(gpu::kFaultDeviceCount));
  EXPECT_EQ(gpu::cudaGetDeviceCount(&n), gpu::cudaErrorNoDevice);
  EXPECT_EQ(n, 0);
  ASSERT_TRUE(emu::setFault(gpu::kFaultDriverInit));
  EXPECT_EQ(gpu::cuInit(0), gpu::CUDA_ERROR_NO_DEVICE);
  EXPECT_EQ(gpu::cuInit(0), gpu::CUDA_SUCCESS);
  gpu::CUcontext ctx = nullptr;
  ASSERT_TRUE(emu::setFault(gpu::kFaultContext));
  EXPECT_EQ(gpu::cuCtxCreate(&ctx, gpu::CU_CTX_SCHED_AUTO, 0), gpu::CUDA_ERROR_OUT_OF_MEMORY);
  void* dev = nullptr;
  ASSERT_EQ(gpu::cudaMalloc(&dev, 8), 0);
  ASSERT_TRUE(emu::setFault(gpu::kFaultCopy));
  uint8_t bytes[8] = {};
  EXPECT_EQ(gpu::cudaMemcpy(dev, bytes, 8, gpu::cudaMemcpyHostToDevice), gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(gpu::cudaMemcpy(dev, bytes, 8, gpu::cudaMemcpyHostToDevice), 0);
  gpu::cudaFree(dev);
  EXPECT_FALSE(emu::setFault(static_cast<gpu::EmulatedFault>(0)));
}

TEST_F(EmulatedDevice, WithoutDevicesTheCallsSayNoDevice) {
  ASSERT_TRUE(emu::setDevices({}));
  int n = 7;
  EXPECT_EQ(gpu::cudaGetDeviceCount(&n), 0);
  EXPECT_EQ(n, 0);
  void* p = nullptr;
  EXPECT_EQ(gpu::cudaMalloc(&p, 16), gpu::cudaErrorNoDevice);
  size_t freeBytes = 0, total = 0;
  EXPECT_EQ(gpu::cudaMemGetInfo(&freeBytes, &total), gpu::cudaErrorNoDevice);
  std::vector<int> out(4);
  std::vector<unsigned> order;
  RingArgs args{out.data(), &order};
  EXPECT_EQ(gpu::launchKernel(gpu::dim3(1), gpu::dim3(1), 4, &RingBlock, &args), gpu::cudaErrorNoDevice);
  EXPECT_EQ(gpu::cudaSetDevice(0), gpu::cudaErrorInvalidDevice);
  ASSERT_EQ(gpu::cuInit(0), gpu::CUDA_SUCCESS);
  EXPECT_EQ(gpu::cuDeviceGetCount(&n), gpu::CUDA_SUCCESS);
  EXPECT_EQ(n, 0);
  gpu::CUdevice d = -1;
  EXPECT_EQ(gpu::cuDeviceGet(&d, 0), gpu::CUDA_ERROR_INVALID_DEVICE);
  gpu::CUcontext ctx = nullptr;
  EXPECT_EQ(gpu::cuCtxCreate(&ctx, gpu::CU_CTX_SCHED_AUTO, 0), gpu::CUDA_ERROR_INVALID_DEVICE);
}

TEST_F(EmulatedDevice, ContextsSelectTheDeviceOfTheirThread) {
  ASSERT_TRUE(emu::setDevices({emu::device("Card A"), emu::device("Card B")}));
  ASSERT_EQ(gpu::cuInit(0), gpu::CUDA_SUCCESS);
  gpu::CUdevice d = -1;
  ASSERT_EQ(gpu::cuDeviceGet(&d, 1), gpu::CUDA_SUCCESS);
  gpu::CUcontext ctx = nullptr;
  ASSERT_EQ(gpu::cuCtxCreate(&ctx, gpu::CU_CTX_SCHED_AUTO, d), gpu::CUDA_SUCCESS);
  EXPECT_EQ(emu::stats().contexts, before.contexts + 1);
  int current = -1;
  ASSERT_EQ(gpu::cudaGetDevice(&current), 0);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(gpu::cuCtxDestroy(ctx), gpu::CUDA_SUCCESS);
  EXPECT_EQ(gpu::cuCtxDestroy(ctx), gpu::CUDA_ERROR_INVALID_CONTEXT);
  EXPECT_EQ(emu::stats().contexts, before.contexts);
  ASSERT_EQ(gpu::cudaSetDevice(0), 0);
  EXPECT_EQ(gpu::cudaSetDeviceFlags(1), 0);
  EXPECT_EQ(gpu::cudaThreadExit(), 0);
}

TEST(DeviceRuntimeFile, MissingRuntimeAnswersEveryCall) {
  const fs::path empty = fs::temp_directory_path() / ("tvx-gpu-empty-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  gpu::setRuntimeFolder(empty.string());
  EXPECT_FALSE(gpu::deviceRuntimeAvailable());
  EXPECT_EQ(gpu::deviceRuntimePath(), empty.string() + "/libcudart.so");
  EXPECT_FALSE(gpu::emulation::active());
  int n = 3;
  EXPECT_EQ(gpu::cudaGetDeviceCount(&n), gpu::cudaErrorInitializationError);
  EXPECT_EQ(n, 0);
  void* p = nullptr;
  EXPECT_EQ(gpu::cudaMalloc(&p, 4), gpu::cudaErrorInitializationError);
  EXPECT_EQ(gpu::cudaGetLastError(), gpu::cudaErrorInitializationError);
  EXPECT_EQ(gpu::cudaGetLastError(), gpu::cudaSuccess);
  EXPECT_STRNE(gpu::cudaGetErrorString(gpu::cudaErrorInitializationError), "");
  EXPECT_EQ(gpu::cuInit(0), gpu::CUDA_ERROR_NOT_INITIALIZED);
  gpu::setRuntimeFolder(TVX_BIN_DIR);
  EXPECT_TRUE(gpu::deviceRuntimeAvailable());
  fs::remove_all(empty);
}

}  // namespace
