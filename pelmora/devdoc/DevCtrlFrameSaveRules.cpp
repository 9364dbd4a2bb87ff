// Small rules of the camera child frame's saves (see DevCtrlFrameSaveRules.h).

#include "pelmora/devdoc/DevCtrlFrameSaveRules.h"

#include <vector>

#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/MultiDloadMsg.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {

DevFrameSaveHosts& CurrentDevFrameSaveHosts() {
  static DevFrameSaveHosts hosts;
  return hosts;
}

bool PostFrameDloadReport(CDevCtlDoc* doc, int kind, int node, int value) {
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  if (bar == nullptr) return false;
  CMultiDloadMsg* message = bar->CreateDloadMsg(doc, kind);
  if (message == nullptr) return false;
  message->node = static_cast<uint16_t>(node);
  message->value = value;
  if (bar->PostDloadMsg(message)) return true;
  delete message;
  return false;
}

AppOptions& FrameSaveOptions() {
  if (IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app) return app->Options();
  static AppOptions defaults;
  return defaults;
}

bool CheckDownloadFileSizes(const std::map<std::string, int64_t>& files) {
  std::string message;
  std::vector<std::string> failing;
  return CheckFileSystemLimit(files, message, failing);
}

}  // namespace pelmora
