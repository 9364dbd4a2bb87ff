// CZeloV5ChildFrame: the quick selects with the AE / image-trigger exclusion, the custom
// shutter, frame-rate, frame-size, blocks and AOI dialogs, and Detail settings.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5ChildFrame::OnQuickSelectChanged(int controlId) { CDevCtrlChildFrame::OnQuickSelectChanged(controlId); }
void CZeloV5ChildFrame::OnCustomShutter(int) {}
void CZeloV5ChildFrame::OnCustomRateSize(int) {}
void CZeloV5ChildFrame::OnRecMethodBlocks() {}
void CZeloV5ChildFrame::OnCustomAoi() {}
void CZeloV5ChildFrame::OnUpdateCustomAoi(CCmdUI*) {}
void CZeloV5ChildFrame::OnUpdateAeMenu(CCmdUI*) {}
void CZeloV5ChildFrame::OnUpdateImageTriggerMenu(CCmdUI*) {}
int CZeloV5ChildFrame::OnDetailSettings() { return CDevCtrlChildFrame::OnDetailSettings(); }
void CZeloV5ChildFrame::RefreshDetailSettings() {}

}  // namespace pelmora
