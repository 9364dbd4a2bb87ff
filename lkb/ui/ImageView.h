#pragma once
// A scroll area that shows one frame at a zoom factor. Its scroll offset is kept in image
// pixels; whatever is drawn over the frame (markers, overlays) comes from a paint callback
// that gets the view's placement. Mouse events are passed on with view positions.

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>

#include "lkb/core/OverlayGeometry.h"

namespace lkb {

class ImageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  void clearImage();

  double zoom() const { return zoom_; }
  void setZoom(double z);
  // Scroll offset in image pixels.
  double scrollX() const;
  double scrollY() const;
  void scrollTo(double x, double y);
  ViewPlacement placement() const;

  // Drawn after the frame on every repaint.
  std::function<void(QPainter&)> overlay;

 signals:
  void mousePressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void mouseMoved(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  void mouseReleased(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void wheelTurned(int delta);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void updateBars();

  QImage image_;
  double zoom_ = 1.0;
};

}  // namespace lkb
