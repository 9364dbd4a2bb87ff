#include "pelmora/setdlg/FrameSettingFactory.h"

#include <QImage>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/FrameSettingDlg.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/setdlg/RecResetMsgDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

namespace {

CZeloBar* FsfBar() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

// The frame rate and size dialog a grid cell keeps open: the grid's refills of its record rows
// refresh it.
QPointer<CFrameSettingDlg>& FsfGridDialog() {
  static QPointer<CFrameSettingDlg> open;
  return open;
}

DevDialogResult FsfCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

QImage FsfFrameImage(CDevCtlDoc* doc) {
  const std::shared_ptr<platform::gdi::Bitmap> bitmap = doc ? doc->GetFrameBitmapShared() : nullptr;
  if (!bitmap || bitmap->dib().empty()) return {};
  const platform::gdi::Dib dib = bitmap->dib().convertTo(32);
  QImage image(dib.width(), dib.height(), QImage::Format_RGB32);
  for (int y = 0; y < dib.height(); ++y)
    std::memcpy(image.scanLine(y), dib.scanLine(y), static_cast<size_t>(dib.width()) * 4);
  return image;
}

void FsfInstallHosts() {
  FrameSettingHosts& h = CurrentFrameSettingHosts();
  h.jdGuiCompatible = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->options.jdGuiCompat;
  };
  h.sevenDecimals = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->sevenDecimalTimes;
  };
  h.liveEnabled = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return !app || app->options.liveDisplay;
  };
  h.liveWaitMs = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->options.zelo.cmodeImageWaitTime : 15000;
  };
  h.waitLock = [](bool on) {
    CQuorvelApp* app = CQuorvelApp::Get();
    if (CMainFrame* main = app ? app->MainFrame() : nullptr) on ? main->BeginWaitCursor() : main->EndWaitCursor();
  };
  h.startStopLive = [](CDevCtlDoc* doc, bool on) { return doc->StartStopLive(on) != 0; };
  // The view angle display shows the live image while the camera's frame-size change mode is on.
  h.setLiveViewMode = [](CDevCtlDoc* doc, const std::string& mode) { return doc->SetLiveViewMode(mode) != 0; };
  h.waitLiveImage = [](CDevCtlDoc* doc, int timeoutMs) { return doc->WaitLiveImage(timeoutMs); };
  h.liveImage = [](CDevCtlDoc* doc) { return FsfFrameImage(doc); };
  h.runWindowing = [](CDevCtlDoc* doc, QWidget* parent) { return FsRunWindowingDialog(doc, parent); };
  // The heads of a multi-head QV camera: their type from the camera table; a head runs mixed
  // while the bar holds heads of both types of its camera.
  h.headType = [](CDevCtlDoc* doc) { return FsTableHeadType(doc->m_tableEntry); };
  h.hasHeadMixture = HasHeadMixture;
  h.mixedHeads = [](CDevCtlDoc* doc) {
    CZeloBar* bar = FsfBar();
    std::vector<CDevCtlDoc*> docs;
    if (bar) bar->GetCameraDocs(docs);
    return HasHeadMixture(docs, doc->GetCidText());
  };
  h.mixPriority = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->options.zelo.mixPriority ? 1 : 0;
  };
  h.setMixPriority = [](int head) {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.zelo.mixPriority = head != 0;
  };
  // The frame dialog's variable-rate button toggles the switch the camera has now.
  h.toggleVariableRate = [](CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras, QWidget* parent) {
    return ToggleVariableRate(camera, cameras, camera->GetTrecSwitchText() != "ON", parent);
  };
}

// The custom frame dialog the V5 camera window opens: list = priority, "rate width height" of
// the custom frame, custom mode "ON"/"OFF", recording rate, recording size, record shutter.
DevDialogResult FsfRunCustomFrame(const DevDialogRequest& r) {
  std::vector<CDevCtlDoc*> docs = r.docs;
  if (docs.empty() && r.doc) docs.push_back(r.doc);
  auto item = [&r](size_t i) { return i < r.list.size() ? r.list[i] : std::string(); };
  const int priority = std::atoi(item(0).c_str()) != 0 ? 1 : 0;
  CustomFrameSetDlg dialog(priority, docs, r.option, r.parent);
  long rate = 0, width = 0, height = 0, openW = 0, openH = 0;
  std::istringstream(item(1)) >> rate >> width >> height;
  FsParseSize(item(4), openW, openH);
  dialog.SetCustomValues(static_cast<int32_t>(rate), static_cast<int32_t>(width), static_cast<int32_t>(height),
                         std::atoi(item(5).c_str()));
  dialog.SetOpeningState(item(2) == "ON" ? 1 : 0, static_cast<int32_t>(FsNumber(item(3))),
                         static_cast<int32_t>(openW), static_cast<int32_t>(openH));
  dialog.headPriority = FsMixPriority();
  // While it runs, the camera window that opened it hands it the camera's parameter notices.
  QPointer<CZeloV5ChildFrame> frame = dynamic_cast<CZeloV5ChildFrame*>(r.parent);
  if (frame) {
    frame->m_pCustomRateSizeDlg = &dialog;
    frame->m_customRateSizeReload = [&dialog] { dialog.Reload(); };
  }
  DevDialogResult result = FsfCode(dialog.DoModal());
  if (frame) {
    frame->m_pCustomRateSizeDlg = nullptr;
    frame->m_customRateSizeReload = nullptr;
  }
  result.value = dialog.priority;
  result.text = FormatText("%d %d %d", dialog.customRate, dialog.customWidth, dialog.customHeight);
  return result;
}

}  // namespace

void RegisterFrameSettingDialogs() {
  FsfInstallHosts();
  CurrentCameraGridHosts().refreshFrameSettingDialog = [] {
    if (CFrameSettingDlg* open = FsfGridDialog()) open->Refresh();
  };
  RegisterDevDialog(DevDialog::CustomFrame, FsfRunCustomFrame);
  RegisterDevDialog(DevDialog::RecReset, [](const DevDialogRequest& r) {
    CRecResetMsgDlg dialog(r.doc, r.parent);
    return FsfCode(dialog.DoModal());
  });
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text == "CFrameSettingDlg" || r.text == "CFrameSettingWKDlg" || r.text == "CFrameSettingV4Dlg") {
      std::unique_ptr<CFrameSettingDlg> dialog;
      if (r.text == "CFrameSettingV4Dlg") dialog = std::make_unique<CFrameSettingV4Dlg>(r.option, r.extra, r.docs, r.parent);
      else if (r.text == "CFrameSettingWKDlg") dialog = std::make_unique<CFrameSettingWKDlg>(r.option, r.extra, r.docs, r.parent);
      else dialog = std::make_unique<CFrameSettingDlg>(r.option, r.extra, r.docs, r.parent);
      FsfGridDialog() = dialog.get();
      const int code = dialog->DoModal();
      FsfGridDialog() = nullptr;
      return FsfCode(code);
    }
    if (r.text == "CRecRateVariableDlg") {
      CRecRateVariableDlg dialog(r.doc, r.extra, r.parent);
      return FsfCode(dialog.DoModal());
    }
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
