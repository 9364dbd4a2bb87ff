// The camera grid tests run with an offscreen Qt application and the English texts, on a
// desktop's screen (the grid's window is as wide as its tabs, within the screen).
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/testing/DesktopScreen.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  const pelmora::uitest::DesktopScreen screen;
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  // The camera settings' display texts come from the string table, as in the program.
  pelmora::SetCamParamTextSource([](int id) { return pelmora::LoadString(id); });
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
