#include "lkb/ui/ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace lkb {

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Qt::black);
  viewport()->setPalette(pal);
}

void ImageView::setImage(const QImage& image) {
  image_ = image;
  updateBars();
  viewport()->update();
}

void ImageView::clearImage() { setImage(QImage()); }

void ImageView::setZoom(double z) {
  zoom_ = z;
  updateBars();
  viewport()->update();
}

double ImageView::scrollX() const { return horizontalScrollBar()->value() / zoom_; }
double ImageView::scrollY() const { return verticalScrollBar()->value() / zoom_; }

void ImageView::scrollTo(double x, double y) {
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(x * zoom_)));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(y * zoom_)));
  viewport()->update();
}

ViewPlacement ImageView::placement() const {
  return {zoom_, scrollX(), scrollY(), image_.width(), image_.height()};
}

void ImageView::updateBars() {
  const int w = static_cast<int>(std::lround(image_.width() * zoom_));
  const int h = static_cast<int>(std::lround(image_.height() * zoom_));
  const QSize vs = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, w - vs.width()));
  verticalScrollBar()->setRange(0, std::max(0, h - vs.height()));
  horizontalScrollBar()->setPageStep(vs.width());
  verticalScrollBar()->setPageStep(vs.height());
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (!image_.isNull()) {
    const double sx = horizontalScrollBar()->value();
    const double sy = verticalScrollBar()->value();
    const QRectF target(-sx, -sy, image_.width() * zoom_, image_.height() * zoom_);
    p.drawImage(target, image_);
  }
  if (overlay) overlay(p);
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateBars();
}

void ImageView::mousePressEvent(QMouseEvent* e) {
  emit mousePressed(e->position().toPoint(), e->button(), e->modifiers());
}
void ImageView::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved(e->position().toPoint(), e->buttons(), e->modifiers());
}
void ImageView::mouseReleaseEvent(QMouseEvent* e) {
  emit mouseReleased(e->position().toPoint(), e->button(), e->modifiers());
}
void ImageView::wheelEvent(QWheelEvent* e) { emit wheelTurned(e->angleDelta().y()); }

}  // namespace lkb
