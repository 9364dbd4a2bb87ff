// The window catalogue's tests run on an offscreen Qt application with the toolkit's support of
// the platform's windows, the program's texts in English until a test chooses its language.
#include <gtest/gtest.h>

#include <QApplication>

#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
