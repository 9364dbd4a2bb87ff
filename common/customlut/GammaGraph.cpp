#include "common/customlut/GammaGraph.h"

#include <algorithm>
#include <string>

#include "common/customlut/CustomLut.h"

namespace customlut {

namespace gdi = platform::gdi;

namespace {

RECT Square(POINT p) { return RECT{p.x - 3, p.y - 3, p.x + 4, p.y + 4}; }

// True when p lies in r (right and bottom edges outside).
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

gdi::Font FontOf(const QWidget& window) {
  const QFont f = window.font();
  const int pixels = f.pixelSize() > 0 ? f.pixelSize() : static_cast<int>(f.pointSizeF() * 96 / 72 + 0.5);
  return gdi::CreateFont(-pixels, 0, 0, 0, gdi::FW_NORMAL, false, false, false, gdi::DEFAULT_CHARSET, 0, 0, 0,
                         0, f.family().toStdString());
}

}  // namespace

void GammaGraph::Layout(const RECT& outer, const RECT& bar, int lo, int hi) {
  m_outer = outer;
  m_bar = bar;
  m_lo = lo;
  m_hi = hi;
  m_frame = RECT{outer.left + 30, outer.top + 10, outer.right - 10, outer.bottom - 20};
  m_plot = RECT{m_frame.left + 2, m_frame.top + 2, m_frame.right - 2, m_frame.bottom - 2};
  const RECT& f = m_frame;
  const RECT& p = m_plot;
  auto alongX = [&](int k) { return p.left + k * (p.right - p.left) / 4; };
  auto alongY = [&](int k) { return p.top + k * (p.bottom - p.top) / 4; };

  m_axes.assign(4, AxisParam());
  AxisParam& bottom = m_axes[0];
  bottom.m_vertical = 0;
  bottom.m_x1 = f.left, bottom.m_y1 = f.bottom, bottom.m_x2 = f.right + 1, bottom.m_y2 = f.bottom;
  bottom.m_side = AxisParam::kDown;
  for (int k = 0; k <= 4; ++k) bottom.m_ticks.push_back(POINT{alongX(k), f.bottom});
  for (int k = 0; k <= 2; ++k)
    bottom.m_labels.emplace_back(p.left + k * (p.right - p.left) / 2, f.bottom,
                                 static_cast<int>(k * (hi - lo + 0.1) * 0.5 + lo + 0.5));

  AxisParam& left = m_axes[1];
  left.m_vertical = 1;
  left.m_x1 = f.left, left.m_y1 = f.bottom, left.m_x2 = f.left, left.m_y2 = f.top - 1;
  left.m_side = AxisParam::kLeft;
  for (int k = 0; k <= 4; ++k) left.m_ticks.push_back(POINT{f.left, alongY(k)});
  for (int k = 0; k <= 2; ++k)
    left.m_labels.emplace_back(f.left, p.top + (2 - k) * (p.bottom - p.top) / 2,
                               static_cast<int>(k * 255.1 * 0.5 + 0.5));

  AxisParam& top = m_axes[2];
  top.m_vertical = 0;
  top.m_x1 = f.left, top.m_y1 = f.top, top.m_x2 = f.right + 1, top.m_y2 = f.top;
  top.m_side = AxisParam::kUp;
  for (int k = 0; k <= 4; ++k) top.m_ticks.push_back(POINT{alongX(k), f.top});

  AxisParam& right = m_axes[3];
  right.m_vertical = 1;
  right.m_x1 = f.right, right.m_y1 = f.bottom, right.m_x2 = f.right, right.m_y2 = f.top - 1;
  right.m_side = AxisParam::kRight;
  for (int k = 0; k <= 4; ++k) right.m_ticks.push_back(POINT{f.right, alongY(k)});
}

void GammaGraph::Draw(const QWidget& window, gdi::DC& dc, const CustomLut& curve) {
  dc.FillSolidRect(m_outer, gdi::RGB(255, 255, 255));

  // Axes and their ticks.
  const gdi::Pen black = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
  const gdi::Pen* oldPen = dc.SelectObject(&black);
  for (const AxisParam& a : m_axes) {
    dc.MoveTo(a.m_x1, a.m_y1);
    dc.LineTo(a.m_x2, a.m_y2);
    for (const POINT& t : a.m_ticks) {
      dc.MoveTo(t.x, t.y);
      switch (a.m_side) {
        case AxisParam::kLeft: dc.LineTo(t.x - 4, t.y); break;
        case AxisParam::kRight: dc.LineTo(t.x + 4, t.y); break;
        case AxisParam::kUp: dc.LineTo(t.x, t.y - 4); break;
        default: dc.LineTo(t.x, t.y + 4); break;
      }
    }
  }
  dc.SelectObject(oldPen);

  // Labels.
  const gdi::Font font = FontOf(window);
  const gdi::Font* oldFont = dc.SelectObject(&font);
  const gdi::COLORREF oldText = dc.SetTextColor(gdi::RGB(0, 0, 0));
  const gdi::COLORREF oldBack = dc.SetBkColor(gdi::RGB(255, 255, 255));
  for (const AxisParam& a : m_axes) {
    for (const TickVal& label : a.m_labels) {
      const std::string text = std::to_string(label.m_value);
      RECT size{0, 0, 0, 0};
      dc.DrawText(text, size, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
      const int w = size.right - size.left, h = size.bottom - size.top;
      RECT r{label.m_x, label.m_y, label.m_x + w, label.m_y + h};
      if (a.m_side == AxisParam::kLeft) r = RECT{label.m_x - w - 5, label.m_y - h / 2, label.m_x - 5, label.m_y - h / 2 + h};
      if (a.m_side == AxisParam::kDown) r = RECT{label.m_x - w / 2, label.m_y + 5, label.m_x - w / 2 + w, label.m_y + 5 + h};
      dc.DrawText(text, r, gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_NOCLIP);
    }
  }
  dc.SetTextColor(oldText);
  dc.SetBkColor(oldBack);
  dc.SelectObject(oldFont);

  const std::span<const int16_t> table = curve.Table();
  const int n = static_cast<int>(table.size());
  if (n == 0) return;
  const RECT& p = m_plot;
  const int W = p.right - p.left + 1, H = p.bottom - p.top + 1;
  auto y = [&](int v) { return p.bottom - v * H / 256; };
  auto at = [&](int i) { return static_cast<int>(table[static_cast<size_t>(std::clamp(i, 0, n - 1))]); };

  // The curve.
  const gdi::Pen blue = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 255));
  oldPen = dc.SelectObject(&blue);
  const int step = CurveStep(n);
  dc.MoveTo(p.left, y(at(0)));
  for (int i = step; i < n; i += step) dc.LineTo(p.left + i * W / n, y(at(i)));
  dc.LineTo(p.left + (n - 1) * W / n, y(at(n - 1)));
  dc.SelectObject(oldPen);

  // The grey-level bar.
  const int barWidth = m_bar.right - m_bar.left;
  if (barWidth > 0) {
    const int barStep = std::max(n / barWidth, 1);
    for (int i = 0; i < n; i += barStep) {
      const uint8_t level = static_cast<uint8_t>(at(i) & 0xFF);
      const gdi::Pen grey = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(level, level, level));
      oldPen = dc.SelectObject(&grey);
      const int x = m_bar.left + i * barWidth / n;
      dc.MoveTo(x, m_bar.top);
      dc.LineTo(x, m_bar.bottom);
      dc.SelectObject(oldPen);
    }
  }

  // The handles.
  const int low = curve.LowIndex(), middle = curve.MiddleIndex(), high = curve.HighIndex();
  m_lowPt = POINT{p.left + low * W / n, y(at(low))};
  m_highPt = POINT{p.left + high * W / n, y(at(high))};
  m_midPt.x = low <= middle && middle <= high ? p.left + middle * W / n : (m_lowPt.x + m_highPt.x) / 2;
  m_midPt.y = p.bottom - H / 2;
  m_lowRect = Square(m_lowPt);
  m_midRect = Square(m_midPt);
  m_highRect = Square(m_highPt);
  const gdi::Pen red = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(255, 0, 0));
  const gdi::Brush redBrush = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
  oldPen = dc.SelectObject(&red);
  const gdi::Brush* oldBrush = dc.SelectObject(&redBrush);
  for (const RECT& r : {m_lowRect, m_midRect, m_highRect}) dc.Rectangle(r.left, r.top, r.right, r.bottom);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

int GammaGraph::CurveStep(int inputs) const {
  return std::max(inputs / std::max(m_plot.right - m_plot.left + 1, 1), 1);
}

int GammaGraph::HitTest(POINT point, bool all) const {
  if (all) {
    if (Contains(m_lowRect, point)) return kLow;
    if (Contains(m_midRect, point)) return kMiddle;
    if (Contains(m_highRect, point)) return kHigh;
    return kNone;
  }
  return Contains(m_midRect, point) ? kShift : kNone;
}

int GammaGraph::DragDelta(POINT point, int handle) {
  const int dx = point.x - m_lastPt.x;
  int delta = 0;
  if (handle >= kLow && handle <= kHigh) {
    const int width = m_plot.right - m_plot.left;
    delta = width != 0 ? dx * (m_hi - m_lo) / width : 0;
  } else if (handle == kMiddle) {
    delta = (dx / 2) * 10;
  }
  if (delta != 0) m_lastPt = point;
  return delta;
}

}  // namespace customlut
