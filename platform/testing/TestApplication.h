#pragma once
// The one Qt application object of a test program. The tests of several folders run in one
// program, and each needs an application object: the first that asks makes it, the others use
// it, and it lives to the end of the process (a second object, or one destroyed at exit while
// another is alive, breaks the program).

#include <QApplication>

namespace platform::testing {

inline QApplication& TestApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "tormavex-tests";
  static char* argv[] = {name, nullptr};
  return *new QApplication(argc, argv);
}

}  // namespace platform::testing
