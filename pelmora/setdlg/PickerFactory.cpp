// The camera grid's pickers through the camera dialog factory: the grid's cell actions ask for
// them by class name.
#include "pelmora/setdlg/PickerFactory.h"

#include <memory>
#include <string>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/BBDlg.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CZeloBar* PickerFactoryBar() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

std::vector<CDevCtlDoc*> PickerFactoryCameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  if (CZeloBar* bar = PickerFactoryBar()) bar->GetCameraDocs(docs);
  return docs;
}

void PickerFactoryInstallHosts() {
  PickerHosts& h = CurrentPickerHosts();
  h.commonValueList = [](int column, std::vector<std::string>& out) {
    std::vector<CDevCtlDoc*> connected;
    for (CDevCtlDoc* doc : PickerFactoryCameraDocs())
      if (doc != nullptr && doc->IsCameraConnected()) connected.push_back(doc);
    return MergePickerValueLists(column, connected, out);
  };
  h.cameraDocs = PickerFactoryCameraDocs;
  h.updateDocStates = [](CDevCtlDoc* doc) {
    if (CZeloBar* bar = PickerFactoryBar()) bar->UpdateDocStates(doc);
  };
  h.waitPendingCommands = [] {
    if (CZeloBar* bar = PickerFactoryBar()) bar->WaitPendingCommands();
  };
  h.waitCameraEvents = [] {
    if (CZeloBar* bar = PickerFactoryBar()) bar->WaitServerEvents();
  };
  h.setLowLightBatch = [](CDevCtlDoc* doc, bool on) {
    if (doc != nullptr) doc->m_bBatchSetting = on ? 1 : 0;
  };
  h.removeSubRows = [](CDevCtlDoc* doc) { doc->ClearItemList(); };
  h.isFrameActive = [](CDevCtlDoc* doc) {
    CQuorvelApp* app = CQuorvelApp::Get();
    CMainFrame* main = app ? app->MainFrame() : nullptr;
    return main != nullptr && doc != nullptr && main->GetActiveDoc() == doc;
  };
  h.hideCustomAEArea = [](CDevCtlDoc* doc) {
    if (auto* v5 = dynamic_cast<CZeloV5Doc*>(doc)) v5->HideAEAreaDialog();
  };
  h.customTriggerOption = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->fineTimeDisplay : 0;
  };
  h.autoDownloadOn = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    return app != nullptr && app->options.zelo.autoDload != 0;
  };
  h.switchAutoDownloadOff = [] {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.zelo.autoDload = 0;
  };
}

DevDialogResult PickerFactoryCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

// The picker a class name stands for; null for a name of another dialog.
std::unique_ptr<CRadioBtnDlg> PickerFactoryMake(const DevDialogRequest& r, const PickerGridLink* link) {
  const std::string& name = r.text;
  const int collective = r.option;
  if (name == "CRadioBtnDlg") {
    auto picker = std::make_unique<CRadioBtnDlg>(r.headerId, r.cellId, r.docs, collective, link);
    // The collective luminance-encoding picker offers no custom LUT.
    if (r.extra == 1) picker->RemoveFirstValue(CRadioBtnDlg::kCustom);
    return picker;
  }
  if (name == "CShutterDlg") return std::make_unique<CShutterDlg>(r.docs, collective, link);
  if (name == "CTriggerDlg") return std::make_unique<CTriggerDlg>(r.headerId, r.docs, collective, link);
  if (name == "CLowLightDlg") return std::make_unique<CLowLightDlg>(r.docs, collective, link);
  if (name == "CSegCountDlg") return std::make_unique<CSegCountDlg>(r.docs, collective, link);
  if (name == "CIIGateRadioDlg") return std::make_unique<CIIGateRadioDlg>(r.docs, collective, link);
  if (name == "CIIGainRadioDlg") return std::make_unique<CIIGainRadioDlg>(r.docs, collective, link);
  if (name == "CAoiRadioDlg") return std::make_unique<CAoiRadioDlg>(r.docs, collective, link);
  if (name == "CCustomLutRadioDlg") return std::make_unique<CCustomLutRadioDlg>(r.cellId, r.docs, collective, link);
  if (name == "CPcLockDlg") return std::make_unique<CPcLockDlg>(r.headerId, r.cellId, r.docs, collective, link);
  if (name == "CChromaRadioBtnDlg")
    return std::make_unique<CChromaRadioBtnDlg>(r.headerId, r.cellId, r.docs, collective, link);
  if (name == "CAutoViewRadioBtnDlg")
    return std::make_unique<CAutoViewRadioBtnDlg>(r.headerId, r.cellId, r.docs, collective, link);
  if (name == "CYCLiveRadioDlg") return std::make_unique<CYCLiveRadioDlg>(r.headerId, r.cellId, r.docs, collective, link);
  return nullptr;
}

}  // namespace

void RegisterPickerDialogs() {
  PickerFactoryInstallHosts();
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text == "CBBDlg") {
      // No parent: the confirmation stands on its own, like the calculation's messages.
      CBBDlg dialog(r.caption, nullptr);
      return PickerFactoryCode(dialog.DoModal());
    }
    // A picker needs a camera to read its values from.
    if (!r.docs.empty()) {
      PickerGridLink link = r.grid ? MakePickerGridLink(r.grid) : PickerGridLink{};
      if (!r.grid) link.window = r.parent;
      if (std::unique_ptr<CRadioBtnDlg> dialog = PickerFactoryMake(r, r.grid ? &link : nullptr))
        return PickerFactoryCode(dialog->DoModal());
    }
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
