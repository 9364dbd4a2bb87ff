#include "pelmora/app/wiring/DevDocAppHost.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <memory>

#include "pelmora/camdocs/camsel/CamSelSettings.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/app/wiring/DocumentOpen.h"
#include "pelmora/app/wiring/OpenCameraProgram.h"

namespace pelmora {

namespace {

struct DdaInstalled {
  std::unique_ptr<DevDocAppAdapter> adapter;
  QMetaObject::Connection frameClosing;
  QMetaObject::Connection frameGone;
};

DdaInstalled& DdaState() {
  static DdaInstalled state;
  return state;
}

const AppOptions* DdaOptions() {
  const CQuorvelApp* app = CQuorvelApp::Get();
  return app ? &app->options : nullptr;
}

constexpr int kStrEveryCameraDetached = 4463;

// The camera document templates, closed when no other close of the cameras is set.
constexpr int kDdaCameraTemplates[] = {kTmplZelo, kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2, kTmplV4, kTmplWK1};

}  // namespace

std::string DevDocAppAdapter::OptionsFilePath() const {
  const AppOptions* o = DdaOptions();
  return o && !o->optionsPath.empty() ? o->optionsPath : pelmora::OptionsFilePath();
}

std::string DevDocAppAdapter::CameraTablePath() const { return CurrentCamSelSettings().cameraTablePath; }

std::string DevDocAppAdapter::LowLightJdText() const {
  const AppOptions* o = DdaOptions();
  return o ? o->zelo.lowLightJd : std::string("100pps");
}

bool DevDocAppAdapter::FrameRatePriority() const {
  const AppOptions* o = DdaOptions();
  return o == nullptr || o->option.frameRatePriority != 0;
}

int DevDocAppAdapter::SuperimposeFontSize() const {
  const AppOptions* o = DdaOptions();
  return o ? o->conversion.siFontSizeType : 0;
}

// The QV cameras' live interval (server value 1801) is their live polling rate.
int DevDocAppAdapter::LiveIntervalOption() const {
  const AppOptions* o = DdaOptions();
  return o ? o->zelo.livePolingRateQv : -1;
}

int DevDocAppAdapter::LiveSampleCount() const {
  const AppOptions* o = DdaOptions();
  return o ? o->program.autoLivePrateCount : -1;
}

int DevDocAppAdapter::LivePercentage() const {
  const AppOptions* o = DdaOptions();
  return o ? o->program.autoLivePrateCoeff : 100;
}

bool DevDocAppAdapter::LiveAdapt() const {
  const AppOptions* o = DdaOptions();
  return o && o->program.autoLivePrate != 0;
}

bool DevDocAppAdapter::LiveStatistics() const {
  const AppOptions* o = DdaOptions();
  return o && o->debug.debugLiveSpeed != 0;
}

bool DevDocAppAdapter::NoticePopUp() const {
  const AppOptions* o = DdaOptions();
  return o && o->option.warningTimelyDisp != 0;
}

void DevDocAppAdapter::SetNoticePoppedUp() {
  // The log stays shown at the next start, as when the bar pops it up itself.
  if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.option.warningDispEnable = 1;
}

bool DevDocAppAdapter::IsOpenAfterDownload() const {
  const AppOptions* o = DdaOptions();
  return o && o->zelo.dloadedOpen != 0;
}

void DevDocAppAdapter::CloseAllCameras() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        CDocManager* manager = CDocManager::Get();
        if (manager == nullptr) return;
        // The bar closes its cameras before their documents go, as Close All has it: closing
        // only the documents left the cameras connected with no window, and the search that
        // follows their disconnection (after a confirmed camera configuration) never started.
        if (manager->closeCamerasForCloseAll) {
          manager->closeCamerasForCloseAll();
          return;
        }
        if (manager->closeCameraDocuments) {
          manager->closeCameraDocuments();
          return;
        }
        for (int index : kDdaCameraTemplates)
          if (CDocTemplate* docTemplate = manager->GetTemplate(index);
              docTemplate && manager->IndexOfTemplate(docTemplate) == index)
            manager->CloseTemplateDocuments(docTemplate);
      },
      Qt::QueuedConnection);
}

void DevDocAppAdapter::DetachEveryCamera() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [frame = frame_] {
        CDocManager* manager = CDocManager::Get();
        if (manager == nullptr || !manager->DetachEveryCamera()) return;
        if (frame) frame->ShowStatusText(LoadString(kStrEveryCameraDetached));
      },
      Qt::QueuedConnection);
}

CLuvexDoc* DevDocAppAdapter::OpenRecordedFile(const std::string& path, bool show,
                                              const RecordingOrientation& orientation) {
  COpenCameraProgram* program = CurrentOpenCamera();
  if (program == nullptr) return nullptr;
  RecordedFileRequest request;
  request.path = path;
  request.visible = show;
  request.hasOrientation = true;
  request.orientation = orientation;
  return program->Documents().OpenRecordedFile(request);
}

bool DevDocAppAdapter::LoadRecFile(const std::string& path) { return recFile_.Load(path); }

std::vector<CZeloParam> DevDocAppAdapter::RecFileEntries() const { return recFile_.records; }

FcOptionSource DevDocAppAdapter::ConversionDefaults() const {
  FcOptionSource defaults;
  const AppOptions* o = DdaOptions();
  if (o == nullptr) return defaults;
  const ConversionSettings& c = o->conversion;
  defaults.typeRecord = c.fcSave;
  defaults.outputKind = c.fcSave.type;
  defaults.siType = c.siType;
  defaults.siFrameType = c.siFrameType;
  defaults.siComment = c.siRecComment;
  defaults.siCommentPos = c.spiCommentPosition;
  for (size_t i = 0; i < defaults.siItems.size(); ++i)
    defaults.siItems[i] = static_cast<uint8_t>(c.spi.GetValue(static_cast<int>(i)));
  defaults.siImageSwitch = c.spiImgSet;
  defaults.siImageFile = c.spiImgFilename;
  defaults.siImageSize = c.spiImgSize;
  defaults.siImageWidthS = c.spiImgSWidth;
  defaults.siImageWidthM = c.spiImgMWidth;
  defaults.siImageWidthL = c.spiImgLWidth;
  defaults.siImagePos = c.spiImgPosition;
  defaults.siImageOffset = c.spiImgCornorPt;
  return defaults;
}

void ClearDevDocApp() {
  DdaInstalled& state = DdaState();
  QObject::disconnect(state.frameClosing);
  QObject::disconnect(state.frameGone);
  DevDocHosts& hosts = CurrentDevDocHosts();
  if (state.adapter && hosts.app == state.adapter.get()) hosts.app = nullptr;
  state.adapter.reset();
}

void InstallDevDocApp(CMainFrame& frame) {
  ClearDevDocApp();
  DdaInstalled& state = DdaState();
  state.adapter = std::make_unique<DevDocAppAdapter>(&frame);
  state.frameClosing = QObject::connect(&frame, &CMainFrame::frameClosing, [] { ClearDevDocApp(); });
  state.frameGone = QObject::connect(&frame, &QObject::destroyed, [] { ClearDevDocApp(); });
  CurrentDevDocHosts().app = state.adapter.get();
}

void RegisterDevDocApp() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    InstallDevDocApp(frame);
  });
}

}  // namespace pelmora
