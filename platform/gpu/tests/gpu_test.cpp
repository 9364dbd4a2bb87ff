// The graphics-runtime loader: finding the file, loading it by absolute path only, and
// reading devices from a stand-in runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gpu/gpu.h"

namespace {

namespace fs = std::filesystem;
using platform::gpu::DeviceProperties;
using platform::gpu::Runtime;

const std::string kFull = std::string(TVX_GPU_STANDIN_ROOT) + "/full/libcudart.so";
const std::string kNoProps = std::string(TVX_GPU_STANDIN_ROOT) + "/noprops/libcudart.so";

TEST(GpuRuntime, FoundInTheFirstFolderThatHoldsOne) {
  const fs::path root = fs::temp_directory_path() / ("tvx-gpu-" + std::to_string(::getpid()));
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  fs::create_directories(root / "c");
  for (const char* name : {"b/libcudart.so.11", "b/libcudart.so.12.1", "b/libcudart.so.x", "c/libcudart.so"})
    std::ofstream(root / name) << "x";
  const std::string a = (root / "a").string(), b = (root / "b").string(), c = (root / "c").string();
  EXPECT_EQ(platform::gpu::findRuntime({a}), "");
  EXPECT_EQ(platform::gpu::findRuntime({"relative", a, b, c}), b + "/libcudart.so.12.1");
  EXPECT_EQ(platform::gpu::findRuntime({c, b}), c + "/libcudart.so");
  fs::remove_all(root);
}

TEST(GpuRuntime, LoadsOnlyByAbsolutePath) {
  std::string why;
  EXPECT_FALSE(Runtime::load("libcudart.so", &why).isLoaded());
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(Runtime::load("/nonexistent/libcudart.so").isLoaded());
  Runtime none;
  int n = 5;
  EXPECT_EQ(none.deviceCount(n), -1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(none.errorString(0), "");
}

TEST(GpuRuntime, StandInDeviceIsRead) {
  ::setenv("TVX_CUDART_STANDIN", "one", 1);
  Runtime rt = Runtime::load(kFull);
  ASSERT_TRUE(rt.isLoaded());
  EXPECT_TRUE(rt.hasDeviceFunctions());
  EXPECT_EQ(rt.version(), 0);
  int n = 0;
  ASSERT_EQ(rt.deviceCount(n), 0);
  EXPECT_EQ(n, 1);
  DeviceProperties p;
  ASSERT_EQ(rt.deviceProperties(p, 0), 0);
  EXPECT_EQ(p.name, "Tormavex Test Device");
  EXPECT_EQ(p.totalGlobalMem, 1u << 30);
  EXPECT_EQ(p.maxThreadsDim[2], 64);
  EXPECT_EQ(p.maxGridSize[1], 65535);
  EXPECT_EQ(p.clockRate, 1400000);
  EXPECT_EQ(p.major, 2);
  EXPECT_EQ(p.minor, 0);
  EXPECT_EQ(p.textureAlignment, 256u);
  EXPECT_EQ(p.multiProcessorCount, 14);
  EXPECT_EQ(rt.deviceProperties(p, 1), 10);
  ::setenv("TVX_CUDART_STANDIN", "fail", 1);
  EXPECT_EQ(rt.deviceCount(n), 38);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(rt.errorString(38), "no CUDA-capable device is detected");
  ::unsetenv("TVX_CUDART_STANDIN");

  Runtime partial = Runtime::load(kNoProps);
  ASSERT_TRUE(partial.isLoaded());
  EXPECT_FALSE(partial.hasDeviceFunctions());
  EXPECT_EQ(partial.deviceProperties(p, 0), -1);
}

}  // namespace

#include "platform/gpu/CpuId.h"

namespace {

TEST(CpuId, MmxAsTheProcessorReportsIt) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(platform::gpu::CCpuId::HasMmx(), __builtin_cpu_supports("mmx") != 0);
#else
  EXPECT_FALSE(platform::gpu::CCpuId::HasMmx());
#endif
}

}  // namespace
