// Plays a synthetic recording of 640 × 480 frames at 60 frames per second for two seconds in an
// offscreen main frame and reports the rate it held: recording frames advanced per second
// (the chosen speed), frames drawn per second, and the deviation from 60 in percent.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "platform/window/QtWindow.h"

namespace {

using pelmora::testkit::DocViewWorld;
using pelmora::testkit::SyntheticDoc;

void PlaybackRate(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("playback-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (auto _ : state) {
    DocViewWorld world(folder.string());
    SyntheticDoc* doc = world.Open("bench.pkv", 100000);
    if (!doc) {
      state.SkipWithError("the synthetic document did not open");
      break;
    }
    doc->SetPlayRateText("60");
    const int startFrame = doc->GetCurrentPos().frame;
    const int startReads = doc->reads.load();
    QElapsedTimer timer;
    doc->Play();
    timer.start();
    while (timer.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int endFrame = doc->GetCurrentPos().frame;
    const int endReads = doc->reads.load();
    doc->Stop();
    const double rate = (endFrame - startFrame) / seconds;
    state.counters["frames_per_s"] = rate;
    state.counters["drawn_per_s"] = (endReads - startReads) / seconds;
    state.counters["deviation_pct"] = (rate - 60.0) / 60.0 * 100.0;
  }
  fs::remove_all(folder);
}

BENCHMARK(PlaybackRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::window::removeQtSupport();
  return 0;
}
