// The main frame's variable-rate switch: the frame setting dialogs' rule does the work.

#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

bool CMainFrame::ToggleVariableRate(bool on, CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras) {
  return pelmora::ToggleVariableRate(camera, cameras, on, this);
}

}  // namespace pelmora
