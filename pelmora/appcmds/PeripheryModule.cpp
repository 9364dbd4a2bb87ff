#include "pelmora/appcmds/PeripheryModule.h"

#include <QObject>

#include <memory>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/CommandBindings.h"
#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/appcmds/TimeZeroWindows.h"
#include "pelmora/appimages/SuperimposeImage.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/probes/GpuCheck.h"
#include "pelmora/probes/PcbIF.h"
#include "pelmora/saveimage/SaveImage.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr int kStringSuperimposeFailed = 258;

}  // namespace

void RegisterPeriphery() {
  ShellServices& services = shellServices();
  services.gpuProbe = std::make_shared<GpuProbe>();
  services.probeBoard = [] { return CPcbIF().Probe() == CPcbIF::kBoardPresent; };
  services.autoConvParam = std::shared_ptr<IAutoConvParam>(&AppParamFiles(), [](IAutoConvParam*) {});
  services.createSuperimposeImage = []() -> std::unique_ptr<ISuperimposeImage> {
    CQuorvelApp* app = CQuorvelApp::Get();
    if (!app) return nullptr;
    auto image = std::make_unique<CSuperimposeImage>(app->options.conversion);
    image->onLoadFailure = [] {
      pw::messageBox(LoadString(kStringSuperimposeFailed), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    };
    SetTheSuperimposeImage(image.get());
    return image;
  };
  InstallSaveImage();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CDocManager* manager = CDocManager::Get()) AttachPeripheryToMainFrame(*manager, frame);
  });
}

CApplicationCommands* AttachPeripheryToMainFrame(CDocManager& manager, CMainFrame& frame) {
  InstallSyncDisplay(manager);
  auto* commands = new CApplicationCommands(manager, &frame);
  manager.SetApplicationCommands(commands);
  QObject::connect(&frame, &QObject::destroyed, &manager, [&manager, commands] {
    if (manager.ApplicationCommands() == commands) manager.SetApplicationCommands(nullptr);
    delete commands;
  });
  CTimeZeroSetting& timeZero = commands->TimeZero();
  timeZero.createWindow = TimeZeroWindowFactory(timeZero, manager);
  timeZero.syncMembers = [](CLuvexDoc* sync) {
    auto* thumbnail = dynamic_cast<CThumbnailDoc*>(sync);
    return thumbnail ? thumbnail->Members() : std::vector<CLuvexDoc*>{};
  };
  timeZero.syncTakesValue = [](CLuvexDoc* sync, int64_t) {
    if (auto* thumbnail = dynamic_cast<CThumbnailDoc*>(sync)) thumbnail->RefreshRange();
  };
  // The document's graphs redraw after a change.
  timeZero.redrawGraphs = [](CLuvexDoc* doc) { RedrawDocumentGraphs({doc}); };
  BindMainFrameHooks(manager, frame);
  if (auto* frameCommands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands())) {
    frameCommands->loadSuperimposeImage = [&manager] {
      CSuperimposeImage* image = TheSuperimposeImage();
      AppOptions* options = manager.Options();
      if (image && options) image->LoadSuperimposeImage(options->conversion.spiImgFilename, true);
    };
  }
  return commands;
}

}  // namespace pelmora
