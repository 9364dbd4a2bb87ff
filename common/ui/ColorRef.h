#pragma once
// Colours of the controls as 32-bit values with red in the low byte, then green, then blue
// (0x000000FF is red), and the desktop's colours the controls draw with.

#include <QColor>

#include <cstdint>

namespace pelmora {

using COLORREF = std::uint32_t;

constexpr COLORREF Rgb(int r, int g, int b) {
  return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
         (static_cast<COLORREF>(b & 0xFF) << 16);
}

inline QColor ToQColor(COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline COLORREF FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

// The desktop's colours: window background and text, selection background and text, button
// face.
enum class SysColor { Window, WindowText, Highlight, HighlightText, ButtonFace };
COLORREF GetSysColor(SysColor which);

}  // namespace pelmora
