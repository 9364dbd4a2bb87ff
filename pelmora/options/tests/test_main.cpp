// The option sheets' tests run on an offscreen Qt application with the English string table, on a
// desktop's screen (the sheets are as wide as their tabs).
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/testing/DesktopScreen.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  const pelmora::uitest::DesktopScreen screen;
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
