// CZeloV5ChildFrame: the camera-mode change, activation and the play bar, VIEW / ARM and
// Trigger, and the live-output switch.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

CZeloV5ChildFrame::LRESULT CZeloV5ChildFrame::OnCameraModeChanged(WPARAM wParam, LPARAM lParam) {
  return CDevCtrlChildFrame::OnCameraModeChanged(wParam, lParam);
}
void CZeloV5ChildFrame::OnMDIActivate(bool activate) { CDevCtrlChildFrame::OnMDIActivate(activate); }
void CZeloV5ChildFrame::OnFrameActivate(bool, QWidget*) {}
void CZeloV5ChildFrame::UpdatePlayBar(bool enable) { UpdatePlaybackBar(enable); }
bool CZeloV5ChildFrame::UpdateToolButtons() { return true; }
void CZeloV5ChildFrame::OnViewArm() {}
void CZeloV5ChildFrame::OnTrigger() {}
bool CZeloV5ChildFrame::StartView() { return false; }
bool CZeloV5ChildFrame::StartArm() { return false; }
int CZeloV5ChildFrame::SwitchLiveOutput(int value) { return SwitchLiveOutput(value != 0, false); }
int CZeloV5ChildFrame::SwitchLiveOutput(bool, bool) { return 0; }

}  // namespace pelmora
