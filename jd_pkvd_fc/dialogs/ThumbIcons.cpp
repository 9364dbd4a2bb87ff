#include "jd_pkvd_fc/dialogs/ThumbIcons.h"

#include <QPainter>
#include <QPolygon>

namespace jd_pkvd_fc {

QPixmap LoadThumbIcon(int id) {
  QColor fill;
  switch (id) {
    case kIconThumbWhite: fill = Qt::white; break;
    case kIconThumbGrey: fill = QColor(192, 192, 192); break;
    case kIconThumbBlack: fill = Qt::black; break;
    default: return QPixmap();
  }
  QPixmap icon(12, 12);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(fill);
  const QPolygon triangle({QPoint(5, 0), QPoint(6, 0), QPoint(11, 11), QPoint(0, 11)});
  painter.drawPolygon(triangle);
  return icon;
}

}  // namespace jd_pkvd_fc
