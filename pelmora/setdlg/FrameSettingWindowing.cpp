// The windowing dialog of a WK camera over the camera's recording windows.
#include "pelmora/camparam/ListParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/WindowingDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"

namespace pelmora {

int FsRunWindowingDialog(CDevCtlDoc* doc, QWidget* parent) {
  CWindowingParam param;
  if (!doc || doc->GetWindowingRect(param) == 0) return 2;
  WindowingSetting setting;
  setting.frameRate = static_cast<uint32_t>(param.number);
  setting.highSensitivity = param.on;
  for (const WindowingRect& r : param.windows) setting.windows.push_back({r.x, r.y, r.width, r.height});
  CWindowingDlg dialog(doc, doc->m_nNode, setting, doc->GetFrameSizeListText(), parent);
  if (dialog.exec() != QDialog::Accepted) return 2;
  CWindowingParam chosen;
  chosen.number = static_cast<int32_t>(dialog.Setting().frameRate);
  chosen.on = dialog.Setting().highSensitivity;
  for (const WindowRect& r : dialog.Setting().windows)
    chosen.windows.push_back({static_cast<uint32_t>(r.x), static_cast<uint32_t>(r.y), static_cast<uint32_t>(r.width),
                              static_cast<uint32_t>(r.height)});
  return doc->WriteRecWindowSize(chosen) != 0 ? 1 : 2;
}

}  // namespace pelmora
