#include "pelmora/setdlg/WarningDispHost.h"

#include <QObject>
#include <QPointer>

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

constexpr int kWarningDispKindQv = 1;
constexpr int kWarningDispKindWk = 5;
constexpr int kWarningDispKindFile = 7;

// The window made for the bar being built, until the main frame that holds the bar exists.
QPointer<CWarningDisp>& WarningDispAwaitingBar() {
  static QPointer<CWarningDisp> window;
  return window;
}

}  // namespace

WarningDispHosts ProgramWarningDispHosts() {
  WarningDispHosts hosts;
  hosts.beepOnWarning = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->options.option.warningSoundEnable != 0;
  };
  hosts.setWindowOpen = [](bool open) {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.option.warningDispEnable = open ? 1 : 0;
  };
  hosts.resetCameraWarnings = [] {
    CMainFrame* frame = GetMainFrame();
    auto* list = frame ? dynamic_cast<CCamCtrl*>(frame->CamCtrl()) : nullptr;
    if (!list) return;
    std::vector<CLuvexDoc*> docs;
    list->GetDocuments(docs);
    for (CLuvexDoc* doc : docs) {
      const int kind = doc ? doc->GetDocType() : -1;
      if (kind != kWarningDispKindQv && kind != kWarningDispKindWk && kind != kWarningDispKindFile) continue;
      // A camera document keeps the warning it reported last; the same text is skipped until
      // it is cleared.
      if (auto* camera = dynamic_cast<CDevCtlDoc*>(doc)) camera->SetWarningText({});
    }
  };
  return hosts;
}

void InstallWarningDisp() {
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    auto* window = new CWarningDisp(nullptr);
    window->hosts = ProgramWarningDispHosts();
    hosts.warningLog = window;
    WarningDispAwaitingBar() = window;
  });
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    QPointer<CWarningDisp>& awaiting = WarningDispAwaitingBar();
    CWarningDisp* window = awaiting.data();
    awaiting.clear();
    if (!window) return;
    // A log the user watches comes up in front of the program's window.
    window->SetOwner(&frame);
    // The bar uses the window up to the end of its own destructor; the window goes after it.
    if (QObject* bar = frame.ZeloBar()) QObject::connect(bar, &QObject::destroyed, [window] { delete window; });
  });
}

}  // namespace pelmora
