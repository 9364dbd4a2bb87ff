#include "pelmora/wave/WaveTabView.h"

#include <limits>

#include "pelmora/wave/GraphDrawer.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveGraphView.h"
#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveListView.h"
#include "platform/chart/Chart.h"

namespace pelmora {

CWaveEditView::CWaveEditView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("waveComment"));
  QFont font(QString::fromStdString(WaveViewText(957)));
  font.setPointSize(11);
  setFont(font);
}

void CWaveEditView::SetWaveData(CWaveDataSet* data) {
  data_ = data;
  setPlainText(data ? QString::fromStdString(data->GetComment()) : QString());
  document()->setModified(false);
}

void CWaveEditView::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (!data_ || !document()->isModified()) return;
  // The edit keeps line breaks as LF; the data set keeps them as CR LF.
  std::string text;
  for (const char c : toPlainText().toStdString()) {
    if (c == '\n') text += "\r\n";
    else text.push_back(c);
  }
  data_->SetComment(text);
  document()->setModified(false);
}

CMWaveTabView::CMWaveTabView(IWaveViewDocument* document, QWidget* parent) : CTabView(parent), document_(document) {
  setObjectName(QStringLiteral("waveTabView"));
  font_ = QFont(QString::fromStdString(WaveViewText(957)));
  font_.setPointSize(9);
  Tabs()->setFont(font_);
  graphTab_ = AddPage(QString::fromStdString(WaveViewText(929)), kGraphTab,
                      [](QWidget* p) { return new CWaveGraphView(p); });
  listTab_ = AddPage(QString::fromStdString(WaveViewText(930)), kListTab,
                     [](QWidget* p) { return new CWaveListView(p); });
  if (!document || document->DocType() != kThumbnailDocType)
    commentTab_ = AddPage(QString::fromStdString(WaveViewText(931)), kCommentTab,
                          [](QWidget* p) { return new CWaveEditView(p); });
  graphView_ = qobject_cast<CWaveGraphView*>(GetPage(graphTab_));
  listView_ = qobject_cast<CWaveListView*>(GetPage(listTab_));
  if (commentTab_ >= 0) editView_ = qobject_cast<CWaveEditView*>(GetPage(commentTab_));
  if (graphView_) graphView_->SetTabView(this);
  if (listView_) listView_->SetTabView(this);
  SetDocument(document);
}

CMWaveTabView::~CMWaveTabView() {
  if (graphView_) graphView_->SetTabView(nullptr);
  if (listView_) listView_->SetTabView(nullptr);
  DestroyPages();
}

void CMWaveTabView::SetDocument(IWaveViewDocument* document) {
  document_ = document;
  if (graphView_) graphView_->SetDocument(document);
  if (listView_) listView_->SetDocument(document);
}

void CMWaveTabView::OnActivatePage(int tab, std::uintptr_t data) {
  if (data == kGraphTab && graphView_) {
    if (!graphView_->Graphs().empty()) {
      if (QWidget* w = platform::chart::ChartWidget(graphView_->Graphs().front()->Chart())) w->setFocus();
    }
  } else if (data == kListTab && listView_) {
    listView_->setFocus();
  } else if (data == kCommentTab && editView_) {
    editView_->setFocus();
  }
}

void CMWaveTabView::SetWaveData(CWaveDataSet* data) {
  docType_ = document_ ? document_->DocType() : -1;
  if (listView_) listView_->SetWaveData(data);
  if (graphView_) graphView_->SetWaveData(data);
  if (editView_) editView_->SetWaveData(data);
}

void CMWaveTabView::SetWaveDataList(const std::vector<WaveEntry>& entries) {
  docType_ = document_ ? document_->DocType() : -1;
  if (listView_) listView_->SetWaveDataList(entries);
  if (graphView_) graphView_->SetWaveDataList(entries);
}

void CMWaveTabView::ClearWaveData() {
  if (graphView_) graphView_->ClearWaveData();
  if (listView_) listView_->ClearWaveData();
  if (editView_) editView_->SetWaveData(nullptr);
}

void CMWaveTabView::Refresh(int flags) {
  if ((flags & 2) && listView_) listView_->Rebuild(true);
  if ((flags & 1) && graphView_) graphView_->Redraw(true);
  if ((flags & 4) && editView_) editView_->SetWaveData(editView_->Data());
}

// The cursor style and the legend switch are the application's: graphs drawn anew (a redraw,
// a new data set) take them too.
void CMWaveTabView::SetCursorStyle(int style) {
  GraphDisplaySettings settings = GetGraphDisplaySettings();
  settings.cursorType = style;
  SetGraphDisplaySettings(settings);
  if (graphView_) graphView_->SetCursorStyle(style);
}

void CMWaveTabView::SetLegend(bool on) {
  GraphDisplaySettings settings = GetGraphDisplaySettings();
  settings.legendShown = on;
  SetGraphDisplaySettings(settings);
  if (graphView_) graphView_->SetLegend(on);
}

void CMWaveTabView::SetTimeInNanoseconds(bool on) {
  GraphDisplaySettings settings = GetGraphDisplaySettings();
  settings.showNanoseconds = on;
  SetGraphDisplaySettings(settings);
  if (listView_) listView_->RedrawAll();
  if (graphView_) graphView_->RefreshLegends();
}

bool CMWaveTabView::ZoomToRange(double startSeconds, double endSeconds) {
  return graphView_ && graphView_->ZoomToRange(startSeconds, endSeconds);
}

void CMWaveTabView::ResetZoom() {
  if (graphView_) graphView_->ResetZoom();
}

bool CMWaveTabView::PrintGraph() { return graphView_ && graphView_->PrintGraph(); }

void CMWaveTabView::ReinitWave() {
  if (graphView_) graphView_->ReinitWave();
}

void CMWaveTabView::UpdateGraphDoc() {
  if (graphView_) graphView_->UpdateGraphDoc();
}

void CMWaveTabView::UpdateEnableGraph(int configIndex, int cursorStyle, bool legend) {
  if (!graphView_) return;
  for (const auto& g : graphView_->Graphs()) {
    g->SetCsTypeNoRedraw(cursorStyle);
    g->SetLegendShown(legend);
  }
  if (configIndex == 0) graphView_->UpdateGraphDoc();
  else graphView_->Redraw(true);
}

void CMWaveTabView::MoveToFrame(const FramePos& pos) {
  if (graphView_) graphView_->MoveCursorToFrame(pos);
  if (listView_) listView_->SelectRow(pos.frame - listView_->SampleOffset());
}

void CMWaveTabView::MovePosition(const FramePos& pos, bool force) {
  if (!document_) return;
  if (graphView_) graphView_->MoveCursorToTime(document_->PositionTime(pos), force);
  if (!listView_) return;
  if (listView_->Table().RawMode()) listView_->SelectRow(pos.frame - listView_->SampleOffset());
  else if (graphView_) listView_->SelectTime(graphView_->GetCursorTime());
}

void CMWaveTabView::MoveToPosition(const FramePos& pos) { MovePosition(pos, false); }

void CMWaveTabView::JumpToPosition(const FramePos& pos) { MovePosition(pos, true); }

void CMWaveTabView::OnDocumentPosition(const FramePos& pos) {
  if (docType_ == 1 && notifying_) return;
  if (document_ && document_->HasFrames()) MoveToFrame(pos);
  else MoveToPosition(pos);
}

void CMWaveTabView::SyncToDocument() {
  if (!document_) return;
  const FramePos pos = document_->CurrentPos();
  if (document_->HasFrames()) MoveToFrame(pos);
  else JumpToPosition(pos);
  UpdateGraphDoc();
}

void CMWaveTabView::MoveToTime(double milliseconds) {
  if (listView_) listView_->SelectTime(milliseconds);
  if (graphView_) graphView_->MoveCursorToTime(milliseconds, true);
}

void CMWaveTabView::SaveGraphState() {
  if (!graphView_) return;
  for (const auto& g : graphView_->Graphs()) g->SaveCursor();
}

bool CMWaveTabView::RestoreGraphState() {
  if (!graphView_) return false;
  bool all = true;
  for (const auto& g : graphView_->Graphs()) {
    g->HideCursorMarkers(false);
    if (g->RestoreCursor() != 1) all = false;
  }
  return all;
}

void CMWaveTabView::NotifyOthersFrame(QWidget* sender, std::int32_t frame) {
  if (graphView_ && sender != graphView_) graphView_->FollowFrame(frame);
  if (listView_ && sender != listView_) listView_->FollowFrame(frame);
}

void CMWaveTabView::NotifyOthersTime(QWidget* sender, double milliseconds) {
  if (graphView_ && sender != graphView_) graphView_->FollowTime(milliseconds);
  if (listView_ && sender != listView_) listView_->FollowTime(milliseconds);
}

double CMWaveTabView::FindNearestTime(double milliseconds) const {
  int row = 0;
  double time = 0.0;
  if (!listView_ || !listView_->FindNearestRow(milliseconds, row, time)) return std::numeric_limits<double>::max();
  return time;
}

bool CMWaveTabView::SaveList(const std::string& path, char separator, std::string& error) const {
  if (!listView_) {
    error = "no list to save";
    return false;
  }
  return listView_->SaveList(path, separator, error);
}

void CMWaveTabView::BeginPlay() {
  playing_ = true;
  if (!graphView_) return;
  graphView_->SetPlaying(true);
  // No zooming while the cursors run with the playback; the end of playback allows it again.
  for (const auto& g : graphView_->Graphs()) g->EnableZoom(false);
}

void CMWaveTabView::EndPlay() {
  playing_ = false;
  if (graphView_) {
    graphView_->SetPlaying(false);
    graphView_->SetPendingTime(std::nullopt);
  }
  if (listView_) listView_->SetPendingTime(std::nullopt);
  if (document_ && document_->DocType() == 6 && document_->TickSource() == 1) {
    const FramePos pos = document_->CurrentPos();
    if (document_->HasFrames()) MoveToFrame(pos);
    else MoveToPosition(pos);
  } else if (graphView_) {
    graphView_->RefreshLegends();
  }
  if (graphView_) {
    for (const auto& g : graphView_->Graphs()) {
      g->EnableZoom(true);
      g->InvalidateGraph();
    }
  }
}

void CMWaveTabView::GetExportPictureSize(int& width, int& height) {
  width = height = 0;
  if (graphView_) graphView_->GetImageSize(width, height);
}

platform::gdi::Dib CMWaveTabView::RenderExportPicture(double milliseconds) {
  return graphView_ ? graphView_->GetGraphImage(milliseconds) : platform::gdi::Dib();
}

bool CMWaveTabView::HasGraphList() { return graphView_ && !graphView_->Graphs().empty(); }

void WvNotifyFJump(IWaveViewDocument& document, CMWaveTabView* tabView, QWidget* sender, double milliseconds) {
  if (tabView) tabView->NotifyOthersTime(sender, milliseconds);
  const FramePos current = document.CurrentPos();
  document.JumpToFrame(current.block, document.FrameAtTime(milliseconds));
}

void WvNotifyFrameJump(IWaveViewDocument& document, CMWaveTabView* tabView, QWidget* sender, std::int32_t frame) {
  if (tabView) tabView->NotifyOthersFrame(sender, frame);
  document.JumpToFrame(0, frame);
}

}  // namespace pelmora
