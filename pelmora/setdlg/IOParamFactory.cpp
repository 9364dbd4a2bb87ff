// The signal dialogs as the camera grid opens them.
#include "pelmora/setdlg/IOParamFactory.h"

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/IOParamDioDlg.h"
#include "pelmora/setdlg/IOParamEstDlg.h"
#include "pelmora/setdlg/IOParamTrigDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CZeloBar* IopRunningBar() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

void IopInstallHosts() {
  IOParamHosts& hosts = CurrentIOParamHosts();
  hosts.presets = [](CQvIOSignalParam& out) {
    CQuorvelApp* app = CQuorvelApp::Get();
    if (!app) return false;
    out = app->options.ioSignal;
    return true;
  };
  hosts.commonIoParam = [](CIoParamEx& out) {
    CZeloBar* bar = IopRunningBar();
    if (!bar) return false;
    bar->GetCommonIoParam(out, false);
    return true;
  };
}

}  // namespace

std::unique_ptr<CIOParamBaseDlg> MakeIOParamDialog(const std::string& name, const std::vector<CDevCtlDoc*>& docs,
                                                   QWidget* parent) {
  if (docs.empty()) return nullptr;
  if (name == "CIOParamDioDlg") return std::make_unique<CIOParamDioDlg>(docs, parent);
  if (name == "CIOParamQV3DioDlg") return std::make_unique<CIOParamQV3DioDlg>(docs, parent);
  if (name == "CIOParamEstDlg") return std::make_unique<CIOParamEstDlg>(docs, parent);
  if (name == "CIOParamQV3EstDlg") return std::make_unique<CIOParamQV3EstDlg>(docs, parent);
  if (name == "CIOParamTrigDlg") return std::make_unique<CIOParamTrigDlg>(docs, parent);
  if (name == "CIOParamTrigExDlg") return std::make_unique<CIOParamTrigExDlg>(docs, parent);
  if (name == "CIOParamVokaTrigDlg") return std::make_unique<CIOParamVokaTrigDlg>(docs, parent);
  return nullptr;
}

void RegisterIOParamDialogs() {
  IopInstallHosts();
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    std::unique_ptr<CIOParamBaseDlg> dialog = MakeIOParamDialog(r.text, r.docs, r.parent);
    if (!dialog) {
      if (r.text.rfind("CIOParam", 0) == 0) return DevDialogResult{};  // no camera: nothing to set
      return other ? other(r) : DevDialogResult{};
    }
    dialog->SetInfoText(r.caption);
    DevDialogResult result;
    result.code = dialog->DoModal();
    return result;
  });
}

}  // namespace pelmora
