#include "pelmora/setdlg/CommentDlgFactory.h"

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CommentDlg.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/VScrollSettingDlg.h"
#include "pelmora/setdlg/WarningDispHost.h"
#include "pelmora/setdlg/WarningSetDlg.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

constexpr int kCommentDlgFactoryDefaultMask = 28;

DevDialogResult CommentDlgFactoryCode(int code) {
  DevDialogResult result;
  result.code = code;
  return result;
}

// The grid the dialogs write through: their parent and its page redrawn after a write. The
// grid shows the connected cameras.
CameraGridLink CommentDlgFactoryLink(const DevDialogRequest& r) {
  CameraGridLink link;
  link.window = r.parent;
  if (CMultiCameraTabList* grid = r.grid) link.refreshPage = [grid] { grid->RefreshPage(); };
  return link;
}

int CommentDlgFactoryDefaultMask() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->options.option.warningDisp : kCommentDlgFactoryDefaultMask;
}

}  // namespace

void RegisterCommentAndWarningDialogs() {
  InstallWarningDisp();
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text == "CCommentDlg") {
      const CameraGridLink link = CommentDlgFactoryLink(r);
      CCommentDlg dialog(r.cellId, r.docs, &link);
      if (!r.title.empty()) SetCaptionText(&dialog, r.title);
      return CommentDlgFactoryCode(dialog.DoModal());
    }
    if (r.text == "CVScrollSettingDlg") {
      CVScrollSettingDlg dialog(r.docs, FormatSetupModeText(r.option != 0, true), r.parent);
      return CommentDlgFactoryCode(dialog.DoModal());
    }
    if (r.text == "CWarningSetDlg") {
      const CameraGridLink link = CommentDlgFactoryLink(r);
      CWarningSetDlg dialog(r.docs, &link);
      dialog.SetInfoText(FormatSetupModeText(r.option != 0, true));
      dialog.SetDefaultMask(CommentDlgFactoryDefaultMask());
      return CommentDlgFactoryCode(dialog.DoModal());
    }
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
