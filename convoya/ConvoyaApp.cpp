#include "convoya/ConvoyaApp.h"

#include <cstdio>

#include "convoya/ConvoyaDlg.h"
#include "convoya/PkvdConvBinding.h"
#include "convoya/Strings.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "platform/window/SingleInstance.h"
#include "ulvolib/Utility/PathUtil.h"

namespace convoya {

namespace pw = platform::window;

namespace {

// How long a later start waits for the running instance to answer.
constexpr int kActivateTimeoutMs = 5000;

}  // namespace

const char* UsageText() {
  return "Usage: Convoya [JOB_FOLDER_OR_FILE ...]   queues the batch jobs (Convoya_*.ini) of each folder "
         "(a file stands for its folder) and shows the batch converter; one instance per user.";
}

CConvoyaApp::CConvoyaApp(int& argc, char** argv) : QApplication(argc, argv) {}

std::string CConvoyaApp::InstanceName() {
  std::string folder, name;
  if (!ulvo::GetModulePathParts(folder, name) || name.empty()) return "Convoya";
  return name;
}

int CConvoyaApp::InitInstance(const std::vector<std::string>& arguments) {
  pw::installQtSupport();
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  pw::useToolkitLanguage(Language());
  pw::SingleInstance instance(InstanceName());
  if (!instance.Acquire()) {
    if (instance.error().empty()) {
      // Another instance runs: it comes to the front, nothing else changes.
      instance.Activate({}, kActivateTimeoutMs);
      pw::removeQtSupport();
      return 0;
    }
    std::fprintf(stderr, "Convoya: no single-instance guard: %s\n", instance.error().c_str());
  }
  const std::string folder = ProgramFolder();
  const std::string libraryPath = folder + kLibraryName;
  int result = 0;
  {
    CPkvdConv binding(libraryPath);
    if (!binding.IsReady()) {
      pw::messageBox(Text(106) + "\n" + libraryPath, AppTitle(), pw::MB_OK | pw::MB_ICONERROR);
      pw::removeQtSupport();
      return 1;
    }
    CConvoyaDlg dialog(folder);
    for (const std::string& argument : arguments)
      if (!argument.empty()) dialog.QueueFolder(FolderOfDropped(argument), true);
    dialog.OnInitDialog();
    if (instance.HoldsLock()) {
      instance.Listen();
      QObject::connect(&instance, &pw::SingleInstance::activationRequested, &dialog, [&dialog] { dialog.Activate(); });
    }
    result = dialog.exec();
  }
  pw::removeQtSupport();
  return result;
}

}  // namespace convoya
