// The camera grid tests run with an offscreen Qt application and the English texts.
#include <gtest/gtest.h>

#include <QApplication>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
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
