// CZeloV5ChildFrame: display options, live image size, luminance encoding, keypad and PC lock,
// camera configuration, jumps and the recording-setting files.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5ChildFrame::OnReticule() {}
void CZeloV5ChildFrame::OnZoomLabelOption() {}
void CZeloV5ChildFrame::OnLiveTimeOption() {}
void CZeloV5ChildFrame::OnLowLightMarkColor(int) {}
void CZeloV5ChildFrame::OnLiveImageSize(int) {}
void CZeloV5ChildFrame::OnUpdateLiveImageSize(CCmdUI*) {}
void CZeloV5ChildFrame::OnLuminanceEncoding(int) {}
void CZeloV5ChildFrame::OnUpdateLuminanceEncoding(CCmdUI*) {}
void CZeloV5ChildFrame::OnLockCommand(int) {}
void CZeloV5ChildFrame::OnUpdateLockCommand(CCmdUI*) {}
void CZeloV5ChildFrame::OnCameraConfiguration(int) {}
void CZeloV5ChildFrame::OnUpdateCameraConfiguration(CCmdUI*) {}
void CZeloV5ChildFrame::OnJump(int) {}
void CZeloV5ChildFrame::LoadRecordSettings() {}
void CZeloV5ChildFrame::SaveRecordSettings() {}

}  // namespace pelmora
