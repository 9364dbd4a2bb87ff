// CZeloV5ChildFrame: the Memory Segment menu and the segment count, the split display of
// multi-head cameras and the block selectors.

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5ChildFrame::BuildSegmentMenu() {}
void CZeloV5ChildFrame::OnSegmentCount(int) {}
void CZeloV5ChildFrame::OnUpdateSegmentCount(CCmdUI*) {}
void CZeloV5ChildFrame::OnSplitDisplay(int) {}
void CZeloV5ChildFrame::RefreshSplitLayout() {}
void CZeloV5ChildFrame::OnBlockSelect(int) {}

}  // namespace pelmora
