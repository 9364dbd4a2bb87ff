// Nyvanet: tunes the TCP/IP values of the network adapters chosen for camera traffic.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "netconfig/nyvanet/NyvanetApp.h"
#include "netconfig/nyvanet/Strings.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n", nyvanet::UsageText().c_str());
      return 0;
    }
  }
  QApplication qt(argc, argv);
  platform::window::installQtSupport();
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  platform::window::useToolkitLanguage(nyvanet::Language());
  nyvanet::CNyvanetApp app;
  app.InitInstance();
  platform::window::removeQtSupport();
  return app.exitCode;
}
