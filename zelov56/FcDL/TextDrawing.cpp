#include "zelov56/FcDL/TextDrawing.h"

#include <mutex>

#include <QGuiApplication>

namespace zelov56 {

bool EnsureTextDrawing() {
  static std::mutex lock;
  std::lock_guard guard(lock);
  if (QCoreApplication* app = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(app) != nullptr;
  // The arguments live as long as the application object; it draws into images only.
  static int argc = 3;
  static char name[] = "ZeloServer", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  new QGuiApplication(argc, argv);  // kept for the rest of the process
  return true;
}

}  // namespace zelov56
