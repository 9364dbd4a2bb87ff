// LKB's window tests run with an offscreen Qt application whose message boxes the tests answer
// through a script.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
