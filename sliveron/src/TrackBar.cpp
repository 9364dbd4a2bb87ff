#include "sliveron/src/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace sliveron {

namespace win = platform::window;

namespace {
constexpr int kChannelInset = 8;
constexpr int kChannelHeight = 4;
}  // namespace

TrackBar::TrackBar(QWidget* parent, int styles, win::TargetRef notify)
    : QWidget(parent), notify_(std::move(notify)), styles_(styles) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackBar::SetRange(int min, int max, bool redraw) {
  min_ = min;
  max_ = std::max(min, max);
  pos_ = std::clamp(pos_, min_, max_);
  if (redraw) update();
}

void TrackBar::SetPos(int pos, bool redraw) {
  pos_ = std::clamp(pos, min_, max_);
  if (redraw) update();
}

void TrackBar::SetSelection(int start, int end, bool redraw) {
  selStart_ = start;
  selEnd_ = end;
  if (redraw) update();
}

int TrackBar::PageSize() const {
  if (pageSize_ >= 0) return pageSize_;
  return std::max(1, (max_ - min_) / 5);
}

void TrackBar::SetThumbLength(int length) {
  thumbLength_ = std::max(4, length);
  update();
}

void TrackBar::SetStyles(int styles) {
  styles_ = styles;
  update();
}

int TrackBar::ThumbWidth() const { return std::max(5, thumbLength_ - 2); }

Rect TrackBar::ChannelRect() const {
  Rect r;
  r.left = kChannelInset;
  r.right = std::max(r.left, width() - kChannelInset);
  r.top = ThumbTop() + thumbLength_ / 2 - kChannelHeight / 2;
  r.bottom = r.top + kChannelHeight;
  return r;
}

Rect TrackBar::ThumbRect() const {
  const int tw = ThumbWidth();
  TrackGeometry g{min_, max_, ChannelRect(), Rect{0, ThumbTop(), tw, ThumbTop() + thumbLength_}};
  const int x = PosToPixel(g, pos_);
  return {x - tw / 2, ThumbTop(), x - tw / 2 + tw, ThumbTop() + thumbLength_};
}

void TrackBar::Notify(int code) {
  notify_.send(win::WM_HSCROLL, win::MAKEWPARAM(static_cast<uint16_t>(code),
                                                static_cast<uint16_t>(pos_)), 0);
}

void TrackBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.window());

  const Rect c = ChannelRect();
  const QRect channel(c.left, c.top, c.Width(), c.Height());
  p.fillRect(channel, pal.base());
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(channel.topLeft(), channel.topRight());
  p.drawLine(channel.topLeft(), channel.bottomLeft());
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(channel.bottomLeft(), channel.bottomRight());
  p.drawLine(channel.topRight(), channel.bottomRight());

  if ((styles_ & kEnableSelRange) && selEnd_ > selStart_) {
    const TrackGeometry g = Geometry();
    const int x0 = PosToPixel(g, selStart_);
    const int x1 = PosToPixel(g, selEnd_);
    p.fillRect(QRect(x0, c.top + 1, std::max(1, x1 - x0), c.Height() - 2),
               isEnabled() ? pal.highlight() : pal.mid());
  }

  if (!(styles_ & kNoThumb)) {
    const Rect t = ThumbRect();
    const int tip = t.Width() / 2;
    QPolygon thumb;
    thumb << QPoint(t.left, t.top) << QPoint(t.right - 1, t.top)
          << QPoint(t.right - 1, t.bottom - 1 - tip) << QPoint(t.left + tip, t.bottom - 1)
          << QPoint(t.left, t.bottom - 1 - tip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(isEnabled() ? pal.button() : pal.window());
    p.setPen(pal.color(hasFocus() ? QPalette::Highlight : QPalette::Shadow));
    p.drawPolygon(thumb);
  }
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint pt = event->position().toPoint();
  const Rect t = ThumbRect();
  if (!(styles_ & kNoThumb) && t.Contains(pt.x(), pt.y())) {
    tracking_ = Tracking::Thumb;
    dragOffset_ = pt.x() - (t.left + t.Width() / 2);
    return;
  }
  tracking_ = Tracking::Page;
  const bool up = pt.x() < t.left;
  SetPos(up ? pos_ - PageSize() : pos_ + PageSize());
  Notify(up ? kPageUp : kPageDown);
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
  if (tracking_ != Tracking::Thumb) return;
  const int pos = std::clamp(PixelToPos(Geometry(), event->position().toPoint().x() - dragOffset_),
                             min_, max_);
  if (pos == pos_) return;
  SetPos(pos);
  Notify(kThumbTrack);
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Tracking was = tracking_;
  tracking_ = Tracking::None;
  if (was == Tracking::Thumb) Notify(kThumbPosition);
  if (was != Tracking::None) Notify(kEndTrack);
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
  int code = -1;
  int pos = pos_;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      code = kLineUp;
      pos = pos_ - 1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      code = kLineDown;
      pos = pos_ + 1;
      break;
    case Qt::Key_PageUp:
      code = kPageUp;
      pos = pos_ - PageSize();
      break;
    case Qt::Key_PageDown:
      code = kPageDown;
      pos = pos_ + PageSize();
      break;
    case Qt::Key_Home:
      code = kTop;
      pos = min_;
      break;
    case Qt::Key_End:
      code = kBottom;
      pos = max_;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  SetPos(pos);
  Notify(code);
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!event->isAutoRepeat()) Notify(kEndTrack);
      return;
    default:
      QWidget::keyReleaseEvent(event);
  }
}

}  // namespace sliveron
