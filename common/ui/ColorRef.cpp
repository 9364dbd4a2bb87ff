#include "common/ui/ColorRef.h"

#include <QApplication>
#include <QPalette>

namespace pelmora {

COLORREF GetSysColor(SysColor which) {
  const QPalette palette = QApplication::palette();
  switch (which) {
    case SysColor::Window: return FromQColor(palette.color(QPalette::Base));
    case SysColor::WindowText: return FromQColor(palette.color(QPalette::Text));
    case SysColor::Highlight: return FromQColor(palette.color(QPalette::Highlight));
    case SysColor::HighlightText: return FromQColor(palette.color(QPalette::HighlightedText));
    case SysColor::ButtonFace: return FromQColor(palette.color(QPalette::Button));
  }
  return 0;
}

}  // namespace pelmora
