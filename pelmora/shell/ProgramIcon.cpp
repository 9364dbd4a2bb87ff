#include "pelmora/shell/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace pelmora {

namespace {

QPixmap DrawIcon(int size) {
  QPixmap icon(size, size);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1F, 0x4E, 0x9A));
  p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
  // The lens: a white ring around a dark glass with a highlight.
  const QPointF centre(s / 2, s / 2);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, s * 0.34, s * 0.34);
  p.setBrush(QColor(0x10, 0x18, 0x28));
  p.drawEllipse(centre, s * 0.24, s * 0.24);
  p.setBrush(QColor(0x7F, 0xB2, 0xFF));
  p.drawEllipse(QPointF(s * 0.43, s * 0.43), s * 0.07, s * 0.07);
  return icon;
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QIcon i;
    for (int size : {16, 24, 32, 48, 64}) i.addPixmap(DrawIcon(size));
    return i;
  }();
  return icon;
}

}  // namespace pelmora
