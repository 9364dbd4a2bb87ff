// The commands a child frame handles for its active document: playback, navigation, the typed
// positions of the playback tool bar, the view tools and a few display switches, each with its
// update rule.
#include <QApplication>
#include <QLineEdit>

#include <cstdlib>

#include "common/ui/PropertyDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/FrameCommands.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/FrameServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kIconPlaying = 215;
constexpr int kIconReversePlaying = 216;
constexpr int kIconLoop = 1349;
constexpr int kIconLoopMenu = 1106;
constexpr int kIconPlay = 199;
constexpr int kIconReverse = 209;
constexpr int kStringZoomRefused = 618;
constexpr int kStringHandRefused = 619;
// The documents whose warnings reach the warning log: QV, WK and JD cameras while connected,
// recorded files.
constexpr int kWarningDocQv = 1;
constexpr int kWarningDocWk = 5;
constexpr int kWarningDocJd = 6;
constexpr int kWarningDocRecording = 7;

bool ShortcutsOn() {
  AppOptions* options = DocOptions();
  return options && options->option.shortcutKey != 0;
}

}  // namespace

void CLuvexChildFrame::StartPlay(CLuvexDoc* doc) {
  int16_t n = 0, d = 1;
  doc->GetPlayRateParts(n, d);
  doc->SetPlayRateValue(static_cast<double>(n) / (d ? d : 1));
  doc->SetPlayStep(n <= 0 ? -1 : 1);
  SelectRateInBar(doc);
  doc->Play();
}

void CLuvexChildFrame::AfterPlayStarted(CLuvexDoc* doc, bool greyClose) {
  SetPositionEditsReadOnly(true);
  doc->SetEventCursor(0);
  if (IFrameServices* frame = DocFrameServices(); greyClose && frame) frame->SetSystemCloseEnabled(false);
}

void CLuvexChildFrame::SetPlayIcon(int id, int icon) {
  if (CToolBarjd* bar = Bar()) bar->SetControlIcon(id, icon);
}

void CLuvexChildFrame::OnStop() {
  IFrameServices* main = DocFrameServices();
  FrameWaitCursor wait(main);
  EnableBarControl(CToolBarjd::IDC_STOP, false);
  if (CLuvexDoc* doc = GetActiveLuvexDoc()) {
    SetPlayIcon(CToolBarjd::IDC_PLAY, kIconPlay);
    SetPlayIcon(CToolBarjd::IDC_REVERSE_PLAY, kIconReverse);
    SetPositionEditsReadOnly(false);
    doc->Stop();
    doc->SetPlayRequested(false);
    doc->SetEventCursor(0);
    if (main) main->SetSystemCloseEnabled(true);
  }
}

void CLuvexChildFrame::OnLoopPlayback(bool greyClose, int icon) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc) return;
  if (icon) SetPlayIcon(CToolBarjd::IDC_PLAY, icon);
  doc->SetPlaying(false);
  doc->SetPlayRequested(true);
  StartPlay(doc);
  AfterPlayStarted(doc, greyClose);
}

FramePos CLuvexChildFrame::StepPosition(CLuvexDoc* doc, int direction, double& time) const {
  const SBILIST& list = doc->GetBlockList();
  FramePos pos = doc->GetCurrentPos();
  double wave = 0;
  if (doc->frameDriven.load() != 0 || !doc->GetWaveTime(wave)) {
    if (list.kind == SBILIST::kBurst || !list.HasBlocks() || !list.FindBlock(pos.block)) {
      pos.frame += direction;
    } else {
      const bool atEnd = direction < 0 ? pos == doc->GetFirstPos() : pos == doc->GetLastPos();
      if (!atEnd) {
        int64_t index = 0;
        list.PosToIndex(pos.block, pos.frame, index);
        int16_t block = pos.block;
        int32_t frame = pos.frame;
        list.IndexToPos(index + direction, block, frame);
        pos = FramePos{block, frame};
      }
    }
    time = doc->PositionTime(pos);
  } else {
    bool ended = false;
    time = doc->NextPositionByWaveTime(pos, direction, wave, ended);
  }
  if (list.kind != SBILIST::kBurst && doc->GetEstMode() <= 0) {
    const FramePos first = doc->GetFirstPos();
    const FramePos last = doc->GetLastPos();
    if (time < doc->PositionTime(first)) {
      time = doc->PositionTime(first);
      pos.frame = first.frame;
    } else if (time > doc->PositionTime(last)) {
      time = doc->PositionTime(last);
      pos.frame = last.frame;
    }
  }
  return pos;
}

void CLuvexChildFrame::OnStep(int direction) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc || !doc->savedRateText.empty()) return;
  if (doc->IsPlayActive()) {
    if (direction < 0) doc->StepRateDown();
    else doc->StepRateUp();
    SelectAndStoreRate(doc);
    return;
  }
  double time = 0;
  const FramePos pos = StepPosition(doc, direction, time);
  if (CToolBarjd* bar = Bar()) {
    bar->MoveTo(pos);
    bar->repaint();
  }
}

FramePos CLuvexChildFrame::NextEventPosition(CLuvexDoc* doc) {
  std::set<FramePos> events;
  doc->CopyEventMarksTo(events);
  const SBILIST& list = doc->GetBlockList();
  const FramePos first = doc->GetFirstPos();
  const FramePos last = doc->GetLastPos();
  FramePos trigger{};
  if (list.kind == SBILIST::kMultiTrigger && !list.blocks.empty()) {
    trigger = FramePos{list.blocks.front().blockNo, list.blocks.front().recEnd};
  }
  events.insert(std::clamp(trigger, first, std::max(first, last)));
  const std::vector<FramePos> ordered(events.begin(), events.end());
  const int size = static_cast<int>(ordered.size());
  for (int pass = 0; pass < 2; ++pass) {
    int cursor = pass == 0 ? doc->GetEventCursor() : 0;
    for (; cursor >= 0 && cursor < size; ++cursor) {
      const FramePos& pos = ordered[cursor];
      if (pos < first || pos > last) continue;
      if (list.kind != SBILIST::kBurst && !doc->IsPosInRecordedRange(pos)) continue;
      doc->SetEventCursor(cursor + 1 >= size ? 0 : cursor + 1);
      return pos;
    }
  }
  doc->SetEventCursor(0);
  return FramePos{};
}

void CLuvexChildFrame::ShowAt(const FramePos& pos) {
  if (CToolBarjd* bar = Bar()) bar->MoveTo(pos);
}

void CLuvexChildFrame::OnLongPressBegins() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  CToolBarjd* bar = Bar();
  if (!doc || !bar) return;
  doc->savedRateText = doc->GetPlayRateText();
  std::string rate;
  const bool back = bar->IsLongPressed(CToolBarjd::IDC_STEP_BACK);
  const bool forward = bar->IsLongPressed(CToolBarjd::IDC_STEP_FORWARD);
  if (back || forward) {
    AppOptions* options = DocOptions();
    rate = (back ? "-" : "") + (options ? options->program.stepPlayRate : std::string("120"));
    doc->clampAtEnds.store(1);
  }
  if (doc->IsPlayActive()) {
    bar->ClearLongPress(CToolBarjd::IDC_STEP_BACK);
    bar->ClearLongPress(CToolBarjd::IDC_STEP_FORWARD);
  }
  doc->ApplyPlayRateText(rate);
  SetPlayIcon(CToolBarjd::IDC_PLAY, kIconPlaying);
  StartPlay(doc);
  AfterPlayStarted(doc, false);
}

void CLuvexChildFrame::OnLongPressEnds() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (CToolBarjd* bar = Bar()) {
    bar->ClearLongPress(CToolBarjd::IDC_STEP_BACK);
    bar->ClearLongPress(CToolBarjd::IDC_STEP_FORWARD);
  }
  if (!doc) return;
  if (!doc->savedRateText.empty()) {
    const std::string saved = doc->savedRateText;
    doc->savedRateText.clear();
    doc->ApplyPlayRateText(saved);
    SelectRateInBar(doc);
    OnStop();
  }
  doc->clampAtEnds.store(0);
}

// --- typed fields ---

bool CLuvexChildFrame::ApplyFocusedEdit() {
  CToolBarjd* bar = Bar();
  if (!bar) return false;
  QWidget* focus = QApplication::focusWidget();
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_ZOOM, 1023, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME,
                 CToolBarjd::IDC_CURRENT_FRAME}) {
    if (focus && focus == bar->Control(id)) {
      ApplyBarEdit(id, bar->GetControlText(id));
      if (id == CToolBarjd::IDC_ZOOM) {
        if (CLuvexView* view = GetLuvexView()) {
          view->displayMode = CPosInView::kDisplayNormal;
          if (view->toolMode != CPosInView::kToolRegion) view->toolMode = CPosInView::kToolPointer;
        }
      }
      return true;
    }
  }
  return false;
}

void CLuvexChildFrame::ApplyBarEdit(int controlId, const std::string& text) {
  CToolBarjd* bar = Bar();
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!bar || !doc) return;
  switch (controlId) {
    case CToolBarjd::IDC_CURRENT_FRAME: {
      const FramePos pos = bar->ParseFramePos(controlId, text);
      if (doc->IsPosInRecordedRange(pos) && pos >= doc->GetFirstPos() && pos <= doc->GetLastPos()) {
        doc->SetCurrentPos(pos);
        bar->ShowPosition(pos);
        RefreshDocument(doc);
      } else {
        bar->ShowCurrentPos(doc->GetCurrentPos());
      }
      break;
    }
    case CToolBarjd::IDC_START_FRAME: {
      const FramePos pos = bar->ParseFramePos(controlId, text);
      if (pos >= doc->GetFirstPos() && pos <= doc->GetRangeEnd()) {
        bar->SetRangeStart(pos);
        doc->SetRangeStart(pos);
      } else {
        bar->RestoreRangeStart();
      }
      break;
    }
    case CToolBarjd::IDC_END_FRAME: {
      const FramePos pos = bar->ParseFramePos(controlId, text);
      if (pos <= doc->GetLastPos() && pos >= doc->GetRangeStart()) {
        bar->SetRangeEnd(pos);
        doc->SetRangeEnd(pos);
      } else {
        bar->RestoreRangeEnd();
      }
      break;
    }
    case CToolBarjd::IDC_ZOOM: {
      CLuvexView* view = GetLuvexView();
      if (!view) {
        bar->SetControlText(controlId, "0");
        break;
      }
      const int value = std::atoi(text.c_str());
      uint16_t n = 1, d = 1;
      view->GetZoom(n, d);
      const int current = n * 100 / (d ? d : 1);
      if (value != current && value > 0 && value <= 0xFFFF &&
          view->SetZoomRatio(static_cast<uint16_t>(value), 100, true)) {
        view->GetZoom(n, d);
      }
      bar->SetControlText(controlId, std::to_string(n * 100 / (d ? d : 1)));
      break;
    }
    default:
      return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(bar->Control(controlId))) edit->selectAll();
}

// --- view tools ---

void CLuvexChildFrame::OnZoomTool() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (doc && doc->IsMeasuring()) {
    pw::messageBox(LoadString(kStringZoomRefused), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    return;
  }
  if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
  const bool on = view->toolMode != CPosInView::kToolZoom;
  view->toolMode = on ? CPosInView::kToolZoom : CPosInView::kToolPointer;
  view->control.crossCursor = on;
  SetBarCheck(CToolBarjd::IDC_ZOOM_TOOL, on);
}

void CLuvexChildFrame::OnZoomRect() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
  const bool on = view->toolMode != CPosInView::kToolAreaZoom && view->toolMode != CPosInView::kToolZoomRect;
  view->toolMode = on ? CPosInView::kToolAreaZoom : CPosInView::kToolPointer;
  view->control.crossCursor = false;
  SetBarCheck(CToolBarjd::IDC_ZOOM_RECT, on);
}

void CLuvexChildFrame::OnFitCommand() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  AppOptions* options = DocOptions();
  const bool on = view->displayMode != CPosInView::kDisplayFit;
  if (CLuvexDoc* doc = GetActiveLuvexDoc()) SetFitMode(on, doc);
  if (on) view->RedrawImage(false);
  else EnableBarControl(CToolBarjd::IDC_ZOOM, true);
  if (options) options->program.fitOnOff = on ? 1 : 0;
  view->toolMode = CPosInView::kToolPointer;
  view->control.crossCursor = false;
  SetBarCheck(CToolBarjd::IDC_FIT, on);
  if (view->control.Bitmap()) {
    uint16_t n = 1, d = 1;
    view->GetZoom(n, d);
    ShowZoomPercent(n * 100 / (d ? d : 1));
  }
}

void CLuvexChildFrame::OnMeasurement() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  CLuvexView* view = GetLuvexView();
  if (!doc || !view) return;
  if (doc->IsMeasuring()) {
    if (doc->EndMeasurement(true) == 1) SetBarCheck(CToolBarjd::IDC_MEASURE, false);
    view->control.crossCursor = false;
  } else {
    SetBarCheck(CToolBarjd::IDC_MEASURE, true);
    if (view->toolMode == CPosInView::kToolZoom) OnZoomTool();
    else if (view->toolMode == CPosInView::kToolHand || view->toolMode == CPosInView::kToolHandDragging) ToggleHandTool();
    else toolFlag = 0;
    if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
    const FramePos pos = doc->GetCurrentPos();
    if (doc->StartMeasurementAt(pos)) view->control.crossCursor = true;
  }
  view->RedrawImage(true);
}

void CLuvexChildFrame::SetEventMarkDisplay(bool on) {
  if (AppOptions* options = DocOptions()) options->program.dspEvtMk = on ? 1 : 0;
  if (CLuvexDoc* doc = GetActiveLuvexDoc()) doc->SetCurrentPos(doc->GetCurrentPos());
  if (CDocManager* manager = CDocManager::Get()) {
    if (auto* commands = dynamic_cast<IFrameCommands*>(manager->MainFrameCommands())) {
      commands->ApplyDisplaySettings(kApplyOthers, true);
    }
  }
}

// --- the command table ---

void CLuvexChildFrame::OnProperty() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc) return;
  // The document's header lines and its own information (a recording's information texts).
  std::string text;
  doc->BuildInformation(text);
  CPropertyDlg dialog(DocMainWindow());
  dialog.setObjectName(IdName(PropertyTemplateOf(doc->GetDocType())));
  dialog.SetIconId(kDocumentWindowIconId);
  dialog.SetText(text);
  dialog.DoModal();
}

int CLuvexChildFrame::PropertyTemplateOf(int docType) {
  switch (docType) {
    case 0: return 1393;
    case 1:
    case 5: return 126;
    case 6: return 125;
    default: return 1368;
  }
}

void CLuvexChildFrame::RegisterCommands() {
  RegisterGraphCommands();
  auto doc = [this] { return GetActiveLuvexDoc(); };
  // Playback.
  OnCommand(CToolBarjd::IDC_PLAY, [this, doc](int) {
    CLuvexDoc* d = doc();
    CToolBarjd* bar = Bar();
    if (!d) return;
    const bool longPress = bar && bar->IsLongPressed(CToolBarjd::IDC_PLAY);
    if (bar) bar->ClearLongPress(CToolBarjd::IDC_PLAY);
    if (d->IsPlayActive() || longPress) {
      d->SetPlaying(false);
      d->SetPlayRequested(true);
      SetPlayIcon(CToolBarjd::IDC_PLAY, kIconPlaying);
      StartPlay(d);
      SetPlayIcon(CToolBarjd::IDC_PLAY, kIconLoop);
    } else {
      SetPlayIcon(CToolBarjd::IDC_PLAY, kIconPlaying);
      StartPlay(d);
    }
    AfterPlayStarted(d, true);
  });
  OnCommand(32981, [this](int) { OnCmdMsg(CToolBarjd::IDC_PLAY, nullptr); });
  auto playRule = [this, doc](CCmdUI& ui, bool notPlaying) {
    CLuvexDoc* d = doc();
    ui.Enable(d && d->IsFileOpened() && d->playRequested.load() == 0 && !d->HasNoImageData() &&
              (!notPlaying || d->playing.load() == 0));
  };
  OnUpdateCommand(CToolBarjd::IDC_PLAY, [playRule](CCmdUI& ui) { playRule(ui, false); });
  OnUpdateCommand(32981, [playRule](CCmdUI& ui) { playRule(ui, true); });
  OnCommand(32980, [this](int) { OnLoopPlayback(false, kIconLoop); });
  OnUpdateCommand(32980, [doc](CCmdUI& ui) {
    CLuvexDoc* d = doc();
    ui.SetCheck(!d || !d->IsFileOpened() || d->playRequested.load() != 0 || d->HasNoImageData() ? 1 : 0);
  });
  OnCommand(32982, [this](int) { OnLoopPlayback(true, kIconLoopMenu); });
  OnUpdateCommand(32982, [doc](CCmdUI& ui) { ui.Enable(doc() && doc()->playRequested.load() == 0); });
  OnCommand(CToolBarjd::IDC_REVERSE_PLAY, [this, doc](int) {
    CLuvexDoc* d = doc();
    CToolBarjd* bar = Bar();
    if (!d) return;
    const bool longPress = bar && bar->IsLongPressed(CToolBarjd::IDC_REVERSE_PLAY);
    if (bar) bar->ClearLongPress(CToolBarjd::IDC_REVERSE_PLAY);
    const bool playing = d->IsPlayActive();
    if (!playing) {
      SetPlayIcon(CToolBarjd::IDC_REVERSE_PLAY, kIconReversePlaying);
      StartPlay(d);
    }
    if (playing || longPress) {
      d->SetPlaying(false);
      d->SetPlayRequested(true);
    }
    AfterPlayStarted(d, false);
  });
  OnCommand(CToolBarjd::IDC_STOP, [this](int) { OnStop(); });
  OnUpdateCommand(CToolBarjd::IDC_STOP, [doc](CCmdUI& ui) { ui.Enable(doc() && doc()->IsPlayActive()); });
  auto shortcutPlayRule = [doc](CCmdUI& ui) {
    CLuvexDoc* d = doc();
    ui.Enable(d && d->IsFileOpened() && !d->HasNoImageData() && ShortcutsOn());
  };
  OnCommand(1965, [this, doc](int) {
    CLuvexDoc* d = doc();
    if (!d) return;
    if (d->IsPlayActive()) {
      OnStop();
      return;
    }
    SetPlayIcon(CToolBarjd::IDC_PLAY, kIconPlaying);
    StartPlay(d);
    AfterPlayStarted(d, false);
  });
  OnUpdateCommand(1965, shortcutPlayRule);
  OnCommand(33178, [this, doc](int) {
    CLuvexDoc* d = doc();
    if (!d) return;
    if (d->playRequested.load() != 0) OnStop();
    else OnCmdMsg(32982, nullptr);
  });
  OnUpdateCommand(33178, shortcutPlayRule);

  // Navigation.
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_STEP_BACK, 1967}) OnCommand(id, [this](int) { OnStep(-1); });
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_STEP_FORWARD, 1966}) OnCommand(id, [this](int) { OnStep(1); });
  for (int id : {CToolBarjd::IDC_STEP_BACK, CToolBarjd::IDC_STEP_FORWARD}) {
    OnUpdateCommand(id, [this](CCmdUI& ui) { CanStep(&ui); });
  }
  for (int id : {1966, 1967}) {
    OnUpdateCommand(id, [this](CCmdUI& ui) {
      if (CanStep(&ui)) ui.Enable(ShortcutsOn());
    });
  }
  OnCommand(CToolBarjd::IDC_JUMP_START, [this, doc](int) { if (doc()) ShowAt(doc()->GetRangeStart()); });
  OnCommand(1969, [this, doc](int) { if (doc()) ShowAt(doc()->GetRangeStart()); });
  OnCommand(CToolBarjd::IDC_JUMP_END, [this, doc](int) { if (doc()) ShowAt(doc()->GetRangeEnd()); });
  OnCommand(1970, [this, doc](int) { if (doc()) ShowAt(doc()->GetRangeEnd()); });
  OnCommand(33181, [this, doc](int) { if (doc()) ShowAt(doc()->GetFirstPos()); });
  OnCommand(33180, [this, doc](int) { if (doc()) ShowAt(doc()->GetLastPos()); });
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_JUMP_TRIGGER, 1968}) {
    OnCommand(id, [this, doc](int) { if (doc()) ShowAt(NextEventPosition(doc())); });
  }
  for (int id : {CToolBarjd::IDC_JUMP_START, CToolBarjd::IDC_JUMP_END, CToolBarjd::IDC_JUMP_TRIGGER}) {
    OnUpdateCommand(id, [this](CCmdUI& ui) { CheckIdle(&ui); });
  }
  for (int id : {1968, 1969, 1970}) OnUpdateCommand(id, [this](CCmdUI& ui) { UpdateJumpCommand(&ui); });
  for (int id : {33180, 33181}) OnUpdateCommand(id, [this](CCmdUI& ui) { UpdateShortcutCommand(&ui); });
  OnCommand(CToolBarjd::IDC_SET_START, [this, doc](int) {
    if (!doc() || !Bar()) return;
    Bar()->SetRangeStart(doc()->GetCurrentPos());
    doc()->SetRangeStart(Bar()->RangeStart());
    doc()->SetEventCursor(0);
  });
  OnUpdateCommand(CToolBarjd::IDC_SET_START, [this, doc](CCmdUI& ui) {
    if (CheckIdle(&ui) && doc()) ui.Enable(doc()->GetCurrentPos() <= doc()->GetRangeEnd());
  });
  OnCommand(CToolBarjd::IDC_SET_END, [this, doc](int) {
    if (!doc() || !Bar()) return;
    Bar()->SetRangeEnd(doc()->GetCurrentPos());
    doc()->SetRangeEnd(Bar()->RangeEnd());
    doc()->SetEventCursor(0);
  });
  OnUpdateCommand(CToolBarjd::IDC_SET_END, [this, doc](CCmdUI& ui) {
    if (CheckIdle(&ui) && doc()) ui.Enable(doc()->GetCurrentPos() >= doc()->GetRangeStart());
  });
  for (int id : {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START, CToolBarjd::IDC_BLOCK_END}) {
    OnCommand(id, [this, doc, id](int) {
      CLuvexDoc* d = doc();
      CToolBarjd* bar = Bar();
      if (!d || !bar) return;
      if (id == CToolBarjd::IDC_BLOCK_CURRENT) bar->ApplyCurrentBlock(*d);
      else if (id == CToolBarjd::IDC_BLOCK_START) bar->ApplyStartBlock(*d);
      else bar->ApplyEndBlock(*d);
    });
  }
  OnCommand(CToolBarjd::IDC_RATE, [this, doc](int) {
    CLuvexDoc* d = doc();
    CToolBarjd* bar = Bar();
    if (!d || !bar) return;
    const std::string previous = d->GetPlayRateText();
    if (!d->SetPlayRateText(bar->SelectedRateText())) bar->SelectRateText(previous);
    SelectAndStoreRate(d);
  });
  OnCommand(1393, [this](int) { OnLongPressBegins(); });
  OnCommand(1394, [this](int) { OnLongPressBegins(); });
  for (int id : {1393, 1394}) OnUpdateCommand(id, [doc](CCmdUI& ui) { ui.Enable(doc() && !doc()->IsPlayActive()); });
  OnCommand(1395, [this](int) { OnLongPressEnds(); });
  OnCommand(1396, [this](int) { OnLongPressEnds(); });

  // View tools.
  OnCommand(CToolBarjd::IDC_HAND, [this](int) { ToggleHandTool(); });
  OnUpdateCommand(CToolBarjd::IDC_HAND, [this](CCmdUI& ui) {
    CLuvexView* view = GetLuvexView();
    if (!CheckIdle(&ui)) return;
    const bool checked = view && (view->toolMode == CPosInView::kToolHand || view->toolMode == CPosInView::kToolHandDragging);
    ui.SetCheck(checked ? 1 : 0);
    ui.Enable(checked || !view || view->displayMode != CPosInView::kDisplayFit);
  });
  OnCommand(CToolBarjd::IDC_ZOOM_TOOL, [this](int) { OnZoomTool(); });
  OnUpdateCommand(CToolBarjd::IDC_ZOOM_TOOL, [this](CCmdUI& ui) {
    CLuvexView* view = GetLuvexView();
    ui.SetCheck(view && view->toolMode == CPosInView::kToolZoom ? 1 : 0);
  });
  OnCommand(CToolBarjd::IDC_ZOOM_RECT, [this](int) { OnZoomRect(); });
  OnUpdateCommand(CToolBarjd::IDC_ZOOM_RECT, [this](CCmdUI& ui) {
    CLuvexView* view = GetLuvexView();
    const bool checked = view && (view->toolMode == CPosInView::kToolAreaZoom || view->toolMode == CPosInView::kToolZoomRect);
    ui.SetCheck(checked ? 1 : 0);
    ui.Enable(checked || !view || view->displayMode != CPosInView::kDisplayFit);
  });
  OnCommand(1125, [this](int) { ZoomIn(); });
  OnCommand(1127, [this](int) { ZoomOut(); });
  for (int id : {1125, 1127}) {
    OnUpdateCommand(id, [this](CCmdUI& ui) {
      if (!GetLuvexView()) {
        ui.Enable(false);
        return;
      }
      CheckIdle(&ui);
    });
  }
  OnCommand(32872, [this](int) { ActualSize(); });
  OnUpdateCommand(32872, [this, doc](CCmdUI& ui) {
    CLuvexDoc* d = doc();
    if (!d || !d->GetFrameBitmap() || !d->IsFileOpened() || d->HasNoImageData()) {
      ui.Enable(false);
      return;
    }
    CheckIdle(&ui);
  });
  OnCommand(CToolBarjd::IDC_FIT, [this](int) { OnFitCommand(); });
  OnUpdateCommand(CToolBarjd::IDC_FIT, [this, doc](CCmdUI& ui) {
    CLuvexView* view = GetLuvexView();
    CLuvexDoc* d = doc();
    const bool playing = d && d->IsPlayActive();
    EnableBarControl(CToolBarjd::IDC_ZOOM, !playing);
    EnableBarControl(CToolBarjd::IDC_ZOOM_SPIN, !playing);
    ui.SetCheck(view && view->displayMode == CPosInView::kDisplayFit ? 1 : 0);
    if (CheckIdle(&ui)) ui.Enable(d && d->GetFrameBitmap());
  });
  OnCommand(CToolBarjd::IDC_MEASURE, [this](int) { OnMeasurement(); });
  OnUpdateCommand(CToolBarjd::IDC_MEASURE, [this, doc](CCmdUI& ui) {
    if (!CheckIdle(&ui)) {
      ui.SetCheck(0);
      return;
    }
    CLuvexDoc* d = doc();
    ui.Enable(!d || d->IsIdle());
    ui.SetCheck(d && d->IsMeasuring() && d->IsIdle() ? 1 : 0);
  });

  // Display switches.
  OnCommand(33073, [this](int) {
    AppOptions* options = DocOptions();
    SetEventMarkDisplay(!(options && options->program.dspEvtMk != 0));
  });
  OnUpdateCommand(33073, [doc](CCmdUI& ui) {
    AppOptions* options = DocOptions();
    ui.SetCheck(options && options->program.dspEvtMk != 0 ? 1 : 0);
    ui.Enable(!doc() || !doc()->IsPlayActive());
  });
  // The warning log of the multi-camera bar: once it was opened, the command shows and hides
  // it; the option keeps whether it is open.
  OnCommand(33049, [](int) {
    AppOptions* options = DocOptions();
    MultiCameraBar* bar = DocCameraBar();
    if (!options || !bar) return;
    const bool show = options->option.warningDispEnable != 0 ? !bar->IsWarningDispVisible() : true;
    options->option.warningDispEnable = show ? 1 : 0;
    bar->ShowWarningDisp(show);
  });
  OnUpdateCommand(33049, [doc](CCmdUI& ui) {
    AppOptions* options = DocOptions();
    MultiCameraBar* bar = DocCameraBar();
    ui.SetCheck(options && options->option.warningDispEnable != 0 && bar && bar->IsWarningDispVisible() ? 1 : 0);
    const bool idle = !IsFrameBusy(DocFrameServices());
    CLuvexDoc* d = doc();
    switch (d ? d->GetDocType() : -1) {
      case kWarningDocQv:
      case kWarningDocWk:
      case kWarningDocJd:
        ui.Enable(idle && d->IsCameraConnected());
        break;
      case kWarningDocRecording:
        ui.Enable(idle);
        break;
      default:
        ui.Enable(false);
    }
  });
  OnCommand(33008, [doc](int) { if (doc()) doc()->SaveImageAs(); });
  OnUpdateCommand(33008, [doc](CCmdUI& ui) {
    CLuvexDoc* d = doc();
    ui.Enable(d && d->playing.load() == 0 && d->playRequested.load() == 0);
  });
  for (int id : {32919, 32920}) {
    OnUpdateCommand(id, [doc, id](CCmdUI& ui) {
      CLuvexDoc* d = doc();
      const bool relative = d && d->IsFrameTimeMode();
      ui.SetCheck((id == 32920) == relative ? 1 : 0);
      ui.Enable(!IsFrameBusy(DocFrameServices()));
    });
  }
  for (int id = 32968; id <= 32970; ++id) {
    OnCommand(id, [this](int command) { SetThumbnailSize(command); });
    OnUpdateCommand(id, [this](CCmdUI& ui) { UpdateThumbnailSize(&ui); });
  }
  OnUpdateCommand(CToolBarjd::IDC_WHITE_BALANCE, [](CCmdUI& ui) { ui.Enable(false); });
  OnUpdateCommand(32825, [this](CCmdUI& ui) { DisableCommand(&ui); });
  OnCommand(32786, [this](int) { OnProperty(); });
  OnUpdateCommand(32786, [](CCmdUI& ui) {
    ui.Enable(!IsFrameBusy(DocFrameServices()));
  });
}

}  // namespace pelmora
