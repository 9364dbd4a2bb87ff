#include "sliveron/src/SliderEx.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>

#include "sliveron/src/SliderBitmaps.h"

namespace sliveron {

namespace win = platform::window;

namespace {

constexpr int kToolTipDelayMs = 300;
constexpr int kThumbLength = 12;

int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

std::optional<int> WidthOf(const QImage& bitmap) {
  if (bitmap.isNull()) return std::nullopt;
  return bitmap.width();
}

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CSliderEx::~CSliderEx() { DetachWindow(); }

bool CSliderEx::Create(QWidget* parent, const Rect& rect, int id, int styles,
                       win::TargetRef parentTarget) {
  DetachWindow();
  parent_ = std::move(parentTarget);
  window_ = new SliderExWindow(*this, parent, styles, parent_);
  window_->setObjectName(QStringLiteral("id%1").arg(id));
  window_->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  window_->SetThumbLength(thumbLength_);
  window_->show();
  return true;
}

TrackBar* CSliderEx::Window() const { return window_.data(); }

void CSliderEx::DetachWindow() {
  DestroyToolTip();
  if (SliderExWindow* w = window_.data()) {
    window_.clear();
    delete w;
  }
}

void CSliderEx::Redraw() {
  if (window_) window_->update();
}

// --- bitmaps ---------------------------------------------------------------------------------

void CSliderEx::LoadEventBitmap() { eventBitmap_ = LoadMarkBitmap(kIdbEventMark); }
void CSliderEx::LoadTriggerBitmap() { triggerBitmap_ = LoadMarkBitmap(kIdbTriggerMark); }
void CSliderEx::LoadSubRangeBitmaps() {
  subBeginBitmap_ = LoadMarkBitmap(kIdbSubBeginThumb);
  subEndBitmap_ = LoadMarkBitmap(kIdbSubEndThumb);
}
void CSliderEx::LoadBlockBitmap() { blockBitmap_ = LoadMarkBitmap(kIdbBlockEndMark); }

// --- frame range and position ----------------------------------------------------------------

void CSliderEx::SetFrameRange(int32_t begin, int32_t end) {
  unitOffset_ = begin < 0 ? begin : 0;
  rangeBegin_ = begin;
  rangeEnd_ = end;
  const auto [nb, ne] = GetFrameRange();
  if (window_)
    window_->SetRange(ToInt32(int64_t{nb} - unitOffset_), ToInt32(int64_t{ne} - unitOffset_), true);
  SetPos(currentFrame_);
  SetTrigger(triggerFrame_);
  int32_t sb = subBegFrame_;
  int32_t se = subEndFrame_;
  if (se > ne || se < nb) se = ne;
  if (sb < nb || sb > ne) sb = nb;
  SetSubRange(sb, se);
}

std::pair<int32_t, int32_t> CSliderEx::GetFrameRange() const {
  return {rangeBegin_, std::max(rangeEnd_, rangeBegin_)};
}

bool CSliderEx::SetPos(int32_t frame) {
  // Against the end as stored first, then the begin: a range whose end lies below its begin
  // holds every position at the begin.
  frame = std::max(rangeBegin_, std::min(frame, rangeEnd_));
  currentFrame_ = frame;
  if (window_) window_->SetPos(ToInt32(int64_t{frame} - unitOffset_), true);
  return true;
}

int32_t CSliderEx::GetPos() const {
  if (!window_) return currentFrame_;
  return ToInt32(int64_t{window_->Pos()} + unitOffset_);
}

int CSliderEx::SetSubRange(int32_t begin, int32_t end) {
  const auto [nb, ne] = GetFrameRange();
  if (end > ne || begin < nb) return 0;
  subBegFrame_ = begin;
  subEndFrame_ = end;
  ApplySelection(begin, end);
  if (window_)
    window_->SetRange(ToInt32(int64_t{nb} - unitOffset_), ToInt32(int64_t{ne} - unitOffset_), true);
  return 1;
}

std::pair<int32_t, int32_t> CSliderEx::GetSubRange() const {
  return {subBegFrame_, std::max(subEndFrame_, subBegFrame_)};
}

int CSliderEx::ApplySelection(int32_t beginFrame, int32_t endFrame) {
  subBegUnits_ = ToInt32(int64_t{beginFrame} - unitOffset_);
  subEndUnits_ = ToInt32(int64_t{endFrame} - unitOffset_);
  if (window_) window_->SetSelection(subBegUnits_, subEndUnits_, true);
  return 1;
}

bool CSliderEx::SetTrigger(int32_t frame) {
  triggerFrame_ = frame;
  return SetTriggerPos(ToInt32(int64_t{frame} - unitOffset_));
}

bool CSliderEx::SetTriggerPos(int32_t units) {
  if (!window_) {
    // Without a window only the sub-range can be checked; creating the window applies the
    // trigger again against the trackbar's range.
    if (units >= subBegUnits_ && units <= subEndUnits_) {
      triggerUnits_ = units;
      return true;
    }
    triggerShown_ = false;
    return false;
  }
  if (units < window_->RangeMin() || units > window_->RangeMax()) {
    triggerShown_ = false;
    Redraw();
    return false;
  }
  triggerShown_ = true;
  if (blocks_.kind == pelmora::SBILIST::kMultiTrigger) return true;
  triggerUnits_ = units;
  Redraw();
  return true;
}

int CSliderEx::SetRangeOffset(int32_t offset) {
  tips_.rangeOffset = offset;
  SetFrameRange(rangeBegin_, rangeEnd_);
  SetSubRange(subBegFrame_, subEndFrame_);
  SetTrigger(ToInt32(int64_t{triggerFrame_} - offset));
  SetPos(currentFrame_);
  return 1;
}

// --- lists -------------------------------------------------------------------------------------

int CSliderEx::SetBlockInfo(int16_t mode, std::string_view text) {
  events_.clear();
  ParseBlockText(blocks_, mode, text);
  marks_ = blocks_.GetCount() >= 1;
  Redraw();
  return 1;
}

bool CSliderEx::SetEventFrameList(std::string_view text) {
  events_ = ParseEventFrames(text);
  blocks_.blocks.clear();
  blocks_.declaredCount = 0;
  marks_ = !events_.empty();
  Redraw();
  return marks_;
}

bool CSliderEx::SetEventFrameList2(std::string_view text) {
  events_ = ParseEventPairs(text);
  Redraw();
  return !events_.empty();
}

// --- geometry ------------------------------------------------------------------------------------

TrackGeometry CSliderEx::Geometry() const {
  return window_ ? window_->Geometry() : TrackGeometry{};
}

int CSliderEx::ClientBottom() const { return window_ ? window_->height() : 0; }

Rect CSliderEx::GetMarkRect(int pos, const QImage& bitmap, int align) const {
  return sliveron::GetMarkRect(Geometry(), ClientBottom(), pos, WidthOf(bitmap), align);
}

Hit CSliderEx::HitTest(int x, int y) const {
  const SubRangeMarks sub{subBegUnits_, subEndUnits_, WidthOf(subBeginBitmap_),
                          WidthOf(subEndBitmap_)};
  return sliveron::HitTest(Geometry(), ClientBottom(), sub, x, y);
}

// --- mark positions ------------------------------------------------------------------------------

std::vector<int> CSliderEx::EventMarkUnits() const {
  std::vector<int> units;
  if (!marks_) return units;
  if (!BlockMode()) {
    for (const EventMark& e : events_)
      if (e.frame >= rangeBegin_ && e.frame <= rangeEnd_)
        units.push_back(ToInt32(int64_t{e.frame} - unitOffset_));
    return units;
  }
  for (const EventMark& e : events_) {
    int64_t index = 0;
    if (blocks_.FindBlock(e.block) && blocks_.PosToIndex(e.block, e.frame, index) &&
        index < rangeEnd_)
      units.push_back(ToInt32(index));
  }
  return units;
}

std::vector<int> CSliderEx::BlockEndMarkUnits() const {
  std::vector<int> units;
  if (!marks_ || !BlockMode()) return units;
  for (int n = blocks_.firstRangeBlock; n <= blocks_.lastRangeBlock; ++n) {
    const pelmora::SBIITEM* b = blocks_.FindBlock(n);
    int64_t index = 0;
    if (b && blocks_.PosToIndex(n, b->recEnd, index) && index < rangeEnd_)
      units.push_back(ToInt32(index));
  }
  return units;
}

std::vector<int> CSliderEx::TriggerMarkUnits() const {
  std::vector<int> units;
  if (!triggerShown_) return units;
  if (!BlockMode()) {
    units.push_back(triggerUnits_);
    return units;
  }
  for (int n = blocks_.firstRangeBlock; n <= blocks_.lastRangeBlock; ++n) {
    int64_t index = 0;
    if (blocks_.FindBlock(n) && blocks_.PosToIndex(n, 0, index)) units.push_back(ToInt32(index));
  }
  return units;
}

// --- painting ------------------------------------------------------------------------------------

void CSliderEx::DrawMark(QPainter& p, int pos, const QImage& bitmap, int align) const {
  const QRect r = ToQRect(GetMarkRect(pos, bitmap, align));
  if (bitmap.isNull())
    p.fillRect(r, QColor(255, 0, 0));
  else
    p.drawImage(r, bitmap);
}

void CSliderEx::DrawShortMark(QPainter& p, int pos, const QImage& bitmap, int align) const {
  QRect r = ToQRect(GetMarkRect(pos, bitmap, align));
  if (bitmap.isNull()) {
    p.fillRect(r, QColor(255, 0, 0));
    return;
  }
  r.setHeight(r.height() / 4);
  p.drawImage(r, bitmap);
}

void CSliderEx::DrawSubRangeThumbs(QPainter& p) const {
  DrawMark(p, subBegUnits_, subBeginBitmap_, kAlignLeft);
  DrawMark(p, subEndUnits_, subEndBitmap_, kAlignRight);
}

void CSliderEx::DrawMarks(QPainter& p) const {
  for (int u : EventMarkUnits()) DrawMark(p, u, eventBitmap_, kAlignCenter);
  for (int u : BlockEndMarkUnits()) DrawShortMark(p, u, blockBitmap_, kAlignCenter);
}

void CSliderEx::DrawTriggerMarks(QPainter& p) const {
  for (int u : TriggerMarkUnits()) DrawMark(p, u, triggerBitmap_, kAlignCenter);
}

void CSliderEx::OnPaint(QPainter& p) {
  if (window_ && !toolTipCreated_) CreateToolTip();
  DrawSubRangeThumbs(p);
  if (!eventBitmap_.isNull() && marks_) DrawMarks(p);
  if (!triggerBitmap_.isNull() && triggerShown_) DrawTriggerMarks(p);
}

// --- mouse and tooltip -----------------------------------------------------------------------

bool CSliderEx::OnLButtonDown(int x, int y) {
  dragState_ = HitTest(x, y);
  switch (dragState_) {
    case kHitSubBegin:
    case kHitSubEnd:
      return true;  // the window keeps the mouse until the button is released
    case kHitBand:
      window_->SetPos(PixelToPos(x), true);
      parent_.send(win::WM_HSCROLL, win::MAKEWPARAM(TrackBar::kEndTrack, 0), 0);
      return true;
    default:
      return false;
  }
}

void CSliderEx::OnMouseMove(int x, int y, QPoint globalPos) {
  if (!window_) return;
  if (dragState_ == kHitSubBegin) {
    const int p = std::min(std::max(PixelToPos(x), window_->RangeMin()), subEndUnits_);
    ApplySelection(ToInt32(int64_t{p} + unitOffset_), subEndFrame_);
    window_->repaint();
  } else if (dragState_ == kHitSubEnd) {
    const int p = std::max(std::min(PixelToPos(x), window_->RangeMax()), subBegUnits_);
    ApplySelection(subBegFrame_, ToInt32(int64_t{p} + unitOffset_));
    window_->repaint();
  }
  // While the thumb is dragged its tip follows it, wherever the pointer is.
  const Hit h = window_->IsTrackingThumb() ? kHitThumb : HitTest(x, y);
  if (h == kHitSubBegin || h == kHitSubEnd || (h == kHitThumb && thumToolTip))
    ShowToolTip(h, globalPos);
}

void CSliderEx::OnLButtonUp() {
  if (dragState_ != kHitNone) {
    subBegFrame_ = ToInt32(int64_t{subBegUnits_} + unitOffset_);
    subEndFrame_ = ToInt32(int64_t{subEndUnits_} + unitOffset_);
    parent_.post(WM_SUBRANGE_RELEASED, static_cast<win::WPARAM>(static_cast<intptr_t>(subBegFrame_)),
                 static_cast<win::LPARAM>(subEndFrame_));
  }
  dragState_ = kHitNone;
}

void CSliderEx::OnSize() {
  if (toolTipCreated_)
    DestroyToolTip();
  else
    CreateToolTip();
  if (window_) window_->SetThumbLength(thumbLength_);
}

void CSliderEx::CreateToolTip() {
  if (!window_) return;
  toolTipCreated_ = true;
  toolTipText_.clear();
  auto* timer = new QTimer(window_.data());
  timer->setSingleShot(true);
  timer->setInterval(kToolTipDelayMs);
  QObject::connect(timer, &QTimer::timeout, window_.data(), [this] {
    if (window_ && window_->underMouse())
      QToolTip::showText(toolTipAt_, QString::fromStdString(toolTipText_), window_.data());
  });
  toolTipDelay_ = timer;
}

void CSliderEx::DestroyToolTip() {
  toolTipCreated_ = false;
  if (QTimer* t = toolTipDelay_.data()) {
    toolTipDelay_.clear();
    delete t;
  }
}

void CSliderEx::ShowToolTip(int hit, QPoint globalPos) {
  const int32_t units = hit == kHitSubBegin ? subBegUnits_
                        : hit == kHitSubEnd ? subEndUnits_
                                            : window_->Pos();
  TipSettings s = tips_;
  s.unitOffset = unitOffset_;
  toolTipText_ = sliveron::ToolTipText(units, BlockMode() ? &blocks_ : nullptr, s);
  toolTipAt_ = globalPos;
  if (QToolTip::isVisible())
    QToolTip::showText(globalPos, QString::fromStdString(toolTipText_), window_.data());
  else if (toolTipDelay_)
    toolTipDelay_->start();
}

// --- window ----------------------------------------------------------------------------------------

SliderExWindow::SliderExWindow(CSliderEx& owner, QWidget* parent, int styles,
                               win::TargetRef notify)
    : TrackBar(parent, styles, std::move(notify)), owner_(owner) {}

void SliderExWindow::paintEvent(QPaintEvent* event) {
  TrackBar::paintEvent(event);
  QPainter p(this);
  owner_.OnPaint(p);
}

void SliderExWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint pt = event->position().toPoint();
    if (owner_.OnLButtonDown(pt.x(), pt.y())) {
      setFocus(Qt::MouseFocusReason);
      return;
    }
  }
  TrackBar::mousePressEvent(event);
}

void SliderExWindow::mouseMoveEvent(QMouseEvent* event) {
  // The thumb moves first, so that its tool tip tells the position it moved to.
  TrackBar::mouseMoveEvent(event);
  const QPoint pt = event->position().toPoint();
  owner_.OnMouseMove(pt.x(), pt.y(), event->globalPosition().toPoint());
}

void SliderExWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) owner_.OnLButtonUp();
  TrackBar::mouseReleaseEvent(event);
}

void SliderExWindow::resizeEvent(QResizeEvent* event) {
  TrackBar::resizeEvent(event);
  owner_.OnSize();
}

}  // namespace sliveron
