#include "pelmora/docview/PosInView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kClickTimerId = 100;

int32_t Cut16(int64_t v) { return static_cast<int16_t>(v & 0xFFFF); }

}  // namespace

void CPosInView::InitZoomSteps(std::vector<uint32_t>& steps) {
  steps.clear();
  for (int n = 16; n >= 1; --n) steps.push_back(MakeZoomCode(static_cast<uint16_t>(n), 1));
  for (int d = 2; d <= 16; ++d) steps.push_back(MakeZoomCode(1, static_cast<uint16_t>(d)));
}

CPosInView::CPosInView(QWidget* parent) : QAbstractScrollArea(parent) {
  InitZoomSteps(zoomSteps);
  regionRect = RECT{};
  limitRect = RECT{};
  const int shapes[9] = {-1,
                         Qt::CrossCursor,
                         Qt::SizeAllCursor,
                         Qt::SizeAllCursor,
                         Qt::SizeVerCursor,
                         Qt::CrossCursor,
                         Qt::CrossCursor,
                         Qt::CrossCursor,
                         Qt::CrossCursor};
  std::copy(std::begin(shapes), std::end(shapes), cursorShapes);
  clickTimer_ = new QTimer(this);
  clickTimer_->setSingleShot(true);
  connect(clickTimer_, &QTimer::timeout, this, [this] { OnTimer(kClickTimerId); });
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  auto wire = [this](QScrollBar* bar, bool horizontal) {
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, horizontal](int action) {
      if (scrollingFromBar_) return;
      int code = SB_THUMBTRACK;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        default: code = SB_THUMBTRACK; break;
      }
      const int position = bar->sliderPosition();
      if (horizontal) OnHScroll(code, position); else OnVScroll(code, position);
      if (code != SB_THUMBTRACK) {
        if (horizontal) OnHScroll(SB_ENDSCROLL, position); else OnVScroll(SB_ENDSCROLL, position);
      }
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, horizontal] {
      if (horizontal) OnHScroll(SB_ENDSCROLL, bar->value()); else OnVScroll(SB_ENDSCROLL, bar->value());
    });
  };
  wire(horizontalScrollBar(), true);
  wire(verticalScrollBar(), false);
}

CPosInView::~CPosInView() = default;

int CPosInView::BitmapWidth() const {
  int w = 0, h = 0;
  control.GetImageSize(w, h);
  return Cut16(w);
}

int CPosInView::BitmapHeight() const {
  int w = 0, h = 0;
  control.GetImageSize(w, h);
  return Cut16(h);
}

// --- image ---

void CPosInView::SetImageShared(std::shared_ptr<gdi::Bitmap> bitmap) {
  shared_ = std::move(bitmap);
  SetImage(shared_.get());
}

void CPosInView::SetImage(gdi::HBITMAP bitmap) {
  // A bitmap shared with the document stays alive while it is shown; any other is borrowed.
  if (shared_ && shared_.get() == bitmap) {
    control.SetBitmap(shared_);
  } else {
    shared_.reset();
    control.SetBitmap(std::shared_ptr<gdi::Bitmap>(bitmap, [](gdi::Bitmap*) {}));
  }
  bool changed = false;
  int w = 0, h = 0;
  if (ulvo::GetBitmapSize(bitmap, w, h)) {
    w = Cut16(w);
    h = Cut16(h);
    changed = w != control.imageWidth || h != control.imageHeight;
    control.imageWidth = w;
    control.imageHeight = h;
  }
  if (displayMode == kDisplayFit) {
    FitToWindow();
  } else if (displayMode == kDisplayFitFrame) {
    FitFrameToImage();
  } else if (changed) {
    UpdateScrollSizes();
  }
}

// --- zoom ---

int CPosInView::SetZoom(uint16_t numerator, uint16_t denominator, bool erase) {
  int result = 1;
  uint32_t code = MakeZoomCode(numerator, denominator ? denominator : 1);
  if (!zoomSteps.empty()) {
    const uint32_t r = ZoomRatio(code);
    if (r < ZoomRatio(zoomSteps.back())) {
      code = zoomSteps.back();
      result = 0;
    } else if (r > ZoomRatio(zoomSteps.front())) {
      code = zoomSteps.front();
      result = 0;
    }
  }
  zoomBusy = true;
  if (BmpDspControl::IsValidBitmap(control.Bitmap())) {
    const POINT c = GetViewCentre();
    control.SetZoomCode(code);
    UpdateScrollSizes();
    control.clientWidth = Cut16(viewport()->width());
    control.clientHeight = Cut16(viewport()->height());
    CentreOn(c.x, c.y);
    if (erase) control.Redraw(viewport(), true);
  }
  zoomBusy = false;
  return result;
}

void CPosInView::ZoomInAt(int x, int y) {
  if (zoomSteps.empty()) return;
  const uint32_t cur = ZoomRatio(control.ZoomCode());
  uint32_t chosen = zoomSteps.front();
  for (size_t i = zoomSteps.size() - 1; i >= 1; --i) {
    if (ZoomRatio(zoomSteps[i]) > cur) {
      chosen = zoomSteps[i];
      break;
    }
  }
  if (chosen != control.ZoomCode()) SetZoomAt(x, y, chosen);
}

void CPosInView::ZoomOutAt(int x, int y) {
  if (zoomSteps.empty()) return;
  const uint32_t cur = ZoomRatio(control.ZoomCode());
  uint32_t chosen = zoomSteps.back();
  for (uint32_t step : zoomSteps) {
    if (ZoomRatio(step) < cur) {
      chosen = step;
      break;
    }
  }
  if (chosen != control.ZoomCode()) SetZoomAt(x, y, chosen);
}

void CPosInView::ZoomIn() {
  const POINT c = GetViewCentre();
  ZoomInAt(c.x, c.y);
}

void CPosInView::ZoomOut() {
  const POINT c = GetViewCentre();
  ZoomOutAt(c.x, c.y);
}

void CPosInView::SetZoomAt(int x, int y, uint32_t code) {
  if (centreOnZoom) {
    SetZoom(ZoomNumerator(code), ZoomDenominator(code), false);
    CentreOn(x, y);
    return;
  }
  const POINT w = control.ImageToClient(POINT{x, y}, true);
  SetZoom(ZoomNumerator(code), ZoomDenominator(code), false);
  ScrollPointTo(x, y, w.x, w.y, true);
}

// --- scrolling ---

void CPosInView::SetScrollPosition(int x, int y, bool redraw) {
  if (!BmpDspControl::IsValidBitmap(control.Bitmap())) return;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  const int vw = Cut16(Cut16(control.clientWidth) * den / num);
  const int vh = Cut16(Cut16(control.clientHeight) * den / num);
  x = std::max(std::min(x, BitmapWidth() - vw), 0);
  y = std::max(std::min(y, BitmapHeight() - vh), 0);
  control.scrollX = x;
  control.scrollY = y;
  UpdateScrollBars(redraw);
}

void CPosInView::ScrollPointTo(int ix, int iy, int wx, int wy, bool redraw) {
  RECT s, d;
  control.GetDrawRects(s, d);
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  const int wd = d.right - d.left + 1;
  const int hd = d.bottom - d.top + 1;
  const int x = ix + den * (wd / 2 - wx) / num - Cut16(den * wd / num) / 2;
  const int y = iy + den * (hd / 2 - wy) / num - Cut16(den * hd / num) / 2;
  SetScrollPosition(x, y, redraw);
}

void CPosInView::CentreOn(int ix, int iy, bool redraw) {
  RECT s, d;
  control.GetDrawRects(s, d);
  const int wd = d.right - d.left + 1;
  const int hd = d.bottom - d.top + 1;
  ScrollPointTo(ix, iy, wd / 2, hd / 2, redraw);
}

POINT CPosInView::GetViewCentre() const {
  RECT s, d;
  control.GetDrawRects(s, d);
  return POINT{s.left + (s.right - s.left + 1) / 2, s.top + (s.bottom - s.top + 1) / 2};
}

int CPosInView::UpdateScrollSizes() {
  if (!BmpDspControl::IsValidBitmap(control.Bitmap())) return 0;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  const int zw = num * BitmapWidth() / den;
  const int zh = num * BitmapHeight() / den;
  scrollingFromBar_ = true;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // An image that fits the whole area needs no scroll bar, also while bars shown for an earlier
  // image still narrow the viewport.
  const QSize room = maximumViewportSize();
  const bool fits = zw <= room.width() && zh <= room.height();
  h->setRange(0, fits ? 0 : std::max(0, zw - viewport()->width()));
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(std::max(1, zw / 100));
  v->setRange(0, fits ? 0 : std::max(0, zh - viewport()->height()));
  v->setPageStep(std::max(1, viewport()->height()));
  v->setSingleStep(std::max(1, zh / 100));
  scrollingFromBar_ = false;
  return 1;
}

void CPosInView::UpdateScrollBars(bool redraw) {
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  scrollingFromBar_ = true;
  horizontalScrollBar()->setValue(Cut16(num * control.scrollX / den));
  verticalScrollBar()->setValue(Cut16(num * control.scrollY / den));
  scrollingFromBar_ = false;
  if (redraw) control.Redraw(viewport(), false);
}

void CPosInView::RedrawImage(bool erase) { control.Redraw(viewport(), erase); }

int CPosInView::ScrollFromBar(QScrollBar* bar, int code, int position, int imageExtent,
                              int clientExtent) const {
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  int q = bar->value();
  if (code == SB_TOP) q = bar->minimum();
  else if (code == SB_BOTTOM) q = bar->maximum();
  else if (code != SB_ENDSCROLL) q = position;
  const int m = imageExtent - clientExtent * den / num;
  int v = static_cast<int>(static_cast<double>(den) * q / num + 0.5);
  if (v > m) v = m;
  else if (v < 0) v = 0;
  // A bar standing at its end reaches the end of the picture.
  if (q >= bar->maximum() && bar->maximum() > bar->minimum()) v = std::max(m, 0);
  return v;
}

void CPosInView::AfterBarScroll(int code) {
  if (code == SB_ENDSCROLL) control.Redraw(viewport(), true);
  else if (code == SB_THUMBTRACK) control.Redraw(viewport(), false);
}

void CPosInView::OnHScroll(int code, int position) {
  control.scrollX = ScrollFromBar(horizontalScrollBar(), code, position, BitmapWidth(), control.clientWidth);
  AfterBarScroll(code);
}

void CPosInView::OnVScroll(int code, int position) {
  control.scrollY = ScrollFromBar(verticalScrollBar(), code, position, BitmapHeight(), control.clientHeight);
  AfterBarScroll(code);
}

bool CPosInView::OnMouseWheel(uint32_t, int16_t delta, POINT) {
  const int n = delta / 120;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  const int lx = std::max(1, horizontalScrollBar()->singleStep());
  const int ly = std::max(1, verticalScrollBar()->singleStep());
  const int vw = control.clientWidth * den / num;
  const int vh = control.clientHeight * den / num;
  int x = control.scrollX;
  int y = control.scrollY;
  if (BitmapHeight() > vh) {
    y = std::clamp(y - den * ly * n / num, 0, BitmapHeight() - vh);
  } else if (BitmapWidth() > vw) {
    x = std::clamp(x - den * lx * n / num, 0, BitmapWidth() - vw);
  }
  SetScrollPosition(x, y, true);
  return true;
}

// --- fitting ---

void CPosInView::FitToWindow() {
  if (!BmpDspControl::IsValidBitmap(control.Bitmap())) return;
  const int frameW = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int w = viewport()->width() - 2 * frameW;
  const int h = viewport()->height() - 2 * frameW;
  const int W = std::max(1, BitmapWidth());
  const int H = std::max(1, BitmapHeight());
  int f = Cut16(static_cast<int64_t>(std::min(static_cast<double>(w) / W, static_cast<double>(h) / H) * 100));
  uint16_t numerator = static_cast<uint16_t>(std::max(f, 0));
  uint16_t denominator = 100;
  const int oldPercent = control.numerator * 100 / (control.denominator ? control.denominator : 1);
  if (!zoomSteps.empty()) {
    const uint32_t p = static_cast<uint32_t>(std::max(f, 0)) * 100u;
    if (p < ZoomRatio(zoomSteps.back())) {
      numerator = ZoomNumerator(zoomSteps.back());
      denominator = ZoomDenominator(zoomSteps.back());
    } else if (p > ZoomRatio(zoomSteps.front())) {
      numerator = ZoomNumerator(zoomSteps.front());
      denominator = ZoomDenominator(zoomSteps.front());
    }
  }
  control.scrollX = 0;
  control.scrollY = 0;
  SetZoom(numerator, denominator, numerator * 100 / denominator != oldPercent);
}

QSize CPosInView::sizeHint() const {
  if (!BmpDspControl::IsValidBitmap(control.Bitmap())) return QAbstractScrollArea::sizeHint();
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  int extraW = 0, extraH = 0;
  GetExtraFrameSize(extraW, extraH);
  const int border = 2 * frameWidth();
  return QSize(BitmapWidth() * num / den + border + extraW, BitmapHeight() * num / den + border + extraH);
}

void CPosInView::FitFrameToImage() {
  QWidget* frame = parentWidget();
  while (frame && !frame->isWindow() && !frame->inherits("QMdiSubWindow")) frame = frame->parentWidget();
  if (!frame || frame->isMinimized() || frame->isMaximized()) return;
  if (!BmpDspControl::IsValidBitmap(control.Bitmap())) return;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  int cx = (BitmapWidth() - control.scrollX) * num / den;
  int cy = (BitmapHeight() - control.scrollY) * num / den;
  // The frame's decorations: everything around this view's viewport.
  cx += frame->width() - viewport()->width();
  cy += frame->height() - viewport()->height();
  int extraW = 0, extraH = 0;
  GetExtraFrameSize(extraW, extraH);
  frame->resize(cx, cy + extraH);
  frame->update();
}

// --- geometry of tools ---

POINT CPosInView::SnapToImage(const POINT& p) const {
  POINT i = control.ClientToImage(p, true);
  i = ClampToLimits(i);
  return control.ImageToClient(i, true);
}

POINT CPosInView::ClampToLimits(const POINT& p) const {
  RECT s, d;
  control.GetDrawRects(s, d);
  POINT q = p;
  BmpDspControl::ClampPointToRect(q, s);
  if (!(limitRect.right == limitRect.left && limitRect.bottom == limitRect.top)) {
    BmpDspControl::ClampPointToRect(q, limitRect);
  }
  return q;
}

uint32_t CPosInView::ComputeRectZoom(int x1, int y1, int x2, int y2, POINT& centre) const {
  const int cw = control.clientWidth;
  const int ch = control.clientHeight;
  x1 = std::clamp(x1, 0, cw);
  x2 = std::clamp(x2, 0, cw);
  y1 = std::clamp(y1, 0, ch);
  y2 = std::clamp(y2, 0, ch);
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  int rw = Cut16((std::abs(x1 - x2) + 1) * den / num);
  int rh = Cut16((std::abs(y1 - y2) + 1) * den / num);
  if (rw == 0) rw = 1;
  if (rh == 0) rh = 1;
  const float zx = static_cast<float>(cw) / rw;
  const float zy = static_cast<float>(ch) / rh;
  const int f = Cut16(static_cast<int64_t>(std::min(zx, zy) * 100));
  const POINT a = control.ClientToImage(POINT{x1, y1}, true);
  const POINT b = control.ClientToImage(POINT{x2, y2}, true);
  centre.x = std::min(a.x, b.x) + (std::abs(a.x - b.x) + 1) / 2;
  centre.y = std::min(a.y, b.y) + (std::abs(a.y - b.y) + 1) / 2;
  return MakeZoomCode(static_cast<uint16_t>(f), 100);
}

POINT CPosInView::ComputePanScroll(const POINT& press, const POINT& current) const {
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  int x = control.scrollX - (current.x - press.x) * den / num;
  x = std::min(x, BitmapWidth() - Cut16(den * control.clientWidth / num));
  x = std::max(x, 0);
  int y = control.scrollY - (current.y - press.y) * den / num;
  y = std::min(y, BitmapHeight() - Cut16(den * control.clientHeight / num));
  y = std::max(y, 0);
  return POINT{x, y};
}

// --- cursor and timer ---

bool CPosInView::UpdateCursor(const POINT& p) {
  if (!control.IsPointInImage(p) || !viewport()->rect().contains(p.x, p.y)) {
    cursorSet = false;
    return false;
  }
  cursorSet = true;
  int shape = -1;
  if (toolMode == kToolPointer) {
    shape = control.crossCursor ? Qt::CrossCursor : Qt::ArrowCursor;
  } else if (toolMode >= 0 && toolMode <= 8) {
    shape = cursorShapes[toolMode];
  }
  if (shape >= 0) currentCursor = shape;
  if (currentCursor >= 0) viewport()->setCursor(static_cast<Qt::CursorShape>(currentCursor));
  return true;
}

bool CPosInView::OnSetCursor() {
  const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
  return UpdateCursor(POINT{local.x(), local.y()});
}

void CPosInView::StartClickTimer() {
  if (clickTimerInterval <= 0) return;
  clickTimer_->start(clickTimerInterval);
}

void CPosInView::StopClickTimer() { clickTimer_->stop(); }

bool CPosInView::IsClickTimerRunning() const { return clickTimer_->isActive(); }

void CPosInView::OnTimer(int id) {
  if (id == kClickTimerId) clickTimer_->stop();
}

// --- mouse tools ---

void CPosInView::OnLButtonDown(uint32_t flags, POINT p) {
  if (!captured_ && (toolMode == kToolZoom || toolMode == kToolHand || toolMode == kToolRegion)) {
    captured_ = true;
  }
  leftHeld_ = true;
  switch (toolMode) {
    case kToolZoom:
      pressPoint = p;
      StartClickTimer();
      break;
    case kToolHand:
      if (control.IsPointInImage(p)) {
        toolMode = kToolHandDragging;
        control.crossCursor = false;
        pressPoint = p;
      }
      if (flags) UpdateCursor(p);
      break;
    case kToolAreaZoom: {
      RECT s, d;
      if (control.GetDrawRects(s, d) && p.x >= d.left && p.x < d.right && p.y >= d.top &&
          p.y < d.bottom) {
        toolMode = kToolZoomRect;
        control.crossCursor = false;
        pressPoint = p;
      }
      break;
    }
    case kToolRegion:
      pressPoint = SnapToImage(p);
      break;
    default:
      break;
  }
}

bool CPosInView::PtInBand(const POINT& p) const {
  const bool inX = p.x >= pressPoint.x - dragToleranceX && p.x <= pressPoint.x + dragToleranceX;
  const bool inY = p.y >= pressPoint.y - dragToleranceY && p.y <= pressPoint.y + dragToleranceY;
  return inX || inY;
}

void CPosInView::OnMouseMove(uint32_t flags, POINT p) {
  const bool left = (flags & MK_LBUTTON) != 0;
  if ((toolMode == kToolZoom || toolMode == kToolZoomRect) && left && !IsClickTimerRunning()) {
    if (PtInBand(p)) {
      const bool wasRect = toolMode == kToolZoomRect;
      toolMode = kToolZoom;
      control.crossCursor = true;
      if (flags) UpdateCursor(p);
      if (wasRect) RedrawImage(false);
    } else if (control.IsPointInImage(pressPoint)) {
      toolMode = kToolZoomRect;
      control.crossCursor = false;
      if (flags) UpdateCursor(p);
    }
  } else if (toolMode == kToolRegion && left) {
    if (control.IsPointInImage(pressPoint)) {
      toolMode = kToolRegionDragging;
      control.crossCursor = false;
      if (flags) UpdateCursor(p);
    }
  }
  if (toolMode == kToolHandDragging) {
    const POINT n = ComputePanScroll(pressPoint, p);
    if ((n.x != control.scrollX || n.y != control.scrollY) &&
        BmpDspControl::IsValidBitmap(control.Bitmap())) {
      SetScrollPosition(n.x, n.y, true);
      control.Redraw(viewport(), false);
      const float z = static_cast<float>(control.numerator) / (control.denominator ? control.denominator : 1);
      pressPoint = POINT{static_cast<int32_t>((p.x / z) * z), static_cast<int32_t>((p.y / z) * z)};
    }
  } else if (toolMode == kToolZoomRect || toolMode == kToolRegionDragging) {
    const POINT e = SnapToImage(p);
    if (control.IsPointInImage(pressPoint)) {
      control.Redraw(viewport(), false);
      // The rubber band goes onto the window itself, over the painted picture.
      rubberBand_ = RECT{pressPoint.x, pressPoint.y, e.x, e.y};
      rubberBandShown_ = true;
      viewport()->repaint();
    }
  }
}

void CPosInView::OnLButtonUp(uint32_t flags, POINT p) {
  StopClickTimer();
  leftHeld_ = false;
  rubberBandShown_ = false;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  switch (toolMode) {
    case kToolZoom:
      if (control.IsPointInImage(pressPoint)) {
        RECT s, d;
        control.GetDrawRects(s, d);
        ZoomInAt(control.scrollX + (pressPoint.x - d.left) * den / num,
                 control.scrollY + (pressPoint.y - d.top) * den / num);
        OnZoomChanged();
      }
      break;
    case kToolHandDragging:
      toolMode = kToolHand;
      control.crossCursor = false;
      break;
    case kToolZoomRect: {
      POINT centre;
      const uint32_t code = ComputeRectZoom(pressPoint.x, pressPoint.y, p.x, p.y, centre);
      SetZoom(ZoomNumerator(code), ZoomDenominator(code), false);
      CentreOn(centre.x, centre.y);
      toolMode = kToolNone;
      control.crossCursor = false;
      OnRectZoomDone();
      break;
    }
    case kToolRegion:
    case kToolRegionDragging: {
      const POINT e = SnapToImage(p);
      regionRect = RECT{std::min(pressPoint.x, e.x), std::min(pressPoint.y, e.y),
                        std::max(pressPoint.x, e.x), std::max(pressPoint.y, e.y)};
      toolMode = kToolRegion;
      control.crossCursor = false;
      break;
    }
    default:
      break;
  }
  captured_ = false;
}

void CPosInView::OnRButtonDown(uint32_t, POINT p) {
  if (toolMode == kToolZoom) rightPressPoint = p;
}

void CPosInView::OnRButtonUp(uint32_t, POINT) {
  if (toolMode != kToolZoom || !control.IsPointInImage(rightPressPoint)) return;
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  ZoomOutAt(den * rightPressPoint.x / num + control.scrollX,
            den * rightPressPoint.y / num + control.scrollY);
  control.Redraw(viewport(), true);
  OnZoomChanged();
}

// --- size and paint ---

void CPosInView::OnSize(int cx, int cy) {
  UpdateScrollSizes();
  const int num = control.numerator ? control.numerator : 1;
  const int den = control.denominator ? control.denominator : 1;
  control.clientWidth = Cut16(cx);
  control.clientHeight = Cut16(cy);
  const int hp = horizontalScrollBar()->value();
  const int vp = verticalScrollBar()->value();
  SetScrollPosition(std::max(0, den * hp / num), std::max(0, den * vp / num), false);
  if (!zoomBusy) {
    if (displayMode == kDisplayFit) {
      FitToWindow();
      OnZoomChanged();
    } else if (displayMode == kDisplayFitFrame) {
      FitFrameToImage();
      OnZoomChanged();
    } else {
      control.eraseRequested = true;
    }
  }
  CreateBackBuffer(cx, cy);
}

void CPosInView::CreateBackBuffer(int cx, int cy) {
  backBuffer_.reset();
  if (cx < 1 || cy < 1) return;
  // Top-down 32-bit: the drawing engine copies into it without turning rows over.
  gdi::BITMAPINFOHEADER header;
  header.biWidth = cx;
  header.biHeight = -cy;
  header.biBitCount = 32;
  backBuffer_ = gdi::CreateDIBSection(header, nullptr, nullptr);
}

void CPosInView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  OnSize(viewport()->width(), viewport()->height());
}

void CPosInView::EraseBackground(gdi::DC& dc, const RECT& client) {
  dc.FillSolidRect(client, gdi::RGB(180, 180, 180));
}

void CPosInView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  gdi::DC screen(painter);
  control.clientWidth = Cut16(viewport()->width());
  control.clientHeight = Cut16(viewport()->height());
  const RECT client{0, 0, viewport()->width(), viewport()->height()};
  RECT s, d;
  const bool drawable = control.Bitmap() && backBuffer_ && control.GetDrawRects(s, d);
  // Around a picture smaller than the window the background shows; fill it on request and
  // whenever there is nothing to draw.
  if (control.eraseRequested || !drawable) {
    EraseBackground(screen, client);
    control.eraseRequested = false;
  }
  if (!drawable) return;
  // The border around a picture smaller than the window is background in every paint.
  const RECT around[4] = {{0, 0, client.right, d.top},
                          {0, d.bottom + 1, client.right, client.bottom},
                          {0, d.top, d.left, d.bottom + 1},
                          {d.right + 1, d.top, client.right, d.bottom + 1}};
  for (const RECT& r : around) {
    if (r.right > r.left && r.bottom > r.top) EraseBackground(screen, r);
  }
  gdi::DC memory;
  memory.SelectObject(backBuffer_.get());
  control.Draw(memory);
  DrawOverlays(memory);
  screen.BitBlt(d.left, d.top, d.right - d.left + 1, d.bottom - d.top + 1, &memory, d.left, d.top,
                gdi::SRCCOPY);
  memory.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  if (rubberBandShown_) CDrawing::DrawRectangle(screen, rubberBand_, 1, rubberBandColour);
}

// --- Qt events to the handlers ---

uint32_t CPosInView::KeyFlags(Qt::MouseButtons buttons) {
  uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  return flags;
}

void CPosInView::mousePressEvent(QMouseEvent* event) {
  const POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
  const uint32_t flags = KeyFlags(event->buttons());
  if (event->button() == Qt::LeftButton) OnLButtonDown(flags, p);
  else if (event->button() == Qt::RightButton) OnRButtonDown(flags, p);
  else if (event->button() == Qt::MiddleButton) OnMButtonDown(flags, p);
}

void CPosInView::mouseReleaseEvent(QMouseEvent* event) {
  const POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
  const uint32_t flags = KeyFlags(event->buttons());
  if (event->button() == Qt::LeftButton) OnLButtonUp(flags, p);
  else if (event->button() == Qt::RightButton) OnRButtonUp(flags, p);
  else if (event->button() == Qt::MiddleButton) OnMButtonUp(flags, p);
}

void CPosInView::mouseMoveEvent(QMouseEvent* event) {
  const POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
  OnMouseMove(KeyFlags(event->buttons()), p);
  UpdateCursor(p);
}

void CPosInView::wheelEvent(QWheelEvent* event) {
  const QPoint local = event->position().toPoint();
  OnMouseWheel(KeyFlags(event->buttons()), static_cast<int16_t>(event->angleDelta().y()),
               POINT{local.x(), local.y()});
  event->accept();
}

}  // namespace pelmora
