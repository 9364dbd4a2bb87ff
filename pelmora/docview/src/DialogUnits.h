#pragma once
// Dialog units in pixels for a font, as a dialog template measures its controls: a horizontal
// unit is a quarter of the font's average character width (the mean of the 52 letters), a
// vertical unit an eighth of its line height.
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <algorithm>

namespace pelmora {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
  }
  int X(int units) const { return (units * baseX_ + 2) / 4; }
  int Y(int units) const { return (units * baseY_ + 4) / 8; }
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }

 private:
  int baseX_ = 1;
  int baseY_ = 1;
};

}  // namespace pelmora
