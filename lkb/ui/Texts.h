#pragma once
// The program's resource texts by id, in English or Japanese.

#include <QString>

namespace lkb {

enum TextId {
  kTextTitle = 1,
  kTextOpenFile = 2,
  kTextCloseTools = 3,
  kTextOpenTools = 4,
  kTextTime = 5,
  kTextSec = 6,
  kTextZoom = 7,
  kTextSaveLog = 8,
  kTextRestoreLog = 9,
  kTextMaximizeLog = 10,
  kTextSelectOrigin = 11,
  kTextTileDistance = 12,
  kTextCircleRadius = 13,
  kTextAboutTitle = 14,
  kTextStandard = 15,
  kTextControl = 16,
  kTextPreferences = 17,
};

// The language in use: the locale's, unless set (1033 English, 1041 Japanese).
int textLanguage();
void setTextLanguage(int language);
QString text(TextId id);

}  // namespace lkb
