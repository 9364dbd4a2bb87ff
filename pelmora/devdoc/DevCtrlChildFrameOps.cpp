// CDevCtrlChildFrame: base forms of the virtual operations.

#include <QAbstractButton>
#include <QComboBox>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"

namespace pelmora {

int CDevCtrlChildFrame::OnDetailSettings() { return 0; }

void CDevCtrlChildFrame::UpdateSegmentDisplay() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) {
    bar->UpdateDocLists(doc);
    bar->RefreshSegmentDisplay(doc);
  }
  if (doc->IsActiveInFrame()) RefreshCamera(1);
  doc->UpdateAllViews(nullptr);
}

void CDevCtrlChildFrame::OnViewArm() {}
void CDevCtrlChildFrame::OnTrigger() {}
void CDevCtrlChildFrame::GetLowLightRateKinds(int& recordingItem, int& playbackItem) {
  recordingItem = 6;
  playbackItem = 7;
}
int CDevCtrlChildFrame::GetLowLightItemKind() { return 24; }
QWidget* CDevCtrlChildFrame::GetCollectiveControlA(int id) { return GetCollectiveControl(id); }
QWidget* CDevCtrlChildFrame::GetCollectiveControlB(int id) { return GetCollectiveControl(id); }
QWidget* CDevCtrlChildFrame::GetCameraControlA(int id) { return GetCameraControl(id); }
QWidget* CDevCtrlChildFrame::GetCameraControlB(int id) { return GetCameraControl(id); }
int CDevCtrlChildFrame::SwitchLiveOutput(int) { return 0; }
int CDevCtrlChildFrame::InitCameraFrame() { return 0; }
int CDevCtrlChildFrame::DetachCamera() { return 0; }
int CDevCtrlChildFrame::IsCameraCommandLocked() { return 0; }
int CDevCtrlChildFrame::IsCameraCommandLocked2() { return 0; }

}  // namespace pelmora
