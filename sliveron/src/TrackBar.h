#pragma once
// The trackbar the slider window builds on: a horizontal bar with a range of integer positions,
// a thumb pointing down, a channel with a selection range, line and page steps, and the
// notifications a trackbar sends its parent. Each change made by the user is followed by
// WM_HSCROLL to the parent's message target, wParam = MAKEWPARAM(code, position).
//
// Mouse: a press on the thumb drags it (kThumbTrack while it moves, kThumbPosition and
// kEndTrack when it is let go); a press elsewhere pages toward the press (kPageUp or kPageDown,
// kEndTrack at release). Keys: Left/Up and Right/Down step one line, Page Up/Down one page,
// Home and End go to the ends (kTop, kBottom); releasing the key sends kEndTrack.

#include <QWidget>

#include "platform/window/MessageTarget.h"
#include "sliveron/SliderMapping.h"

namespace sliveron {

class TrackBar : public QWidget {
 public:
  enum Code : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
    kEndTrack = 8,
  };
  // Styles.
  static constexpr int kNoTicks = 0x10;
  static constexpr int kEnableSelRange = 0x20;
  static constexpr int kFixedLength = 0x40;
  static constexpr int kNoThumb = 0x80;

  TrackBar(QWidget* parent, int styles, platform::window::TargetRef notify);

  void SetRange(int min, int max, bool redraw);
  int RangeMin() const { return min_; }
  int RangeMax() const { return max_; }
  // Clamped into the range.
  void SetPos(int pos, bool redraw = true);
  int Pos() const { return pos_; }
  // Whether the thumb is being dragged with the mouse.
  bool IsTrackingThumb() const { return tracking_ == Tracking::Thumb; }
  void SetSelection(int start, int end, bool redraw = true);
  int SelectionStart() const { return selStart_; }
  int SelectionEnd() const { return selEnd_; }
  // The page size; until one is set, a fifth of the range (at least 1).
  int PageSize() const;
  void SetPageSize(int size) { pageSize_ = size; }
  int TicFreq() const { return ticFreq_; }
  void SetTicFreq(int freq) { ticFreq_ = freq; }
  int ThumbLength() const { return thumbLength_; }
  void SetThumbLength(int length);
  int Styles() const { return styles_; }
  void SetStyles(int styles);

  Rect ChannelRect() const;
  Rect ThumbRect() const;
  TrackGeometry Geometry() const { return {min_, max_, ChannelRect(), ThumbRect()}; }

  QSize sizeHint() const override { return {240, 32}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

  // WM_HSCROLL with the code and the current position to the parent's target.
  void Notify(int code);

 private:
  enum class Tracking { None, Thumb, Page };
  int ThumbWidth() const;
  int ThumbTop() const { return 2; }

  platform::window::TargetRef notify_;
  int styles_;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  int pageSize_ = -1;  // -1: a fifth of the range
  int ticFreq_ = 1;
  int thumbLength_ = 12;
  Tracking tracking_ = Tracking::None;
  int dragOffset_ = 0;
};

}  // namespace sliveron
