// The VOKA Eye document's template (index 0: CV4Doc, CV4ChildFrame, CV4View) and the hosts of
// the document and its frame over the program's windows. The hosts look the windows up at each
// call, so they serve whatever main frame and bar the program has at the time.

#include "pelmora/app/wiring/V4Documents.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/V4View.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/ExposureViews.h"
#include "platform/window/MessageBox.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {

namespace {

CZeloBar* V4Bar() {
  CMainFrame* main = DocMainFrame();
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

CCamCtrl2* V4CameraList() {
  CMainFrame* main = DocMainFrame();
  return main ? dynamic_cast<CCamCtrl2*>(main->CamCtrl()) : nullptr;
}

}  // namespace

DocKind V4DocKind() {
  DocKind kind;
  kind.createDocument = [] { return CV4Doc::CreateObject(); };
  kind.createFrame = [] { return CV4ChildFrame::CreateObject(); };
  kind.createView = [] { return CV4View::CreateObject(); };
  return kind;
}

void InstallV4Hosts() {
  V4DocHosts& doc = CurrentV4DocHosts();
  doc.liveDisplay = [] {
    AppOptions* options = DocOptions();
    return !options || options->liveDisplay;
  };
  doc.exposureColour = ConvertExposureInPlace;
  // The main frame watches the free space where the save goes.
  doc.watchSaveDrive = [](const std::string& path) {
    IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
    const size_t last = path.find_last_of("/\\");
    if (frame && last != std::string::npos) frame->WatchDownloadFolder(path.substr(0, last));
  };
  // The slider is the active window's: the position of a camera behind it stays its own.
  doc.showPosition = [](CV4Doc& shown, int32_t frame) {
    if (CMainFrame* main = DocMainFrame(); main && shown.IsActiveInFrame()) main->SetSliderPos(0, frame);
  };
  // The newest frame asked for while a request waited goes to the active document once the
  // running request has returned.
  doc.postNewestFrame = [](int32_t frame) {
    QTimer::singleShot(0, [frame] {
      CMainFrame* main = DocMainFrame();
      if (CLuvexDoc* active = main ? main->GetActiveDoc() : nullptr) active->SetCurrentPos(FramePos{0, frame});
    });
  };
  doc.setViewArmIcon = [](int icon) {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->SetControlIcon(1042, icon);
  };
  doc.setPlayIcons = [](int play, int reverse) {
    if (CToolBarjd* bar = PlaybackToolBar()) {
      bar->SetControlIcon(1037, play);
      bar->SetControlIcon(1112, reverse);
    }
  };
  doc.refreshListRow = [](CV4Doc& d) {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(d);
  };
  doc.endWaitCursor = [] {
    if (CMainFrame* main = DocMainFrame()) main->EndWaitCursor();
  };
  doc.postToFrame = [](CV4Doc& d, platform::window::UINT message, platform::window::WPARAM wParam,
                       platform::window::LPARAM lParam) {
    CZeloBar* bar = V4Bar();
    ICameraChildFrame* frame = bar && bar->Hosts().frameOf ? bar->Hosts().frameOf(d) : nullptr;
    return frame != nullptr && frame->PostFrameMessage(message, wParam, lParam);
  };
  doc.commandLocked = [] {
    CZeloBar* bar = V4Bar();
    return bar && bar->AreControlsLocked();
  };
  // The options' colours of the camera states (section COLOR), as the other cameras show them.
  doc.stateColours = [](const std::string& state, std::array<uint32_t, 5>& colours) {
    const AppOptions* options = DocOptions();
    std::array<ColorRef, 5> set{};
    if (options == nullptr || !GetTypeColours(options->modeColors, state, set)) return false;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = set[i];
    return true;
  };

  V4FrameHosts& frame = CurrentV4FrameHosts();
  frame.controlsLocked = doc.commandLocked;
  frame.viewAll = [] {
    CZeloBar* bar = V4Bar();
    return bar && bar->ViewAll() ? 1 : 0;
  };
  frame.armAll = [] {
    CZeloBar* bar = V4Bar();
    return bar ? bar->ArmAll() : 0;
  };
  frame.recAll = [] {
    CZeloBar* bar = V4Bar();
    return bar ? bar->RecAll() : 0;
  };
  frame.isDownloading = [] {
    CZeloBar* bar = V4Bar();
    return bar && bar->IsPlanActive();
  };
  // The report moves the bar's download on.
  frame.reportDownloadStep = [](CV4Doc& d) {
    CZeloBar* bar = V4Bar();
    if (!bar) return;
    CMultiDloadMsg* report = bar->MakeMultiDloadMsg(&d, 6);
    if (!bar->Window().post(cambar::kMsgMultiDownload, reinterpret_cast<platform::window::WPARAM>(report), 0))
      delete report;
  };
  // The camera's row in the bar's grid and the bar's follow-up of the camera's new mode.
  frame.noteDocState = [](CV4Doc& d) {
    CZeloBar* bar = V4Bar();
    if (!bar) return;
    bar->UpdateGridCamera(&d);
    bar->OnCameraModeChanged(&d);
  };
  frame.updateDocStates = [] {
    if (CZeloBar* bar = V4Bar()) bar->UpdateDocStates(nullptr);
  };
  frame.docKind = [](CV4Doc& d) {
    CZeloBar* bar = V4Bar();
    return bar ? bar->ComputeListIconState(d.GetDocKind(), &d) : d.GetDocKind();
  };
  frame.clearSlider = [] {
    CMainFrame* main = DocMainFrame();
    if (auto* bar = main ? dynamic_cast<CToolBarjd*>(main->ToolBar()) : nullptr) {
      bar->SetSliderRange(0, 0, 0, 0);
      bar->SetSliderSubRange(FramePos{0, 0}, FramePos{0, 0});
    }
  };
  frame.connectedCameras = [] {
    std::vector<CDevCtlDoc*> docs, connected;
    if (CZeloBar* bar = V4Bar()) bar->GetCameraDocs(docs);
    for (CDevCtlDoc* d : docs)
      if (d != nullptr && d->IsCameraConnected()) connected.push_back(d);
    return connected;
  };
  frame.enableBlackBalance = [](bool on) {
    if (CCamCtrl2* list = V4CameraList()) list->EnableBlackBalance(on);
  };
  frame.enableSensorGain = [](bool on) {
    if (CCamCtrl2* list = V4CameraList()) list->EnableSensorGain(on);
  };
  frame.sensorGainCombo = []() -> QComboBox* {
    CCamCtrl2* list = V4CameraList();
    return list ? qobject_cast<QComboBox*>(list->Control(CCamCtrl2::kSensorGainId)) : nullptr;
  };
  frame.selectSensorGain = [](int index) {
    CCamCtrl2* list = V4CameraList();
    if (auto* combo = list ? qobject_cast<QComboBox*>(list->Control(CCamCtrl2::kSensorGainId)) : nullptr) {
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(index);
    }
  };
  frame.refreshSensorGainWindow = [] {
    CMainFrame* main = DocMainFrame();
    if (ISensorGainWindow* window = main ? main->SensorGainWindow() : nullptr) window->Refresh();
  };
  frame.checkSameSettings = &CZeloBar::CheckSameSettings;
  frame.runCustomShutter = [](std::vector<CDevCtlDoc*>& docs) {
    CCustomShtDlg dialog(docs);
    return dialog.DoModal() == platform::window::IDOK;
  };
  frame.runCustomTrigger = [](CV4Doc& d, CV4ChildFrame& f) {
    CV4CustomTrgDlg dialog(&d, 0, &f);
    return dialog.DoModal();
  };
  frame.message = [](const std::string& text) { platform::window::messageBox(text); };
  frame.frameOf = [](CDevCtlDoc& d) -> ICameraChildFrame* {
    CZeloBar* bar = V4Bar();
    return bar && bar->Hosts().frameOf ? bar->Hosts().frameOf(d) : nullptr;
  };
}

bool RegisterV4Documents(CDocManager& manager) {
  InstallV4Hosts();
  return manager.SetDocumentKind(kTmplV4, V4DocKind());
}

}  // namespace pelmora
