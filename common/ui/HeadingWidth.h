#pragma once
// The width a list column needs to show its heading whole, and a window its title. The lists'
// default widths are pixels for a narrower font than the one the program runs with; a column
// made at its default width is widened to its heading, while a width the user stored stays as
// it is. A small window is made wide enough for its title bar to show the whole title.

#include <QString>

class QHeaderView;
class QWidget;

namespace pelmora {

// The widest line of the heading in the header's font, with the header's margins.
int HeadingWidth(const QHeaderView& header, const QString& heading);
// `width`, or the heading's width when that is more; a hidden column (width 0) stays hidden.
int WidthForHeading(const QHeaderView& header, const QString& heading, int width);
// The width a window needs for its title bar to show its title beside the bar's icon and
// buttons.
int TitleBarWidth(const QWidget& window);

}  // namespace pelmora
