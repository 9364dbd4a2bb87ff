#pragma once
// GammaGraph: the framed plot of the custom tone-curve dialogs (no window of its own). Layout
// places a frame with four ticked axes (bottom and left labelled) in the owner's area; Draw
// paints the axes, the curve of a CustomLut, a grey-level bar of the curve's outputs and the
// three square handles (low end, middle, high end); HitTest and DragDelta turn presses and
// drags of the handles into changes of the curve's values.

#include <QWidget>

#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace customlut {

class CustomLut;
using platform::gdi::POINT;
using platform::gdi::RECT;

class TickVal {
 public:
  TickVal(int x, int y, int value) : m_x(x), m_y(y), m_value(value) {}
  virtual ~TickVal() = default;
  TickVal(const TickVal&) = default;
  TickVal& operator=(const TickVal&) = default;

  int m_x = 0;
  int m_y = 0;
  int m_value = 0;
};

class AxisParam {
 public:
  AxisParam() = default;
  virtual ~AxisParam() = default;
  AxisParam(const AxisParam&) = default;
  AxisParam& operator=(const AxisParam&) = default;

  enum Side { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

  int m_vertical = 0;
  int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
  int m_reserved = 0;
  int m_side = kLeft;
  std::vector<POINT> m_ticks;
  std::vector<TickVal> m_labels;
};

class GammaGraph {
 public:
  // Handle codes of HitTest and DragDelta.
  enum Handle { kNone = 0, kLow = 1, kShift = 2, kHigh = 3, kMiddle = 4 };

  GammaGraph() = default;
  virtual ~GammaGraph() = default;

  // The frame in `outer`, the grey bar in `bar`, the bottom axis labelled lo..hi.
  void Layout(const RECT& outer, const RECT& bar, int lo, int hi);
  // Paints everything with the window's font and updates the handles.
  void Draw(const QWidget& window, platform::gdi::DC& dc, const CustomLut& curve);
  // Inputs per segment of the drawn curve: N / plot width, at least 1.
  int CurveStep(int inputs) const;
  // With all: 1 in the low handle, else 4 in the middle one, else 3 in the high one; without:
  // 2 in the middle handle; 0 elsewhere.
  int HitTest(POINT point, bool all) const;
  // The change in curve units of a drag from m_lastPt to the point (0 keeps m_lastPt).
  int DragDelta(POINT point, int handle);

  RECT m_outer{};
  RECT m_frame{};
  RECT m_plot{};
  std::vector<AxisParam> m_axes;
  RECT m_bar{};
  POINT m_lowPt{}, m_midPt{}, m_highPt{};
  RECT m_lowRect{}, m_midRect{}, m_highRect{};
  int m_dragHandle = 0;
  POINT m_lastPt{};
  int m_lo = 0;
  int m_hi = 0;
};

}  // namespace customlut
