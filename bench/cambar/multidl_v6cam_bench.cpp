// A multi-camera download on loopback: four camera stand-ins holding synthetic recordings,
// driven by the camera server from the build, with their documents and windows on the control
// bar. One plan downloads one recording of every camera through the bar's sequencing; beside it
// the same download of one camera alone. Reported: the aggregate MB/s of each and, for the WK
// cameras, the time from a scene's SaveEnd (as the bar receives it) to the start of the next
// scene, measured twice: to the next camera's first command of that scene (its save range
// arriving at the stand-in) and to the next camera's SaveStarted. The aim for the gap is under
// 10 ms. The WK cameras of a plan count as one camera of the download, so their scenes run one
// after the other whatever MULTI_DL_CNT says: their aggregate rate is one camera's rate less the
// gaps. QV cameras are cameras of their own: with MULTI_DL_CNT 4 the four download at once
// (ZeloV5.so, QV documents), which gives the side-by-side figure.
//
// Each round also copies as many bytes raw, in turn with the downloads: every camera's
// recording sent over a loopback connection and written, in blocks of the cameras' default
// 64 KiB replies, to a file of its own, one camera after the other. Reported beside the rates:
// the raw copy's MB/s and the median of the rounds' download / raw-copy ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/common/PlainCopy.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "platform/window/QtWindow.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace {

using Clock = std::chrono::steady_clock;
using camctl_test::CamCtlTestEnv;

constexpr int kMvbCameras = 4;
// Each recording: 48 frames of 1024 x 1024 at 8 bits, about 50 MB.
constexpr int kMvbFrames = 48;
constexpr int kMvbSide = 1024;
constexpr int kMvbRecordedFileType = 5;
constexpr int kMvbConnectWaitMs = 20000;
constexpr int kMvbDownloadWaitMs = 120000;
constexpr uint32_t kMvbCommandTimeoutMs = 60000;
constexpr uint32_t kMvbInqAllTimeoutMs = 5000;
constexpr uint32_t kMvbAttentionTimeoutMs = 3000;
// The blocks of the raw copy: the cameras' default PKVD reply.
constexpr size_t kMvbRawBlock = 64 * 1024;
// Attention flags of a stand-in that has recorded: mode changed, recording started and ended,
// blocks changed.
constexpr uint64_t kMvbRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr platform::window::UINT kMvbV6SaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 11);
constexpr platform::window::UINT kMvbV6SaveEnd = pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 13);
constexpr platform::window::UINT kMvbV5SaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV5EventMessages, 11);
constexpr platform::window::UINT kMvbV5SaveEnd = pelmora::cambar::EventMessageOf(pelmora::cambar::kV5EventMessages, 13);

// The camera generation of a rig: WK cameras on the V6 server, QV cameras on the V5 server.
enum class MvbFamily { Wk, Qv };

// Runs the test thread's events and the sends other threads make to its windows until `done`
// holds or the limit has passed; it does not sleep, so that a measured start is seen at once.
bool MvbPumpUntil(const std::function<bool()>& done, int limitMs) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::yieldCurrentThread();
  }
  return true;
}

double MvbMs(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Four stand-ins, the real controller of their generation in the bar, four documents with their
// windows, connected and holding a recording each. Made once for the cases of a generation.
class MvbRig {
 public:
  const MvbFamily family;
  bool ok = false;
  std::string error;

  explicit MvbRig(MvbFamily f) : family(f) { ok = Build(); }
  ~MvbRig() {
    pelmora::CurrentDevFrameSaveHosts().bar = nullptr;
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    for (pelmora::CZeloV5Doc* doc : docs_)
      if (bar_) bar_->UnregisterCameraDoc(doc);
    if (ctl_) ctl_->Manager()->Disconnect(0);
    MvbPumpUntil([] { return false; }, 50);
    for (pelmora::CZeloV5Doc* doc : docs_)
      if (template_) template_->CloseDocument(doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    saveLink_.reset();
    bar_.reset();
    cameras_.clear();
  }

  // What one download gave: its time, its bytes, and per scene end the two gaps (ms).
  struct Run {
    bool ok = false;
    double seconds = 0;
    int64_t bytes = 0;
    std::vector<double> toFirstCommand, toSaveStarted;
    std::vector<int64_t> fileBytes;  // each camera's recording, in plan order
  };

  // As many bytes as the download of `run`'s cameras, copied raw, one file a camera in turn: the
  // seconds, or -1.
  double RawCopy(const Run& run) {
    const std::filesystem::path folder = std::filesystem::path(root_) / "raw";
    std::filesystem::create_directories(folder);
    double seconds = 0;
    for (size_t i = 0; i < run.fileBytes.size(); ++i) {
      const auto size = static_cast<size_t>(run.fileBytes[i]);
      if (rawBytes_.size() < size) {
        rawBytes_.resize(size);
        for (size_t k = 0; k < size; ++k) rawBytes_[k] = static_cast<uint8_t>(k * 131 + (k >> 12));
      }
      const double s = bench::PlainCopy(rawBytes_.data(), size, kMvbRawBlock,
                                        (folder / ("camera" + std::to_string(i + 1) + ".raw")).string());
      if (s < 0) return -1;
      seconds += s;
    }
    return seconds;
  }

  // Downloads the recordings of the first `count` cameras as one plan (one scene each).
  Run Download(int count) {
    Run run;
    const std::filesystem::path folder = std::filesystem::path(root_) / "plan";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    pelmora::ContDownloadParam& plan = bar_->DownloadParam();
    plan.scenes.clear();
    for (int i = 0; i < count; ++i) {
      pelmora::SceneParam scene(docs_[i], false);
      scene.segment = 1;
      scene.checked = 1;
      scene.SetSaveFolder(folder.string());
      scene.SetFileName("camera" + std::to_string(i + 1) + ".pkv");
      scene.SetConvTypeCode(kMvbRecordedFileType);
      scene.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
      plan.scenes.push_back(scene);
      run.bytes += cameras_[i]->tt.RecordingBytes();
      run.fileBytes.push_back(cameras_[i]->tt.RecordingBytes());
    }
    bar_->AssignCameraIds(plan.scenes);
    {
      std::lock_guard guard(lock_);
      saveEnds_.clear();
      saveStarts_.clear();
      rangeSets_.clear();
    }
    boxes_.clear();
    const Clock::time_point start = Clock::now();
    if (bar_->StartMultiDownload() != 1) return run;
    if (!MvbPumpUntil([this] { return !bar_->IsPlanActive(); }, kMvbDownloadWaitMs)) return run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& box : boxes_.calls()) std::fprintf(stderr, "message: %s\n", box.text.c_str());
    for (int i = 0; i < count; ++i) {
      const std::filesystem::path file = folder / ("camera" + std::to_string(i + 1) + ".pkv");
      std::error_code ec;
      if (std::filesystem::file_size(file, ec) != static_cast<uintmax_t>(cameras_[i]->tt.RecordingBytes()) ||
          plan.scenes[i].status != pelmora::kSceneSaved)
        return run;
    }
    std::lock_guard guard(lock_);
    if (saveEnds_.size() != static_cast<size_t>(count) || saveStarts_.size() != static_cast<size_t>(count) ||
        rangeSets_.size() != static_cast<size_t>(count))
      return run;
    // WK scenes run one after the other: scene k+1 starts after scene k's SaveEnd.
    for (int k = 0; family == MvbFamily::Wk && k + 1 < count; ++k) {
      run.toFirstCommand.push_back(MvbMs(rangeSets_[k + 1] - saveEnds_[k]));
      run.toSaveStarted.push_back(MvbMs(saveStarts_[k + 1] - saveEnds_[k]));
    }
    std::filesystem::remove_all(folder);
    run.ok = true;
    return run;
  }

 private:
  bool Fail(const std::string& what) {
    error = what;
    return false;
  }

  bool Build() {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    const bool wk = family == MvbFamily::Wk;
    root_ = CamCtlTestEnv::Get().Folder(wk ? "cambar-multidl-bench-wk" : "cambar-multidl-bench-qv");
    const char* serverKey = wk ? pelmora::testing::kV6ServerKey : pelmora::testing::kV5ServerKey;
    for (int i = 0; i < kMvbCameras; ++i) {
      v6cam::Options options;
      options.deviceType = wk ? "wk1 " : "qv5 ";
      options.cameraId = static_cast<uint16_t>(i + 1);
      options.ttdbFolder = wk ? std::string(TVX_TTDB_DIR) : std::string(TVX_TTDB_DIR) + "/v5";
      if (!wk) {
        options.family = v6cam::Family::V5;
        options.recording = v5cam::BuildQvFile;
      }
      if (!cameras_.empty()) options.searchPort = cameras_.front()->SearchPort();
      cameras_.push_back(std::make_unique<v6cam::V6Camera>(options));
      v6cam::V6Camera& camera = *cameras_.back();
      // The first command of a scene on the camera: its save range.
      camera.tt.relay = [this](const std::string& name, char type, const std::vector<std::string>&,
                               std::vector<std::string>&) {
        if ((type == 'S' || type == 'X') && name == "P_SAVEFRMRANGE") {
          std::lock_guard guard(lock_);
          rangeSets_.push_back(Clock::now());
        }
        return false;
      };
      if (!camera.Start()) return Fail("stand-in: " + camera.Error());
      camera.tt.SetValue("G_SEGCNT", {"1"});
      camera.tt.SetValue("G_CURSEG_R", {"1"});
      camera.tt.SetValue("G_CURSEG_P", {"1"});
    }
    pelmora::testing::SearchStandInsOn(serverKey, cameras_.front()->SearchPort());

    pelmora::ZeloBarControllers controllers;
    if (wk)
      controllers.v6 = pelmora::testing::RealController(v6_);
    else
      controllers.v5 = pelmora::testing::RealController(v5_);
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame_;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    hosts.options = [] {
      pelmora::ZeloBarOptions options;
      options.multiDownloadCount = kMvbCameras;
      options.chgSegRetry = 1;
      options.chgSegDelayMs = 0;
      return options;
    };
    bar_ = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    const bool created = bar_->Create() == 0;
    if (wk)
      ctl_ = v6_;
    else
      ctl_ = v5_;
    if (!created || ctl_ == nullptr) return Fail("no control bar");
    ctl_->SetCommandTimeout(kMvbCommandTimeoutMs);
    ctl_->SetInqAllTimeout(kMvbInqAllTimeoutMs);
    ctl_->SetAttentionTimeout(kMvbAttentionTimeoutMs);
    const platform::window::UINT saveStarted = wk ? kMvbV6SaveStarted : kMvbV5SaveStarted;
    const platform::window::UINT saveEnd = wk ? kMvbV6SaveEnd : kMvbV5SaveEnd;
    bar_->observer = [this, saveStarted, saveEnd](platform::window::UINT m, platform::window::WPARAM w,
                                                  platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected_;
      if (m == saveStarted || m == saveEnd) {
        std::lock_guard guard(lock_);
        (m == saveEnd ? saveEnds_ : saveStarts_).push_back(Clock::now());
      }
    };
    saveLink_ = std::make_unique<pelmora::MultiDlFrameLink>(*bar_);
    pelmora::CurrentDevFrameSaveHosts().bar = saveLink_.get();
    pelmora::CurrentDevFrameHosts().main = &devMain_;

    manager_.RegisterStandardTemplates();
    if (wk) {
      if (!pelmora::RegisterWK1Documents(manager_)) return Fail("no WK-1 template");
    } else {
      pelmora::FillQvTemplateKinds();
      if (!pelmora::RegisterZeloV5Documents(manager_)) return Fail("no QV template");
    }
    template_ = manager_.GetTemplate(wk ? pelmora::kTmplWK1 : pelmora::kTmplZeloV5);
    if (template_ == nullptr) return Fail("no camera document template");
    for (int i = 0; i < kMvbCameras; ++i) {
      auto* doc = dynamic_cast<pelmora::CZeloV5Doc*>(template_->OpenDocumentFile("", false));
      if (doc == nullptr) return Fail("no camera document");
      doc->m_nNode = static_cast<int16_t>(i + 1);
      doc->m_tableEntry.devType = wk ? "wk1 " : "qv5 ";
      doc->m_tableEntry.name = (wk ? "WK-" : "QV-") + std::to_string(i + 1);
      doc->m_tableEntry.cid = "000" + std::to_string(i + 1);
      auto* frame = dynamic_cast<pelmora::CZeloV5ChildFrame*>(doc->GetViewFrame());
      if (frame == nullptr) return Fail("no camera window");
      frame->RegisterParamHandlers();
      if (bar_->RegisterCameraDoc(doc) != 0) return Fail("document not registered");
      docs_.push_back(doc);
    }
    const auto byCameraId = [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; };
    size_t found = 0;
    if (wk) {
      std::vector<pelmora::CZeloV6Device> records;
      v6_->V6Manager().FindDevices(0, records);
      std::sort(records.begin(), records.end(), byCameraId);
      found = records.size();
      if (found == static_cast<size_t>(kMvbCameras)) v6_->V6Manager().ConnectDevices(records);
    } else {
      std::vector<pelmora::CZeloV5Device> records;
      v5_->V5Manager().FindDevices(0, records);
      std::sort(records.begin(), records.end(), byCameraId);
      found = records.size();
      if (found == static_cast<size_t>(kMvbCameras)) v5_->V5Manager().ConnectDevices(records);
    }
    if (found != static_cast<size_t>(kMvbCameras)) return Fail("the search found " + std::to_string(found) + " cameras");
    if (!MvbPumpUntil(
            [this, wk] {
              return (!wk || serversConnected_ >= kMvbCameras) &&
                     std::all_of(docs_.begin(), docs_.end(), [](pelmora::CZeloV5Doc* d) {
                       d->RefreshCameraState();
                       return d->IsCameraConnected() && d->IsStateReady();
                     });
            },
            kMvbConnectWaitMs))
      return Fail("cameras not connected");
    for (int i = 0; i < kMvbCameras; ++i)
      if (!ctl_->InqAllAndWait(static_cast<int16_t>(i + 1))) return Fail("no inquiry answer from camera " + std::to_string(i + 1));
    for (auto& camera : cameras_) {
      camera->tt.frameWidth = camera->tt.frameHeight = kMvbSide;
      camera->tt.Record(kMvbFrames);
      camera->tt.RaiseHeadAttention(1, kMvbRecordingAttention);
    }
    if (!MvbPumpUntil(
            [this] {
              return std::none_of(docs_.begin(), docs_.end(), [](pelmora::CZeloV5Doc* d) { return d->IsMemoryEmpty(); });
            },
            kMvbConnectWaitMs))
      return Fail("recordings not seen");
    for (pelmora::CZeloV5Doc* doc : docs_) {
      if (!doc->WaitUntilReady()) return Fail("camera not ready");
      doc->SetSetUpComplete(true);
      // The stand-in's block texts carry their dates in a form the list does not read: each
      // document is given its one recorded block.
      doc->RefreshBlockInfo();
      doc->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(kMvbFrames - 1));
      if (!doc->GetBlockList().HasBlocks()) return Fail("no block list");
    }
    return true;
  }

  std::string root_;
  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras_;
  std::mutex lock_;
  std::vector<Clock::time_point> saveEnds_, saveStarts_, rangeSets_;
  std::vector<uint8_t> rawBytes_;
  std::atomic<int> serversConnected_{0};
  pelmora::testing::QuietBarFrame barFrame_;
  std::unique_ptr<pelmora::CZeloBar> bar_;
  std::unique_ptr<pelmora::MultiDlFrameLink> saveLink_;
  pelmora::CDraloCtl* ctl_ = nullptr;
  pelmora::CZeloV6Ctl* v6_ = nullptr;
  pelmora::CZeloV5Ctl* v5_ = nullptr;
  pelmora::CDocManager manager_;
  pelmora::CDocTemplate* template_ = nullptr;
  std::vector<pelmora::CZeloV5Doc*> docs_;
  pelmora::testing::RecordingFrameMain devMain_;
  platform::window::MessageBoxScript boxes_;
};

// Made at the first case of its generation and ended before the application, which its windows
// need; one generation's stand-ins at a time.
std::unique_ptr<MvbRig> g_mvbRig;

MvbRig& TheRig(MvbFamily family) {
  if (!g_mvbRig || g_mvbRig->family != family) {
    g_mvbRig.reset();
    g_mvbRig = std::make_unique<MvbRig>(family);
  }
  return *g_mvbRig;
}

double MvbMedian(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// range(0): the number of cameras in the plan; range(1): 0 WK cameras, 1 QV cameras.
void BM_MultiCameraDownload(benchmark::State& state) {
  MvbRig& rig = TheRig(state.range(1) == 0 ? MvbFamily::Wk : MvbFamily::Qv);
  if (!rig.ok) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<double> rates, rawRates, ratios, toCommand, toStarted;
  for (auto _ : state) {
    const MvbRig::Run run = rig.Download(count);
    if (!run.ok) {
      state.SkipWithError("the download did not save every recording");
      return;
    }
    state.SetIterationTime(run.seconds);
    const double raw = rig.RawCopy(run);
    if (raw <= 0) {
      state.SkipWithError("the raw copy failed");
      return;
    }
    rates.push_back(static_cast<double>(run.bytes) / run.seconds / 1e6);
    rawRates.push_back(static_cast<double>(run.bytes) / raw / 1e6);
    ratios.push_back(raw / run.seconds);
    toCommand.insert(toCommand.end(), run.toFirstCommand.begin(), run.toFirstCommand.end());
    toStarted.insert(toStarted.end(), run.toSaveStarted.begin(), run.toSaveStarted.end());
  }
  state.counters["cameras"] = count;
  state.counters["MBps"] = MvbMedian(rates);
  state.counters["raw_copy_MBps"] = MvbMedian(rawRates);
  state.counters["x_raw_copy"] = MvbMedian(ratios);
  if (!toCommand.empty()) {
    state.counters["end_to_next_cmd_ms"] = MvbMedian(toCommand);
    state.counters["end_to_next_cmd_max_ms"] = *std::max_element(toCommand.begin(), toCommand.end());
    state.counters["end_to_next_started_ms"] = MvbMedian(toStarted);
    state.counters["end_to_next_started_max_ms"] = *std::max_element(toStarted.begin(), toStarted.end());
  }
}

BENCHMARK(BM_MultiCameraDownload)
    ->ArgNames({"cameras", "qv"})
    ->Args({1, 0})
    ->Args({kMvbCameras, 0})
    ->Args({1, 1})
    ->Args({kMvbCameras, 1})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the bar, the camera windows and the busy window are widgets
  platform::window::installQtSupport();  // the camera commands' waits run the application's events
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_mvbRig.reset();
  platform::window::removeQtSupport();
  benchmark::Shutdown();
  return 0;
}
