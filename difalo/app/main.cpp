// Difalo: the download diagnostician of the JD-series cameras.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/com/activation.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", difalo::Text(1000).c_str());
      return 0;
    }
  }
  QApplication qt(argc, argv);
  platform::window::installQtSupport();
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  platform::window::useToolkitLanguage(difalo::Language());
  // The camera control and the discovery server are registered from beside the program when this
  // machine has not registered them (or their registered library is gone).
  platform::com::ensureServerRegistered("{A0A88F14-4B2E-4DE1-90C2-4CD282C0D5FC}", "ZeloAx3.so");
  platform::com::ensureServerRegistered("FindKelv.CFindKelvCtrl", "FindKelv.so");
  {
    difalo::CDifaloApp app;
    app.InitInstance([] {
      difalo::CDifaloDlg dlg;
      dlg.DoModal();
    });
    app.ExitInstance();
  }
  platform::window::removeQtSupport();
  return 0;
}
