// CDevCtrlChildFrame: base forms of the virtual operations.

#include <QAbstractButton>
#include <QComboBox>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {

using LRESULT = CDevCtrlChildFrame::LRESULT;

bool CDevCtrlChildFrame::CheckIdle(CCmdUI* ui) { return CLuvexChildFrame::CheckIdle(ui); }
void CDevCtrlChildFrame::OnMDIActivate(bool activate) { CLuvexChildFrame::OnMDIActivate(activate); }
void CDevCtrlChildFrame::UpdatePlaybackBar(bool enable) { CLuvexChildFrame::UpdatePlaybackBar(enable); }
void CDevCtrlChildFrame::PlayTickUpdate(CLuvexDoc* document, double timeMs) {
  CLuvexChildFrame::PlayTickUpdate(document, timeMs);
}
FramePos CDevCtrlChildFrame::ShowFrameAt(CLuvexDoc* document, const FramePos& pos) {
  return CLuvexChildFrame::ShowFrameAt(document, pos);
}
void CDevCtrlChildFrame::OnLoopPlayback() {}
void CDevCtrlChildFrame::OnPlayback() {}
void CDevCtrlChildFrame::OnStepForward() {}
void CDevCtrlChildFrame::OnStepBackward() {}
void CDevCtrlChildFrame::OnArmKey() {}
void CDevCtrlChildFrame::OnPlaybackKey() {}
void CDevCtrlChildFrame::OnLoopPlaybackKey() {}
void CDevCtrlChildFrame::OnJumpToTriggerKey() {}
LRESULT CDevCtrlChildFrame::OnLiveImageMsg(WPARAM, LPARAM) { return 0; }
LRESULT CDevCtrlChildFrame::OnParameterChangedMsg(WPARAM, LPARAM) { return 0; }
void CDevCtrlChildFrame::OnDetailSettingsCmd() {}
int CDevCtrlChildFrame::OnDetailSettings() { return 0; }
void CDevCtrlChildFrame::OnViewArm() {}
void CDevCtrlChildFrame::OnTrigger() {}
void CDevCtrlChildFrame::OnUpdateRotate(CCmdUI*) {}
void CDevCtrlChildFrame::OnRotate(int) {}
void CDevCtrlChildFrame::OnReverseTopBottom() {}
void CDevCtrlChildFrame::OnUpdateReverseTopBottom(CCmdUI*) {}
void CDevCtrlChildFrame::OnReverseLeftRight() {}
void CDevCtrlChildFrame::OnUpdateReverseLeftRight(CCmdUI*) {}
void CDevCtrlChildFrame::OnQuickSelectChanged(int) {}
void CDevCtrlChildFrame::OnUpdateMeasurement(CCmdUI*) {}
LRESULT CDevCtrlChildFrame::OnCameraModeChanged(WPARAM, LPARAM) { return 0; }
LRESULT CDevCtrlChildFrame::OnApp6Msg(WPARAM, LPARAM) { return 0; }
LRESULT CDevCtrlChildFrame::OnRefreshQuickSelectsMsg(WPARAM, LPARAM) { return 0; }
void CDevCtrlChildFrame::UpdateAllQuickSelects() {}
void CDevCtrlChildFrame::UpdateQuickSelect(int) {}
void CDevCtrlChildFrame::RefreshCameraControls() {}
void CDevCtrlChildFrame::RefreshDetailSettings() {}
void CDevCtrlChildFrame::GetLowLightRateKinds(int& recordingItem, int& playbackItem) {
  recordingItem = 6;
  playbackItem = 7;
}
bool CDevCtrlChildFrame::FillQuickSelectCombo(const std::string&, const std::vector<std::string>&,
                                              QComboBox*) {
  return false;
}
bool CDevCtrlChildFrame::SetCameraControlText(int, const std::string&) { return false; }
int CDevCtrlChildFrame::GetLowLightItemKind() { return 24; }
void CDevCtrlChildFrame::ShowPlayRate() {}
void CDevCtrlChildFrame::SelectComboText(QComboBox*, const std::string&) {}
void CDevCtrlChildFrame::ShowPriorityButtons(QAbstractButton*, QAbstractButton*) {}
void CDevCtrlChildFrame::EnablePriorityButtons(int) {}
QWidget* CDevCtrlChildFrame::GetCollectiveControlA(int id) { return GetCollectiveControl(id); }
QWidget* CDevCtrlChildFrame::GetCollectiveControlB(int id) { return GetCollectiveControl(id); }
QWidget* CDevCtrlChildFrame::GetCollectiveControl(int) { return nullptr; }
QWidget* CDevCtrlChildFrame::GetCameraControlA(int id) { return GetCameraControl(id); }
QWidget* CDevCtrlChildFrame::GetCameraControlB(int id) { return GetCameraControl(id); }
QWidget* CDevCtrlChildFrame::GetCameraControl(int) { return nullptr; }
int CDevCtrlChildFrame::SwitchLiveOutput(int) { return 0; }
bool CDevCtrlChildFrame::StartCameraPlayback(int, bool) { return false; }
int CDevCtrlChildFrame::OnCustomTrigger() { return 0; }
void CDevCtrlChildFrame::RegisterParamHandlers() {}
void CDevCtrlChildFrame::ApplyDownloadRange() {}
void CDevCtrlChildFrame::UpdateCameraState() {}
void CDevCtrlChildFrame::ShowCameraPanelMessage(int) {}
void CDevCtrlChildFrame::GotoCameraPos(const FramePos&, CDevCtlDoc*) {}
bool CDevCtrlChildFrame::UpdateQuickSelectCombo(QComboBox*, const std::string&,
                                                const std::vector<std::string>&) {
  return false;
}
void CDevCtrlChildFrame::ShowPlayButtonIcon(int) {}
int CDevCtrlChildFrame::InitCameraFrame() { return 0; }
int CDevCtrlChildFrame::DetachCamera() { return 0; }
int CDevCtrlChildFrame::OnInquiryEnd(CDevCtlDoc*) { return 0; }
int CDevCtrlChildFrame::WaitSameCameraReady() { return 0; }
int CDevCtrlChildFrame::IsCameraCommandLocked() { return 0; }
int CDevCtrlChildFrame::IsCameraCommandLocked2() { return 0; }
void CDevCtrlChildFrame::NoteCameraModeStep() {}
bool CDevCtrlChildFrame::StartView() { return false; }
bool CDevCtrlChildFrame::StartArm() { return true; }
bool CDevCtrlChildFrame::StepPlayRate(bool) { return false; }
void CDevCtrlChildFrame::ApplyLowLightSwitch(bool, int, bool, QComboBox*) {}
CDevCtlDoc* CDevCtrlChildFrame::GetDocumentOfNode(int) { return nullptr; }

}  // namespace pelmora
