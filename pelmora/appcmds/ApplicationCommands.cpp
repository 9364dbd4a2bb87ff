#include "pelmora/appcmds/ApplicationCommands.h"

#include "pelmora/appcmds/AboutDlg.h"
#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr int kStringConnectSettings = 4097;
constexpr int kStringAutoViewAndDownload = 4369;

}  // namespace

CApplicationCommands::CApplicationCommands(CDocManager& manager, CMainFrame* frame)
    : manager_(manager), frame_(frame), timeZero_(std::make_unique<CTimeZeroSetting>(manager, frame)) {
  RegisterCommands();
}

CApplicationCommands::~CApplicationCommands() = default;

bool CApplicationCommands::FrameBusy() const { return frame_ && frame_->IsBusy(); }

void CApplicationCommands::RegisterCommands() {
  OnCommand(kAbout, [this](int) { OnAppAbout(); });
  OnUpdateCommand(kAbout, [](CCmdUI& ui) { ui.Enable(true); });

  OnCommand(kOption, [this](int) { OnOption(); });
  OnUpdateCommand(kOption, [this](CCmdUI& ui) { ui.Enable(openOptionsSheet && !FrameBusy()); });

  for (int id : {kOpenCamera, kOpenCameraWhenNone}) {
    OnCommand(id, [this](int) { OnOpenCamera(); });
  }
  OnUpdateCommand(kOpenCamera, [this](CCmdUI& ui) {
    ui.Enable(openCamera && !FrameBusy() && manager_.CanOpenFiles());
  });
  OnUpdateCommand(kOpenCameraWhenNone, [this](CCmdUI& ui) {
    const bool connected = frame_ && frame_->ZeloBar() && frame_->ZeloBar()->HasConnectedCameras();
    ui.Enable(openCamera && !connected);
  });
  // Reached when the main frame's camera part does not take the command itself.
  OnCommand(
      kCameraRegistration, [this](int) { cameraRegistration(); },
      [this] { return static_cast<bool>(cameraRegistration); });

  OnCommand(kReadConvParamFile, [this](int) { OnReadConvParamFile(); });
  OnUpdateCommand(kReadConvParamFile, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(kApplyConvParamFile, [this](int) { OnApplyConvParamFile(); });
  OnUpdateCommand(kApplyConvParamFile, [](CCmdUI& ui) { ui.Enable(AppParamFiles().CanApplyConvParamFile()); });

  OnCommand(kOpenDataCartridge, [this](int) { OnOpenDataCartridge(); });
  OnUpdateCommand(kOpenDataCartridge, [this](CCmdUI& ui) {
    ui.Enable(openDataCartridge && !FrameBusy() && manager_.CanOpenFiles());
  });

  // Exit itself is the main frame's; its rule also greys the frame's own close button.
  OnUpdateCommand(kExit, [this](CCmdUI& ui) {
    const CLuvexDoc* active = manager_.ActiveDocument();
    const bool enable = !FrameBusy() && !(active && active->IsPlayActive());
    ui.Enable(enable);
    if (frame_ && frame_->IsSystemCloseEnabled() != enable) CMainFrame::EnableSystemClose(frame_, enable);
  });

  OnCommand(kCameraConnectSettings, [this](int) { OnCameraConnectSettings(); });
  OnUpdateCommand(kCameraConnectSettings, [this](CCmdUI& ui) { ui.Enable(cameraConnectSettings && !FrameBusy()); });

  OnCommandRange(kConnectTcp, kConnectGbit, [this](int id) { OnConnectionType(id); });
  OnUpdateCommandRange(kConnectTcp, kConnectGbit, [this](CCmdUI& ui) {
    const AppOptions* options = manager_.Options();
    ui.SetCheck(options && options->option.connectJdType == ui.GetID() - kConnectTcp ? 1 : 0);
    ui.Enable(frame_ != nullptr);
  });

  OnCommand(kWkNewFunctions, [this](int) { OnWkNewFunctions(); });
  OnUpdateCommand(kWkNewFunctions, [this](CCmdUI& ui) {
    CLuvexDoc* active = manager_.ActiveDocument();
    ui.Enable(active && runWkFunctions && offersWkFunctions && offersWkFunctions(active));
  });

  for (int id : {CTimeZeroSetting::kCommandSetting, CTimeZeroSetting::kCommandReset,
                 CTimeZeroSetting::kCommandFrameNumber}) {
    const int kind = CTimeZeroSetting::KindOfCommand(id);
    OnCommand(id, [this, kind](int) { timeZero_->ToggleTimeZeroWindow(kind); });
    OnUpdateCommand(id, [this, kind](CCmdUI& ui) { timeZero_->UpdateTimeZeroCommand(kind, ui); });
  }

  OnCommand(kSyncLayout, [this](int) { RunSyncLayoutSetting(manager_); });
}

void CApplicationCommands::OnAppAbout() { CAboutDlg(frame_).exec(); }

void CApplicationCommands::OnOption() {
  if (openOptionsSheet) openOptionsSheet(-1);
}

void CApplicationCommands::OnOpenCamera() {
  if (openCamera) openCamera();
}

void CApplicationCommands::OnReadConvParamFile() {
  AppParamFiles().OnReadConvParamFile(frame_);
  if (frame_) frame_->SetAutoConvIcon(AppParamFiles().convParam.loaded);
}

void CApplicationCommands::OnApplyConvParamFile() { AppParamFiles().OnApplyConvParamFile(); }

void CApplicationCommands::OnOpenDataCartridge() {
  if (openDataCartridge) openDataCartridge();
}

void CApplicationCommands::OnCameraConnectSettings() {
  if (cameraConnectSettings) cameraConnectSettings(LoadString(kStringConnectSettings));
}

void CApplicationCommands::OnWkNewFunctions() {
  if (runWkFunctions) runWkFunctions(manager_.ActiveDocument());
}

void CApplicationCommands::OnConnectionType(int id) {
  if (id < kConnectTcp || id > kConnectGbit) return;
  if (AppOptions* options = manager_.Options()) options->option.connectJdType = id - kConnectTcp;
}

bool CApplicationCommands::HasBarCameraDocs1() const { return barCameraDocs1 && !barCameraDocs1().empty(); }
bool CApplicationCommands::HasBarCameraDocs2() const { return barCameraDocs2 && !barCameraDocs2().empty(); }

bool CApplicationCommands::SetAutoView(const std::string& text) {
  AppOptions* options = manager_.Options();
  if (text != "OFF" && options && options->zelo.autoDload != 0) {
    if (pw::messageBox(LoadString(kStringAutoViewAndDownload), LoadString(120), pw::MB_OKCANCEL | pw::MB_ICONQUESTION,
                       frame_) != pw::IDOK) {
      return false;
    }
    if (frameAutoDownloadOn && frameAutoDownloadOn()) {
      if (switchAutoDownloadOff) switchAutoDownloadOff();
      options->zelo.autoDload = 0;
    }
  }
  bool all = true;
  for (const auto& collection : {barCameraDocs1, barCameraDocs2}) {
    if (!collection) continue;
    for (CLuvexDoc* doc : collection()) {
      if (setDocumentAutoView && setDocumentAutoView(doc, text)) {
        if (refreshBarDocument) refreshBarDocument(doc);
      } else {
        all = false;
      }
    }
  }
  return all;
}

}  // namespace pelmora
