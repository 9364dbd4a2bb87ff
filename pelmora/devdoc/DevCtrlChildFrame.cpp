// CDevCtrlChildFrame: construction, the frame's message map, the parameter-hook table and the
// parameter-change handling, the state predicates and the busy bracket.

#include "pelmora/devdoc/DevCtrlChildFrame.h"

#include <QLabel>
#include <QWidget>

#include <chrono>
#include <cstdlib>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// A camera document has its view while its window shows it (camera documents open no file).
bool DevFrameDocHasView(const CDevCtlDoc& doc) { return !doc.Views().empty(); }

}  // namespace

DevFrameHosts& CurrentDevFrameHosts() {
  static DevFrameHosts hosts;
  return hosts;
}

bool CParamHookMap::Insert(uint16_t id, Hook pre, Hook post) {
  return entries_.emplace(id, Entry{std::move(pre), std::move(post)}).second;
}

bool CParamHookMap::Remove(uint16_t id) { return entries_.erase(id) != 0; }

const CParamHookMap::Entry* CParamHookMap::Find(uint16_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

// wParam carries the camera node in its low word; lParam the value (a parameter id, a mode or
// a progress value), sign kept.
FrameMessageArgs UnpackFrameMessage(pw::WPARAM wParam, pw::LPARAM lParam) {
  FrameMessageArgs args;
  args.node = static_cast<uint16_t>(wParam & 0xFFFF);
  args.value = static_cast<int32_t>(lParam);
  return args;
}

void PackFrameMessage(const FrameMessageArgs& args, pw::WPARAM& wParam, pw::LPARAM& lParam) {
  wParam = static_cast<pw::WPARAM>(args.node);
  lParam = static_cast<pw::LPARAM>(args.value);
}

CDevCtrlChildFrame::CDevCtrlChildFrame(QWidget* parent) : CLuvexChildFrame(parent) {
  m_target = std::make_unique<pw::WindowTarget>(
      [this](pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
        return OnFrameMessage(message, wParam, lParam);
      });
  RegisterFrameCommands();
  RegisterQuickSelectCommands();
}

CDevCtrlChildFrame::~CDevCtrlChildFrame() {
  m_target.reset();
  // A window closed while its camera still saves: the download list window must forget the
  // progress dialog before the dialog goes with the frame.
  CloseProgressDlg();
  delete m_pCustomFrameWnd;
  m_pCustomFrameWnd = nullptr;
  m_pParamHooks.reset();
}

int CDevCtrlChildFrame::OnCreate(CCreateContext& context) {
  if (CLuvexChildFrame::OnCreate(context) == -1) return -1;
  m_pParamHooks = std::make_unique<CParamHookMap>();
  RegisterParamHandlers();
  return 0;
}

CDevCtlDoc* CDevCtrlChildFrame::GetDevDoc() const { return dynamic_cast<CDevCtlDoc*>(GetActiveLuvexDoc()); }

bool CDevCtrlChildFrame::PostFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_target && m_target->post(message, wParam, lParam);
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgLiveImage: return OnLiveImageMsg(wParam, lParam);
    case kMsgParameterChanged: return OnParameterChangedMsg(wParam, lParam);
    case kMsgCameraModeChanged: return OnCameraModeChanged(wParam, lParam);
    case kMsgApp6: return OnApp6Msg(wParam, lParam);
    case kMsgSaveStarted: return OnSaveStartedMsg(wParam, lParam);
    case kMsgFcSaveStarted: return OnFcSaveStartedMsg(wParam, lParam);
    case kMsgSaving: return OnSavingMsg(wParam, lParam);
    case kMsgSaveEnd: return OnSaveEndMsg(wParam, lParam);
    case kMsgParameterRefresh: {
      m_bParamRefreshIdle = 0;
      const LRESULT result = OnParameterChangedMsg(wParam, lParam);
      m_bParamRefreshIdle = 1;
      return result;
    }
    case kMsgCameraWarning: return OnCameraWarningMsg(wParam, lParam);
    case kMsgDownloadStep: return OnDownloadStepMsg(wParam, lParam);
    case kMsgRefreshQuickSelects: return OnRefreshQuickSelectsMsg(wParam, lParam);
    default: return 0;
  }
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnLiveImageMsg(WPARAM wParam, LPARAM lParam) {
  CDevCtlDoc* doc = GetDevDoc();
  if (doc) {
    doc->UpdateAllViews(nullptr);
    const int32_t value = UnpackFrameMessage(wParam, lParam).value;
    if (value >= 0) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      doc->SetLiveArrival(static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
                          value);
      doc->AdaptLiveInterval();
    }
  }
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->RearmLiveTimer();
  return 0;
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnRefreshQuickSelectsMsg(WPARAM, LPARAM) {
  UpdateAllQuickSelects();
  return 0;
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnCameraModeChanged(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnApp6Msg(WPARAM, LPARAM) { return 0; }

// --- parameter change ---

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnParameterChangedMsg(WPARAM wParam, LPARAM lParam) {
  const FrameMessageArgs args = UnpackFrameMessage(wParam, lParam);
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || !doc->ShowsImage() || !CurrentDevFrameHosts().main) return 0;
  const uint16_t id = static_cast<uint16_t>(args.value);
  const int pre = RunParamChangeHandler(id, doc);
  if (pre == 0) m_bCamBusy = doc->IsSettingLocked() ? 1 : 0;
  if (!m_bCamBusy) {
    const int rate = std::atoi(doc->GetPlayRecRateText().c_str());
    if (rate > 0) doc->SetFrameRate(rate);
  }
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
  // The controls are refreshed only for a document shown in its window.
  if (DevFrameDocHasView(*doc) && pre != -1) RunParamUpdateHandler(id, doc);
  if (m_pCustomFrameWnd) m_customFrameTarget.post(kMsgParameterChanged, wParam, lParam);
  return 0;
}

int CDevCtrlChildFrame::RunParamChangeHandler(uint16_t id, CDevCtlDoc* doc) {
  const CParamHookMap::Entry* entry = m_pParamHooks ? m_pParamHooks->Find(id) : nullptr;
  return entry && entry->pre ? entry->pre(doc) : 0;
}

int CDevCtrlChildFrame::RunParamUpdateHandler(uint16_t id, CDevCtlDoc* doc) {
  const CParamHookMap::Entry* entry = m_pParamHooks ? m_pParamHooks->Find(id) : nullptr;
  return entry && entry->post ? entry->post(doc) : 0;
}

int CDevCtrlChildFrame::OnInquiryEnd(CDevCtlDoc* doc) {
  if (!doc) return 0;
  m_nSegmentCount = doc->GetSegmentCount();
  m_nSegmentInfo = doc->GetSegmentSize();
  m_bCamBusy = 1;
  return 1;
}

void CDevCtrlChildFrame::RegisterParamHandlers() {
  if (!m_pParamHooks) m_pParamHooks = std::make_unique<CParamHookMap>();
  CParamHookMap& map = *m_pParamHooks;
  auto quick = [this](std::initializer_list<int> ids) {
    std::vector<int> list(ids);
    return [this, list](CDevCtlDoc*) {
      for (int id : list) UpdateQuickSelect(id);
      return 1;
    };
  };
  auto segments = quick({1352, 1361});
  map.Insert(1069, [this](CDevCtlDoc* doc) {
    // The camera's memory was divided anew: the list rows of the old segments are gone.
    doc->ClearItemList();
    OnInquiryEnd(doc);
    doc->RefreshSegmentTable();
    // The new division starts over at the first segment.
    doc->m_nCurSegment = 1;
    return 1;
  }, segments);
  for (uint16_t id : {uint16_t{2500}, uint16_t{3500}}) {
    map.Insert(id, [this](CDevCtlDoc* doc) {
      doc->m_nCurSegment = doc->GetCurrentSegment();
      if (doc->IsStateReady()) {
        if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->RefreshSegmentDisplay(doc);
      }
      return 1;
    }, segments);
  }
  for (uint16_t id : {uint16_t{2072}, uint16_t{3072}}) {
    map.Insert(id, [](CDevCtlDoc* doc) {
      doc->RefreshRotation();
      return 1;
    }, nullptr);
  }
  auto shutter = quick({1356, 1365});
  map.Insert(2033, [](CDevCtlDoc* doc) {
    doc->RefreshShutterInfo();
    return 1;
  }, shutter);
  for (uint16_t id : {uint16_t{2026}, uint16_t{3026}, uint16_t{3002}, uint16_t{2002}}) map.Insert(id, nullptr, shutter);
  // A new play range: nothing to take over while the camera has nothing to play back or reports
  // no range. A multi-block recording reads its block list again, any other takes the range text.
  auto playRange = [this](uint16_t id) {
    return [this, id](CDevCtlDoc* doc) {
      // 3501 is the camera's memory-empty flag itself: its change always reloads the busy flag,
      // even though the change counts as handled.
      if (id == 3501) m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
      if (doc->GetPlaybackState() == 1 || !doc->IsRangeValid()) return -1;
      if (doc->GetBlockList().kind == SBILIST::kMultiTrigger)
        doc->ApplyBlockList();
      else
        doc->ApplyRangeText(doc->GetRangeText());
      return 1;
    };
  };
  // The playback tool bar shows the range: the slider takes the blocks of a multi-block recording
  // or the range text, the range display the selected camera's range or the play range. The bar
  // is the active window's: a camera behind it keeps its range to itself.
  auto rangeDisplay = [](CDevCtlDoc* doc) {
    if (doc->GetPlaybackState() == 1) return -1;
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    if (main == nullptr || !doc->IsActiveInFrame()) return 1;
    const SBILIST& blocks = doc->GetBlockList();
    if (blocks.kind == SBILIST::kMultiTrigger)
      main->SetSliderBlocks(blocks.kind, blocks);
    else
      main->SetSliderRangeText(doc->GetRangeText());
    FramePos first{0, 0};
    FramePos last{0, -1};
    const bool found = doc->HasMultipleRanges() ? doc->GetSelectedRange(first, last) : doc->GetPlayRange(first, last);
    if (found) main->SetPlayRange(first, last);
    return 1;
  };
  for (uint16_t id : {uint16_t{3012}, uint16_t{3515}, uint16_t{3501}}) map.Insert(id, playRange(id), rangeDisplay);
  map.Insert(1573, nullptr, rangeDisplay);
  map.Insert(1090, [](CDevCtlDoc* doc) {
    // The bar follows every change, shown or not (its black-balance calculation waits on it).
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->OnBlackBalanceChanged(doc);
    if (!DevFrameDocHasView(*doc)) return 1;
    const std::string state = doc->GetBlackBalanceStateText();
    if (IDevFrameMain* main = CurrentDevFrameHosts().main) main->ShowBlackBalanceState(state);
    // The camera list bar shows the same state in its label 2091.
    if (QWidget* list = CurrentDevFrameHosts().bars.basic) {
      if (auto* label = list->findChild<QLabel*>(QStringLiteral("id2091"))) label->setText(QString::fromStdString(state));
    }
    return 1;
  }, nullptr);
  auto frameRate = [this](CDevCtlDoc* doc) {
    UpdateQuickSelect(1353);
    UpdateQuickSelect(1362);
    EnablePriorityButtons(0);
    UpdateQuickSelect(1356);
    UpdateQuickSelect(1365);
    doc->RefreshShutterInfo();
    return 1;
  };
  auto frameSize = quick({1354, 1363});
  for (uint16_t id : {uint16_t{2502}, uint16_t{3502}}) map.Insert(id, nullptr, frameRate);
  for (uint16_t id : {uint16_t{2503}, uint16_t{3503}}) map.Insert(id, nullptr, frameSize);
  map.Insert(2054, nullptr, [this, frameSize](CDevCtlDoc* doc) {
    UpdateQuickSelect(1353);
    UpdateQuickSelect(1362);
    EnablePriorityButtons(0);
    return frameSize(doc);
  });
  auto trigger = quick({1355, 1364, 2130});
  for (uint16_t id : {uint16_t{2038}, uint16_t{2005}, uint16_t{2006}, uint16_t{3005}, uint16_t{3006}}) {
    map.Insert(id, nullptr, trigger);
  }
  for (uint16_t id : {uint16_t{2020}, uint16_t{3020}}) map.Insert(id, nullptr, quick({1360, 1369}));
  for (uint16_t id : {uint16_t{2024}, uint16_t{3024}}) map.Insert(id, nullptr, quick({1359, 1368}));
  for (uint16_t id : {uint16_t{3021}, uint16_t{2021}}) map.Insert(id, nullptr, quick({1358, 1367}));
  for (uint16_t id : {uint16_t{1065}, uint16_t{2067}, uint16_t{1097}}) map.Insert(id, nullptr, quick({1357, 1366}));
  map.Insert(1025, nullptr, [this](CDevCtlDoc*) {
    RefreshPlaybackRate();
    return 1;
  });
  map.Insert(3015, nullptr, [](CDevCtlDoc* doc) {
    if (IDevFrameMain* main = CurrentDevFrameHosts().main) main->RefreshBlockDisplay(doc);
    return 1;
  });
  map.Insert(2034, nullptr, [](CDevCtlDoc* doc) {
    // An unknown count (no camera) keeps the last one.
    const int32_t count = doc->GetMultiBlockCount();
    if (count >= 0) doc->m_nMultiBlockCount = count;
    return 1;
  });
}

// --- state predicates ---

bool CDevCtrlChildFrame::IsConnected() const {
  CDevCtlDoc* doc = GetDevDoc();
  return doc && doc->IsCameraConnected();
}

bool CDevCtrlChildFrame::IsDocIdle() const {
  CDevCtlDoc* doc = GetDevDoc();
  return doc && doc->IsIdle();
}

bool CDevCtrlChildFrame::IsPlaying() const {
  CDevCtlDoc* doc = GetDevDoc();
  return doc && doc->IsCameraPlaying();
}

bool CDevCtrlChildFrame::IsLooping() const {
  CDevCtlDoc* doc = GetDevDoc();
  return doc && doc->IsCameraLooping();
}

bool CDevCtrlChildFrame::AllCamerasIn(const std::string& state) const {
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  if (bar) return bar->AreCameraDocsInState(state, -1);
  // Without the bar this camera is the only one.
  CDevCtlDoc* doc = GetDevDoc();
  return doc && doc->IsCameraConnected() && doc->IsState(state);
}

bool CDevCtrlChildFrame::EnableIfConnected(CCmdUI* ui) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || doc->IsCameraConnected()) return true;
  if (ui) ui->Enable(false);
  return false;
}

bool CDevCtrlChildFrame::CheckIdle(CCmdUI* ui) {
  if (!GetDevDoc()) return CLuvexChildFrame::CheckIdle(ui);
  return EnableIfConnected(ui);
}

// --- busy bracket ---

int CDevCtrlChildFrame::EnableCommandWindow(int busy, QWidget* window, bool waitCursor) {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  int result = 0;
  bool enableStep = window != nullptr;
  if (window && main && window == main->Window() && busy == 0) {
    const bool listHidden = main->IsDownloadListHidden();
    const bool contOpen = bar && bar->IsContDownloadDlgOpen();
    if (!listHidden || contOpen) enableStep = false;
  }
  if (enableStep) {
    const bool wasEnabled = window->isEnabled();
    window->setEnabled(busy == 0);
    result = wasEnabled ? 0 : 1;
  }
  if (waitCursor && main) result = busy == 1 ? main->BeginWaitCursor() : main->EndWaitCursor();
  return result;
}

void CDevCtrlChildFrame::ShowQueryBusy(bool busy) {
  // Only a window this disabled is enabled again.
  if (busy) m_queryBusyDisabled = isEnabled();
  EnableCommandWindow(busy ? 1 : 0, m_queryBusyDisabled ? this : nullptr, true);
  if (!busy) m_queryBusyDisabled = false;
}

// --- other operations ---

void CDevCtrlChildFrame::RefreshCameraControls() {
  CDevCtlDoc* doc = GetDevDoc();
  // A camera document opens no file: its window fills the setting controls of the bars, which
  // show the camera in front, while its camera is connected and the window is the active one.
  const bool open = doc && (doc->IsFileOpened() || (doc->IsCameraConnected() && doc->IsActiveInFrame()));
  if (!open || !doc->ShowsImage()) return;
  UpdateAllQuickSelects();
  ShowPlayRate();
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  if (!(bar && bar->IsControlsLocked())) EnablePriorityButtons(0);
}

void CDevCtrlChildFrame::RefreshDetailSettings() {}

void CDevCtrlChildFrame::ApplyDownloadRange() {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  AppOptions* options = DocOptions();
  if (!doc || !bar || !options || options->option.pkvdDownloadRange == 0) return;
  int b0 = 0, f0 = 0, b1 = 0, f1 = 0;
  if (!bar->GetDownloadRange(b0, f0, b1, f1)) return;
  doc->SetRangeStart(FramePos{static_cast<int16_t>(b0), f0});
  doc->SetRangeEnd(FramePos{static_cast<int16_t>(b1), f1});
}

void CDevCtrlChildFrame::UpdateCameraState() {
  if (CDevCtlDoc* doc = GetDevDoc()) doc->SetStatusCode(8);
}

void CDevCtrlChildFrame::NoteCameraModeStep() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (doc->IsStateView()) doc->NoteModeStep(32);
  else if (doc->IsStateArm()) doc->NoteModeStep(16);
  else if (doc->IsStateReady()) doc->NoteModeStep(64);
}

void CDevCtrlChildFrame::GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc) {
  if (!doc) return;
  m_bJumpPending = 1;
  doc->SetCurrentFramePosition(pos);
}

void CDevCtrlChildFrame::OnPlayPositionAnswer() {
  if (!m_bJumpPending) return;
  if (CDevCtlDoc* doc = GetDevDoc()) ShowCurrentPosition(doc);
  m_bJumpPending = 0;
}

CDevCtlDoc* CDevCtrlChildFrame::GetDocumentOfNode(int) { return nullptr; }

}  // namespace pelmora
