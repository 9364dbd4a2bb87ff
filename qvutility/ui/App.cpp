#include "qvutility/ui/App.h"

#include <cstdio>

#include "platform/window/SingleInstance.h"
#include "qvutility/core/Texts.h"
#include "qvutility/ui/QvUtilityDlg.h"

namespace qvutility {

std::string CQvUtilityApp::UsageText() { return Text(1020); }

std::string CQvUtilityApp::TablePath() const {
  for (const std::string& a : arguments_) {
    if (a.rfind("--", 0) == 0) continue;
    std::string path = a;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
  }
  return {};
}

bool CQvUtilityApp::InitInstance() {
  platform::window::SingleInstance instance(kProgramName);
  if (!instance.Acquire()) {
    // A second copy ends silently; a lock that cannot be made at all is told on the terminal.
    if (!instance.error().empty()) std::fprintf(stderr, "%s: %s\n", kProgramName, instance.error().c_str());
    return false;
  }
  CQvUtilityDlg::Options options;
  options.tablePath = TablePath();
  CQvUtilityDlg dlg(options);
  dlg.DoModal();
  return false;
}

}  // namespace qvutility
