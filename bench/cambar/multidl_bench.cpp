// The control bar's part of a multi-camera download on fake cameras: the time from the end of
// one scene (the camera frame's end of a scene through the bar's frame link) to the start of the
// camera's next scene, with the segment change it needs (the busy window included). The aim is
// under 10 ms per scene; the camera's own save is not part of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/tests/CamBarFakes.h"

namespace {

using namespace pelmora;

constexpr int kMdbCameras = 4;
constexpr int kMdbScenesPerCamera = 32;
constexpr int kMdbStartLimitMs = 5000;

// A camera that changes its segment at once and takes every scene.
class MdbDoc : public cambar_test::FakeBarDoc, public ISceneDownloadDoc {
 public:
  MdbDoc(uint16_t node) : FakeBarDoc(cambar::kDocTypeQv, node, "qv51") {
    m_tableEntry.cid = std::to_string(node);
    segmentAnswer = 1;
  }
  int GetCurrentSegment() override { return current; }
  int ChangeSegment(int segment) override { return current = segment, 1; }
  int StartSceneDownload(SceneParam&) override { return ++started, 1; }
  int StartRangeDownload(const FramePos&, const FramePos&) override { return ++started, 1; }
  int current = 1;
  int started = 0;
};

struct MdbBench {
  MdbBench() {
    ZeloBarHosts hosts;
    hosts.options = [] {
      ZeloBarOptions options;
      options.multiDownloadCount = kMdbCameras;
      options.chgSegDelayMs = 0;
      return options;
    };
    bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    bar->Create();
    for (int n = 1; n <= kMdbCameras; ++n) docs.push_back(std::make_unique<MdbDoc>(static_cast<uint16_t>(n)));
    link = std::make_unique<MultiDlFrameLink>(*bar);
  }
  ~MdbBench() { bar.reset(); }
  void NewPlan() {
    ContDownloadParam& plan = bar->DownloadParam();
    plan.ClearScenes();
    plan.planActive = 0;
    plan.scenes.clear();
    for (auto& doc : docs) {
      doc->current = 1;
      for (int s = 1; s <= kMdbScenesPerCamera; ++s) {
        SceneParam scene;
        scene.document = doc.get();
        scene.segment = s;
        scene.targetFolder = "/tmp";
        scene.convType.type = 5;
        plan.scenes.push_back(scene);
      }
    }
    bar->AssignCameraIds(plan.scenes);
    bar->StartMultiDownload();
    Pump([this] { return Started() == kMdbCameras; });
  }
  int Started() const {
    int n = 0;
    for (const auto& doc : docs) n += doc->started;
    return n;
  }
  static bool Pump(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > kMdbStartLimitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
  }
  // The frame's end of the running scene of one camera: its report, then the next scene.
  void EndScene(MdbDoc& doc) {
    link->SetDownloadResult(5, &doc);
    link->MarkEntryDone(&doc);
    if (link->CameraHasPendingEntry(&doc)) {
      CMultiDloadMsg* message = link->CreateDloadMsg(&doc, CMultiDloadMsg::kNextDownload);
      message->node = doc.m_nNode;
      link->PostDloadMsg(message);
    } else if (!link->AnyEntryPending()) {
      link->FinishDownload(&doc);
    }
  }
  std::vector<std::unique_ptr<MdbDoc>> docs;
  std::unique_ptr<CZeloBar> bar;
  std::unique_ptr<MultiDlFrameLink> link;
};

void BM_SceneEndToNextStart(benchmark::State& state) {
  MdbBench bench;
  bench.NewPlan();
  int camera = 0;
  for (auto _ : state) {
    MdbDoc& doc = *bench.docs[static_cast<size_t>(camera)];
    if (doc.started >= kMdbScenesPerCamera) {
      state.PauseTiming();
      for (auto& d : bench.docs) d->started = 0;
      bench.NewPlan();
      camera = 0;
      state.ResumeTiming();
      continue;
    }
    const int before = doc.started;
    const auto start = std::chrono::steady_clock::now();
    bench.EndScene(doc);
    if (!MdbBench::Pump([&] { return doc.started > before; })) {
      state.SkipWithError("the next scene did not start");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    camera = (camera + 1) % kMdbCameras;
  }
  state.counters["cameras"] = kMdbCameras;
}

BENCHMARK(BM_SceneEndToNextStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the bar and its busy window are widgets
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
