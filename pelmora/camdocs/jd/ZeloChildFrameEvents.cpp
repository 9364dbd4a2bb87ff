// CZeloChildFrame: the camera events the control bar posts to the frame (live image, frame and
// segment-frame changes, parameter changes, mode changes, the download step) and their packing.

#include <cstdlib>
#include <memory>
#include <string>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// Icons of the playback tool bar and its controls.
constexpr int kZfIconViewArmIdle = 206;
constexpr int kZfIconViewArmView = 217;
constexpr int kZfIconSyncIdle = 217;
constexpr int kZfControlViewArm = 1042;
constexpr int kZfControlSync = 1542;
// The recording frame size the live area follows.
constexpr int kZfParamLiveArea = 2004;

// Controls refreshed after a parameter change of the active camera, by parameter id. Negative
// entries are refreshes that are not a panel control.
enum ZfRefresh : int {
  kZfPlayRate = -1,
  kZfIIModeIcon = -2,
  kZfTimeBase = -3,
  kZfCounter = -4,
  kZfSliderPos = -5,
  kZfSliderRange = -6,
  kZfPlayRange = -7,
  kZfCurrentBlock = -8,
  kZfPlayFrame = -9,
};
struct ZfRefreshRow {
  int id;
  int controls[3];
};
constexpr ZfRefreshRow kZfRefreshTable[] = {
    {69, {1355, 2130}},   {2020, {1355, 2130}}, {2021, {1355, 2130}}, {2047, {1355, 2130}},
    {3024, {1355, 2130}}, {3025, {1355, 2130}}, {1025, {1352}},       {1070, {1352}},
    {1030, {kZfPlayRate}}, {1063, {1357}},      {1084, {kZfIIModeIcon}}, {2002, {1359}},
    {3002, {1359}},       {2010, {1360}},       {3011, {1360}},       {2013, {1356, 1365}},
    {2018, {1356, 1365}}, {2019, {1356, 1365}}, {2030, {1356, 1365}}, {2031, {1356, 1365}},
    {2032, {1356, 1365}}, {3023, {1356, 1365}}, {3034, {1356, 1365}}, {3035, {1356, 1365}},
    {3036, {1356, 1365}}, {2022, {1358}},       {3026, {1358}},       {2027, {1353, kZfTimeBase}},
    {3029, {1353, kZfTimeBase}}, {2028, {1354}}, {3030, {1354}},      {2041, {kZfCounter}},
    {3041, {kZfCounter}}, {2050, {1472}},       {2051, {1472}},       {2052, {1473}},
    {2053, {1473}},       {2054, {1478}},       {2055, {1478}},       {2063, {1567}},
    {3004, {kZfSliderPos}}, {3018, {kZfSliderRange}}, {3019, {kZfSliderRange}},
    {3037, {kZfPlayRange}}, {3046, {kZfPlayRange}}, {3044, {kZfCurrentBlock}},
    {3045, {kZfPlayFrame}}, {3050, {1505}},     {3051, {1505}},       {3052, {1507}},
    {3053, {1507}},       {3054, {1509}},
};

const ZfRefreshRow* ZfFindRefreshRow(int id) {
  for (const ZfRefreshRow& row : kZfRefreshTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

IZeloFrameBar* ZfBar() { return CurrentZeloFrameHosts().bar; }

// The live image of a LiveRedraw, valid while the control's event is being handed over. The
// control is a library of its own: its bitmaps are not known to this program's bitmap table, so
// such an image is copied into one of ours after its size is checked. Null for no image or one
// that does not hold together.
platform::gdi::BitmapPtr ZfTakeLiveImage(intptr_t handle) {
  namespace gdi = platform::gdi;
  if (handle == 0 || handle == -1) return nullptr;
  const auto* image = reinterpret_cast<const gdi::Bitmap*>(handle);
  const gdi::Dib& dib = image->dib();
  const int32_t w = dib.width();
  const int32_t h = dib.height();
  const int depth = dib.bitCount();
  if (w < 1 || h < 1 || w > CZeloDoc::kMaxLiveSide || h > CZeloDoc::kMaxLiveSide) return nullptr;
  if (depth != 8 && depth != 24 && depth != 32) return nullptr;
  if (dib.empty() || dib.sizeImage() != dib.stride() * static_cast<size_t>(h)) return nullptr;
  return std::make_unique<gdi::Bitmap>(gdi::Dib(dib));
}
IZeloFrameMain* ZfMain() { return CurrentZeloFrameHosts().main; }

// The recording of the window in front on the playback bar: its blocks, its event marks or time
// text, and in READY its range, play range and position.
void ZfShowRecording(CZeloDoc* doc, IZeloFrameMain* main) {
  main->SetSliderBlocks(doc->m_nRecordingKind, doc);
  main->UpdateCounterDisplay();
  if (doc->IsCompositeShown()) {
    main->SetSliderBlocks(2, doc);
  } else {
    doc->SetEventFramesText(doc->GetEventFrameText());
    main->SetSliderTimeText(doc->GetRecordTimeText());
  }
  if (doc->IsStateReady()) {
    FramePos current = doc->GetCurrentPos();
    current.block = static_cast<int16_t>(doc->GetPlayFrame());
    FramePos start, end;
    doc->ReadPlayRange(start, end);
    main->SetSliderRange(doc->GetFirstPos(), doc->GetLastPos());
    main->SetSliderSubRange(start, end);
    main->SetSliderPos(current);
  }
}

}  // namespace

// --- packing ---

namespace zeloframe {

void PackEvent(pw::UINT message, const ZeloFrameEvent& event, pw::WPARAM& wParam, pw::LPARAM& lParam) {
  const auto node = static_cast<uint16_t>(event.node);
  if (message == CZeloChildFrame::kMsgSegmentFrameChanged) {
    wParam = (static_cast<pw::WPARAM>(node) << 16) | static_cast<uint16_t>(event.segment);
  } else {
    wParam = node;
  }
  lParam = static_cast<pw::LPARAM>(event.value);
}

ZeloFrameEvent UnpackEvent(pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
  ZeloFrameEvent event;
  if (message == CZeloChildFrame::kMsgSegmentFrameChanged) {
    event.node = static_cast<uint16_t>((wParam >> 16) & 0xFFFF);
    event.segment = static_cast<int16_t>(wParam & 0xFFFF);
  } else if (message == CZeloChildFrame::kMsgLiveImage) {
    event.node = static_cast<int16_t>(wParam & 0xFFFF);
  } else {
    event.node = static_cast<uint16_t>(wParam & 0xFFFF);
  }
  event.value = static_cast<int32_t>(lParam);
  return event;
}

}  // namespace zeloframe

CZeloChildFrame::LRESULT CZeloChildFrame::OnZeloMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ZeloFrameEvent event = zeloframe::UnpackEvent(message, wParam, lParam);
  switch (message) {
    case kMsgFrameChanged:
      OnFrameChanged(event.node, event.value);
      return 0;
    case kMsgRefreshRequest:
      return 0;
    case kMsgSegmentFrameChanged:
      OnSegmentFrameChanged(event.node, event.segment, event.value);
      return 0;
    case kMsgIIInfo1:
    case kMsgIIInfo2:
      return OnIIInfoMessage(message, wParam, lParam);
    default:
      return OnFrameMessage(message, wParam, lParam);
  }
}

void CZeloChildFrame::PostLiveImage(int node, intptr_t bitmap, uint32_t stamp) {
  auto* doc = dynamic_cast<CZeloDoc*>(m_pLastDoc);
  int32_t timing = -1;
  if (doc) {
    auto* own = reinterpret_cast<platform::gdi::Bitmap*>(bitmap);
    if (platform::gdi::Bitmap::isBitmap(own)) {
      doc->DrawLiveImage(own);
    } else if (auto image = ZfTakeLiveImage(bitmap)) {
      doc->DrawLiveImage(image.get());
    }
    timing = doc->AddLiveRequest(static_cast<int32_t>(stamp));
  }
  pw::WPARAM wParam = 0;
  pw::LPARAM lParam = 0;
  zeloframe::PackEvent(kMsgLiveImage, ZeloFrameEvent{node, 0, timing}, wParam, lParam);
  PostFrameMessage(kMsgLiveImage, wParam, lParam);
}

void CZeloChildFrame::SetLiveBitmap(int node, intptr_t bitmap, uint32_t stamp) { PostLiveImage(node, bitmap, stamp); }

void CZeloChildFrame::PostFrameChanged(int node, int32_t frame) {
  pw::WPARAM wParam = 0;
  pw::LPARAM lParam = 0;
  zeloframe::PackEvent(kMsgFrameChanged, ZeloFrameEvent{node, 0, frame}, wParam, lParam);
  PostFrameMessage(kMsgFrameChanged, wParam, lParam);
}

void CZeloChildFrame::PostSegmentFrameChanged(int node, int segment, int32_t frame) {
  pw::WPARAM wParam = 0;
  pw::LPARAM lParam = 0;
  zeloframe::PackEvent(kMsgSegmentFrameChanged, ZeloFrameEvent{node, segment, frame}, wParam, lParam);
  PostFrameMessage(kMsgSegmentFrameChanged, wParam, lParam);
}

void CZeloChildFrame::AddCameraWarning(int node, int code, const std::string& text) { AddWarning(node, code, text); }

// --- live image and positions ---

CZeloChildFrame::LRESULT CZeloChildFrame::OnLiveImageMsg(WPARAM wParam, LPARAM lParam) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc) {
    m_pLastDoc = doc;
    doc->CheckLiveBitmapSize();
  }
  CDevCtrlChildFrame::OnLiveImageMsg(wParam, lParam);
  if (doc && m_bJumpPending) {
    m_bJumpPending = 0;
    if (IZeloFrameMain* main = ZfMain()) main->SetCurrentPosition(doc->GetCurrentPos());
  }
  return 0;
}

void CZeloChildFrame::OnFrameChanged(int, int32_t frame) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc || !IsActiveDoc() || doc->m_nRecordingKind == 2) return;
  const FramePos pos{0, frame};
  if (IZeloFrameMain* main = ZfMain()) main->SetSliderPos(pos);
  doc->SetCurrentPosAndSync(pos, false);
}

void CZeloChildFrame::OnSegmentFrameChanged(int node, int segment, int32_t frame) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  if (IZeloFrameBar* bar = ZfBar()) bar->UpdateDocLists(doc);
  if (!IsActiveDoc()) return;
  const FramePos pos{static_cast<int16_t>(segment), frame};
  if (doc->m_nRecordingKind == 2) {
    if (IZeloFrameMain* main = ZfMain()) main->SetSliderPos(pos);
    doc->SetCurrentPosAndSync(pos, true);
  }
  if (m_detailSink) {
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    zeloframe::PackEvent(kMsgSegmentFrameChanged, ZeloFrameEvent{node, segment, frame}, wParam, lParam);
    m_detailSink(kMsgSegmentFrameChanged, wParam, lParam);
  }
}

FramePos CZeloChildFrame::ShowFrameAt(CLuvexDoc* document, const FramePos& pos) {
  const FramePos shown = CDevCtrlChildFrame::ShowFrameAt(document, pos);
  if (document && document->IsActiveInFrame()) {
    if (IZeloFrameMain* main = ZfMain()) main->SetSliderPos(shown);
  }
  return shown;
}

CDevCtlDoc* CZeloChildFrame::GetDocumentOfNode(int node) {
  IZeloFrameBar* bar = ZfBar();
  return bar ? bar->GetNodeDoc(node) : nullptr;
}

void CZeloChildFrame::GetWarningIconSize(int& cx, int& cy) const {
  cx = 25;
  cy = 25;
}

void CZeloChildFrame::RefreshCameraControls() {
  // A camera document opens no file: the active window's attached camera is the open document
  // whose choices and settings the shared controls show.
  CZeloDoc* doc = GetZeloDoc();
  if (doc && IsActiveDoc() && IsAttached() && doc->IsCameraConnected() && doc->ShowsImage()) {
    UpdateAllQuickSelects();
    ShowPlayRate();
    IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
    if (!(devBar && devBar->IsControlsLocked())) EnablePriorityButtons(0);
  } else {
    CDevCtrlChildFrame::RefreshCameraControls();
  }
  if (IsActiveDoc() && IsAttached()) {
    RefreshIIControls();
    ShowIIPlayValues();
  }
}

void CZeloChildFrame::RefreshDetailSettings() {
  if (m_detailSink) m_detailSink(kMsgRefreshRequest, 0, 0);
}

void CZeloChildFrame::UpdateSegmentDisplay() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc || !IsAttached() || !doc->IsCameraConnected()) {
    CDevCtrlChildFrame::UpdateSegmentDisplay();
    return;
  }
  m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
  doc->RefreshBlockInfo();
  IZeloFrameBar* bar = ZfBar();
  if (bar) {
    bar->UpdateDocLists(doc);
    bar->UpdateDocumentState(doc);
  }
  if (IDevFrameBar* devBar = CurrentDevFrameHosts().bar) devBar->RefreshSegmentDisplay(doc);
  if (IsActiveDoc()) {
    if (IZeloFrameMain* main = ZfMain()) ZfShowRecording(doc, main);
    RefreshCameraControls();
    RefreshDetailSettings();
  }
  doc->UpdateAllViews(nullptr);
}

void CZeloChildFrame::SetCurrentSegment(int segment) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  FramePos pos = doc->GetCurrentPos();
  pos.block = static_cast<int16_t>(segment);
  if (IZeloFrameMain* main = ZfMain()) main->SetCurrentPosition(pos);
  doc->SetCurrentPosAndSync(pos, false);
}

// --- mode changes ---

CZeloChildFrame::LRESULT CZeloChildFrame::OnCameraModeChanged(WPARAM wParam, LPARAM lParam) {
  const ZeloFrameEvent event = zeloframe::UnpackEvent(kMsgCameraModeChanged, wParam, lParam);
  OnModeChanged(event.node, static_cast<int16_t>(event.value));
  return 0;
}

void CZeloChildFrame::StoreStateColors(CDevCtlDoc* doc, const std::string& state) {
  ZeloStateColors colors{};
  IZeloFrameApp* app = CurrentZeloFrameHosts().app;
  if (!(app && app->FindStateColors(state, colors))) {
    // The document's defaults are kept beside the state colours.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = doc->listColors[i + colors.size()];
  }
  for (size_t i = 0; i < colors.size(); ++i) doc->listColors[i] = colors[i];
}

void CZeloChildFrame::OnModeChanged(int node, int mode) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  IZeloFrameBar* bar = ZfBar();
  const ZeloFrameOptions options = CurrentZeloFrameOptions();
  // 1. The document's mode and the state code of the new state.
  if (doc->IsCameraConnected()) {
    doc->RefreshCameraMode();
  } else {
    doc->UpdateCameraMode(mode);
  }
  NoteCameraModeStep();
  // 2. The state colours.
  StoreStateColors(doc, doc->m_strState);
  // 3. The camera's own steps, only while it is attached and connected.
  if (!IsAttached() || !doc->IsCameraConnected()) {
    if (bar) {
      bar->UpdateDocLists(doc);
      bar->UpdateDocumentState(doc);
    }
    return;
  }
  int keptSegment = -1;
  if (doc->IsStateReady()) {
    if (m_bSegmentSwitchPending) keptSegment = doc->m_nCurSegment;
    doc->triggerMode = static_cast<int16_t>(CZeloDoc::ParseTriggerMode(doc->GetPlayTriggerSelectText()));
    doc->RefreshBlockInfo();
    doc->RefreshPlayColourFilter();
    if (m_bParamRefreshIdle) doc->SetLiveSettingsNoWait(doc->GetLiveAreaText(-1));
    doc->SignalDoneEvent();
    if (m_bArmPending) {
      m_bArmPending = 0;
      doc->m_bPrevMemoryEmpty = m_bCamBusy;
    }
    if (options.camSelEnable == 0 && bar && !bar->IsAutoSequenceRunning() &&
        CurrentDevFrameHosts().bar && CurrentDevFrameHosts().bar->AreCameraDocsInState("READY", -1)) {
      bar->EnableMainWindow(true);
    }
    doc->OnPlayStopped();
    EndWait();
  } else if (doc->IsStateView()) {
    doc->SetLiveSettingsNoWait(doc->GetLiveAreaText(-1));
    EndWait();
  } else if (doc->IsStateArm()) {
    if (bar) bar->NoteArm();
    doc->m_nDocType = 1;
    doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
    if (bar) bar->UpdateDocStates();
    EndWait();
    m_bArmPending = 1;
    doc->SetCommandEndStatus(CCommandEndStatus{1, 0, 0});
    if (options.camSelEnable == 0 && bar) bar->EnableMainWindow(false);
  } else if (doc->IsStateRec()) {
    if (options.camSelEnable == 0 && bar) bar->EnableMainWindow(false);
  } else if (doc->IsStatePlay()) {
    EndWait();
    doc->OnBeforePlay();
  } else if (doc->IsStateLoop()) {
    EndWait();
  }
  // 4. A pending segment switch ends with the new segment's recording state.
  if (m_bSegmentSwitchPending && doc->IsStateReady()) {
    m_bSegmentSwitchPending = 0;
    m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
    const int current = doc->GetCurrentSegment();
    if (keptSegment >= 0 && current != keptSegment) {
      doc->m_nCurSegment = current;
      doc->m_bPrevMemoryEmpty = m_bCamBusy;
    }
  }
  // 5. The automatic sequence log.
  if (bar && bar->IsAutoSequenceRunning()) bar->LogModeChanged(doc);
  // 6. The shared bars follow the active camera only.
  if (IsActiveDoc()) {
    ShowActiveModeChange(doc);
  } else if (bar) {
    bar->UpdateDocLists(doc);
    bar->UpdateDocumentState(doc);
    bar->NoteDocState(doc);
  }
}

void CZeloChildFrame::ShowActiveModeChange(CDevCtlDoc* devDoc) {
  auto* doc = static_cast<CZeloDoc*>(devDoc);
  IZeloFrameBar* bar = ZfBar();
  IZeloFrameMain* main = ZfMain();
  const bool ready = doc->IsStateReady();
  if (main) {
    if (ready) {
      // The time base first: the blocks, the range and the edits are shown in its unit.
      main->RefreshTimeBase(doc);
      main->SetSliderBlocks(doc->m_nRecordingKind, doc);
      main->UpdateCounterDisplay();
    }
    main->EnableSegmentControls(ready && (doc->m_nOptionFlags & 4) != 0);
  }
  EnableSegmentControl(ready && (doc->m_nOptionFlags & 1) != 0);
  if (doc->IsComposite()) {
    if (main) main->SetSliderBlocks(2, doc);
  } else {
    doc->SetEventFramesText(doc->GetEventFrameText());
    if (main) main->SetSliderTimeText(doc->GetRecordTimeText());
  }
  if (ready) {
    FramePos current = doc->GetCurrentPos();
    current.block = static_cast<int16_t>(doc->GetPlayFrame());
    FramePos start, end;
    doc->ReadPlayRange(start, end);
    if (main) {
      main->SetButtonIcon(kZfControlViewArm, kZfIconViewArmIdle);
      main->SetButtonIcon(kZfControlSync, kZfIconSyncIdle);
      main->SetPlayStateDisplay(0);
      main->SetSliderRange(doc->GetFirstPos(), doc->GetLastPos());
      main->SetSliderSubRange(start, end);
      main->SetSliderPos(current);
      if (m_bPositionsPending) {
        m_bPositionsPending = 0;
        main->SetFrameValues(start, end, current);
      }
    }
    if (!m_errorTexts.empty() && !(bar && bar->IsDownloading())) {
      m_bDrpErrorShown = 1;
      ShowCameraErrors("DrpError");
    }
  } else if (doc->IsStateView()) {
    ResetPlaybackDisplay();
    if (main) main->SetButtonIcon(kZfControlViewArm, kZfIconViewArmView);
  } else if (doc->IsStatePlay()) {
    if (main) main->SetPlayStateDisplay(1);
  } else if (doc->IsStateLoop()) {
    if (main) main->SetPlayStateDisplay(2);
  }
  if (bar) {
    bar->UpdateDocumentState(doc);
    bar->UpdateDocLists(doc);
  }
  if (main) {
    main->EnableSlider(ready);
    main->SetFrameEditsReadOnly(!ready);
  }
  RefreshCameraControls();
  SetIIModeIcon(0);
  if (doc->IsStateView() || doc->IsStateArm() || doc->IsStateRec()) SetIIModeIcon(doc->GetIntensifierStatus());
  m_bViewStarted = 0;
  if (bar) bar->NoteDocState(doc);
  if (m_detailSink) m_detailSink(kMsgCameraModeChanged, static_cast<uint16_t>(doc->m_nNode), doc->GetCameraMode());
  ForwardToIIInfo(kMsgCameraModeChanged, doc->m_nNode, doc->GetCameraMode());
  // The colour mode of the caption: the camera's filter while it shows live or holds nothing,
  // the recording's while it shows the recording.
  std::string filter;
  bool caption = true;
  if ((ready && doc->IsMemoryEmpty()) || doc->IsStateView() || doc->IsStateRec() || doc->IsStateArm()) {
    filter = doc->m_strRecColourFilter;
  } else if (ready || doc->IsStatePlay() || doc->IsStateLoop()) {
    filter = doc->GetPlayColourFilterText();
  } else {
    caption = false;
  }
  if (caption) {
    m_strColourCaption = doc->SetColorModeCaption(filter);
    doc->titleSuffix = m_strColourCaption.empty() ? std::string() : " " + m_strColourCaption;
  }
  doc->RebuildOverlayTexts();
}

// --- parameter changes ---

CZeloChildFrame::LRESULT CZeloChildFrame::OnParameterChangedMsg(WPARAM wParam, LPARAM lParam) {
  const ZeloFrameEvent event = zeloframe::UnpackEvent(kMsgParameterChanged, wParam, lParam);
  OnParameterChanged(event.node, event.value);
  return 0;
}

void CZeloChildFrame::OnParameterChanged(int node, int id) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc || !IsAttached()) return;
  IZeloFrameBar* bar = ZfBar();
  IZeloFrameMain* main = ZfMain();
  bool memoryChanged = false;
  if (id == jdid::kMemoryEmpty) doc->NoteMemoryReport();
  const std::string blocksBefore = doc->GetBlockList().ToText();
  // 1. The first reaction.
  switch (id) {
    case 69:
      UpdateQuickSelect(1355);
      break;
    case jdid::kSegmentCount:
      m_nSegmentCount = doc->GetSegmentCount();
      if (bar) bar->RemoveSegmentRows(doc);
      doc->m_nCurSegment = doc->GetCurrentSegment();
      doc->m_bPrevMemoryEmpty = 1;
      doc->RefreshSegmentTable();
      break;
    case jdid::kCurrentSegment:
      if (doc->IsStateMenu() && bar) bar->RefreshSegmentPanels();
      if (m_bParamRefreshIdle && !m_bDetailSegmentMode &&
          !(CurrentZeloFrameHosts().main && CurrentZeloFrameHosts().main->AutoSegmentChangeMode() != 0)) {
        m_bSegmentSwitchPending = 1;
      }
      break;
    case kZfParamLiveArea:
      doc->SetLiveSettingsNoWait(doc->GetLiveAreaText(-1));
      break;
    case 2030:
    case 2031:
    case 2032:
      doc->InitCustomShutter();
      break;
    case jdid::kRecAeSetting:
      doc->m_aeSetting.Parse(doc->GetRecAutoExposureText());
      break;
    case jdid::kRecExposureTiming:
      break;
    case 3037:
    case 3046:
      if (doc->IsPlayRangeBusy()) return;
      if (doc->RefreshBlockInfo()) {
        if (!doc->IsCompositeShown()) doc->SetEventFramesText(doc->GetEventFrameText());
      }
      break;
    default: {
      const int before = m_bCamBusy;
      m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
      memoryChanged = m_bCamBusy != before;
      break;
    }
  }
  // The camera tells its memory and its segments after READY (after a connection, after a
  // recording): the recording it then holds is read, and the window in front shows it.
  if ((id == jdid::kMemoryEmpty || id == jdid::kSegmentInfo) && doc->IsStateReady() && !doc->IsPlayRangeBusy())
    doc->RefreshBlockInfo();
  const bool blocksChanged = doc->GetBlockList().ToText() != blocksBefore;
  // 2. The playback frame rate of a recording.
  if (!m_bCamBusy) {
    const int rate = std::atoi(doc->GetPlayRecRateText().c_str());
    if (rate > 0) doc->SetFrameRate(rate);
  }
  // 3. The bar's entry.
  if (bar) bar->UpdateDocLists(doc);
  // 4. The panel control of the id.
  if (IsActiveDoc()) {
    if (blocksChanged && main && doc->IsStateReady()) {
      main->RefreshTimeBase(doc);
      ZfShowRecording(doc, main);
    }
    if (const ZfRefreshRow* row = ZfFindRefreshRow(id)) {
      for (int control : row->controls) {
        switch (control) {
          case 0:
            break;
          case kZfPlayRate:
            ShowPlayRate();
            break;
          case kZfIIModeIcon:
            SetIIModeIcon(doc->GetIntensifierStatus());
            break;
          case kZfTimeBase:
            if (main && doc->GetFrameDisplayMode() == 1) main->RefreshTimeBase(doc);
            break;
          case kZfCounter:
            if (main) main->UpdateCounterDisplay();
            break;
          case kZfSliderPos:
            if (main) main->SetSliderPos(doc->GetCurrentPos());
            doc->SetCurrentPosAndSync(doc->GetCurrentPos(), false);
            break;
          case kZfSliderRange:
            if (main) main->SetSliderRange(doc->GetFirstPos(), doc->GetLastPos());
            break;
          case kZfPlayRange:
            if (main) {
              if (doc->IsCompositeShown()) {
                main->SetSliderBlocks(2, doc);
              } else {
                main->SetSliderTimeText(doc->GetRecordTimeText());
              }
              main->SetSliderSubRange(doc->GetRangeStart(), doc->GetRangeEnd());
            }
            break;
          case kZfCurrentBlock:
            SetCurrentSegment(doc->GetCurrentBlock());
            break;
          case kZfPlayFrame: {
            // The document is writing the play range itself: the camera's block is not followed.
            if (doc->IsPlayRangeBusy()) break;
            const int32_t block = doc->GetPlayFrame();
            SetCurrentSegment(block);
            doc->SelectBlock(block);
            break;
          }
          default:
            RefreshParamControl(control);
            break;
        }
      }
    }
    // The selects show the recording's values only while the memory holds one. After a
    // recording the camera reports its memory after READY (the control inquires it then), so
    // they are filled again when the memory's state changes.
    if (memoryChanged) UpdateAllQuickSelects();
  }
  // 5. The open windows that follow the camera.
  ForwardToIIInfo(kMsgParameterChanged, node, id);
  if (m_detailSink) {
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    zeloframe::PackEvent(kMsgParameterChanged, ZeloFrameEvent{node, 0, id}, wParam, lParam);
    m_detailSink(kMsgParameterChanged, wParam, lParam);
  }
}

// --- the download step ---

CZeloChildFrame::LRESULT CZeloChildFrame::OnApp6Msg(WPARAM, LPARAM) {
  OnDownloadStepDone();
  return 0;
}

void CZeloChildFrame::OnDownloadStepDone() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc || !doc->IsStateSaveMenu()) return;
  IZeloFrameBar* bar = ZfBar();
  if (bar && bar->IsDownloading()) {
    m_bDownloadFinished = 1;
    CloseProgressDlg();
    doc->LoadMessageText(CDevCtlDoc::kStringSaved);
    bar->ReportDownloadStep(doc, 6);
    bar->ContinueDownloadLoop();
  } else {
    doc->StopAndWait();
  }
}

}  // namespace pelmora
