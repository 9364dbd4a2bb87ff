// The control bar's answers for the checked pickers, kept apart from the pickers' checks.
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/setdlg/CheckedPicker.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CMainFrame* CheckedPickerMainFrame() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->MainFrame() : nullptr;
}

CZeloBar* CheckedPickerBar() {
  CMainFrame* main = CheckedPickerMainFrame();
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

std::vector<CDevCtlDoc*> CheckedPickerBarQv8Docs() {
  std::vector<CDevCtlDoc*> out;
  if (CZeloBar* bar = CheckedPickerBar()) bar->GetQv8Docs(out);
  return out;
}

// The bar's documents of the main frame's camera windows, in window order.
std::vector<CDevCtlDoc*> CheckedPickerBarWindowDocs() {
  std::vector<CDevCtlDoc*> out;
  CZeloBar* bar = CheckedPickerBar();
  CMainFrame* main = CheckedPickerMainFrame();
  QMdiArea* area = main ? main->MdiArea() : nullptr;
  if (bar == nullptr || area == nullptr) return out;
  std::vector<CDevCtlDoc*> windowDocs;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
    auto* frame = dynamic_cast<CDevCtrlChildFrame*>(window);
    if (CDevCtlDoc* doc = frame ? frame->GetDevDoc() : nullptr) windowDocs.push_back(doc);
  }
  bar->AppendFrameDocs(out, windowDocs);
  return out;
}

std::vector<CDevCtlDoc*> CheckedPickerBarSameCameraDocs(CDevCtlDoc* doc) {
  CZeloBar* bar = CheckedPickerBar();
  return bar ? bar->GetSameCameraDocs(doc) : std::vector<CDevCtlDoc*>{};
}

}  // namespace

CheckedPickerHosts& CurrentCheckedPickerHosts() {
  static CheckedPickerHosts hosts;
  return hosts;
}

void InstallCheckedPickerHosts() {
  CheckedPickerHosts& hosts = CurrentCheckedPickerHosts();
  hosts.qv8Docs = CheckedPickerBarQv8Docs;
  hosts.frameDocs = CheckedPickerBarWindowDocs;
  hosts.sameCameraDocs = CheckedPickerBarSameCameraDocs;
}

std::vector<CDevCtlDoc*> CheckedPickerFrameCheckDocs() {
  const CheckedPickerHosts& hosts = CurrentCheckedPickerHosts();
  std::vector<CDevCtlDoc*> docs = hosts.qv8Docs ? hosts.qv8Docs() : std::vector<CDevCtlDoc*>{};
  const std::vector<CDevCtlDoc*> windows = hosts.frameDocs ? hosts.frameDocs() : std::vector<CDevCtlDoc*>{};
  docs.insert(docs.end(), windows.begin(), windows.end());
  std::vector<CDevCtlDoc*> once;
  for (CDevCtlDoc* doc : docs)
    if (doc != nullptr && std::find(once.begin(), once.end(), doc) == once.end()) once.push_back(doc);
  return once;
}

std::vector<CDevCtlDoc*> CheckedPickerSameCameraDocs(CDevCtlDoc* doc) {
  const CheckedPickerHosts& hosts = CurrentCheckedPickerHosts();
  return hosts.sameCameraDocs ? hosts.sameCameraDocs(doc) : std::vector<CDevCtlDoc*>{};
}

}  // namespace pelmora
