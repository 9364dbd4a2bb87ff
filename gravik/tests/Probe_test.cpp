// The graphics-card probe: which runtime it loads, what it reports for each kind of runtime,
// and the last error it keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gravik/Gravik.h"
#include "gravik/src/Probe.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gpu/gpu.h"
#include "platform/registry/registry.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

struct LastError {
  int runtime = -7;
  int system = -7;
  std::string text;
  int size = 0;
};

LastError lastError() {
  LastError e;
  char buffer[256];
  e.size = GetCudaError(&e.runtime, &e.system, buffer, sizeof buffer);
  e.text = buffer;
  return e;
}

class Gravik : public ::testing::Test {
 protected:
  void SetUp() override {
    store = fs::temp_directory_path() / ("gravik-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(store);
    ::setenv("TORMAVEX_REGISTRY_DIR", store.c_str(), 1);
    gravik::detail::setTraceSink([this](const std::string& line) { trace += line; });
  }
  void TearDown() override {
    gravik::detail::setTraceSink(nullptr);
    ::unsetenv("TVX_CUDART_STANDIN");
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
    fs::remove_all(store);
  }
  // Registers the conversion server as a file in `folder`.
  void registerServer(const std::string& folder) {
    reg::Key key;
    ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, gravik::detail::kServerKey, key), reg::kSuccess);
    ASSERT_EQ(key.setString("", folder + "/JD_PKVD_FC.so"), reg::kSuccess);
  }
  std::string standin(const char* which) { return std::string(GRAVIK_STANDIN_ROOT) + "/" + which; }

  fs::path store;
  std::string trace;
};

TEST_F(Gravik, OneDeviceIsReportedAndDescribed) {
  registerServer(standin("full"));
  EXPECT_EQ(gravik::detail::runtimePath(), standin("full") + "/libcudart.so");
  EXPECT_EQ(GPU_CheckEnvironment(), 1);
  EXPECT_EQ(trace.rfind("  GRAVik Load Success " + standin("full") + "/libcudart.so library\n", 0), 0u) << trace;
  for (const char* part : {"\n device = 0", "\n name = Tormavex Test Device", "\n totalGlobalMem = 1073741824",
                           "\n maxThreadsDim[0] = 512, [1] = 512, [2] = 64",
                           "\n maxGridSize[0] = 65535, [1] = 65535, [2] = 1", "\n major = 2 minor=0",
                           "\n clockRate = 1400000", "\n multiProcessorCount = 14\n"})
    EXPECT_NE(trace.find(part), std::string::npos) << part;
  const LastError e = lastError();
  EXPECT_EQ(e.size, 1);
  EXPECT_EQ(e.runtime, 0);
  EXPECT_EQ(e.system, 0);
  EXPECT_EQ(e.text, "");
}

TEST_F(Gravik, NoUsableDeviceGivesZeroWithItsReason) {
  registerServer(standin("full"));
  ::setenv("TVX_CUDART_STANDIN", "emulation", 1);
  EXPECT_EQ(GPU_CheckEnvironment(), 0);  // only the emulation device
  EXPECT_NE(trace.find("\n major = 9999 minor=9999"), std::string::npos);

  ::setenv("TVX_CUDART_STANDIN", "fail", 1);
  trace.clear();
  EXPECT_EQ(GPU_CheckEnvironment(), 0);
  EXPECT_NE(trace.find("GPU_CheckEnvironment::Faled cudaGetDeviceCount().\n"), std::string::npos);
  const LastError e = lastError();
  const std::string text = "no CUDA-capable device is detected";
  EXPECT_EQ(e.runtime, 38);
  EXPECT_EQ(e.system, 0);
  EXPECT_EQ(e.text, text);
  EXPECT_EQ(e.size, static_cast<int>(text.size()) + 1);
  // One byte too small, or a null pointer: the size needed, nothing written.
  std::string small(text.size(), 'x');
  int rt = -5, sys = -5;
  EXPECT_EQ(GetCudaError(&rt, &sys, small.data(), static_cast<unsigned>(small.size())), e.size);
  EXPECT_EQ(small, std::string(text.size(), 'x'));
  EXPECT_EQ(rt, -5);
  EXPECT_EQ(GetCudaError(nullptr, &sys, small.data(), 1000), e.size);
  EXPECT_EQ(sys, -5);

  ::setenv("TVX_CUDART_STANDIN", "none", 1);
  trace.clear();
  EXPECT_EQ(GPU_CheckEnvironment(), 0);
  EXPECT_NE(trace.find("GPU_CheckEnvironment::Not exist cudaDevice().\n"), std::string::npos);
  EXPECT_EQ(lastError().size, 1);  // the error of the previous check is gone
}

TEST_F(Gravik, RuntimeMissingOrIncomplete) {
  registerServer(standin("noprops"));
  EXPECT_EQ(GPU_CheckEnvironment(), 0);
  EXPECT_NE(trace.find("  Failed Load function.\n"), std::string::npos);
  EXPECT_EQ(lastError().runtime, 0);
  EXPECT_EQ(lastError().text, "no error");

  const fs::path empty = store / "server";
  fs::create_directories(empty);
  registerServer(empty.string());
  trace.clear();
  EXPECT_EQ(GPU_CheckEnvironment(), 0);
  EXPECT_EQ(trace, "  GRAVik Load Failed " + empty.string() + "/libcudart.so library\n");
}

TEST_F(Gravik, WithoutARegisteredServerTheUsualFoldersAreSearched) {
  // On a machine without a usable card (these machines) the answer is 0, whether or not a
  // runtime is installed.
  const std::string found = platform::gpu::findRuntime();
  EXPECT_EQ(gravik::detail::runtimePath(), found.empty() ? "libcudart.so" : found);
  const int result = GPU_CheckEnvironment();
  EXPECT_EQ(trace.rfind(std::string("  GRAVik Load ") + (found.empty() ? "Failed libcudart.so" : "Success " + found), 0), 0u)
      << trace;
  if (trace.find("\n device = ") != std::string::npos) GTEST_SKIP() << "this machine has a graphics card";
  EXPECT_EQ(result, 0);
  if (!found.empty()) {
    const LastError e = lastError();
    EXPECT_TRUE(e.runtime != 0 || trace.find("Not exist cudaDevice") != std::string::npos) << trace;
  }
}

TEST_F(Gravik, DeliveredLibraryLoadsByPathAndAnswers) {
  platform::dynlib::Library lib = platform::dynlib::Library::load(GRAVIK_SO_PATH);
  ASSERT_TRUE(lib.version().has_value());
  auto check = lib.function<int (*)()>("GPU_CheckEnvironment");
  auto error = lib.function<int (*)(int*, int*, char*, unsigned)>("GetCudaError");
  EXPECT_EQ(lib.symbol("_ZN6gravik6detail11runtimePathB5cxx11Ev"), nullptr);
  registerServer(standin("full"));
  EXPECT_EQ(check(), 1);
  int rt = -1, sys = -1;
  char buffer[8];
  EXPECT_EQ(error(&rt, &sys, buffer, sizeof buffer), 1);
  EXPECT_EQ(rt, 0);
}

}  // namespace
