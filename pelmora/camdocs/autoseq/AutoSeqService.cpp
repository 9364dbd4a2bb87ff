#include "pelmora/camdocs/autoseq/AutoSeqService.h"
#include "pelmora/shell/QuorvelApp.h"

#include <memory>
#include <vector>

#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

AutoSeqLogHooks ProgramAutoSeqHooks() {
  AutoSeqLogHooks hooks;
  hooks.oneShotRunning = [] { return IsOneShotControlRunning(); };
  hooks.mainFrameExists = [] { return GetMainFrame() != nullptr; };
  hooks.barAutoSequence = [] {
    CMainFrame* frame = GetMainFrame();
    auto* bar = frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
    return bar != nullptr && bar->IsAutoSequence();
  };
  return hooks;
}

class AutoSeqService : public IAutoSequence {
 public:
  bool OpenLog(const std::string& saveFolder) override { return ProgramAutoSeqLog().Open(saveFolder) == 1; }
  void WriteCameraList(const CAutoConnectParam& list) override {
    std::vector<std::vector<std::string>> cameras;
    for (const CConnectParam& entry : list.entries) {
      std::vector<std::string> items;
      for (int i = 0; i < CConnectParam::kItemCount; ++i) {
        const char* item = entry.GetItem(i);
        items.emplace_back(item ? item : "");
      }
      cameras.push_back(std::move(items));
    }
    ProgramAutoSeqLog().WriteHeader(cameras);
  }
  // The control bar connects the cameras of the sequence itself.
  void ConnectCameras(const CAutoConnectParam&) override {}
  void CloseLog() override { ProgramAutoSeqLog().Close(); }
};

}  // namespace

AutoSeqLog& ProgramAutoSeqLog() {
  static AutoSeqLog log(ProgramAutoSeqHooks());
  return log;
}

void AutoSeqLogLine(const std::string& line) { ProgramAutoSeqLog().WriteLine(line, true); }

void RegisterAutoSequence() {
  ShellServices& services = shellServices();
  if (!services.autoSequence) services.autoSequence = std::make_shared<AutoSeqService>();
  // The control bar's sequence window (owned by the bar, posting its stop request to it) and its
  // lines of the log.
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    hosts.createAutoSeq = []() -> std::unique_ptr<IAutoSeqWindow> {
      CMainFrame* frame = GetMainFrame();
      auto* bar = frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
      // Owned by the bar, which is its parent widget too: the window opens over the main window
      // (the bar's window) and goes with it, and the bar alone deletes it.
      return std::make_unique<CAutoSeqDlg>(bar ? bar->Window() : platform::window::TargetRef(), bar);
    };
    hosts.autoSeqLog = [](const std::string& line) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->LogAutoSeqText(line);
      else AutoSeqLogLine(line);
    };
    hosts.autoSequenceEnded = [] {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->LogAutoSeqEnd();
      else ProgramAutoSeqLog().WriteEnd();
    };
  });
}

}  // namespace pelmora
