#include "pelmora/wave/WaveGraphView.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>

#include "addin/common/WvadGraph.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveTabView.h"
#include "platform/chart/Chart.h"

namespace pelmora {

namespace {

struct GraphWaitCursor {
  GraphWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~GraphWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QColor GraphEntryColour(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

bool WaveViewFollowsDocument(const IWaveViewDocument& document) {
  const int type = document.DocType();
  if (type == 9) return false;
  if (type == 1 || type == 6) {
    if (!document.IsCameraDocument()) return false;
    const std::string state = document.CameraStateText();
    if (type == 1) return state == "READY" || state == "PLAY" || state == "LOOP";
    return !document.IsPlaying() && state != "PLAY" && state != "LOOP";
  }
  return true;
}

std::optional<double> WaveViewTimeToFollow(const IWaveViewDocument& document, const FramePos& pos,
                                           std::optional<double>& pendingTime, std::optional<double> shownMs) {
  if (!WaveViewFollowsDocument(document)) return std::nullopt;
  if (pendingTime) {
    const double time = *pendingTime;
    pendingTime.reset();
    return time;
  }
  if (shownMs && document.FrameAtTime(*shownMs) == pos.frame) return std::nullopt;
  return document.PositionTime(pos);
}

CWaveGraphView::CWaveGraphView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("waveGraph"));
  setFocusPolicy(Qt::StrongFocus);
}

CWaveGraphView::~CWaveGraphView() {
  tabView_ = nullptr;
  graphs_.clear();
}

std::vector<GraphRect> CWaveGraphView::LayoutRects(int insets) const {
  return TileGraphRects(width() + 1, height() + 1, static_cast<int>(graphs_.size()), insets, insets);
}

void CWaveGraphView::SetWaveDataList(const std::vector<WaveEntry>& entries) {
  if (entries.empty()) return;
  docType_ = document_ ? document_->DocType() : -1;
  cursorTime_ = std::numeric_limits<double>::max();
  entries_.clear();
  graphs_.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) graphs_.push_back(std::make_unique<PEGraphDrawer>(this));
  entries_ = entries;
  wgvDrawGraph(false);
}

void CWaveGraphView::ClearWaveData() {
  graphs_.clear();
  entries_.clear();
  cursorTime_ = std::numeric_limits<double>::max();
  update();
}

void CWaveGraphView::wgvDrawGraph(bool keepView) {
  if (graphs_.empty()) return;
  GraphWaitCursor wait;
  const std::string yLabel = WaveViewText(932);
  const std::vector<GraphRect> rects = LayoutRects(kInsets);
  double earliest = std::numeric_limits<double>::max();
  double latest = std::numeric_limits<double>::lowest();
  for (const WaveEntry& e : entries_) {
    if (!e.data) continue;
    for (int b = 0; b < e.data->GetBlockCount(); ++b) {
      const WaveBlockAccessor block = e.data->Block(b);
      if (!block.IsValid()) continue;
      earliest = std::min(earliest, addin::SamplesToSeconds(block.FirstSample(), block.SamplingRate()));
      latest = std::max(latest, addin::SamplesToSeconds(block.LastSample(), block.SamplingRate()));
      sampleOffset_ = block.FirstSample();
    }
  }
  const bool timeAxis = document_ && !document_->HasFrames() ? document_->FrameDisplayMode() != 0 : false;
  // The tiling has room for 16 graphs; data sets beyond them get no graph window.
  for (std::size_t i = 0; i < graphs_.size() && i < entries_.size() && i < rects.size(); ++i) {
    CWaveDataSet* data = entries_[i].data;
    if (!data || data->GetBlockCount() <= 0) continue;
    PEGraphDrawer& graph = *graphs_[i];
    int subset = 0, point = 0;
    if (keepView) graph.GetCurSubsetPoint(subset, point);
    graph.SetGraphConfig(data->GetGraphConfig(0));
    if (entries_.size() >= 2) graph.SetFixedXRange(earliest, latest);
    graph.CreatePlotGraph2(rects[i], kGraphCommandId, GraphBlocksOf(*data), timeAxis, yLabel);
    if (keepView) {
      graph.PESetLegendText(point);
      graph.PESetCurSubsetPoint(subset, point);
    } else if (document_) {
      const FramePos pos = document_->CurrentPos();
      if (document_->HasFrames()) graph.PESetLegendText(pos.frame - data->Block(0).FirstSample());
      else graph.PESetLegendTextAt(document_->PositionTime(pos));
    }
  }
}

void CWaveGraphView::Redraw(bool keepView) {
  if (graphs_.empty()) return;
  wgvDrawGraph(keepView);
  if (!keepView)
    for (auto& g : graphs_) g->Reinitialize();
  // The grid lines are laid out once the windows have their sizes.
  QMetaObject::invokeMethod(this, [this] {
    for (auto& g : graphs_) g->SetupGrid();
  }, Qt::QueuedConnection);
}

void CWaveGraphView::UpdateGraphDoc() {
  for (auto& g : graphs_) g->PartUpdateGraph();
}

bool CWaveGraphView::MoveCursorToTime(double milliseconds, bool force) {
  if (!force && milliseconds == cursorTime_) return false;
  for (auto& g : graphs_) g->PESetCurIdexAt(milliseconds, playing_);
  cursorTime_ = milliseconds;
  return true;
}

void CWaveGraphView::MoveCursorToFrame(const FramePos& pos) {
  const double index = static_cast<double>(pos.frame) - sampleOffset_;
  if (index == cursorTime_) return;
  for (auto& g : graphs_) g->PESetCurIdex(static_cast<int>(index), playing_);
  cursorTime_ = index;
}

void CWaveGraphView::FollowFrame(std::int32_t frame) {
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  MoveCursorToFrame(FramePos{0, frame});
}

void CWaveGraphView::FollowTime(double milliseconds) {
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  MoveCursorToTime(milliseconds, true);
}

void CWaveGraphView::ReinitWave() {
  if (!document_) return;
  const FramePos pos = document_->CurrentPos();
  for (auto& g : graphs_) {
    if (document_->HasFrames()) g->SetCursorToSample(pos.frame);
    else g->PESetCursorPos(document_->PositionTime(pos), true);
  }
}

void CWaveGraphView::OnDocumentUpdate() {
  if (entries_.empty() || !document_) return;
  if (!follow_) {
    follow_ = true;
    return;
  }
  const FramePos pos = document_->CurrentPos();
  if (document_->HasFrames()) {
    MoveCursorToFrame(pos);
    return;
  }
  std::optional<double> shown;
  if (cursorTime_ != std::numeric_limits<double>::max()) shown = cursorTime_;
  const std::optional<double> time = WaveViewTimeToFollow(*document_, pos, pendingTime_, shown);
  if (time && MoveCursorToTime(*time, false) && !document_->IsPlaying()) UpdateGraphDoc();
}

double CWaveGraphView::GetCursorTime() const {
  double ms = 0.0;
  if (!graphs_.empty()) graphs_.front()->GetCursorTime(ms);
  return ms;
}

void CWaveGraphView::GetImageSize(int& w, int& h) {
  if (graphs_.size() == 1) {
    graphs_.front()->GetImageSize(w, h);
    return;
  }
  w = width() + 1;
  h = height() + 1;
}

platform::gdi::Dib CWaveGraphView::GetGraphImage(double milliseconds) {
  if (graphs_.empty()) return {};
  if (graphs_.size() == 1) return graphs_.front()->CopyImageAt(milliseconds);
  int w = 0, h = 0;
  GetImageSize(w, h);
  if (w <= 0 || h <= 0) return {};
  platform::gdi::Dib out(w, h, 24);
  if (out.empty()) return {};
  const std::vector<GraphRect> inner = LayoutRects(kInsets);
  const std::vector<GraphRect> outer = LayoutRects(0);
  for (std::size_t i = 0; i < graphs_.size() && i < inner.size(); ++i) {
    const platform::gdi::Dib part = graphs_[i]->CopyImageAt(milliseconds);
    if (part.empty()) continue;
    const GraphRect& r = inner[i];
    for (int y = 0; y < part.height() && r.top + y < h; ++y) {
      const int columns = std::min(part.width(), w - r.left);
      if (columns <= 0 || r.top + y < 0) continue;
      std::memcpy(out.scanLine(r.top + y) + 3 * r.left, part.scanLine(y), static_cast<std::size_t>(3 * columns));
    }
    // The outline of pen width 4 in the entry's colour.
    const GraphRect& o = outer[i];
    const std::uint32_t colour = entries_[i].colour;
    for (int y = o.top; y < o.bottom && y < h; ++y)
      for (int x = o.left; x < o.right && x < w; ++x)
        if (x - o.left < 2 || o.right - 1 - x < 2 || y - o.top < 2 || o.bottom - 1 - y < 2) out.setPixel(x, y, colour);
  }
  return out;
}

void CWaveGraphView::ResetZoom() {
  for (auto& g : graphs_) g->ResetZoom();
}

bool CWaveGraphView::PrintGraph() {
  if (graphs_.empty() || !graphs_.front()->IsGraphWindow()) return false;
  graphs_.front()->PrintGraph();
  return true;
}

void CWaveGraphView::SetCursorStyle(int style) {
  for (auto& g : graphs_) g->PESetCsType(style);
}

void CWaveGraphView::SetLegend(bool on) {
  for (auto& g : graphs_) g->SetLegendOnOff(on);
}

bool CWaveGraphView::ZoomToRange(double startSeconds, double endSeconds) {
  bool all = true;
  for (auto& g : graphs_)
    if (g->PERangeZoom(startSeconds, endSeconds) != 1) all = false;
  return all;
}

void CWaveGraphView::RefreshLegends() {
  for (auto& g : graphs_) g->RefreshLegend();
}

bool CWaveGraphView::event(QEvent* e) {
  if (e->type() == platform::chart::ChartCommandEvent::EventType()) {
    const auto* c = static_cast<platform::chart::ChartCommandEvent*>(e);
    OnGraphPick(c->wParam, c->lParam);
    return true;
  }
  return QWidget::event(e);
}

void CWaveGraphView::OnGraphPick(std::uintptr_t wParam, std::intptr_t lParam) {
  std::size_t claimed = graphs_.size();
  int point = 0;
  double ms = 0.0, value = 0.0;
  for (std::size_t i = 0; i < graphs_.size(); ++i) {
    if (graphs_[i]->OnGraphNotify(wParam, lParam, playing_, point, ms, value) == 1) {
      claimed = i;
      break;
    }
  }
  if (claimed == graphs_.size() || !document_) return;
  GraphWaitCursor wait;
  if (tabView_) {
    tabView_->SetNotifying(true);
    const double nearest = tabView_->FindNearestTime(ms);
    if (nearest != std::numeric_limits<double>::max()) ms = nearest;
  }
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  const bool frames = document_->HasFrames();
  for (std::size_t i = 0; i < graphs_.size(); ++i) {
    if (i == claimed) continue;
    if (frames) graphs_[i]->PESetCurIdex(point, playing_);
    else graphs_[i]->PESetCurIdexAt(ms, playing_);
  }
  if (frames) {
    cursorTime_ = point;
    WvNotifyFrameJump(*document_, tabView_, this, point + sampleOffset_);
  } else {
    cursorTime_ = ms;
    WvNotifyFJump(*document_, tabView_, this, ms);
  }
  if (tabView_) tabView_->SetNotifying(false);
}

void CWaveGraphView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Graphs handed over while the pane had no size get their windows now.
  const std::size_t tiled = std::min(graphs_.size(), LayoutRects(kInsets).size());
  const bool missing = std::any_of(graphs_.begin(), graphs_.begin() + static_cast<std::ptrdiff_t>(tiled),
                                   [](const auto& g) { return !g->IsGraphWindow(); });
  if (missing && width() > 0 && height() > 0) {
    const double cursor = cursorTime_;
    wgvDrawGraph(false);
    if (cursor != std::numeric_limits<double>::max()) {
      cursorTime_ = std::numeric_limits<double>::max();
      if (document_ && document_->HasFrames()) MoveCursorToFrame({0, static_cast<std::int32_t>(cursor) + sampleOffset_});
      else MoveCursorToTime(cursor, true);
    }
    return;
  }
  const std::vector<GraphRect> rects = LayoutRects(kInsets);
  for (std::size_t i = 0; i < graphs_.size() && i < rects.size(); ++i) graphs_[i]->MoveGraph(rects[i]);
}

void CWaveGraphView::paintEvent(QPaintEvent* e) {
  if (!document_ || !document_->DrawsGraphFrames()) return;
  QPainter painter(this);
  const std::vector<GraphRect> rects = LayoutRects(0);
  for (std::size_t i = 0; i < rects.size() && i < entries_.size(); ++i) {
    const GraphRect& r = rects[i];
    painter.setPen(QPen(GraphEntryColour(entries_[i].colour), 4));
    painter.drawRect(r.left + 2, r.top + 2, r.right - r.left - 4, r.bottom - r.top - 4);
  }
}

}  // namespace pelmora
