// CDevCtrlChildFrame: the close of one camera's window (its close box, Ctrl+F4; File > Close
// detaches every camera instead).
// Only this camera's document and window go; the camera stays connected and the other cameras
// stay as they are. The user is told in the status bar; a JD or QV camera's window asks the
// main frame for "Syncing" when the bar wants the cameras left synchronised again.

#include <QCloseEvent>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
constexpr int kStrCameraWindowClosed = 4460;
constexpr int kCommandSyncing = 32945;
constexpr int kDocTypeQv = 1, kDocTypeJd = 6;
}  // namespace

void CDevCtrlChildFrame::closeEvent(QCloseEvent* event) {
  CDevCtlDoc* doc = GetDevDoc();
  const std::string name = doc ? doc->GetDisplayName() : std::string();
  const int type = doc ? doc->GetDocType() : -1;
  CLuvexChildFrame::closeEvent(event);
  // A document that stays (its close was refused) keeps its window.
  if (doc == nullptr || GetDevDoc() != nullptr) return;
  const DevFrameHosts& hosts = CurrentDevFrameHosts();
  if (hosts.main == nullptr) return;
  hosts.main->ShowStatusText(FormatText(LoadString(kStrCameraWindowClosed).c_str(), name.c_str()));
  if ((type == kDocTypeJd || type == kDocTypeQv) && hosts.bar != nullptr && hosts.bar->IsResyncAfterClose())
    hosts.main->PostCommand(kCommandSyncing);
}

}  // namespace pelmora
