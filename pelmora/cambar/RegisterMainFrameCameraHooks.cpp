#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"

#include <QPointer>

#include <string>
#include <utility>
#include <vector>

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

// The main frame's camera commands.
constexpr int kCmdAttachDetach = 32826;
constexpr int kCmdSyncing = 32945;
constexpr int kCmdLensControl = 1423;
constexpr int kCmdAcqConfig = 1698;
constexpr int kCmdAllVideoOn = 1421;
constexpr int kCmdCameraRegistration = 32828;
constexpr int kCmdDownload = 32824;

// SwitchVideoOutAll kinds: a JD camera was switched, a QV or WK camera was, every generation.
constexpr int kVideoKindJd = 0;
constexpr int kVideoKindServer = 1;
constexpr int kVideoKindAll = 4;
constexpr int kVideoShowMessage = 1;

bool& MfhOneShotFlag() {
  static bool running = false;
  return running;
}

std::vector<CDevCtlDoc*> MfhCameraDocs(CZeloBar& bar) {
  std::vector<CDevCtlDoc*> docs;
  bar.GetCameraDocs(docs);
  return docs;
}

bool MfhAllConnectedIn(CZeloBar& bar, const char* state) { return bar.AllDocsInState(state, -1); }

bool MfhCommandEnabled(CZeloBar& bar, int id) {
  const bool connected = bar.IsCameraConnected();
  switch (id) {
    case kCmdSyncing: {
      std::vector<CDevCtlDoc*> jd;
      bar.GetZeloDocs(jd);
      return connected && MfhAllConnectedIn(bar, "READY") && !jd.empty();
    }
    case kCmdLensControl: {
      const ZeloBarOptions options = bar.Hosts().options ? bar.Hosts().options() : ZeloBarOptions{};
      return !options.lensControlCommand.empty() && connected && bar.IsLensControlOn() &&
             !CZeloBar::IsExternalProgramRunning();
    }
    case kCmdAcqConfig:
      return !connected || MfhAllConnectedIn(bar, "READY") || MfhAllConnectedIn(bar, "VIEW");
    case kCmdDownload: {
      // A camera ready to download and every connected camera READY; when only the active
      // camera downloads (DL_DISPTYPE 0), that camera must be a connected one. A download whose
      // end has not come yet keeps the next one back: a camera lost half-way is told (and no
      // longer counts as connected) before its download has given up.
      if (!connected || bar.IsPlanActive() || !bar.AnyDocUsable() || !MfhAllConnectedIn(bar, "READY")) return false;
      const ZeloBarOptions options = bar.Hosts().options ? bar.Hosts().options() : ZeloBarOptions{};
      if (options.downloadDisplayType != 0) return true;
      auto* active = dynamic_cast<CDevCtlDoc*>(bar.GetActiveDocument());
      return active != nullptr && active->IsCameraConnected();
    }
    default:
      return false;
  }
}

// Command 1421 switched VIDEO_OUT on (every camera's output on) or off (only the active camera
// keeps its output: the other units follow the value, the active one's unit is left out).
void MfhSwitchVideoOut(CZeloBar& bar, bool on) {
  if (on) {
    bar.SwitchVideoOutAll(1, 0, kVideoKindAll, kVideoShowMessage);
  } else {
    auto* doc = dynamic_cast<CDevCtlDoc*>(bar.GetActiveDocument());
    const int type = doc ? doc->GetDocType() : -1;
    if (type == cambar::kDocTypeJd) {
      bar.SwitchVideoOutAll(0, doc->m_nNode, kVideoKindJd, kVideoShowMessage);
    } else if (type == cambar::kDocTypeQv || type == cambar::kDocTypeWk) {
      bar.SwitchVideoOutAll(0, doc->m_nNode, kVideoKindServer, kVideoShowMessage);
    }
  }
  if (bar.Hosts().frame) bar.Hosts().frame->CloseStateMessage();
}

void MfhRunCommand(CMainFrameCommands& commands, CZeloBar& bar, const std::function<void()>& registration,
                   int id) {
  switch (id) {
    case kCmdAttachDetach:
      if (!bar.IsCameraConnected()) {
        bar.Connect(1);
      } else if (commands.CheckUnsavedCameraDataForAction() == 0) {
        // A disconnection the user asked for raises no recording alarm.
        bar.SetClosingAll(true);
        bar.DisconnectAll();
      }
      break;
    case kCmdSyncing:
      // The synchronising phases again on the connected cameras; the main window, disabled by
      // the master/slave phase, is enabled again at their end.
      if (bar.IsCameraConnected()) {
        bar.SetResyncOnly(true);
        bar.StartSyncPhases(1);
      }
      break;
    case kCmdLensControl: bar.StartLensControl(); break;
    case kCmdAcqConfig: bar.ConfigureAcqDevices(); break;
    case kCmdAllVideoOn: MfhSwitchVideoOut(bar, true); break;
    case -kCmdAllVideoOn: MfhSwitchVideoOut(bar, false); break;
    case kCmdCameraRegistration:
      if (registration) registration();
      break;
    case kCmdDownload: bar.StartAutoDownload(); break;
    default:
      break;
  }
}

}  // namespace

bool IsOneShotControlRunning() { return MfhOneShotFlag(); }
void SetOneShotControlRunning(bool running) { MfhOneShotFlag() = running; }

void FillMainFrameCameraHooks(CMainFrameCommands& commands, CZeloBar& bar, std::function<void()> cameraRegistration) {
  // The bar goes with the frame's windows, before the frame's command tables: a hook asked in
  // between finds no bar and answers as without cameras.
  const QPointer<CZeloBar> live(&bar);
  commands.cameraCommandEnabled = [live](int id) { return live && MfhCommandEnabled(*live, id); };
  // LensControl is ticked while a JD camera has its lens control confirmed.
  commands.cameraCommandChecked = [live](int id) { return live && id == kCmdLensControl && live->IsLensControlOn(); };
  commands.runCameraCommand = [&commands, live, registration = std::move(cameraRegistration)](int id) {
    if (live) MfhRunCommand(commands, *live, registration, id);
  };
  commands.anyCameraArmed = [live] { return live && live->AnyDocInState("ARM"); };
  // While a camera arms or records, the sync display (which switches live images of its camera
  // members) opens only when R_CAMSEL_ENB is off.
  commands.syncDisplayPermitted = [live] {
    if (!live || !(live->AnyDocInState("ARM") || live->AnyDocInState("REC"))) return true;
    const ZeloBarOptions options = live->Hosts().options ? live->Hosts().options() : ZeloBarOptions{};
    return options.rCamSelEnable == 0;
  };
  commands.autoSequenceRunning = [live] { return live && live->IsAutoSequence(); };
  commands.oneShotControlRunning = [] { return IsOneShotControlRunning(); };
  commands.cameraLockedByPc = [live] {
    if (!live) return false;
    for (CDevCtlDoc* doc : MfhCameraDocs(*live)) {
      auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
      const std::string lock = ops ? ops->GetLockText(false) : std::string();
      if (lock == "PC" || lock == "BOTH") return true;
    }
    return false;
  };
  commands.unsavedCameraSegments = [live] {
    std::vector<std::string> lines;
    if (!live) return lines;
    for (CDevCtlDoc* doc : MfhCameraDocs(*live)) {
      const std::string segments = doc->GetUnsavedSegmentsText();
      if (!segments.empty()) lines.push_back(doc->GetDisplayName() + "," + segments);
    }
    return lines;
  };
  commands.closeCameraControllers = [live] {
    if (!live) return;
    live->DeleteV5Ctl();
    live->DeleteV6Ctl();
    live->DeleteVokaCtl();
  };
  commands.refreshCameraDocuments = [live] {
    if (live) live->RedrawDocs(MfhCameraDocs(*live));
  };
}

void AttachCameraHooksToMainFrame(CDocManager& manager, CMainFrame& frame) {
  auto* commands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands());
  auto* bar = dynamic_cast<CZeloBar*>(frame.ZeloBar());
  if (!commands || !bar) return;
  FillMainFrameCameraHooks(*commands, *bar, [&manager] {
    if (CCmdTarget* application = manager.ApplicationCommands()) application->OnCmdMsg(kCmdCameraRegistration, nullptr);
  });
  FillCloseAllCameraHooks(manager, frame, *bar);
}

void FillCloseAllCameraHooks(CDocManager& manager, CMainFrame& frame, CZeloBar& bar) {
  const QPointer<CZeloBar> live(&bar);
  const QPointer<CMainFrame> liveFrame(&frame);
  manager.markCamerasClosing = [live] {
    if (live && live->IsCameraConnected()) {
      // Every camera goes: a JD camera closing on the way asks for no new synchronisation of
      // the others (unless it was the hub's master), and the disconnections raise no alarm.
      live->SetCloseAllRequested(true);
      live->SetClosingAll(true);
    }
  };
  manager.closeCamerasForCloseAll = [&manager, live, liveFrame] {
    // The bar closes its cameras first and releases its controllers' waits; the documents then
    // close, and the frame puts its bars back and hides the Recording Status window. The cameras
    // go for good: a search an earlier Open Camera asked the bar for once its cameras had gone
    // (the request stays set after that search) must not start after this close.
    if (live && live->IsCameraConnected()) {
      live->SetSearchRequest(false);
      live->DisconnectAll();
    }
    manager.CloseCameraDocuments();
    if (liveFrame) {
      liveFrame->ShowControlBars(false);
      liveFrame->HideStateDisplay();
    }
  };
}

void RegisterMainFrameCameraHooks() {
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    hosts.isOneShotRunning = [] { return IsOneShotControlRunning(); };
    hosts.setOneShotRunning = [](bool running) { SetOneShotControlRunning(running); };
  });
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CDocManager* manager = CDocManager::Get()) AttachCameraHooksToMainFrame(*manager, frame);
  });
}

}  // namespace pelmora
