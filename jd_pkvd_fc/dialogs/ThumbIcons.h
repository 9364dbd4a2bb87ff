#pragma once
// The thumb pictures of the dialogs' sliders: 12 x 12 upward-pointing triangles with a
// one-pixel black outline, filled white (206), light grey (207) or black (208).

#include <QPixmap>

namespace jd_pkvd_fc {

inline constexpr int kIconThumbWhite = 206;
inline constexpr int kIconThumbGrey = 207;
inline constexpr int kIconThumbBlack = 208;

// The icon of an id above at its own size; a null picture for any other id.
QPixmap LoadThumbIcon(int id);

}  // namespace jd_pkvd_fc
