// QVUtility: maintenance of QV-series cameras through the V5 camera server.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/QtWindow.h"
#include "qvutility/ui/App.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", qvutility::CQvUtilityApp::UsageText().c_str());
      return 0;
    }
    arguments.emplace_back(argv[i]);
  }
  QApplication qt(argc, argv);
  platform::window::installQtSupport();
  qvutility::CQvUtilityApp app(arguments);
  app.InitInstance();
  platform::window::removeQtSupport();
  return 0;
}
