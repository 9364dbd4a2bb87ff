#pragma once
// The slider's mark images, by the resource number each has always had.

#include <QImage>

namespace sliveron {

inline constexpr int kIdbTriggerMark = 138;
inline constexpr int kIdbSubBeginThumb = 206;
inline constexpr int kIdbSubEndThumb = 208;
inline constexpr int kIdbEventMark = 209;
inline constexpr int kIdbBlockEndMark = 210;

// The image of a resource number; a null image for a number that names none.
QImage LoadMarkBitmap(int resourceId);

}  // namespace sliveron
