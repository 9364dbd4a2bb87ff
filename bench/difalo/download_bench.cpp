// A recording downloaded from the V3 camera stand-in on loopback through the diagnostician's
// blocking command layer (CZeloCtl::SaveAndWait: the command claimed, the wait for the mode
// change's completion with the user interface running, then the download's events), beside the
// control's own download started directly (Save2). Both run from the call to the progress event
// that reports the last byte, with the events reaching the window as the dialog's messages.
// The blocking layer is expected to keep at least 0.95 of the direct rate.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "difalo/core/ZeloCtl.h"
#include "difalo/ui/DiagMessages.h"
#include "difalo/ui/ZeloEventSink.h"
#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "platform/window/WindowTarget.h"
#include "testpeers/v3cam/V3Camera.h"

namespace {

namespace com = platform::com;
namespace win = platform::window;
namespace reg = platform::registry;
using namespace std::chrono_literals;

constexpr std::size_t kBenchRecordingBytes = std::size_t{32} << 20;
constexpr auto kBenchEventBound = 60s;
constexpr com::IID kBenchEventsIid = com::makeGuid("{8E65EB60-FB5D-4599-9F3C-845B0E830E17}");

void SetBenchText(const std::string& key, const std::string& name, const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

// The control connected to one camera stand-in, with the dialog's event sink and window.
struct DownloadRig {
  DownloadRig() {
    std::string root = (std::filesystem::temp_directory_path() / "tvx-difalo-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) return;
    folder = root;
    setenv("TORMAVEX_REGISTRY_DIR", (folder + "/registry").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    static int argc = 1;
    static char name[] = "difalo_download_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    win::installQtSupport();
    const std::string ttdb = std::string(TVX_TTDB_DIR) + "/v3";
    SetBenchText("SOFTWARE\\vey\\ZELO_V3", "TtCmdDb", ttdb + "/ttcmd.csv");
    SetBenchText("SOFTWARE\\vey\\ZELO_V3", "TtPrmDb", ttdb + "/ttprm.csv");
    std::filesystem::create_directories(folder + "/logs");
    SetBenchText("SOFTWARE\\vey\\ZELO_V3", "ActLogPath", folder + "/logs");
    if (com::failed(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()))) return;
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
      v3cam::Options o;
      o.address = 0x7F3E0000u | (random() % 0xFFFE + 1);  // 127.62.x.y
      o.ttdbFolder = ttdb;
      o.syntheticBytes = kBenchRecordingBytes;
      o.maxTokenSize[1] = 1u << 20;
      camera = std::make_unique<v3cam::V3Camera>(o);
      if (!camera->Start()) camera.reset();
    }
    if (!camera) return;
    in_addr a{};
    a.s_addr = htonl(camera->Settings().address);
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, address, sizeof address);
    std::ofstream(folder + "/nodes.txt") << "cam1,jdt4,1," << address << "\n";
    SetBenchText("SOFTWARE\\vey\\ZELO_V3", "S/NFile", folder + "/nodes.txt");
    window = std::make_unique<win::WindowTarget>([this](win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
      if (m == difalo::WM_DIAG_CONNECTION && (w & 0xFFFF) == difalo::kConnectionConnected)
        ctl.SetNodeState(static_cast<int16_t>(w >> 16), static_cast<int32_t>(l));
      if (m == difalo::WM_DIAG_SAVING && inbox.TransferredSize() == std::to_string(camera->Recording().size()))
        lastByte = std::chrono::steady_clock::now();
      if (m == difalo::WM_DIAG_SAVE_END) saveEnded = true;
      return 0;
    });
    if (com::failed(ctl.CreateControl())) return;
    sink = com::makeObject<difalo::CZeloEventSink>(ctl, inbox, window->ref());
    if (com::failed(com::advise(ctl.Control(), kBenchEventsIid, sink->asUnknown(), &cookie))) return;
    boxes.answer(win::IDOK);
    ctl.Connect(0);
    connected = Pump([&] { return ctl.IsNodeActive(1); }) && ctl.InqAllAndWait(1);
  }
  ~DownloadRig() {
    if (connected) ctl.Disconnect();
    if (sink) com::unadvise(ctl.Control(), kBenchEventsIid, cookie);
    ctl.ReleaseControl();
    window.reset();
    if (camera) camera->Stop();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
  template <class Condition>
  bool Pump(Condition done) {
    const auto until = std::chrono::steady_clock::now() + kBenchEventBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // One download; the seconds from the call to the last byte, negative when it failed.
  double Download(bool blocking) {
    lastByte = {};
    saveEnded = false;
    inbox.SetTransferredSize({});
    const std::string path = folder + "/download.pkv";
    const auto begin = std::chrono::steady_clock::now();
    const bool started = blocking ? ctl.SaveAndWait(1, path) != 0 : ctl.Save2(1, path, false);
    if (!started || !Pump([&] { return lastByte != std::chrono::steady_clock::time_point{}; })) return -1;
    if (!Pump([&] { return saveEnded; })) return -1;  // back in READY for the next one
    return std::chrono::duration<double>(lastByte - begin).count();
  }

  std::string folder;
  win::MessageBoxScript boxes;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::unique_ptr<win::WindowTarget> window;
  difalo::CZeloCtl ctl;
  difalo::CDiagEventInbox inbox;
  com::ComPtr<difalo::CZeloEventSink> sink;
  uint32_t cookie = 0;
  bool connected = false;
  bool saveEnded = false;
  std::chrono::steady_clock::time_point lastByte{};
};

DownloadRig& Rig() {
  static DownloadRig rig;
  return rig;
}

void RunDownloads(benchmark::State& state, bool blocking) {
  DownloadRig& rig = Rig();
  if (!rig.connected) {
    state.SkipWithError("no connection to the camera stand-in");
    return;
  }
  for (auto _ : state) {
    const double seconds = rig.Download(blocking);
    if (seconds < 0) {
      state.SkipWithError("the download did not complete");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBenchRecordingBytes));
}

void BM_DifaloSaveAndWait(benchmark::State& state) { RunDownloads(state, true); }
void BM_ControlSave2(benchmark::State& state) { RunDownloads(state, false); }

BENCHMARK(BM_ControlSave2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifaloSaveAndWait)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
