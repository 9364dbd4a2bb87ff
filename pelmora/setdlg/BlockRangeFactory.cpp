// The camera grid's play range and current frame dialogs through the camera dialog factory.
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/CurFrmDlg.h"

namespace pelmora {

void RegisterBlockRangeDialogs() {
  RegisterDevDialog(DevDialog::GridPlayRange, [](const DevDialogRequest& r) {
    CBlockRange2Dlg dialog(r.blockRanges, r.startBlock, r.startValue, r.endBlock, r.endValue, r.option != 0,
                           r.caption, r.docs, r.frameNumbers, r.parent);
    DevDialogResult result;
    result.code = dialog.DoModal();
    result.startBlock = dialog.m_startBlock;
    result.endBlock = dialog.m_endBlock;
    result.startValue = dialog.m_startValue;
    result.endValue = dialog.m_endValue;
    return result;
  });
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text != "CurFrmDlg") return other ? other(r) : DevDialogResult{};
    // The grid hands the individual flag (the inverse of collective) as the extra value.
    CurFrmDlg dialog(r.headerId, r.docs, r.extra != 0, r.parent);
    DevDialogResult result;
    result.code = dialog.DoModal();
    return result;
  });
}

}  // namespace pelmora
