// The graph tests run with an offscreen Qt application; message boxes are answered by scripts.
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
