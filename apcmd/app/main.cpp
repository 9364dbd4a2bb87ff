// QVAPCmdEdit: edits QV auto-pilot command files and converts them into the recorder command
// file SEQUENCE.DAT.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "apcmd/core/Texts.h"
#include "apcmd/ui/App.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n", qvapcmd::UsageText().c_str());
      return 0;
    }
  }
  QApplication qt(argc, argv);
  platform::window::installQtSupport();
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  platform::window::useToolkitLanguage(qvapcmd::Language());
  qvapcmd::CQVAPCmdApp app;
  app.InitInstance();
  platform::window::removeQtSupport();
  return 0;
}
