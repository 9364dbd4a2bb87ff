// Operations of the bar on the main window's camera controls and on the documents it lists:
// clearing the camera controls, the segment rows of a camera, redrawing documents, data copied
// to the main window and the black-balance calculation's status changes.
#include <string>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {

using namespace cambar;

namespace {

// The combo boxes of the collective settings (camera list bar, first parameter list bar) and of
// the single camera (second parameter list bar, playback tool bar).
constexpr int kCollectiveCombosFirst = 1361, kCollectiveCombosLast = 1369;
constexpr int kCameraCombosFirst = 1352, kCameraCombosLast = 1360;
constexpr int kCollectiveLowLight = 1371;
constexpr int kCameraLowLight = 1370;
constexpr int kCustomAoiCheck = 1799;
constexpr int kCameraListTexts[] = {1020, 1021, 1026};
constexpr int kPlaybackTexts[] = {1023, 1107, 1105, 1015};
constexpr int kPlaybackZoomText = 1032;

}  // namespace

void CZeloBar::ClearCameraControls() {
  ICameraControlBars* bars = m_hosts.cameraBars;
  if (bars == nullptr) return;
  using B = CameraControlBar;
  for (B bar : {B::CameraList, B::ParamList})
    for (int id = kCollectiveCombosFirst; id <= kCollectiveCombosLast; ++id) bars->ResetComboList(bar, id);
  for (B bar : {B::ParamList2, B::PlaybackTool})
    for (int id = kCameraCombosFirst; id <= kCameraCombosLast; ++id) bars->ResetComboList(bar, id);
  bars->SetCheck(B::CameraList, kCollectiveLowLight, false);
  bars->SetCheck(B::ParamList, kCollectiveLowLight, false);
  bars->SetCheck(B::ParamList2, kCameraLowLight, false);
  bars->SetCheck(B::ParamList2, kCustomAoiCheck, false);
  for (int id : kCameraListTexts) bars->SetControlText(B::CameraList, id, std::string());
  for (int id : kPlaybackTexts) bars->SetControlText(B::PlaybackTool, id, std::string());
  bars->SetControlText(B::PlaybackTool, kPlaybackZoomText, "0");
}

void CZeloBar::ForEachOtherSegment(CDevCtlDoc* doc) {
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  if (doc == nullptr || list == nullptr) return;
  const int count = doc->GetSegmentCount();
  const int current = doc->GetCurrentSegment();
  for (int segment = 1; segment <= count; ++segment)
    if (segment != current) list->RemoveDocumentRow(*doc, segment);
}

void CZeloBar::RedrawDocs(const std::vector<CDevCtlDoc*>& docs) {
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->RefreshDocument();
    if (ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr) frame->Redraw();
  }
}

int CZeloBar::ForwardCopyData(const CopyDataBlock& data) {
  if (m_hosts.cameraBars == nullptr) return 0;
  CDevCtlDoc* doc = m_hosts.cameraBars->SelectedCameraDoc();
  if (doc == nullptr || doc->GetDocType() != kDocTypeJd || !doc->IsCameraConnected()) return 0;
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  return ops ? ops->OnCopyData(data) : 0;
}

void CZeloBar::ForwardToBBCalcDlg(CDevCtlDoc* doc) {
  if (m_pBBCalcDlg) m_pBBCalcDlg->OnBBStatusChanged(doc);
}

}  // namespace pelmora
