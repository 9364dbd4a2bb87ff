// CZeloV5ChildFrame: construction, the frame's own window messages, close and destroy, the
// control bar's connection events, detach and the frame set-up after connection.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"

#include <QCloseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowTarget.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kV5fStringSettingParameters = 12;
constexpr int kV5fStringPcLocked = 193;

}  // namespace

ZeloV5FrameHosts& CurrentZeloV5FrameHosts() {
  static ZeloV5FrameHosts hosts;
  return hosts;
}

namespace v5frame {

AppOptions& V5Options() {
  static AppOptions defaults;
  AppOptions* options = DocOptions();
  return options ? *options : defaults;
}

std::string Text(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

std::string Fill(const std::string& format, const std::string& a, const std::string& b) {
  std::string out;
  int field = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += field++ == 0 ? a : b;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string FillNumber(const std::string& format, long number) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      out += std::to_string(number);
      ++i;
    } else if (format[i] == '%' && i + 2 < format.size() && format[i + 1] == 'l' && format[i + 2] == 'd') {
      out += std::to_string(number);
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace v5frame

using namespace v5frame;

CZeloV5ChildFrame::CZeloV5ChildFrame(QWidget* parent) : CDevCtrlChildFrame(parent) {
  // The frame's messages go through its own map first (derived frames extend it).
  m_target = std::make_unique<pw::WindowTarget>(
      [this](pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) { return OnV5Message(message, wParam, lParam); });
  RegisterV5Commands();
}

CZeloV5ChildFrame::~CZeloV5ChildFrame() {
  OnDestroyFrame();
  // The open Detail settings dialog goes with the frame (the base deletes m_pCustomFrameWnd).
  m_target.reset();
}

void CZeloV5ChildFrame::closeEvent(QCloseEvent* event) {
  OnCloseFrame();
  CDevCtrlChildFrame::closeEvent(event);
}

CZeloV5Doc* CZeloV5ChildFrame::GetV5Doc() const { return dynamic_cast<CZeloV5Doc*>(GetDevDoc()); }

void CZeloV5ChildFrame::ActivateFrame() {
  CDevCtrlChildFrame::ActivateFrame();
  showMaximized();
}

bool CZeloV5ChildFrame::IsFrameOfSameKind(const QWidget* window) const {
  return dynamic_cast<const CZeloV5ChildFrame*>(window) != nullptr;
}

void CZeloV5ChildFrame::SetEventMarkDisplay(bool on) {
  V5Options().program.dspEvtMk = on ? 1 : 0;
  CZeloV5Doc* doc = GetV5Doc();
  // The camera redraws the current frame with or without its event marks.
  if (doc && !doc->IsMemoryEmpty()) doc->SendPlayPosition(doc->GetCurrentPos());
}

void CZeloV5ChildFrame::BeginWait() {
  if (IDevFrameMain* main = V5DevMain()) main->BeginWaitCursor();
}

void CZeloV5ChildFrame::EndWait() {
  if (IDevFrameMain* main = V5DevMain()) main->EndWaitCursor();
}

// --- window messages ---

CZeloV5ChildFrame::LRESULT CZeloV5ChildFrame::OnV5Message(UINT message, WPARAM wParam, LPARAM lParam) {
  CZeloV5Doc* doc = GetV5Doc();
  switch (message) {
    case kMsgFrameChanged: {
      if (!doc || doc->Views().empty()) return 0;
      if (doc->blockList.kind == 2) return 0;
      const FramePos pos{0, static_cast<int32_t>(lParam)};
      if (IZeloV5FrameMain* main = V5Main()) main->SetSliderPos(pos);
      doc->SetCurrentPosQuiet(pos);
      return 0;
    }
    case kMsgBusyRefresh:
      if (doc) {
        m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
        doc->m_bPrevMemoryEmpty = m_bCamBusy;
      }
      return 0;
    case kMsgSegmentFrameChanged: {
      if (!doc) return 0;
      if (IZeloV5FrameBar* bar = V5Bar()) bar->UpdateDocLists(doc);
      const FramePos pos{static_cast<int16_t>(wParam), static_cast<int32_t>(lParam)};
      if (!doc->Views().empty() && doc->blockList.kind == 2) {
        if (IZeloV5FrameMain* main = V5Main()) main->SetSliderPos(pos);
        doc->SetCurrentPosQuiet(pos);
      }
      RefreshDetailSettings();
      if (m_detailSink) m_detailSink(message, wParam, lParam);
      return 0;
    }
    case kMsgParameterChanged: {
      const LRESULT result = OnFrameMessage(message, wParam, lParam);
      if (m_detailSink) m_detailSink(message, wParam, lParam);
      if (m_pCustomRateSizeDlg && m_customRateSizeReload) m_customRateSizeReload();
      return result;
    }
    case kMsgPcLocked:
      if (IZeloV5FrameMain* main = V5Main(); main && main->TakePcLockedMark()) {
        pw::messageBox(Text(kV5fStringPcLocked, "PC is locked. "), {}, pw::MB_OK, this);
        EndWait();
      }
      return 0;
    default:
      return OnFrameMessage(message, wParam, lParam);
  }
}

void CZeloV5ChildFrame::PostPlayStateMsg(WPARAM wParam, LPARAM lParam) {
  const auto low = static_cast<int16_t>(wParam & 0xFFFF);
  PostFrameMessage(kMsgLiveImage, static_cast<WPARAM>(static_cast<intptr_t>(low)), lParam);
}

void CZeloV5ChildFrame::OnStatusRefreshed() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
  doc->m_bPrevMemoryEmpty = m_bCamBusy;
  EndWait();
  OnV5Message(kMsgCameraModeChanged, doc->m_nNode, 0);
}

void CZeloV5ChildFrame::EnableBarSelectors(bool enable) {
  if (!V5Main()) return;
  LockPlaybackControls(enable);
  EnableDetailControl(enable);
}

// --- close and destroy ---

void CZeloV5ChildFrame::OnCloseFrame() {
  if (CZeloV5Doc* doc = GetV5Doc()) {
    doc->CancelCommandWait();
    if (doc->GetConnectedCameraCount() > 0) m_bCamBusy = 1;
  }
}

void CZeloV5ChildFrame::OnDestroyFrame() {
  m_bCamBusy = 1;
  CloseProgressDlg();
  if (CZeloV5Doc* doc = GetV5Doc()) doc->CancelCommandWait();
  RefreshCameraControls();
}

// --- the control bar's connection events ---

void CZeloV5ChildFrame::ApplyStateColors(CDevCtlDoc* doc, const std::string& state) {
  ZeloV5StateColors colors{};
  IZeloV5FrameApp* app = V5App();
  if (!(app && app->FindStateColors(state, colors))) {
    // The document keeps its default colours behind the current ones.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = doc->listColors[i + colors.size()];
  }
  for (size_t i = 0; i < colors.size(); ++i) doc->listColors[i] = colors[i];
}

void CZeloV5ChildFrame::OnConnected(int, LPARAM) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  ulvo::DebugOutput("CZeloV5ChildFrame::OnConnected --->> CID[%s]/CameraHead[%s]\n", doc->GetCidText().c_str(),
                    doc->GetHeadNumberLabel().c_str());
  if (!doc->IsCameraConnected()) return;
  doc->RefreshCameraState();
  doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
  if (IZeloV5FrameBar* bar = V5Bar()) bar->UpdateDocStates(doc);
}

void CZeloV5ChildFrame::OnDisconnected(int, LPARAM) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  doc->CancelCommandWait();
  doc->SetStateText("Detached");
  ulvo::DebugOutput("CZeloV5ChildFrame::OnDisconnected --->> CID[%s]/CameraHead[%s]\n", doc->GetCidText().c_str(),
                    doc->GetHeadNumberLabel().c_str());
  ApplyStateColors(doc, "Detached");
  if (IZeloV5FrameBar* bar = V5Bar()) {
    doc->m_nStatusCode = bar->EvaluateDocState(doc);
    bar->UpdateDocumentState(doc);
    bar->UpdateDocLists(doc);
  }
  doc->SetSetUpComplete(false);
}

int CZeloV5ChildFrame::DetachCamera() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return 0;
  m_bCamBusy = 1;
  if (doc->IsCameraConnected()) {
    if (IZeloV5FrameMain* main = V5Main()) main->ResetSlider();
  }
  UpdatePlayBar(false);
  doc->CancelCommandWait();
  doc->SetStateText("Detached");
  ApplyStateColors(doc, "Detached");
  if (IZeloV5FrameBar* bar = V5Bar()) {
    bar->UpdateDocStates(nullptr);
    bar->UpdateDocLists(doc);
  }
  if (doc->m_bAeAreaDlgShown) doc->HideAEAreaDialog();
  IDevFrameMain* main = V5DevMain();
  EnableCommandWindow(0, main ? main->Window() : nullptr, false);
  if (main) main->CloseMessageWindow();
  return 1;
}

int CZeloV5ChildFrame::InitCameraFrame() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return 0;
  IZeloV5FrameBar* bar = V5Bar();
  IDevFrameMain* devMain = V5DevMain();
  const AppOptions& options = V5Options();
  // 1-2.
  if (IZeloV5FrameMain* main = V5Main()) main->ResetSlider();
  if (devMain) {
    devMain->ShowMessageWindow(
        Fill(Text(kV5fStringSettingParameters, "Setting parameters to '%s' ..."), doc->GetDisplayName()));
  }
  // 3-4. Multi-head cameras: their channel records and the head's display number.
  if (doc->IsSplitDisplayCamera()) {
    doc->RefreshPoInfo();
    doc->RefreshCamInfo();
    if (doc->GetTableExtraText().empty()) {
      int number = 0;
      IZeloV5FrameApp* app = V5App();
      if (app && app->FindHeadDisplayNumber(*doc, doc->GetHeadNumberLabel(), number)) {
        doc->SetTableExtraText(std::to_string(number));
      }
    }
  }
  // 5. The document's settings, in this order.
  doc->RefreshShutterInfo();
  doc->IsCustomShutterValid();
  doc->LoadSettingParams();
  doc->RefreshCameraFilter();
  doc->UpdatePlayTriggerMode(doc->GetPlayTriggerSelectText());
  doc->RefreshBlockInfo();
  doc->RefreshCameraState();
  doc->ApplyLiveIntervalOption();
  // 6. The live image.
  if (!options.liveDisplay) {
    doc->ReloadVideoSetting();
    PostFrameMessage(kMsgLiveImage, 0, -1);
  } else if (options.debug.initLiveRedraw != 0) {
    doc->SetPkvdLive(true, false);
    if (doc->SetPkvdLive(false, false) == 1) {
      doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
      if (!doc->IsCameraConnected()) {
        doc->SetStateText("Detached");
        ApplyStateColors(doc, "Detached");
      }
      if (bar) {
        doc->m_nStatusCode = bar->EvaluateDocState(doc);
        bar->UpdateDocStates(nullptr);
      }
    }
  }
  // 7-8.
  m_nSegmentCount = doc->GetSegmentCount();
  m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
  doc->m_nCurSegment = doc->GetCurrentSegment();
  doc->m_bPrevMemoryEmpty = m_bCamBusy;
  m_errorTexts.clear();
  doc->SetSetUpComplete(true);
  m_nSegmentInfo = doc->FindRateMultiplierIndex(m_nSegmentCount);
  if (bar) bar->UpdateDocLists(doc);
  if (devMain) devMain->CloseMessageWindow();
  return 1;
}

// --- small overrides ---

int CZeloV5ChildFrame::WaitSameCameraReady() {
  IZeloV5FrameBar* bar = V5Bar();
  CZeloV5Doc* doc = GetV5Doc();
  return bar && doc ? bar->WaitSameCameraReady(doc) : 1;
}

void CZeloV5ChildFrame::NoteCameraModeStep() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  if (doc->IsStateView()) doc->NoteModeStep(32);
  if (doc->IsStateReady()) doc->NoteModeStep(64);
}

CDevCtlDoc* CZeloV5ChildFrame::GetDocumentOfNode(int) { return GetDevDoc(); }

void CZeloV5ChildFrame::GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc) {
  if (doc) doc->SetCurrentFramePosition(pos);
}

void CZeloV5ChildFrame::UpdateCameraState() {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  if (doc && bar) doc->m_nStatusCode = bar->EvaluateDocState(doc);
}

void CZeloV5ChildFrame::GetLowLightRateKinds(int& recordingItem, int& playbackItem) {
  recordingItem = 24;
  playbackItem = 24;
}

}  // namespace pelmora
