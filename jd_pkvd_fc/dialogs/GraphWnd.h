#pragma once
// CGraphWnd: a static area that draws a tone-curve table as a polyline in a black frame: one
// output for each input from m_xMin to m_xMax, the output axis from m_xMin to m_yMax. The
// owner sets the fields directly; the table stays the curve object's.

#include <QWidget>

#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

class CGraphWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CGraphWnd(QWidget* parent = nullptr) : QWidget(parent) {}

  int m_xMin = 0;
  int m_xMax = 0;
  int m_outLow = 0;  // the curve's output-low point; not drawn
  int m_yMax = 0;
  // The curve; drawn only when it holds m_xMax - m_xMin + 1 entries.
  std::span<const uint16_t> m_table;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace jd_pkvd_fc
