#include "jd_pkvd_fc/dialogs/HistgramWnd.h"

#include <QPainter>

#include "jd_pkvd_fc/dialogs/PenLines.h"

#include <algorithm>
#include <stdexcept>

namespace jd_pkvd_fc {

namespace gdi = platform::gdi;

CHistgramWnd::CHistgramWnd(QWidget* parent) : QWidget(parent) { PreSubclassWindow(); }

void CHistgramWnd::PreSubclassWindow() { m_frame = gdi::RECT{2, 2, width() - 2, height() - 2}; }

void CHistgramWnd::resizeEvent(QResizeEvent*) { PreSubclassWindow(); }

void CHistgramWnd::Reset(int width, int height) {
  m_counts.fill(0);
  m_red.fill(0);
  m_green.fill(0);
  m_blue.fill(0);
  m_pixels = std::max(width, 0) * std::max(height, 0);
  m_scale = std::max(m_pixels / 10240, 1);
}

void CHistgramWnd::BuildFromPlane(int width, int height, std::span<const uint16_t> plane, uint16_t lo,
                                  uint16_t hi) {
  if (lo > hi) throw std::range_error("histogram range: low above high");
  if (hi >= m_counts.size()) throw std::range_error("histogram range: high above 1023");
  Reset(width, height);
  if (width <= 0) return;
  const int rows = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(height, 0)),
                                                     plane.size() / static_cast<size_t>(width)));
  for (int y = m_border; y < rows - m_border; ++y) {
    const uint16_t* row = plane.data() + static_cast<size_t>(y) * width;
    for (int x = m_border; x < width - m_border; ++x) ++m_counts[std::clamp(row[x], lo, hi)];
  }
}

void CHistgramWnd::BuildWithOffset(int width, int height, std::span<const uint16_t> values, int16_t offset) {
  Reset(width, height);
  const size_t n = std::min(values.size(), static_cast<size_t>(m_pixels));
  for (size_t i = 0; i < n; ++i) {
    const uint16_t v = static_cast<uint16_t>(values[i] + offset);
    ++m_counts[std::min<uint16_t>(v, 1023)];
  }
}

void CHistgramWnd::BuildLimited(int width, int height, std::span<const uint16_t> values) {
  BuildWithOffset(width, height, values, 0);
}

void CHistgramWnd::BuildFromColour(int width, int height, std::span<const uint8_t> pixels) {
  Reset(width, height);
  const size_t n = std::min(pixels.size() / 3, static_cast<size_t>(m_pixels));
  for (size_t i = 0; i < n; ++i) {
    const int b = pixels[3 * i], g = pixels[3 * i + 1], r = pixels[3 * i + 2];
    ++m_counts[static_cast<size_t>((50 * r + 64 * g + 14 * b) >> 7)];
    ++m_red[static_cast<size_t>(r)];
    ++m_green[static_cast<size_t>(g)];
    ++m_blue[static_cast<size_t>(b)];
  }
}

void CHistgramWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  gdi::DC dc(painter);
  DrawBox(dc, gdi::CreatePen(gdi::PS_SOLID, 2, gdi::RGB(255, 255, 255)), m_frame);

  std::span<const int> counts;
  switch (m_channel) {
    case 1: counts = m_counts; break;
    case 2: counts = m_red; break;
    case 3: counts = m_green; break;
    case 4: counts = m_blue; break;
    default: return;
  }
  const gdi::RECT r{m_frame.left + 1, m_frame.top + 1, m_frame.right - 1, m_frame.bottom - 1};
  const uint16_t n = static_cast<uint16_t>(m_max - m_min + 1);
  if (n == 0) return;
  const float w = static_cast<float>(r.right - r.left) / n;
  const gdi::Pen bar = gdi::CreatePen(gdi::PS_SOLID, static_cast<int>(w + 0.99999999), gdi::RGB(0, 0, 0));
  const gdi::Pen* old = dc.SelectObject(&bar);
  for (int i = 0; i < n; ++i) {
    const size_t index = static_cast<size_t>(m_min) + static_cast<size_t>(i);
    if (index >= counts.size()) break;  // the range lies beyond this channel's counts
    const int x = static_cast<int>(static_cast<float>(i) * w) + r.left;
    const int y = std::max(static_cast<int>(r.bottom - static_cast<double>(counts[index]) / m_scale), r.top);
    dc.MoveTo(x, r.bottom);
    dc.LineTo(x, y);
  }
  dc.SelectObject(old);
}

}  // namespace jd_pkvd_fc
