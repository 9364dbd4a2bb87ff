#include "common/ui/ColorSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cstdint>

namespace pelmora {

namespace {

// The channel's inset from the client rectangle.
constexpr int kInsetSide = 8;
constexpr int kInsetTop = 5;
constexpr int kInsetBottom = 12;
constexpr int kMarkerLength = 5;

int Scale(int value, int width, int maximum) {
  if (maximum == 0) return kInsetSide;
  return static_cast<int>(static_cast<int64_t>(value) * width / maximum) + kInsetSide;
}

}  // namespace

CColorSlider::CColorSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setMinimumHeight(28); }

void CColorSlider::SetRange(int minimum, int maximum) {
  setRange(minimum, maximum);
  min_ = minimum;
  max_ = maximum;
}

int CColorSlider::SetPos(int position) {
  const int previous = pos_;
  setValue(position);
  pos_ = position;
  update();
  return previous;
}

void CColorSlider::SetSelection(int start, int end) {
  selStart_ = start;
  SetPos(end);
}

std::pair<int, int> CColorSlider::BandSpan(int innerWidth) const {
  return {Scale(selStart_, innerWidth, max_), Scale(pos_, innerWidth, max_)};
}

int CColorSlider::MarkerX(int channelWidth) const { return marker < 0 ? -1 : Scale(marker, channelWidth, max_); }

void CColorSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect channel = rect().adjusted(kInsetSide, kInsetTop, -kInsetSide, -kInsetBottom);
  painter.fillRect(channel, ToQColor(channelColor));
  if (marker >= 0) {
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    const int x = MarkerX(channel.width());
    const int bottom = channel.top() + channel.height();
    painter.drawLine(x, bottom, x, bottom + kMarkerLength);
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect inside = groove.adjusted(1, 1, -1, -1);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(groove.adjusted(0, 0, -1, -1));
  const auto [from, to] = BandSpan(inside.width());
  if (to > from) painter.fillRect(QRect(from, inside.top(), to - from, inside.height()), ToQColor(bandColor));
  option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent), bkColor_(GetSysColor(SysColor::ButtonFace)), textColor_(GetSysColor(SysColor::WindowText)) {}

void CColorStatic::SetBkColor(COLORREF color) {
  bkColor_ = color;
  update();
}

void CColorStatic::SetTextColor(COLORREF color) {
  textColor_ = color;
  update();
}

void CColorStatic::SetFontStyle(int height, int weight, bool italic) {
  QFont f = font();
  if (height != 0) f.setPixelSize(height < 0 ? -height : height);
  f.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  f.setItalic(italic);
  setFont(f);
}

void CColorStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(bkColor_));
  painter.setPen(ToQColor(textColor_));
  painter.setFont(font());
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  painter.drawText(rect().adjusted(1, 0, -1, 0), static_cast<int>(horizontal | Qt::AlignVCenter), text());
}

}  // namespace pelmora
