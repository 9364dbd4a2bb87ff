#include "pelmora/setdlg/CustomLutFactory.h"

#include <cstdlib>
#include <string>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CustomLutDlg2.h"

namespace pelmora {

namespace {

DevDialogResult CustomLutRun(const CCustomLutParam& lut, int depth, CDevCtlDoc* doc, int mode, QWidget* parent) {
  CCustomLutDlg2 dialog(lut, depth, doc, mode, parent);
  DevDialogResult result;
  result.code = dialog.DoModal();
  return result;
}

// The camera window's request: the setting's text, the depth number first in the list, the mode
// (106 the recording's table, 107 the live one) as the option.
DevDialogResult CustomLutRunFromFrame(const DevDialogRequest& r) {
  const CCustomLutParam lut{std::string_view(r.text)};
  const int depth = r.list.empty() ? 10 : std::atoi(r.list.front().c_str());
  return CustomLutRun(lut, depth, r.doc, r.option, r.parent);
}

// A grid cell names the table by its column (106 play side, 107 record side); the setting and
// the depth are the first camera's.
DevDialogResult CustomLutRunFromGrid(const DevDialogRequest& r) {
  CDevCtlDoc* doc = r.doc ? r.doc : (r.docs.empty() ? nullptr : r.docs.front());
  if (!doc) return DevDialogResult{};
  const bool live = r.cellId == CCustomLutDlg2::kModeLive;
  const CCustomLutParam lut = live ? doc->GetCustomLut() : doc->GetPlayCustomLutParam();
  const std::string depth = live ? doc->GetBitDepthText() : doc->GetPlayBitDepthText();
  return CustomLutRun(lut, std::atoi(depth.c_str()), doc, live ? CCustomLutDlg2::kModeLive : CCustomLutDlg2::kModeRecord,
                      r.parent);
}

}  // namespace

void RegisterCustomLutDialogs() {
  RegisterDevDialog(DevDialog::CustomLut, CustomLutRunFromFrame);
  RegisterDevDialog(DevDialog::GridCell, [other = FindDevDialogRunner(DevDialog::GridCell)](const DevDialogRequest& r) {
    if (r.text == "CCustomLutDlg2") return CustomLutRunFromGrid(r);
    return other ? other(r) : DevDialogResult{};
  });
}

}  // namespace pelmora
