// QVUtility: maintenance of QV-series cameras through the V5 camera server.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/window/QtWindow.h"
#include "qvutility/core/Texts.h"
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
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  platform::window::useToolkitLanguage(qvutility::Language());
  // The V5 camera server is registered from beside the program when this machine has not
  // registered it (or its registered library is gone); registering writes its table paths.
  platform::com::ensureServerRegistered("ZeloV5.ZeloV5Ctrl", "ZeloV5.so");
  qvutility::CQvUtilityApp app(arguments);
  app.InitInstance();
  platform::window::removeQtSupport();
  return 0;
}
