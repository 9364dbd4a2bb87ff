// The camera grid's range input dialogs and its recording mode and blocks dialog through the
// camera dialog factory: the grid's cell actions ask for them by name.
#include <string>

#include "common/ui/DialogControls.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/ParameterSetFactory.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

// The grid as the dialogs see it: their parent, its page redrawn after a write, and the control
// bar's frame-counter question after a segment change. The grid shows the connected cameras.
CameraGridLink RangeInputGridLink(const DevDialogRequest& r) {
  CameraGridLink link;
  link.window = r.parent;
  if (CMultiCameraTabList* grid = r.grid) link.refreshPage = [grid] { grid->RefreshPage(); };
  link.confirmFrameCounterForEst = [] {
    CQuorvelApp* app = CQuorvelApp::Get();
    CMainFrame* main = app ? app->MainFrame() : nullptr;
    if (auto* bar = main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr) bar->ConfirmFrameCounterForEst();
  };
  return link;
}

DevDialogResult RangeInputCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

bool RangeInputAnyCameraKind(const std::vector<CDevCtlDoc*>& docs) {
  for (CDevCtlDoc* doc : docs)
    if (doc && doc->GetDocType() != 0) return true;
  return false;
}

}  // namespace

void RegisterRangeInputDialogs() {
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    const CameraGridLink link = RangeInputGridLink(r);
    if (r.text == "RecSceneDlg") return RangeInputCode(RecSceneDlg(r.docs, &link).DoModal());
    if (r.text == "DevIdDlg") return RangeInputCode(DevIdDlg(r.docs, &link).DoModal());
    if (r.text == "CurSegmentDlg") return RangeInputCode(CurSegmentDlg(r.docs, &link).DoModal());
    if (r.text == "RecAECycleDlg") return RangeInputCode(RecAECycleDlg(r.docs, &link).DoModal());
    if (r.text == "RecEXPPHSDlg") return RangeInputCode(RecEXPPHSDlg(r.docs, &link).DoModal());
    if (r.text == "CBlockChgDlg") {
      // Only with a camera that has recording modes (not a VOKA Eye alone).
      if (!RangeInputAnyCameraKind(r.docs)) return RangeInputCode(kIdCancel);
      CBlockChgDlg dialog(r.docs, &link, r.extra != 0);
      if (!r.title.empty()) SetCaptionText(&dialog, r.title);
      dialog.SetInfoText(FormatSetupModeText(r.option != 0, true));
      return RangeInputCode(dialog.DoModal());
    }
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
