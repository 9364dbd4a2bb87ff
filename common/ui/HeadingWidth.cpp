#include "common/ui/HeadingWidth.h"

#include <QHeaderView>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace pelmora {

namespace {

// Room beside the margins, so that a heading does not touch the section's edge.
constexpr int kHeadingSlackPx = 4;
// What a title bar takes beside its text: the window's icon, up to three buttons and margins.
constexpr int kTitleBarRoomPx = 104;

}  // namespace

int HeadingWidth(const QHeaderView& header, const QString& heading) {
  // A header that highlights the sections of a selection draws their titles bold.
  QFont font = header.font();
  if (header.highlightSections()) font.setBold(true);
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : heading.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
  if (widest == 0) return 0;
  const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  return widest + margins + kHeadingSlackPx;
}

int WidthForHeading(const QHeaderView& header, const QString& heading, int width) {
  if (width <= 0) return width;
  return std::max(width, HeadingWidth(header, heading));
}

int TitleBarWidth(const QWidget& window) {
  return window.fontMetrics().horizontalAdvance(window.windowTitle()) + kTitleBarRoomPx;
}

}  // namespace pelmora
