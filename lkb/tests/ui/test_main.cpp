// LKB's window tests run with an offscreen Qt application whose message boxes the tests answer
// through a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers and dates follow the locale: the expected texts are written for this one.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  platform::window::installQtSupport();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
