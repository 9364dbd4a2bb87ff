// A conversion on n threads beside n one-thread conversions on the same processors, in one
// process, alternating: each round converts a generated 1024 x 1024 JD recording of 64 frames
// into a motion-JPEG AVI (or a 24-bit TIFF sequence) once on n threads and n copies of it at
// once, each on one thread of its own (the pool held to one thread, so that each conversion runs
// wholly on the thread that starts it). The order swaps from one round to the next (the n-thread
// conversion first in the first round), so that neither side always meets the machine as the
// other left it. The benchmark's argument is n; it reports the median frames per second of both
// and the median of the rounds' ratios ("x apart": the n-thread conversion's frames per second
// over what the n conversions apart gave together), and that median for the rounds of each
// order. Run it on n processors of their own (taskset -c ...), whose count the label shows.
// CONVERSION_SCALING_KEEP keeps a copy of the outputs (see Keep).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "develix/src/WorkerPool.h"
#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/vfw/vfw.h"

namespace {

using pelmora::testing::JdSourceDoc;
using pelmora::testing::RecordingHost;

constexpr int kFrames = 64;
constexpr int kMostThreads = 8;

// One recording per conversion that may run at the same time.
JdSourceDoc& Recording(int k) {
  static std::vector<std::unique_ptr<JdSourceDoc>> docs;
  while (static_cast<int>(docs.size()) <= k) docs.push_back(std::make_unique<JdSourceDoc>(pelmora::testing::JdSourceOptions{1024, 1024, 1, kFrames, 500}));
  return *docs[static_cast<size_t>(k)];
}

std::filesystem::path Folder(int k) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("conversion-scaling-" + std::to_string(::getpid()) + "-" + std::to_string(k));
  std::filesystem::create_directories(dir);
  return dir;
}

// Converts recording k into its own folder; false when the conversion failed. The output stays
// until Clear(k): removing it is not part of the conversion, and a run on n threads would remove
// its frames on one thread where the n conversions apart remove theirs at once.
bool Convert(int k, const std::string& extension, bool mjpeg) {
  JdSourceDoc& doc = Recording(k);
  pelmora::ConversionDocSettings& s = doc.Settings();
  s.avi2 = false;
  s.softwareMjpeg = mjpeg;
  s.outputBitDepth = 24;
  s.fourcc = platform::vfw::kFccDIB;
  s.quality = 7500;
  RecordingHost host;
  const std::string out = (Folder(k) / ("scaling." + extension)).string();
  s.outputPath = out;
  bool ok = false;
  {
    auto writer = pelmora::CreateConvertingDlg(doc, host, out, extension);
    ok = writer && writer->Write() != 0;
  }
  return ok;
}

void Clear(int k) { std::filesystem::remove_all(Folder(k)); }

// With CONVERSION_SCALING_KEEP set to a folder, the output of the first conversion on n threads
// is copied into a folder of it named after the run (for comparing the bytes of two builds).
std::string Keep(int k, const std::string& name) {
  const char* to = std::getenv("CONVERSION_SCALING_KEEP");
  if (to == nullptr || *to == '\0') return "-";
  const std::filesystem::path target = std::filesystem::path(to) / name;
  std::filesystem::remove_all(target);
  std::filesystem::create_directories(target);
  std::filesystem::copy(Folder(k), target, std::filesystem::copy_options::recursive);
  return target.string();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Scaling(benchmark::State& state, const std::string& extension, bool mjpeg) {
  const int n = static_cast<int>(state.range(0));
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  for (int k = 0; k < n; ++k) Recording(k);
  std::string kept;
  bool failed = false;
  // The conversion on n threads; its frames per second.
  auto together = [&] {
    pool.setThreadLimit(n);
    const auto start = std::chrono::steady_clock::now();
    failed |= !Convert(0, extension, mjpeg);
    const double fps = kFrames / Seconds(start);
    if (kept.empty()) kept = Keep(0, "threads-" + std::to_string(n) + "-" + extension);
    Clear(0);
    return fps;
  };
  // The n conversions apart, at once; their frames per second together.
  auto apart = [&] {
    pool.setThreadLimit(1);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    std::vector<char> ok(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) threads.emplace_back([&, k] { ok[static_cast<size_t>(k)] = Convert(k, extension, mjpeg); });
    for (std::thread& t : threads) t.join();
    const double fps = double{kFrames} * n / Seconds(start);
    for (int k = 0; k < n; ++k) Clear(k);
    failed |= std::count(ok.begin(), ok.end(), 0) != 0;
    return fps;
  };
  std::vector<double> togetherFps, apartFps, ratios;
  std::vector<double> byOrder[2];  // the ratios of the rounds that began with the n-thread conversion, then the others'
  bool togetherFirst = true;
  for (auto _ : state) {
    double one = 0, many = 0;
    if (togetherFirst) {
      one = together();
      many = apart();
    } else {
      many = apart();
      one = together();
    }
    byOrder[togetherFirst ? 0 : 1].push_back(one / many);
    togetherFirst = !togetherFirst;
    togetherFps.push_back(one);
    apartFps.push_back(many);
    ratios.push_back(one / many);
  }
  pool.setThreadLimit(0);
  if (failed) state.SkipWithError("a conversion failed");
  state.counters["n threads frames/s"] = Median(togetherFps);
  state.counters["n apart frames/s"] = Median(apartFps);
  state.counters["x apart"] = Median(ratios);
  state.counters["x apart, n threads first"] = Median(byOrder[0]);
  state.counters["x apart, apart first"] = Median(byOrder[1]);
  state.SetLabel(std::to_string(pool.processors()) + " processors");
}

void BM_MotionJpeg(benchmark::State& s) { Scaling(s, "avi", true); }
void BM_Tiff24(benchmark::State& s) { Scaling(s, "tif", false); }

BENCHMARK(BM_MotionJpeg)->Arg(2)->Arg(4)->Arg(kMostThreads)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tiff24)->Arg(2)->Arg(4)->Arg(kMostThreads)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
