// The view's own playback loop: a generated JD recording opened as a recorded-file document in
// an offscreen main frame and played in repeat by its playback thread, which reads and develops
// every frame and has the view draw it. The second argument is the number of threads the
// development may use (TORMAVEX_THREADS): 1, 2 and 4.
//
// BM_ViewPlaybackLoop plays for a few seconds at the fastest rate of the rate list and counts
// the ticks (frames read, developed and drawn) per second (at that rate a tick steps over
// frames to keep the pace, so the position itself says nothing of the work), and averages the
// thread's own per-tick figures (whole milliseconds): read (select, develop and compose the
// frame) and update (the view's draw and the bar's position, waited for on the user-interface
// thread), with the view's draw alone.
//
// BM_ViewFrameSteps runs the same steps one after the other on the user-interface thread,
// timed to the microsecond: select (the server moves to the frame), develop (the frame developed
// into a 24-bit bitmap), compose (the document's own frame: the development again, plus the
// bitmap and its marks; its time here less select and develop) and draw (the view takes the
// frame and paints it).
//
// The development library takes a JD recording of at most 1280 x 1024 (the largest frame of
// its JD device), so the 1024 x 1024 recording is developed by the default method (B) and the
// 2048 x 2048 one by the processor method (A), which takes any size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvddoc/doc/FileDocuments.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace {

namespace fs = std::filesystem;
using pelmora::CPkvdDoc;
using pelmora::FramePos;
using pelmora::testkit::DocViewWorld;

constexpr int kLoopPlaybackCommand = 32980;
constexpr int kRecordingFrames = 12;
constexpr int kPlayMs = 4000;
constexpr int kPlayStartTimeoutMs = 20000;

constexpr int kLargeSide = 2048;
constexpr int kMethodA = 1;  // the processor conversion
constexpr int kMethodB = 2;  // the development library (the default)

int ConversionMethod(int side) { return side > 1280 ? kMethodA : kMethodB; }

fs::path gFolder;
// Message boxes are answered and recorded, never shown: a box nobody can close would hang the run.
platform::window::MessageBoxScript* gBoxes = nullptr;

// A main frame with the file documents and one recording of the given size open in it.
struct PlaybackWorld {
  explicit PlaybackWorld(int width, int height) : world(gFolder.string()) {
    pelmora::RegisterFileDocuments(*world.manager);
    world.options.option.convertType = ConversionMethod(width);
    pelmora::testkit::JdRecordingSpec spec;
    spec.width = width;
    spec.height = height;
    spec.blocks = {{0, kRecordingFrames - 1}};
    const std::string name = "view" + std::to_string(width) + "x" + std::to_string(height) + ".pkv";
    const std::string path = pelmora::testkit::WriteJdRecording((gFolder / name).string(), spec);
    gBoxes->clear();
    doc = dynamic_cast<CPkvdDoc*>(world.manager->OpenDocument(path));
    for (const auto& box : gBoxes->calls()) boxes += box.text + "; ";
  }
  // Why the recording did not open, for the skip message.
  std::string Failure() const { return "the recording did not open: " + (boxes.empty() ? "no message" : boxes); }
  DocViewWorld world;
  CPkvdDoc* doc = nullptr;
  std::string boxes;
};


void SetThreads(benchmark::State& state) {
  ::setenv("TORMAVEX_THREADS", std::to_string(state.range(1)).c_str(), 1);
}

// The last entry of the rate list that plays forward, the fastest.
std::string FastestRate(CPkvdDoc& doc) {
  std::vector<std::string> texts;
  doc.GetPlayRateTexts(texts);
  std::string fastest = "60";
  double best = 0;
  for (const std::string& text : texts) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && v > best) best = v, fastest = text;
  }
  return fastest;
}

void BM_ViewPlaybackLoop(benchmark::State& state) {
  SetThreads(state);
  const int width = static_cast<int>(state.range(0));
  PlaybackWorld w(width, width);
  if (!w.doc || !w.doc->PlayThread()) {
    state.SkipWithError(w.Failure().c_str());
    return;
  }
  const std::string rate = FastestRate(*w.doc);
  w.doc->SetPlayRateText(rate);
  for (auto _ : state) {
    w.world.manager->RouteCommand(kLoopPlaybackCommand);
    if (!pelmora::testkit::WaitFor([&] { return w.doc->PlayThread()->IsInPlay(); }, kPlayStartTimeoutMs)) {
      state.SkipWithError("playback did not start");
      break;
    }
    // Every tick sends the view its redraw, which wakes this thread; a new frame bitmap marks
    // the tick. The one held keeps its address from being reused.
    std::shared_ptr<platform::gdi::Bitmap> seen = w.doc->GetFrameBitmapShared();
    int64_t ticks = 0;
    double readMs = 0, updateMs = 0, drawMs = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kPlayMs) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      std::shared_ptr<platform::gdi::Bitmap> now = w.doc->GetFrameBitmapShared();
      if (now == seen) continue;
      seen = std::move(now);
      ++ticks;
      readMs += w.doc->readMs.load();
      updateMs += w.doc->jumpDrawMs.load();
      drawMs += w.doc->drawMs.load();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    w.doc->Stop();
    w.doc->SetPlayRequested(false);
    QApplication::processEvents();
    state.counters["drawn/s"] = ticks / seconds;
    if (ticks > 0) {
      state.counters["read_ms"] = readMs / ticks;
      state.counters["update_ms"] = updateMs / ticks;
      state.counters["draw_ms"] = drawMs / ticks;
    }
  }
  state.SetLabel("rate " + rate + ", method " + (ConversionMethod(width) == kMethodA ? "A" : "B"));
  w.doc->OnCloseDocument();
  QApplication::processEvents();
}

void BM_ViewFrameSteps(benchmark::State& state) {
  SetThreads(state);
  const int width = static_cast<int>(state.range(0));
  PlaybackWorld w(width, width);
  pelmora::CLuvexView* view = w.doc ? w.doc->GetLuvexView() : nullptr;
  if (!view || !w.doc->GetClient()) {
    state.SkipWithError(w.Failure().c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::vector<uint8_t> bitmap(static_cast<size_t>(width) * width * 3 + 4096);
  const FramePos first = w.doc->GetFirstPos();
  double selectMs = 0, developMs = 0, composeMs = 0, drawMs = 0;
  int32_t offset = 0;
  for (auto _ : state) {
    FramePos pos = first;
    pos.frame += offset;
    offset = (offset + 1) % kRecordingFrames;
    const auto t0 = Clock::now();
    const bool selected = w.doc->SelectFrame(pos.block, pos.frame, false) == 1;
    const auto t1 = Clock::now();
    const bool developed = w.doc->GetClient()->ConvertBitmap(pos.block, pos.frame, bitmap.data(), static_cast<int32_t>(bitmap.size())) == 1;
    const auto t2 = Clock::now();
    w.doc->LockFrame(pos);
    w.doc->ReadFrameAt(pos);
    w.doc->UnlockFrame(pos);
    const auto t3 = Clock::now();
    view->DrawCurrentFrame();
    QApplication::processEvents();
    const auto t4 = Clock::now();
    if (!selected || !developed) {
      state.SkipWithError("a frame did not develop");
      break;
    }
    selectMs += ms(t1 - t0);
    developMs += ms(t2 - t1);
    composeMs += ms(t3 - t2) - ms(t2 - t0);
    drawMs += ms(t4 - t3);
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0) {
    state.counters["select_ms"] = selectMs / n;
    state.counters["develop_ms"] = developMs / n;
    state.counters["compose_ms"] = composeMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["frames/s"] = 1000.0 / ((selectMs + developMs + composeMs + drawMs) / n);
  }
  w.doc->OnCloseDocument();
  QApplication::processEvents();
}

BENCHMARK(BM_ViewPlaybackLoop)
    ->ArgsProduct({{1024, kLargeSide}, {1, 2, 4}})
    ->ArgNames({"side", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ViewFrameSteps)
    ->ArgsProduct({{1024, kLargeSide}, {1, 2, 4}})
    ->ArgNames({"side", "threads"})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Registers the conversion and AVI filter servers of this build into a registry store of the
// benchmark's own.
bool RegisterServers(const fs::path& registry, const fs::path& bin) {
  fs::create_directories(registry);
  ::setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  for (const char* name : {"JD_PKVD_FC.so", "Reelscope.so"}) {
    if (platform::com::registerServerLibrary((bin / name).string()) != platform::com::S_OK) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The servers lie beside the benchmark's folder, in bin/, unless TORMAVEX_BIN_DIR says otherwise.
  const char* binDir = std::getenv("TORMAVEX_BIN_DIR");
  const fs::path bin = binDir ? fs::path(binDir) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
  gFolder = fs::temp_directory_path() / ("view-playback-bench-" + std::to_string(::getpid()));
  fs::create_directories(gFolder);
  int status = 0;
  {
    QApplication app(argc, argv);
    platform::window::installQtSupport();
    platform::window::MessageBoxScript boxes;
    gBoxes = &boxes;
    if (RegisterServers(gFolder / "registry", bin)) {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    } else {
      std::fprintf(stderr, "the servers in %s did not register\n", bin.c_str());
      status = 1;
    }
    platform::window::removeQtSupport();
  }
  fs::remove_all(gFolder);
  return status;
}
