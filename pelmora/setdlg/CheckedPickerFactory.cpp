#include "pelmora/setdlg/CheckedPickerFactory.h"

#include <memory>

#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/AECSelDlg.h"
#include "pelmora/setdlg/CamSyncDlg.h"
#include "pelmora/setdlg/ExpRadioBtnDlg.h"
#include "pelmora/setdlg/FramaStraddlingDlg.h"
#include "pelmora/setdlg/ImgTrgSelDlg.h"
#include "pelmora/setdlg/PixelBitDepthDlg.h"

namespace pelmora {

namespace {

// The picker for a grid cell's class name; null for a name served elsewhere. The cell names
// the column (the parameter) of the pickers that take one.
std::unique_ptr<CRadioBtnDlg> CheckedPickerFor(const DevDialogRequest& r, const PickerGridLink* link) {
  const std::string& name = r.text;
  if (r.docs.empty()) return nullptr;  // a picker always serves at least one camera
  if (name == "CFramaStraddlingDlg") return std::make_unique<CFramaStraddlingDlg>(r.cellId, r.docs, r.option, link);
  if (name == "CCamSyncTimeDlg") return std::make_unique<CCamSyncTimeDlg>(r.cellId, r.docs, r.option, link);
  if (name == "CCamSyncSignalDlg") return std::make_unique<CCamSyncSignalDlg>(r.cellId, r.docs, r.option, link);
  if (name == "CPixelBitDepthDlg") return std::make_unique<CPixelBitDepthDlg>(r.cellId, r.docs, r.option, link);
  if (name == "CAECSelDlg") return std::make_unique<CAECSelDlg>(r.docs, r.option, link);
  if (name == "CImgTrgSelDlg") return std::make_unique<CImgTrgSelDlg>(r.docs, r.option, link);
  if (name == "CExpRadioBtnDlg") return std::make_unique<CExpRadioBtnDlg>(r.docs, r.option, link);
  return nullptr;
}

}  // namespace

void RegisterCheckedPickerDialogs() {
  InstallCheckedPickerHosts();
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    const PickerGridLink link = MakePickerGridLink(r.grid);
    std::unique_ptr<CRadioBtnDlg> dialog = CheckedPickerFor(r, r.grid ? &link : nullptr);
    if (!dialog) return other ? other(r) : DevDialogResult{};
    DevDialogResult result;
    result.code = dialog->DoModal();
    return result;
  });
}

}  // namespace pelmora
