#include "jd_pkvd_fc/dialogs/GraphWnd.h"

#include <QPainter>

#include "jd_pkvd_fc/dialogs/PenLines.h"

namespace jd_pkvd_fc {

namespace gdi = platform::gdi;

void CGraphWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  gdi::DC dc(painter);
  DrawBox(dc, gdi::CreatePen(gdi::PS_SOLID, 2, gdi::RGB(0, 0, 0)), gdi::RECT{2, 2, width() - 2, height() - 2});

  const long long inputs = static_cast<long long>(m_xMax) - m_xMin + 1;
  const long long outputs = static_cast<long long>(m_yMax) - m_xMin + 1;
  if (inputs <= 0 || outputs <= 0 || m_table.size() < static_cast<size_t>(inputs)) return;
  const gdi::RECT r{3, 3, width() - 3, height() - 3};
  const float sx = static_cast<float>(r.right - r.left + 1) / static_cast<float>(inputs);
  const float sy = static_cast<float>(r.bottom - r.top + 1) / static_cast<float>(outputs);
  auto y = [&](int input) {
    return static_cast<int>(r.bottom - static_cast<float>(m_table[static_cast<size_t>(input - m_xMin)] - m_xMin) * sy);
  };
  const gdi::Pen black1 = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
  const gdi::Pen* old = dc.SelectObject(&black1);
  dc.MoveTo(r.left, y(m_xMin));
  for (int i = m_xMin + 1; i <= m_xMax; ++i)
    dc.LineTo(static_cast<int>(static_cast<float>(i - m_xMin) * sx + r.left), y(i));
  dc.SelectObject(old);
}

}  // namespace jd_pkvd_fc
