#include "pelmora/camdocs/camsel/CamSelIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <map>

namespace pelmora {

namespace {

struct CamSelIconLook {
  QColor colour;
  bool found;
  const char* mark;
};

// Colour and state of the generated icons.
CamSelIconLook LookOf(int resource) {
  static const std::map<int, CamSelIconLook> looks = {
      {169, {QColor(30, 110, 200), true, ""}},    {173, {QColor(30, 110, 200), false, ""}},
      {174, {QColor(120, 120, 120), true, ""}},   {172, {QColor(120, 120, 120), false, ""}},
      {1341, {QColor(30, 110, 200), true, "+"}},  {1343, {QColor(30, 110, 200), false, "+"}},
      {1355, {QColor(40, 160, 70), true, ""}},    {1357, {QColor(40, 160, 70), false, ""}},
      {1369, {QColor(200, 130, 20), true, "P"}},  {1375, {QColor(200, 130, 20), false, "P"}},
      {1371, {QColor(200, 130, 20), true, "Q"}},  {1373, {QColor(200, 130, 20), false, "Q"}},
      {1370, {QColor(200, 130, 20), true, "B"}},  {1377, {QColor(200, 130, 20), false, "B"}},
      {460, {QColor(170, 60, 160), true, "?"}},   {120, {QColor(30, 110, 200), true, "R"}},
  };
  auto it = looks.find(resource);
  return it != looks.end() ? it->second : CamSelIconLook{QColor(120, 120, 120), true, ""};
}

QPixmap GeneratedIcon(int resource, int size) {
  const CamSelIconLook look = LookOf(resource);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor body = look.found ? look.colour : look.colour.lighter(170);
  painter.setPen(look.found ? Qt::black : Qt::gray);
  painter.setBrush(body);
  const int m = size / 8;
  painter.drawRoundedRect(QRectF(m, size * 0.25, size - 2 * m - 1, size * 0.55), 2, 2);
  painter.setBrush(look.found ? QColor(250, 250, 250) : QColor(220, 220, 220));
  painter.drawEllipse(QPointF(size * 0.45, size * 0.52), size * 0.17, size * 0.17);
  if (!look.found) {
    painter.setPen(QPen(QColor(200, 40, 40), std::max(1, size / 12)));
    painter.drawLine(QPointF(m, size - m), QPointF(size - m, m));
  }
  if (*look.mark) {
    QFont font = painter.font();
    font.setPixelSize(std::max(6, size / 2));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(size / 2, 0, size / 2, size / 2), Qt::AlignCenter, QString::fromLatin1(look.mark));
  }
  return pixmap;
}

}  // namespace

int CamSelIconResource(int iconIndex) {
  static constexpr std::array<int, 19> kResources = {169,  173,  174,  172,  1341, 1343, 1355, 1357, 1369, 1375,
                                                     1371, 1373, 1370, 1377, 1355, 1357, 1355, 1357, 460};
  return iconIndex >= 0 && iconIndex < static_cast<int>(kResources.size()) ? kResources[static_cast<size_t>(iconIndex)]
                                                                           : 172;
}

QIcon CamSelIcon(int resourceNumber, const std::string& programFolder) {
  const QString file = QString::fromStdString(programFolder) + QStringLiteral("icons/%1.png").arg(resourceNumber);
  if (!programFolder.empty() && QFile::exists(file)) {
    QIcon icon(file);
    if (!icon.isNull()) return icon;
  }
  QIcon icon;
  icon.addPixmap(GeneratedIcon(resourceNumber, 16));
  icon.addPixmap(GeneratedIcon(resourceNumber, 32));
  return icon;
}

}  // namespace pelmora
