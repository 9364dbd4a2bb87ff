// A 1024 x 1024 JD recording of 32 frames converted through PkvdConv.so's exports (start, then
// status polls until it ends) into an uncompressed and a motion-JPEG AVI2 file, beside the same
// frames developed by the conversion server and written one after another to a plain file, and
// developed and coded by the JPEG coder alone. Frames per second are the items processed; the
// export runs also count the allocations of the process per converted frame.
//
// The job should reach at least 0.85 x the slower of its two references (the plain write for
// the uncompressed file, the JPEG coder for the motion-JPEG file).

#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/PkvdConv.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/tests/RecordingMaker.h"
#include "platform/com/activation.h"
#include "platform/dynlib/dynlib.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/JpegCodec.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSide = 1024;
constexpr int kFrames = 32;
constexpr int kJpegQuality = 76;  // what a stored quality of 7500 codes at
constexpr auto kPoll = std::chrono::microseconds(500);

std::string BinFolder() {
  if (const char* bin = std::getenv("TORMAVEX_BIN_DIR")) return bin;
  char exe[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  return std::filesystem::path(std::string(exe, n > 0 ? static_cast<size_t>(n) : 0)).parent_path().parent_path() / "bin";
}

struct Setup {
  std::string folder;
  std::string recording;
  platform::dynlib::Library library;
  pkvdconv::TransferFormat2Fn transfer = nullptr;
  pkvdconv::CheckStatusFn status = nullptr;

  Setup() {
    char tmpl[] = "/tmp/tvx-pkvdconv-bench-XXXXXX";
    folder = ::mkdtemp(tmpl);
    setenv("TORMAVEX_REGISTRY_DIR", folder.c_str(), 1);
    if (platform::com::registerServerLibrary(BinFolder() + "/JD_PKVD_FC.so") != platform::com::S_OK) std::abort();
    pkvdconv::test::RecordingSpec spec;
    spec.width = spec.height = kSide;
    spec.last = kFrames - 1;
    recording = pkvdconv::test::WriteRecording(folder + "/take.pkv", spec);
    library = platform::dynlib::Library::load(BinFolder() + "/PkvdConv.so");
    transfer = library.function<pkvdconv::TransferFormat2Fn>("TransferFormat2");
    status = library.function<pkvdconv::CheckStatusFn>("CheckStatus");
  }
  ~Setup() {
    library.unload();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Fcv(const std::string& name, const std::string& lines) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "[CONV_PARAM]\n%s", lines.c_str());
    std::fclose(f);
    return path;
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void RunExport(benchmark::State& state, const std::string& lines) {
  Setup& s = Shared();
  const std::string fcv = s.Fcv("bench.fcv", lines);
  const std::string out = s.folder + "/out.avi";
  long allocations = 0;
  for (auto _ : state) {
    const long before = gAllocations.load();
    uint8_t result = 9;
    s.transfer(s.recording.c_str(), out.c_str(), 11, 12, fcv.c_str(), &result);
    if (result != 0) {
      state.SkipWithError("the conversion did not start");
      return;
    }
    uint8_t st = 0;
    do {
      std::this_thread::sleep_for(kPoll);
      s.status(s.recording.c_str(), 12, &st);
    } while (st == 0);
    if (st != 1) {
      state.SkipWithError("the conversion failed");
      return;
    }
    allocations += gAllocations.load() - before;
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / (state.iterations() * kFrames);
}

void BM_ExportsUncompressed(benchmark::State& state) { RunExport(state, "AVI_CONV_TYPE=2\n"); }
void BM_ExportsMotionJpeg(benchmark::State& state) { RunExport(state, "SOFT_MJPEG=1\nAVI_CONV_TYPE=2\n"); }

// The developed frames as the job reads them.
struct Developer {
  pkvdconv::ConverterFromPkvd source;
  std::vector<uint8_t> buffer;
  Developer() {
    source.SetParameters(pkvdconv::CConvParam());
    if (!source.Open(Shared().recording)) std::abort();
    buffer.resize(source.frameSize);
  }
  const uint8_t* Frame(int32_t n, uint32_t& size) {
    size = static_cast<uint32_t>(buffer.size());
    if (!source.ReadFrame(n, buffer.data(), size)) std::abort();
    return buffer.data();
  }
};

void BM_PlainSequentialWrite(benchmark::State& state) {
  Developer dev;
  const std::string path = Shared().folder + "/plain.raw";
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int32_t n = 0; n < kFrames; ++n) {
      uint32_t size = 0;
      const uint8_t* dib = dev.Frame(n, size);
      std::fwrite(dib + 40, 1, size - 40, f);
    }
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_JpegCoderAlone(benchmark::State& state) {
  Developer dev;
  ulvo::CJpeg2 coder;
  if (!coder.Open(kSide, kSide, kJpegQuality, ulvo::kJpegDctIslow)) std::abort();
  std::vector<uint8_t> out(ulvo::JpegBlockSize(kSide, kSide));
  for (auto _ : state) {
    for (int32_t n = 0; n < kFrames; ++n) {
      uint32_t size = 0;
      const uint8_t* dib = dev.Frame(n, size);
      benchmark::DoNotOptimize(coder.Compress(dib + 40, out.data(), out.size()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_ExportsUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportsMotionJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegCoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
