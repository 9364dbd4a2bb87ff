#pragma once
// CColorSlider: a horizontal slider whose channel the program paints: a band of bandColor from
// the selection start to the current position over a channel of channelColor, and an optional
// red marker below it. Positions are scaled by the maximum alone (the minimum does not enter).
//
// CColorStatic: a static text with its own background colour, text colour and font; the
// text keeps the label's horizontal alignment and is centred vertically.

#include <QLabel>
#include <QSlider>

#include <utility>

#include "common/ui/ColorRef.h"

namespace pelmora {

class CColorSlider : public QSlider {
  Q_OBJECT
 public:
  explicit CColorSlider(QWidget* parent = nullptr);

  // Sets the range and remembers both ends.
  void SetRange(int minimum, int maximum);
  // Sets the position and repaints; the previously remembered position.
  int SetPos(int position);
  // Remembers the selection start and moves the position to its end.
  void SetSelection(int start, int end);

  // The band's left and right x for an inner channel width (8 pixels in from the client's
  // left edge).
  std::pair<int, int> BandSpan(int innerWidth) const;
  // The marker's x for a channel width, or -1 without a marker.
  int MarkerX(int channelWidth) const;

  COLORREF channelColor = Rgb(255, 255, 255);
  COLORREF bandColor = Rgb(0, 0, 255);
  int marker = -1;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int min_ = 0;
  int max_ = 0;
  int selStart_ = 0;
  int pos_ = 0;
};

class CColorStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CColorStatic(QWidget* parent = nullptr);

  void SetBkColor(COLORREF color);
  void SetTextColor(COLORREF color);
  // Height in pixels, weight (400 normal, 700 bold) and italic switch on the current font.
  void SetFontStyle(int height, int weight, bool italic);
  COLORREF BkColor() const { return bkColor_; }
  COLORREF TextColor() const { return textColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  COLORREF bkColor_;
  COLORREF textColor_;
};

}  // namespace pelmora
