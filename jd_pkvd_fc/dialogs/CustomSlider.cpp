#include "jd_pkvd_fc/dialogs/CustomSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

#include "jd_pkvd_fc/dialogs/PenLines.h"
#include "jd_pkvd_fc/dialogs/PointerGeometry.h"

namespace jd_pkvd_fc {

namespace gdi = platform::gdi;

namespace {

using pointer::Contains;

using pointer::PointOf;

}  // namespace

CCustomSlider::CThum::CThum(const QPixmap& icon, int pos, int min, int max)
    : m_hIcon(icon), m_width(icon.width()), m_height(icon.height()), m_min(min), m_max(max), m_pos(pos) {}

CCustomSlider::CCustomSlider(QWidget* parent) : QWidget(parent) {}

int CCustomSlider::AddThumb(const QPixmap& icon, int pos, int min, int max) {
  m_thumbs.emplace_back(icon, pos, min, max);
  return static_cast<int>(m_thumbs.size()) - 1;
}

int CCustomSlider::AddThumb(const QPixmap& icon, int pos) { return AddThumb(icon, pos, m_min, m_max); }

void CCustomSlider::SetThumbPos(int index, int pos) {
  CThum& thumb = m_thumbs.at(static_cast<size_t>(index < 0 ? m_thumbs.size() : index));
  thumb.m_pos = pos;
  update();
}

int CCustomSlider::GetThumbPos(int index) const {
  return m_thumbs.at(static_cast<size_t>(index < 0 ? m_thumbs.size() : index)).m_pos;
}

int CCustomSlider::AddMark(const QPixmap& icon, int pos) {
  m_marks.emplace_back(icon, pos, pos, pos);
  update();
  return static_cast<int>(m_marks.size()) - 1;
}

void CCustomSlider::RemoveMark(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_marks.size()) return;
  m_marks.erase(m_marks.begin() + index);
  update();
}

// ---- geometry ----

RECT CCustomSlider::ClientRect() const { return RECT{0, 0, width(), height()}; }

RECT CCustomSlider::TrackRect() const {
  int widest = 0, tallest = 0;
  for (const CThum& t : m_thumbs) {
    widest = std::max(widest, t.m_width);
    tallest = std::max(tallest, t.m_height);
  }
  RECT r = ClientRect();
  r.left += widest / 2;
  r.right -= widest / 2;
  r.bottom -= tallest + 1;
  return r;
}

float CCustomSlider::Step() const {
  const RECT track = TrackRect();
  const int units = m_max - m_min + 1;
  if (units <= 0) return 0.0f;
  return static_cast<float>(track.right - track.left + 1) / static_cast<float>(units);
}

int CCustomSlider::ValueToX(int value) const {
  return TrackRect().left + static_cast<int>(Step() * static_cast<float>(value - m_min) + 0.5);
}

int CCustomSlider::XToValue(int x) const {
  const float step = Step();
  if (step <= 0.0f) return m_min;
  const int value = static_cast<int>((x - TrackRect().left) / step + m_min + 0.5);
  return std::clamp(value, m_min, std::max(m_min, m_max));
}

RECT CCustomSlider::ThumbRect(const CThum& thumb) const {
  const int x = ValueToX(thumb.m_pos);
  const int bottom = ClientRect().bottom;
  return RECT{x - thumb.m_width / 2, bottom - thumb.m_height, x + thumb.m_width / 2, bottom};
}

int CCustomSlider::HitTest(POINT point) const {
  for (size_t i = 0; i < m_thumbs.size(); ++i)
    if (Contains(ThumbRect(m_thumbs[i]), point)) return static_cast<int>(i);
  return -1;
}

// ---- dragging ----

void CCustomSlider::OnLButtonDown(POINT point) { m_dragIndex = HitTest(point); }

void CCustomSlider::OnMouseMove(POINT point) {
  if (m_dragIndex < 0 || static_cast<size_t>(m_dragIndex) >= m_thumbs.size()) return;
  CThum& thumb = m_thumbs[static_cast<size_t>(m_dragIndex)];
  const int value = std::clamp(XToValue(point.x), thumb.m_min, std::max(thumb.m_min, thumb.m_max));
  thumb.m_pos = value;
  repaint();
  emit thumbMoving(m_dragIndex, value);
}

void CCustomSlider::OnLButtonUp(POINT) {
  if (m_dragIndex == -1) return;
  m_dragIndex = -1;
  emit thumbReleased();
}

void CCustomSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown(PointOf(event));
  QWidget::mousePressEvent(event);
}

void CCustomSlider::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(PointOf(event));
  QWidget::mouseMoveEvent(event);
}

void CCustomSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonUp(PointOf(event));
  QWidget::mouseReleaseEvent(event);
}

// ---- painting ----

void CCustomSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  gdi::DC dc(painter);
  const RECT track = TrackRect();

  // The bracket: down the left end, along the bottom, up the right end; the top stays open.
  DrawLines(dc, gdi::CreatePen(gdi::PS_SOLID, 2, gdi::RGB(0, 0, 0)),
            {{track.left, track.top}, {track.left, track.bottom}, {track.right, track.bottom}, {track.right, track.top}});
  const gdi::Pen tick = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
  for (int value : m_ticks) {
    const int x = ValueToX(value);
    DrawLines(dc, tick, {{x, track.top}, {x, track.bottom}});
  }
  dc.Flush();

  for (const auto* list : {&m_marks, &m_thumbs})
    for (const CThum& t : *list) {
      const RECT r = ThumbRect(t);
      painter.drawPixmap(r.left, r.top, t.m_hIcon);
    }
}

}  // namespace jd_pkvd_fc
