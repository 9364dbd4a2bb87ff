// Frames per second of Reelscope GetBitmap on a 1280 × 1024 motion-JPEG AVI written by AVI2:
// through the Video for Windows reader with the MJPG codec (plain file), the same with the
// software JPEG path (SoftMJPEG 1), the AVI2 reader (OpenDML file, SoftMJPEG 1) and the FFmpeg
// frame grabber (OpenDML file).
//
//   build/bench/reelscope_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "reelscope/IAVIFilter.h"
#include "ulvolib/avi/AVI2.h"

namespace {

using namespace platform::com;
constexpr int kWidth = 1280, kHeight = 1024, kFrames = 60;

struct Fixture {
  std::filesystem::path dir;
  std::string plain, odml;
  Fixture() {
    char tmpl[] = "/tmp/tvx-reelscope-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    setenv("TORMAVEX_REGISTRY_DIR", (dir / "registry").c_str(), 1);
    char resolved[PATH_MAX];
    registerServerLibrary(realpath(TVX_REELSCOPE, resolved));
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 3);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>((i / 3 % kWidth) / 5 + (i % 3) * 40);
    plain = Write("plain.avi", 0, frame);
    odml = Write("odml.avi", 1, frame);
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
  std::string Write(const char* name, int openDml, const std::vector<uint8_t>& frame) {
    const std::string path = (dir / name).string();
    ulvo::AVI2 avi(path, ulvo::kOpenWrite);
    platform::vfw::AVISTREAMINFO info;
    info.fccType = platform::vfw::streamtypeVIDEO;
    info.fccHandler = platform::vfw::kFccMJPG;
    info.dwScale = 1;
    info.dwRate = 30;
    info.dwQuality = 75;
    info.rcFrame = {0, 0, kWidth, kHeight};
    ulvo::CreateParams p;
    p.streamInfo = &info;
    p.builtInJpeg = 1;
    p.openDml = openDml;
    avi.Create(p);
    for (int n = 0; n < kFrames; ++n) avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size()));
    avi.Close();
    return path;
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

// range(0): 0 plain file, codec; 1 plain file, SoftMJPEG; 2 OpenDML, AVI2 reader; 3 OpenDML, grabber.
void BM_GetBitmap(benchmark::State& state) {
  Fixture& fixture = F();  // registers the server and writes the files
  ComPtr<reelscope::IAVIFilter> filter;
  if (createInstance(reelscope::kVersionIndependentProgId, filter) != S_OK) {
    state.SkipWithError("Reelscope not created");
    return;
  }
  const int mode = static_cast<int>(state.range(0));
  if (mode == 1 || mode == 2) filter->put_SoftMJPEG(1);
  if (filter->Open(mode >= 2 ? fixture.odml : fixture.plain) != S_OK) {
    state.SkipWithError("Open failed");
    return;
  }
  int32_t size = 0;
  filter->GetBitmapSize(0, &size);
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  int32_t frame = 0;
  for (auto _ : state) {
    int32_t got = size;
    if (filter->GetBitmap(frame, buffer.data(), &got) != S_OK) state.SkipWithError("GetBitmap failed");
    frame = (frame + 1) % kFrames;
  }
  int32_t kind = -1;
  filter->get_UsingDx(&kind);
  state.counters["source"] = kind;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  filter->Close();
}
BENCHMARK(BM_GetBitmap)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
