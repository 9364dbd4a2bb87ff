// The WK-1 tests run with an offscreen Qt application (the waits dispatch its events) and the
// English string table.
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
