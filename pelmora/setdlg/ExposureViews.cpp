#include "pelmora/setdlg/ExposureViews.h"

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/ExposureBars.h"
#include "pelmora/setdlg/ExposureColorParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

std::atomic<CExposureColorParam*> currentExposureParam{nullptr};

constexpr int kOverExposureMode = 1;
constexpr int kThumbnailDocType = 9;  // the sync display's document

bool ExposureSyncDisplayOpen() {
  CDocManager* manager = CDocManager::Get();
  if (manager == nullptr) return false;
  for (CLuvexDoc* doc : manager->AllDocuments()) {
    if (doc->GetDocType() == kThumbnailDocType) return true;
  }
  return false;
}

std::string ExposureOptionsPath() {
  CQuorvelApp* app = CQuorvelApp::Get();
  if (app == nullptr) return {};
  return app->options.optionsPath.empty() ? OptionsFilePath() : app->options.optionsPath;
}

ExposureBarHosts MainFrameExposureHosts() {
  ExposureBarHosts hosts;
  hosts.optionsPath = ExposureOptionsPath();
  hosts.threshold = &OverExposureThreshold();
  hosts.canAdjust = [] {
    CMainFrame* frame = GetMainFrame();
    CLuvexDoc* active = frame ? frame->GetActiveDoc() : nullptr;
    if (active != nullptr && active->IsPlayActive()) return false;
    return !ExposureSyncDisplayOpen();
  };
  hosts.refreshActive = [] {
    CMainFrame* frame = GetMainFrame();
    CLuvexDoc* active = frame ? frame->GetActiveDoc() : nullptr;
    if (active != nullptr && active->exposureDisplay == kOverExposureMode) {
      active->SetExposureDisplay(kOverExposureMode);
    }
  };
  hosts.refreshAll = [] {
    CMainFrame* frame = GetMainFrame();
    CDocManager* manager = CDocManager::Get();
    if (manager == nullptr) return;
    if (frame) frame->BeginWaitCursor();
    for (CLuvexDoc* doc : manager->AllDocuments()) {
      if (doc->exposureDisplay == kOverExposureMode) doc->SetExposureDisplay(kOverExposureMode);
    }
    if (frame) frame->EndWaitCursor();
  };
  return hosts;
}

// The program's exposure colour bar publishes its parameters while it exists.
class ProgramExposureColorBar : public CExposureColorBar {
 public:
  using CExposureColorBar::CExposureColorBar;
  ~ProgramExposureColorBar() override {
    CExposureColorParam* mine = &Param();
    currentExposureParam.compare_exchange_strong(mine, nullptr);
  }
};

}  // namespace

CExposureColorParam* CurrentExposureColorParam() { return currentExposureParam.load(); }

void SetCurrentExposureColorParam(CExposureColorParam* param) { currentExposureParam.store(param); }

std::atomic<int>& OverExposureThreshold() {
  static std::atomic<int> threshold{kOverExposureDefaultThreshold};
  return threshold;
}

void ExposureColourBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride) {
  if (const CExposureColorParam* param = CurrentExposureColorParam()) {
    param->ConvertExposureColorBgr24(bits, width, height, stride);
  }
}

void OverExposureBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride) {
  if (const CExposureColorParam* param = CurrentExposureColorParam()) {
    param->ConvertOverExposureBgr24(bits, width, height, stride);
  }
}

void ConvertExposureInPlace(platform::gdi::Bitmap& bitmap, int mode) {
  const CExposureColorParam* param = CurrentExposureColorParam();
  if (param == nullptr) return;
  if (mode == 2) param->ConvertExposureColor_Fast(bitmap);
  else if (mode == 1) param->ConvertOverExposure_Fast(bitmap);
}

void InstallExposureConverters() {
  CurrentExposureDisplayConverter() = [](platform::gdi::BitmapPtr bitmap, int mode) {
    const CExposureColorParam* param = CurrentExposureColorParam();
    if (param == nullptr) return bitmap;
    if (mode == 2) return param->ConvertExposureColor(std::move(bitmap));
    if (mode == 1) return param->ConvertOverExposure(std::move(bitmap));
    return bitmap;
  };
}

void RegisterExposureBars() {
  InstallExposureConverters();
  auto& others = controlBarFactories().others;
  others[kBarOverExposure] = [](CMainFrame&) -> std::unique_ptr<CDialogBar> {
    auto bar = std::make_unique<COverExposureBar>(MainFrameExposureHosts());
    if (bar->Create() != 0) return nullptr;
    return bar;
  };
  others[kBarExposureColor] = [](CMainFrame&) -> std::unique_ptr<CDialogBar> {
    auto bar = std::make_unique<ProgramExposureColorBar>(MainFrameExposureHosts());
    if (bar->Create() != 0) return nullptr;
    SetCurrentExposureColorParam(&bar->Param());
    return bar;
  };
}

}  // namespace pelmora
