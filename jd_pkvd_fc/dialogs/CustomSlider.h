#pragma once
// CCustomSlider: a slider drawn in a static area of a dialog, with any number of draggable
// icon thumbs (each with its own limits), fixed icon marks and tick lines on one integer
// scale. Thumbs hang below a bracket-shaped track; dragging one reports every mouse move to
// the owner (thumbMoving, the message WM_THUMB_MOVING of old) and the release (thumbReleased,
// WM_THUMB_RELEASED). The owner sets the scale and ticks directly and adds thumbs before it
// shows the slider.
//
// Geometry uses client rectangles whose right and bottom are the width and height.

#include <QPixmap>
#include <QWidget>

#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace jd_pkvd_fc {

using platform::gdi::POINT;
using platform::gdi::RECT;

class CCustomSlider : public QWidget {
  Q_OBJECT

 public:
  class CThum {
   public:
    // The icon's size is read once, here.
    CThum(const QPixmap& icon, int pos, int min, int max);
    virtual ~CThum() = default;
    CThum(const CThum&) = default;
    CThum& operator=(const CThum&) = default;

    QPixmap m_hIcon;
    int m_width = 0;
    int m_height = 0;
    int m_min = 0;
    int m_max = 0;
    int m_pos = 0;
  };

  explicit CCustomSlider(QWidget* parent = nullptr);

  // Appends a thumb and returns its index; without limits the scale's (as they are now).
  int AddThumb(const QPixmap& icon, int pos, int min, int max);
  int AddThumb(const QPixmap& icon, int pos);
  // Moves a thumb without clamping it. A bad index throws std::out_of_range and changes nothing.
  void SetThumbPos(int index, int pos);
  int GetThumbPos(int index) const;
  // A fixed icon at a position; returns its index.
  int AddMark(const QPixmap& icon, int pos);
  // Nothing for an index with no mark.
  void RemoveMark(int index);

  // ---- geometry ----
  RECT ClientRect() const;
  // The client area less half the widest thumb at each side and the tallest thumb plus one
  // at the bottom.
  RECT TrackRect() const;
  // Pixels per scale unit.
  float Step() const;
  int ValueToX(int value) const;
  // The value under x, clamped to the scale.
  int XToValue(int x) const;
  RECT ThumbRect(const CThum& thumb) const;
  // The first thumb whose rectangle holds the point; -1 when none.
  int HitTest(POINT point) const;

  // ---- mouse ----
  void OnLButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnLButtonUp(POINT point);

  int m_dragIndex = -1;
  std::vector<CThum> m_thumbs;
  std::vector<CThum> m_marks;
  std::vector<int> m_ticks;
  int m_min = 0;
  int m_max = 0;

 signals:
  // A dragged thumb moved to `value` (sent on every move of the drag, also when unchanged).
  void thumbMoving(int index, int value);
  void thumbReleased();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace jd_pkvd_fc
