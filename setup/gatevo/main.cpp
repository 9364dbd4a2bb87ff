// Gatevo: rewrites the conversion board's logic from the update file named in GATEVO.INI.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "platform/dynlib/dynlib.h"
#include "platform/window/QtWindow.h"
#include "setup/gatevo/GatevoWindow.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n", gatevo::UsageText().c_str());
      return 0;
    }
  }
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  // The window speaks Japanese only, and so do its boxes' buttons.
  platform::window::useToolkitLanguage(1041);
  int code = 0;
  {
    gatevo::CGatevoWindow window(platform::dynlib::programFolder());
    window.show();
    code = app.exec();
  }
  platform::window::removeQtSupport();
  return code;
}
