#include "pelmora/options/RegisterOptions.h"

#include <memory>

#include "common/ui/DialogControls.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/options/MainFrameOptionHooks.h"
#include "pelmora/options/OptionsCommand.h"
#include "pelmora/options/ZeloBarOptionCameras.h"
#include "pelmora/options/ZeloBarSyncRecBar.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/setdlg/SyncDefaultSettingDlg.h"
#include "pelmora/setdlg/SyncRecDocCameras.h"
#include "pelmora/setdlg/SyncRecSetDlg.h"
#include "pelmora/setdlg/UserCustomSettingDlg.h"
#include "pelmora/shell/ComponentVersions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

// The run-time copy of CONNECT_PARAM_SET that the connection indicators show; it starts off and
// follows the camera-connection sheet's connection page.
int& WorkingConnectSwitch() {
  static int working = 0;
  return working;
}

OptionSheetEnv EnvironmentOf(CQuorvelApp& app, CMainFrame& frame, std::unique_ptr<IOptionCameraBar>& bar) {
  OptionSheetEnv env;
  const AppOptions& o = app.options;
  env.jdGuiCompat = o.jdGuiCompat;
  env.tumblevoxEnable = o.tumbleVox.enable != 0;
  env.debugSwitch = o.debug.debug != 0;
  env.boardPresent = o.boardAvailable;
  env.gpuAvailable = app.gpuConversion != 0;
  env.humanErrorEnable = app.humanErrorEnable;
  if (auto* versions = dynamic_cast<ComponentVersions*>(shellServices().versions.get())) {
    env.develixNewEnough = versions->develixNewEnough;
    env.serverNewEnough = versions->serverNewEnough;
  }
  env.workingConnectSwitch = &WorkingConnectSwitch();
  env.currentSaveFolder = o.option.rootFolder.empty() ? o.dataFolder : o.option.rootFolder;
  env.autoSeqFile = o.autoSeqFile;
  if (auto* zeloBar = dynamic_cast<CZeloBar*>(frame.ZeloBar())) {
    bar = std::make_unique<CZeloBarOptionCameras>(*zeloBar);
    env.bar = bar.get();
  }
  return env;
}

// The recordings' interpolation type in force: a value of this run only (not stored), 1 at start.
int& InterpolationTypeInForce() {
  static int type = 1;
  return type;
}

// Every open recording whose conversion client is open takes the interpolation type.
void ApplyInterpolationType(int type) {
  InterpolationTypeInForce() = type;
  CDocManager* manager = CDocManager::Get();
  if (!manager) return;
  for (CLuvexDoc* doc : manager->AllDocuments()) {
    if (auto* recording = dynamic_cast<CPkvdDoc*>(doc)) {
      CQuorvelApp* app = CQuorvelApp::Get();
      recording->ApplyInterpolationType(type, app ? app->options.option.convertType : 0);
    }
  }
}

OptionsCommandHooks HooksOf(CQuorvelApp& app, CMainFrame& frame) {
  CDocManager* manager = CDocManager::Get();
  auto* commands = manager ? dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands()) : nullptr;
  OptionsCommandHooks hooks = MainFrameOptionsHooks(app.options, frame, commands);
  hooks.interpolationType = [] { return InterpolationTypeInForce(); };
  hooks.applyInterpolationType = ApplyInterpolationType;
  return hooks;
}

void ShowOptionsSheet(CMainFrame& frame, int page) {
  CQuorvelApp* app = CQuorvelApp::Get();
  if (!app) return;
  std::unique_ptr<IOptionCameraBar> bar;
  COptionsCommand command(app->options, EnvironmentOf(*app, frame, bar), HooksOf(*app, frame), &frame);
  if (command.ShowOptions(page) == kIdOk) {
    // The image protection in force follows IMG_PROTECT or the HumanErrorEnable switch.
    app->imageProtect = app->options.option.imgProtect != 0 || app->humanErrorEnable ? 1 : 0;
  }
  app->ApplyOptions();
}

void ShowConnectSettings(CMainFrame& frame, const std::string& caption) {
  CQuorvelApp* app = CQuorvelApp::Get();
  if (!app) return;
  std::unique_ptr<IOptionCameraBar> bar;
  COptionsCommand command(app->options, EnvironmentOf(*app, frame, bar), {}, &frame);
  command.ShowCameraConnectSettings(caption);
}

CZeloBar* RunningZeloBar() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  return frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
}

// The camera windows' synchronous-recording commands (EST, IRIG, QV-HUB, jd,QV): the dialog of
// the kind over the listed camera documents and the frame's active one.
template <typename Dialog>
void RegisterSyncRecDialog(DevDialog kind) {
  RegisterDevDialog(kind, [](const DevDialogRequest& r) {
    CQuorvelApp* app = CQuorvelApp::Get();
    CZeloBar* zeloBar = RunningZeloBar();
    if (!app || !zeloBar) return DevDialogResult{};
    CZeloBarSyncRecBar bar(*zeloBar);
    CSyncRecDocCameras cameras;
    Dialog dialog(bar, cameras, r.docs, r.doc, app->options.ioSignal, r.parent);
    DevDialogResult result;
    result.code = dialog.DoModal();
    return result;
  });
}

void RegisterSyncRecDialogs() {
  RegisterSyncRecDialog<CSyncRecSetExtDlg>(DevDialog::SyncRecExt);
  RegisterSyncRecDialog<CSyncRecSetIRIGDlg>(DevDialog::SyncRecIrig);
  RegisterSyncRecDialog<CSyncRecSetQvHubDlg>(DevDialog::SyncRecQvHub);
  RegisterSyncRecDialog<CSyncRecSetJdQvDlg>(DevDialog::SyncRecJdQv);
}

// The camera windows' "Default Setting" and "Custom Setting" commands.
void RegisterSyncSettingDialogs() {
  RegisterDevDialog(DevDialog::SyncDefaultSetting, [](const DevDialogRequest& r) {
    CQuorvelApp* app = CQuorvelApp::Get();
    CZeloBar* zeloBar = RunningZeloBar();
    if (!app || !zeloBar) return DevDialogResult{};
    CZeloBarSyncRecBar bar(*zeloBar);
    CSyncDefaultSettingDlg dialog(bar, app->options.optionsPath, r.parent);
    DevDialogResult result;
    result.code = dialog.DoModal();
    return result;
  });
  RegisterDevDialog(DevDialog::UserCustomSetting, [](const DevDialogRequest& r) {
    CQuorvelApp* app = CQuorvelApp::Get();
    CZeloBar* zeloBar = RunningZeloBar();
    if (!app || !zeloBar) return DevDialogResult{};
    AppOptions& options = app->options;
    options.userSettings.resize(AppOptions::kUserSettingCount);
    std::vector<UserCustomSetting*> records;
    for (UserCustomSetting& record : options.userSettings) records.push_back(&record);
    CZeloBarSyncRecBar bar(*zeloBar);
    CSyncRecDocCameras cameras;
    CUserCustomSettingDlg dialog(bar, r.docs, records, options.ioSignal.userSet, r.parent);
    dialog.readCameras = &cameras;
    dialog.activeDoc = r.doc;
    DevDialogResult result;
    result.code = dialog.DoModal();
    return result;
  });
  RegisterSyncRecDialogs();
}

}  // namespace

void RegisterOptionSheets() {
  RegisterSyncSettingDialogs();
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CDocManager* manager = CDocManager::Get()) AttachOptionSheetsToMainFrame(*manager, frame);
  });
}

void AttachOptionSheetsToMainFrame(CDocManager& manager, CMainFrame& frame) {
  if (auto* commands = dynamic_cast<CApplicationCommands*>(manager.ApplicationCommands())) {
    commands->openOptionsSheet = [&frame](int page) { ShowOptionsSheet(frame, page); };
    commands->cameraConnectSettings = [&frame](const std::string& caption) { ShowConnectSettings(frame, caption); };
  }
  if (auto* frameCommands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands())) {
    frameCommands->openOptionsSheet = [&frame](int page) { ShowOptionsSheet(frame, page); };
  }
}

}  // namespace pelmora
