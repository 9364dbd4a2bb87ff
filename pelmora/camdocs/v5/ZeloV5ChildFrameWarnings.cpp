// CZeloV5ChildFrame: the camera's errors and warnings and the parameter hooks.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5ChildFrame::ShowCameraErrors(const std::string& title) { CDevCtrlChildFrame::ShowCameraErrors(title); }
bool CZeloV5ChildFrame::IsWarningEnabled(const std::string& line) { return CDevCtrlChildFrame::IsWarningEnabled(line); }
std::string CZeloV5ChildFrame::FormatWarningLine(const std::string& line) {
  return CDevCtrlChildFrame::FormatWarningLine(line);
}
bool CZeloV5ChildFrame::IsWarningNumberEnabled(int) { return true; }
bool CZeloV5ChildFrame::FormatWarning(CDevCtlDoc*, const std::string&, std::string&) { return false; }
void CZeloV5ChildFrame::OnCameraWarning(const std::string&) {}
void CZeloV5ChildFrame::RegisterParamHandlers() { CDevCtrlChildFrame::RegisterParamHandlers(); }

}  // namespace pelmora
