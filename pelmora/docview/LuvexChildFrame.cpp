#include "pelmora/docview/LuvexChildFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSplitterHandle>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/FrameServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// The graph tool bar's pictures (16 x 15): zoom to the playback range, reset the zoom, the three
// cursor styles and the tick master.
QIcon GraphToolIcon(int command) {
  QPixmap picture(16, 15);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  switch (command) {
    case 33016:  // a magnifier with a plus
    case 33017:  // a magnifier with a minus
      p.drawEllipse(1, 1, 9, 9);
      p.drawLine(9, 9, 14, 14);
      p.drawLine(10, 9, 14, 13);
      p.drawLine(3, 5, 8, 5);
      if (command == 33016) p.drawLine(5, 3, 5, 8);
      break;
    case 33018:  // a vertical line across a curve
      p.setPen(QPen(Qt::blue, 1));
      p.drawLine(1, 11, 5, 4);
      p.drawLine(5, 4, 10, 10);
      p.drawLine(10, 10, 14, 3);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(8, 0, 8, 14);
      break;
    case 33019:  // a cross on a data point
      p.drawLine(7, 1, 7, 13);
      p.drawLine(1, 7, 13, 7);
      p.setPen(QPen(Qt::red, 1));
      p.drawRect(6, 6, 2, 2);
      break;
    case 33020:  // a square on a data point
      p.drawRect(3, 3, 8, 8);
      p.setPen(QPen(Qt::red, 1));
      p.drawRect(6, 6, 2, 2);
      break;
    default:  // the tick master: a clock
      p.drawEllipse(1, 1, 12, 12);
      p.drawLine(7, 7, 7, 3);
      p.drawLine(7, 7, 10, 9);
      break;
  }
  p.end();
  return QIcon(picture);
}

constexpr int kStringHandRefused = 619;

// The handle of the row border: a finished drag is reported to the splitter.
class SplitHandle : public QSplitterHandle {
 public:
  SplitHandle(Qt::Orientation orientation, CLuvexSplitWnd* parent)
      : QSplitterHandle(orientation, parent), split_(parent) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QSplitterHandle::mouseReleaseEvent(event);
    split_->StopTracking(true);
  }

 private:
  CLuvexSplitWnd* split_;
};

}  // namespace

// --- splitter ---

CLuvexSplitWnd::CLuvexSplitWnd(CLuvexChildFrame* frame) : QSplitter(Qt::Vertical), frame_(frame) {
  setChildrenCollapsible(true);
}

QSplitterHandle* CLuvexSplitWnd::createHandle() { return new SplitHandle(orientation(), this); }

void CLuvexSplitWnd::StopTracking(bool accept) {
  if (!accept || !frame_) return;
  CLuvexDoc* doc = frame_->GetActiveLuvexDoc();
  if (doc && !doc->HasWaveLink()) return;
  const QList<int> heights = sizes();
  if (heights.size() < 2 || heights[1] <= 0) return;
  if (AppOptions* options = DocOptions()) {
    options->option.imgSplitSize = heights[0];
    options->option.waveSplitSize = heights[1];
  }
}

// --- frame ---

CLuvexChildFrame::CLuvexChildFrame(QWidget* parent) : CMDIChildWnd(parent) {
  PreCreateWindow();
  target_ = std::make_unique<pw::WindowTarget>([this](pw::UINT message, pw::WPARAM, pw::LPARAM) {
    if (message == kPlayStarted) OnPlayStartedMessage();
    return pw::LRESULT{0};
  });
  RegisterCommands();
}

// No system menu on the document windows.
bool CLuvexChildFrame::PreCreateWindow() {
  setWindowFlag(Qt::WindowSystemMenuHint, false);
  return true;
}

CLuvexChildFrame::~CLuvexChildFrame() {
  graphPane_ = nullptr;
  wavePane_ = nullptr;
  for (CView* view : Views()) {
    if (auto* doc = dynamic_cast<CLuvexDoc*>(view->GetDocument())) doc->DetachFrame(this);
  }
}

int CLuvexChildFrame::OnCreate(CCreateContext&) {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("frameClient"));
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Preview bar (template 113), hidden until a conversion preview uses it.
  previewBar_ = new QWidget(client);
  previewBar_->setObjectName(IdName(113));
  auto* previewRow = new QHBoxLayout(previewBar_);
  previewRow->addWidget(new QLabel(QStringLiteral("Preview"), previewBar_));
  auto* convert = new QPushButton(QStringLiteral("Format Conversion"), previewBar_);
  convert->setObjectName(IdName(32827));
  previewRow->addWidget(convert);
  auto* close = new QPushButton(QStringLiteral("Close"), previewBar_);
  close->setObjectName(IdName(32911));
  previewRow->addWidget(close);
  previewBar_->hide();
  column->addWidget(previewBar_);

  splitter_ = new CLuvexSplitWnd(this);
  splitter_->setParent(client);
  column->addWidget(splitter_, 1);

  // Graph bar: the graph control bar and the graph tool bar, hidden.
  graphRebar_ = new QWidget(client);
  graphRebar_->setObjectName(QStringLiteral("graphRebar"));
  auto* rebarRow = new QHBoxLayout(graphRebar_);
  rebarRow->setContentsMargins(0, 0, 0, 0);
  if (const auto& makeBar = waveLinkServices().createControlBar) graphControlBar_ = makeBar(*this, graphRebar_);
  if (!graphControlBar_) {
    graphControlBar_ = new QWidget(graphRebar_);
    graphControlBar_->setObjectName(IdName(4144));
  }
  rebarRow->addWidget(graphControlBar_);
  graphToolBar_ = new QToolBar(graphRebar_);
  graphToolBar_->setIconSize(QSize(16, 15));
  // Each button shows its picture; its command's text is the tool tip.
  auto addTool = [this](int id, bool checkable) {
    QAction* action = graphToolBar_->addAction(GraphToolIcon(id), QString());
    action->setToolTip(QString::fromStdString(LoadString(id)));
    action->setObjectName(IdName(id));
    action->setCheckable(checkable);
    return action;
  };
  addTool(33016, false);
  addTool(33017, false);
  graphToolBar_->addSeparator();
  auto* group = new QActionGroup(graphToolBar_);
  for (int id : {33018, 33019, 33020}) group->addAction(addTool(id, true));
  graphToolBar_->addSeparator();
  addTool(33021, true);
  rebarRow->addWidget(graphToolBar_);
  graphRebar_->hide();
  column->addWidget(graphRebar_);
  CheckToolButton(33019, true);
  setWidget(client);
  return 0;
}

bool CLuvexChildFrame::OnCreateClient(CCreateContext& context) {
  CView* view = CreateView(context, splitter_);
  if (!view) return false;
  splitter_->addWidget(view->GetWidget());
  // The graph pane of the second row; the waveform documents' tab view takes this place.
  graphPane_ = new QWidget(splitter_);
  graphPane_->setObjectName(QStringLiteral("graphPane"));
  splitter_->addWidget(graphPane_);
  SetActiveView(view);
  HideGraph(0);
  CollapseGraph();
  return true;
}

void CLuvexChildFrame::HideGraph(int state) {
  if (graphPane_) graphPane_->setEnabled(state == 1);
  if (graphRebar_) graphRebar_->setVisible(state == 1);
  graphShown_ = state;
}

void CLuvexChildFrame::SetRowHeights(int height0, int height1) {
  if (!graphPane_ || !splitter_) return;
  splitter_->setSizes({std::max(0, height0), std::max(0, height1)});
}

void CLuvexChildFrame::CollapseGraph() { SetRowHeights(std::max(1, height()), 0); }

void CLuvexChildFrame::ShowGraph() {
  AppOptions* options = DocOptions();
  if (!options) return;
  SetRowHeights(options->option.imgSplitSize, options->option.waveSplitSize);
}

CLuvexDoc* CLuvexChildFrame::GetActiveLuvexDoc() const {
  return dynamic_cast<CLuvexDoc*>(GetActiveDocument());
}

CReticleView* CLuvexChildFrame::GetReticleView() const {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc) return nullptr;
  for (CView* view : doc->Views()) {
    if (auto* reticle = dynamic_cast<CReticleView*>(view)) return reticle;
  }
  return nullptr;
}

CLuvexView* CLuvexChildFrame::GetLuvexView() const { return dynamic_cast<CLuvexView*>(GetReticleView()); }

CToolBarjd* CLuvexChildFrame::Bar() const { return PlaybackToolBar(); }

void CLuvexChildFrame::ActivateFrame() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (doc) {
    if (AppOptions* options = DocOptions()) SetFitMode(options->program.fitOnOff != 0, doc);
  }
  if (firstActivation_ && !isMaximized()) SetNormalGeometry();
  // Shown in front and made the active window: the menus, the bars and the keys then go to the
  // window in front. While the main window is disabled (a download opening its files) the
  // activation waits until it is enabled again.
  ActivateSubWindow(this);
  showMaximized();
  // The keyboard focus goes with it, so that the program's window, when it becomes active again
  // (after a dialog), keeps this window in front.
  if (CView* view = GetActiveView(); view && view->GetWidget()) view->GetWidget()->setFocus(Qt::OtherFocusReason);
  if (doc) setWindowTitle(QString::fromStdString(doc->GetTitle()));
  if (firstActivation_ && doc && doc->HasWaveLink() && doc->GetDocType() != 6 && doc->GetDocType() != 1) {
    HideGraph(1);
    ShowGraph();
  }
  firstActivation_ = 0;
}

void CLuvexChildFrame::SetNormalGeometry() {
  QMdiArea* area = mdiArea();
  if (!area) return;
  const QSize room = area->viewport()->size();
  // The contents were filled while hidden: the layouts still hold the hints of the empty window.
  ensurePolished();
  if (splitter_) splitter_->updateGeometry();
  if (QWidget* client = widget()) {
    client->updateGeometry();
    if (client->layout()) client->layout()->invalidate();
  }
  if (layout()) layout()->invalidate();
  // The rows' hint leaves out the handles between them.
  QSize wanted = sizeHint();
  if (splitter_) {
    int rows = 0;
    for (int i = 0; i < splitter_->count(); ++i) rows += splitter_->widget(i)->isHidden() ? 0 : 1;
    if (rows > 1) wanted.rheight() += (rows - 1) * splitter_->handleWidth();
  }
  const QSize size = wanted.boundedTo(room).expandedTo(minimumSizeHint());
  // Cascaded below the windows already open, one title bar further each, back to the corner when
  // the window would leave the area.
  int before = 0;
  for (QMdiSubWindow* other : area->subWindowList()) {
    if (other != this && other->isVisible()) ++before;
  }
  const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 1);
  QPoint pos(before * step, before * step);
  if (pos.x() + size.width() > room.width() || pos.y() + size.height() > room.height()) pos = QPoint(0, 0);
  setGeometry(QRect(pos, size));
}

void CLuvexChildFrame::OnMDIActivate(bool activate) {
  FrameWaitCursor wait(DocFrameServices());
  OnActivateDocument(activate);
}

void CLuvexChildFrame::OnActivateDocument(bool activate) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc) {
    // The window of a closed document goes: the shared bar is left with no document, until the
    // window that follows, if any, fills it.
    if (!activate) UpdatePlaybackBar(false);
    return;
  }
  doc->SetActiveInFrame(activate);
  bool enable = activate;
  if (activate) {
    enable = doc->IsFileOpened();
    if (CReticleView* view = GetReticleView()) view->RedrawImage(false);
  }
  UpdatePlaybackBar(enable);
  if (doc->IsMeasuring()) {
    if (activate && doc->HasMeasureWindow()) doc->ShowMeasureWindow();
    else if (!activate) doc->HideMeasureWindow();
  }
}

void CLuvexChildFrame::UpdatePlaybackBar(bool enable) {
  CToolBarjd* bar = Bar();
  if (!bar) return;
  bar->SetSliderEnable(enable);
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc && enable) return;
  CLuvexView* view = GetLuvexView();
  if (enable) {
    const int type = doc->GetDocType();
    bar->SetThumbVisible(true);
    const bool noSampling = type == 1 || type == 5 || type == 8 || type == 10 || type == 11 || type == 12;
    bar->SetSamplingTime(noSampling ? 0 : 200);
    SBILIST& blocks = doc->GetBlockList();
    // The time base first: the block list and the edits are shown in its unit.
    bar->SetDocNumber(doc->GetFrameDisplayMode() != 0 ? doc->GetFrameRate() : 0);
    bar->SetBlockList(blocks.kind, blocks);
    std::string marks;
    if (doc->GetEventFrameMarksText(marks)) bar->SetSliderEventList(marks);
    else bar->SetSliderEventText(marks);
    const FramePos first = doc->GetFirstPos();
    const FramePos last = doc->GetLastPos();
    bar->SetSliderRange(first.block, first.frame, last.block, last.frame);
    bar->SetSliderPos(doc->GetCurrentPos().block, doc->GetCurrentPos().frame);
    if (type != 1) bar->SetSliderSubRange(doc->GetRangeStart(), doc->GetRangeEnd());
    bar->RefreshEdits();
    bar->EnableControl(CToolBarjd::IDC_WHITE_BALANCE, false);
    DisableAdjustControls(1087);
    bar->EnableControl(CToolBarjd::IDC_ZOOM, true);
    bar->EnableControl(CToolBarjd::IDC_ZOOM_SPIN, true);
    bar->EnableControl(CToolBarjd::IDC_RATE, !doc->HasNoImageData());
    if (view) {
      uint16_t n = 1, d = 1;
      view->GetZoom(n, d);
      bar->SetControlText(CToolBarjd::IDC_ZOOM, std::to_string(n * 100 / (d ? d : 1)));
    }
    if (doc->HasNoImageData()) {
      SetPositionEditsReadOnly(true);
    } else {
      SetPositionEditsReadOnly(false);
      EnablePositionControls(blocks.kind, true);
    }
    bar->SetSpeedIcon(0);
    bar->EnableControl(1023, true);
    // The rate list: filling it may reset the current rate, which is put back.
    std::vector<std::string> texts;
    const int current = doc->GetPlayRateIndex();
    doc->GetPlayRateTexts(texts);
    bar->SetComboList(texts);
    doc->SetPlayRateIndex(current);
    SelectRateInBar(doc);
  } else {
    bar->SetSamplingTime(200);
    bar->SetDocNumber(0);
    bar->SetSliderRange(0, 0, 0, 0);
    bar->SetSliderSubRange(FramePos{}, FramePos{});
    bar->SetSliderPos(0, 0);
    bar->SetControlText(1023, "0");
    bar->SetSliderEventText("");
    bar->SetSliderBlocks(SBILIST::kSingle, SBILIST{});
    EnablePositionControls(doc ? doc->GetBlockList().kind : SBILIST::kSingle, false);
    if (doc && doc->IsPlayActive()) OnCmdMsg(CToolBarjd::IDC_STOP, nullptr);
    bar->EnableControl(CToolBarjd::IDC_MEASURE, false);
    if (view) view->toolMode = CPosInView::kToolPointer;
    for (int id : {CToolBarjd::IDC_HAND, CToolBarjd::IDC_ZOOM_RECT, CToolBarjd::IDC_ZOOM_TOOL}) bar->SetCheck(id, false);
    for (int id : {CToolBarjd::IDC_HAND, CToolBarjd::IDC_ZOOM, CToolBarjd::IDC_ZOOM_RECT,
                   CToolBarjd::IDC_ZOOM_TOOL, CToolBarjd::IDC_ZOOM_SPIN, CToolBarjd::IDC_FIT}) {
      bar->EnableControl(id, false);
    }
    DisableAdjustControls(1023);
    bar->EnableControl(CToolBarjd::IDC_RATE, false);
    for (int id : {32825, 1580, 1579}) EnableCamBarControl(id, false);
  }
}

void CLuvexChildFrame::SetPositionEditsReadOnly(bool readOnly) {
  CToolBarjd* bar = Bar();
  if (!bar) return;
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME}) {
    bar->SetReadOnly(id, readOnly);
  }
  for (int id : {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START, CToolBarjd::IDC_BLOCK_END}) {
    bar->SetReadOnly(id, readOnly);
  }
}

void CLuvexChildFrame::EnablePositionControls(int blockMode, bool enable) {
  CToolBarjd* bar = Bar();
  if (!bar) return;
  const bool notify = bar->NotifyEnabled();
  bar->SetNotifyEnabled(false);
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME}) {
    bar->EnableControl(id, enable);
  }
  for (int id : {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START, CToolBarjd::IDC_BLOCK_END}) {
    if (blockMode == SBILIST::kMultiTrigger) bar->EnableBlockSelector(id, enable);
    else bar->EnableControl(id, false);
  }
  bar->SetNotifyEnabled(notify);
}

void CLuvexChildFrame::DisableAdjustControls(int controlId) {
  CToolBarjd* bar = Bar();
  if (!bar) return;
  bar->EnableControl(controlId, false);
  for (int id : {1026, 1030, 1020, 1018, 1021, 1022, 1204}) bar->EnableControl(id, false);
  for (int id : {1023, 1026, 1030, 1020, 1018, 1021, 1022}) EnableCamBarControl(id, false);
}

bool CLuvexChildFrame::SetBarCheck(int controlId, bool state) {
  CToolBarjd* bar = Bar();
  if (!bar || !bar->Control(controlId)) return false;
  bar->SetCheck(controlId, state);
  return true;
}

bool CLuvexChildFrame::EnableBarControl(int controlId, bool enable) {
  CToolBarjd* bar = Bar();
  if (!bar || !bar->Control(controlId)) return false;
  bar->EnableControl(controlId, enable);
  return true;
}

bool CLuvexChildFrame::IsBarControlEnabled(int controlId) const {
  CToolBarjd* bar = Bar();
  return bar && bar->IsControlEnabled(controlId);
}

CameraListBar* CLuvexChildFrame::GetCamListBar() const { return DocCameraList(); }

QWidget* CLuvexChildFrame::GetCamListBarItem(int controlId) const {
  CameraListBar* bar = GetCamListBar();
  return bar ? bar->findChild<QWidget*>(IdName(controlId)) : nullptr;
}

bool CLuvexChildFrame::EnableCamBarControl(int controlId, bool enable) {
  QWidget* control = GetCamListBarItem(controlId);
  if (!control) return false;
  control->setEnabled(enable);
  return true;
}

void CLuvexChildFrame::SelectRateInBar(CLuvexDoc* document) {
  CToolBarjd* bar = Bar();
  if (bar && document) bar->SelectRateText(document->GetPlayRateText());
}

void CLuvexChildFrame::SelectAndStoreRate(CLuvexDoc* document) {
  SelectRateInBar(document);
  if (!document) return;
  if (AppOptions* options = DocOptions()) options->program.playRate = document->GetPlayRateText();
}

void CLuvexChildFrame::CheckToolButton(int commandId, bool check) {
  if (!graphToolBar_) return;
  for (QAction* action : graphToolBar_->actions()) {
    if (action->objectName() == IdName(commandId)) action->setChecked(check);
  }
}

// --- refresh and playback ---

void CLuvexChildFrame::RefreshDocument(CLuvexDoc* document) {
  if (!document) return;
  CLuvexView* view = document->GetLuvexView();
  if (!view) return;
  if (document->IsActiveInFrame()) {
    if (CToolBarjd* bar = Bar()) {
      const FramePos pos = document->GetCurrentPos();
      SendToUi([bar, pos] { bar->ShowCurrentPos(pos); });
    }
  }
  view->Target().send(CLuvexView::kRedrawFrame, 0, 0);
  // The waveform pane follows the document's position.
  if (wavePane_ && document->HasWaveLink()) {
    const FramePos pos = document->GetCurrentPos();
    QPointer<QWidget> paneWidget = wavePane_->Widget();
    IWaveGraphPane* pane = wavePane_;
    SendToUi([paneWidget, pane, pos] {
      if (paneWidget) pane->ShowPosition(pos);
    });
  }
}

void CLuvexChildFrame::PlayTickUpdate(CLuvexDoc* document, double) {
  RefreshDocument(document);
  // The waveform graph's time cursor follows once the document has a waveform link.
}

FramePos CLuvexChildFrame::ShowFrameAt(CLuvexDoc* document, const FramePos& pos) {
  if (!document) return pos;
  document->ReadFrameAt(pos);
  RefreshDocument(document);
  return pos;
}

int CLuvexChildFrame::ShowPlayedFrame(const FramePos& pos, CLuvexDoc* document) {
  if (!document) return 0;
  ShowFrameAt(document, pos);
  return 1;
}

void CLuvexChildFrame::SendPlayStarted() { target_->send(kPlayStarted, 0, 0); }

void CLuvexChildFrame::OnPlayEnded(CLuvexDoc* document) {
  if (!document) return;
  std::weak_ptr<void> alive = document->aliveToken();
  SendToUi([this, document, alive] {
    if (alive.expired()) return;
    SetPositionEditsReadOnly(false);
    if (CToolBarjd* bar = Bar()) {
      bar->SetControlIcon(CToolBarjd::IDC_PLAY, 199);
      bar->SetControlIcon(CToolBarjd::IDC_REVERSE_PLAY, 209);
    }
    document->SetPlayRequested(false);
    if (IFrameServices* frame = DocFrameServices()) frame->SetSystemCloseEnabled(true);
  });
}

bool CLuvexChildFrame::IsBusy() const {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  return doc && !doc->IsIdle();
}

bool CLuvexChildFrame::CheckIdle(CCmdUI* ui) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc || (!doc->IsPlayActive() && doc->IsFileOpened() && !doc->HasNoImageData())) return true;
  if (ui) ui->Enable(false);
  return false;
}

bool CLuvexChildFrame::CanStep(CCmdUI* ui) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc || (!doc->HasNoImageData() && doc->IsFileOpened())) return true;
  if (ui) ui->Enable(false);
  return false;
}

void CLuvexChildFrame::UpdateShortcutCommand(CCmdUI* ui) {
  if (!CheckIdle(ui)) return;
  AppOptions* options = DocOptions();
  ui->Enable(options && options->option.shortcutKey != 0);
}

void CLuvexChildFrame::SetFitMode(bool on, CLuvexDoc* document) {
  CLuvexView* view = GetLuvexView();
  if (view && document) {
    const bool fit = view->displayMode == CPosInView::kDisplayFit;
    if (fit && !on) {
      view->displayMode = CPosInView::kDisplayNormal;
      view->SetZoomAndScroll(document->savedZoom, document->savedScrollX, document->savedScrollY);
      EnableBarControl(CToolBarjd::IDC_ZOOM, true);
    } else if (!fit && on) {
      document->savedZoom = view->control.ZoomCode();
      document->savedScrollX = view->control.scrollX;
      document->savedScrollY = view->control.scrollY;
      view->displayMode = CPosInView::kDisplayFit;
      view->FitToWindow();
    }
  }
  if (AppOptions* options = DocOptions()) options->program.fitOnOff = on ? 1 : 0;
}

// --- view tools ---

void CLuvexChildFrame::ShowZoomPercent(int percent) {
  if (CToolBarjd* bar = Bar()) bar->SetControlText(CToolBarjd::IDC_ZOOM, std::to_string(percent));
  update();
}

void CLuvexChildFrame::ToggleHandTool() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (doc && doc->IsMeasuring()) {
    pw::messageBox(LoadString(kStringHandRefused), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    return;
  }
  if (view->toolMode == CPosInView::kToolHand || view->toolMode == CPosInView::kToolHandDragging) {
    SetBarCheck(CToolBarjd::IDC_HAND, false);
    view->toolMode = CPosInView::kToolPointer;
  } else {
    SetBarCheck(CToolBarjd::IDC_HAND, true);
    view->toolMode = CPosInView::kToolHand;
  }
  view->control.crossCursor = false;
}

void CLuvexChildFrame::OnFullScreen() { SetFullScreen(); }

void CLuvexChildFrame::SetFullScreen() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) {
    view->displayMode = CPosInView::kDisplayNormal;
  } else {
    view->displayMode = CPosInView::kDisplayFit;
    view->FitToWindow();
    view->RedrawImage(false);
  }
  view->toolMode = CPosInView::kToolPointer;
  view->control.crossCursor = false;
  SetBarCheck(CToolBarjd::IDC_FIT, view->displayMode == CPosInView::kDisplayFit);
  uint16_t n = 1, d = 1;
  view->GetZoom(n, d);
  ShowZoomPercent(n * 100 / (d ? d : 1));
}

void CLuvexChildFrame::ZoomIn() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
  view->ZoomIn();
  uint16_t n = 1, d = 1;
  view->GetZoom(n, d);
  ShowZoomPercent(n * 100 / (d ? d : 1));
  view->RepaintImage(true);
}

void CLuvexChildFrame::ZoomOut() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
  view->ZoomOut();
  uint16_t n = 1, d = 1;
  view->GetZoom(n, d);
  ShowZoomPercent(n * 100 / (d ? d : 1));
  view->RepaintImage(true);
}

void CLuvexChildFrame::ActualSize() {
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) OnFullScreen();
  const POINT centre = view->GetCenter();
  view->SetZoomRatio(1, 1, false);
  view->ScrollTo(centre.x, centre.y, true);
  view->RepaintImage(true);
  ShowZoomPercent(100);
}

void CLuvexChildFrame::DropMeasurementDisplay(CLuvexDoc* document) {
  if (!document || !document->IsMeasuring()) return;
  document->EndMeasurement(false);
  SetBarCheck(CToolBarjd::IDC_MEASURE, false);
  if (CReticleView* view = GetReticleView()) view->control.crossCursor = false;
}

// --- window events ---

void CLuvexChildFrame::closeEvent(QCloseEvent* event) {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc) {
    event->accept();
    return;
  }
  if (doc->IsPlayActive()) {
    if (!OnCmdMsg(CToolBarjd::IDC_STOP, nullptr)) {
      doc->Stop();
      doc->SetPlayRequested(false);
    }
  }
  // Closing the window closes its document, which takes the window down with it.
  event->ignore();
  if (doc->SaveModified()) doc->OnCloseDocument();
}

void CLuvexChildFrame::resizeEvent(QResizeEvent* event) {
  CMDIChildWnd::resizeEvent(event);
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc || !doc->HasWaveLink() || !IsGraphShown()) CollapseGraph();
  if (!isMaximized()) return;
  CLuvexView* view = GetLuvexView();
  if (!view) return;
  if (view->displayMode == CPosInView::kDisplayFit) {
    view->FitToWindow();
    uint16_t n = 1, d = 1;
    view->GetZoom(n, d);
    if (CToolBarjd* bar = Bar()) bar->SetControlText(CToolBarjd::IDC_ZOOM, std::to_string(n * 100 / (d ? d : 1)));
  } else if (view->control.Bitmap()) {
    view->RedrawImage(false);
  }
}

void CLuvexChildFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (ApplyFocusedEdit()) {
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Escape) {
    // Escape goes on undisturbed: the frame's own key handling does not take it.
    event->ignore();
    return;
  }
  CMDIChildWnd::keyPressEvent(event);
}

}  // namespace pelmora
