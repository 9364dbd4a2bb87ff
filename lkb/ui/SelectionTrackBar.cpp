#include "lkb/ui/SelectionTrackBar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include <algorithm>

namespace lkb {

namespace {
// Height of the selection band and length of its end marks, in pixels.
constexpr int kBandHeight = 4;
constexpr int kMarkLength = 5;
}  // namespace

SelectionTrackBar::SelectionTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void SelectionTrackBar::setSelStart(int position) {
  selStart_ = position;
  update();
}

void SelectionTrackBar::setSelEnd(int position) {
  selEnd_ = position;
  update();
}

void SelectionTrackBar::clearSelection() {
  selStart_ = selEnd_ = 0;
  update();
}

void SelectionTrackBar::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  // Groove and ticks first, then the selection, then the handle on top of it.
  QStyleOptionSlider under = opt;
  under.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
  p.drawComplexControl(QStyle::CC_Slider, under);
  if (selectionShown()) {
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt,
                                                 QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt,
                                                 QStyle::SC_SliderHandle, this);
    const int span = std::max(0, groove.width() - handle.width());
    const auto xOf = [&](int value) {
      const int v = std::clamp(value, minimum(), maximum());
      return groove.x() + handle.width() / 2 +
             QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown);
    };
    const int x0 = std::min(xOf(selStart_), xOf(selEnd_));
    const int x1 = std::max(xOf(selStart_), xOf(selEnd_));
    const QColor colour(kSelectionColour);
    const int bandTop = groove.center().y() - kBandHeight / 2;
    p.fillRect(QRect(x0, bandTop, std::max(1, x1 - x0 + 1), kBandHeight), colour);
    p.setPen(QPen(colour, 1));
    const int markTop = std::max(0, bandTop - kMarkLength);
    p.drawLine(x0, markTop, x0, bandTop);
    p.drawLine(x1, markTop, x1, bandTop);
  }
  QStyleOptionSlider over = opt;
  over.subControls = QStyle::SC_SliderHandle;
  p.drawComplexControl(QStyle::CC_Slider, over);
}

}  // namespace lkb
