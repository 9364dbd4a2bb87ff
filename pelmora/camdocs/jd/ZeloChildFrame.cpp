// CZeloChildFrame: construction, the message map, key handling, close and destroy.

#include "pelmora/camdocs/jd/ZeloChildFrame.h"

#include <QWidget>

#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace pw = platform::window;

ZeloFrameHosts& CurrentZeloFrameHosts() {
  static ZeloFrameHosts hosts;
  return hosts;
}

CZeloChildFrame::CZeloChildFrame(QWidget* parent) : CDevCtrlChildFrame(parent) {
  m_target = std::make_unique<pw::WindowTarget>(
      [this](pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) { return OnZeloMessage(message, wParam, lParam); });
  RegisterZeloCommands();
}

CZeloChildFrame::~CZeloChildFrame() = default;

CZeloDoc* CZeloChildFrame::GetZeloDoc() const { return dynamic_cast<CZeloDoc*>(GetDevDoc()); }

int CZeloChildFrame::OnCreate(CCreateContext& context) { return CDevCtrlChildFrame::OnCreate(context); }

// --- not yet built ---
void CZeloChildFrame::ActivateFrame() { CDevCtrlChildFrame::ActivateFrame(); }
CZeloChildFrame::LRESULT CZeloChildFrame::OnZeloMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return OnFrameMessage(message, wParam, lParam);
}
bool CZeloChildFrame::PreTranslateMessage(UINT, int, QWidget*) { return false; }
void CZeloChildFrame::OnCloseFrame() {}
void CZeloChildFrame::OnDestroyFrame() {}
CZeloChildFrame::LRESULT CZeloChildFrame::OnLiveImageMsg(WPARAM w, LPARAM l) { return CDevCtrlChildFrame::OnLiveImageMsg(w, l); }
CZeloChildFrame::LRESULT CZeloChildFrame::OnParameterChangedMsg(WPARAM, LPARAM) { return 0; }
CZeloChildFrame::LRESULT CZeloChildFrame::OnCameraModeChanged(WPARAM, LPARAM) { return 0; }
CZeloChildFrame::LRESULT CZeloChildFrame::OnApp6Msg(WPARAM, LPARAM) { return 0; }
void CZeloChildFrame::OnFrameChanged(int, int32_t) {}
void CZeloChildFrame::OnSegmentFrameChanged(int, int, int32_t) {}
void CZeloChildFrame::OnModeChanged(int, int) {}
void CZeloChildFrame::OnParameterChanged(int, int) {}
void CZeloChildFrame::OnDownloadStepDone() {}
void CZeloChildFrame::SetCurrentSegment(int) {}
FramePos CZeloChildFrame::ShowFrameAt(CLuvexDoc* d, const FramePos& p) { return CDevCtrlChildFrame::ShowFrameAt(d, p); }
CDevCtlDoc* CZeloChildFrame::GetDocumentOfNode(int) { return nullptr; }
void CZeloChildFrame::GetWarningIconSize(int& cx, int& cy) const { cx = cy = 25; }
void CZeloChildFrame::RefreshCameraControls() { CDevCtrlChildFrame::RefreshCameraControls(); }
void CZeloChildFrame::RefreshDetailSettings() {}
void CZeloChildFrame::PostLiveImage(int, intptr_t, uint32_t) {}
void CZeloChildFrame::PostFrameChanged(int, int32_t) {}
void CZeloChildFrame::PostSegmentFrameChanged(int, int, int32_t) {}
void CZeloChildFrame::AddCameraWarning(int, int, const std::string&) {}
void CZeloChildFrame::OnCameraConnected() {}
void CZeloChildFrame::OnCameraDetached() {}
void CZeloChildFrame::OnCameraAttached(CDevCtlDoc*) {}
void CZeloChildFrame::OnCameraReleased() {}
bool CZeloChildFrame::WaitCameraReady(CDevCtlDoc*) { return false; }
int CZeloChildFrame::InitCameraFrame() { return 0; }
int CZeloChildFrame::DetachCamera() { return 0; }
int CZeloChildFrame::WaitSameCameraReady() { return 0; }
void CZeloChildFrame::OnMDIActivate(bool a) { CDevCtrlChildFrame::OnMDIActivate(a); }
void CZeloChildFrame::OnFrameActivate(bool, QWidget*) {}
void CZeloChildFrame::EnableCameraControls(bool) {}
int CZeloChildFrame::SwitchLiveOutput(int) { return 0; }
int CZeloChildFrame::SwitchLiveOutput(bool, bool) { return 0; }
void CZeloChildFrame::RecheckLiveOutput(CDevCtlDoc*) {}
void CZeloChildFrame::OnViewArm() {}
void CZeloChildFrame::OnTrigger() {}
void CZeloChildFrame::PlayFromPosition(const FramePos&, CDevCtlDoc*) {}
void CZeloChildFrame::GotoCameraPos(const FramePos&, CDevCtlDoc*) {}
bool CZeloChildFrame::StartView() { return false; }
bool CZeloChildFrame::StartArm() { return false; }
int CZeloChildFrame::OnDetailSettings() { return 0; }
void CZeloChildFrame::OnReversePlay() {}
void CZeloChildFrame::OnReticule() {}
bool CZeloChildFrame::IsActiveDoc() const { return false; }
bool CZeloChildFrame::IsAttached() const { return false; }
bool CZeloChildFrame::IsDocConnected() const { return false; }
void CZeloChildFrame::RegisterZeloCommands() {}
void CZeloChildFrame::BeginWait() {}
void CZeloChildFrame::EndWait() {}
void CZeloChildFrame::ShowActiveModeChange(CDevCtlDoc*) {}
void CZeloChildFrame::StoreStateColors(CDevCtlDoc*, const std::string&) {}

namespace zeloframe {
void PackEvent(pw::UINT, const ZeloFrameEvent&, pw::WPARAM& w, pw::LPARAM& l) { w = 0; l = 0; }
ZeloFrameEvent UnpackEvent(pw::UINT, pw::WPARAM, pw::LPARAM) { return {}; }
}  // namespace zeloframe

}  // namespace pelmora
