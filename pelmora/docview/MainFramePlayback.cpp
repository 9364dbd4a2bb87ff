// The main frame's operations on its playback tool bar.

#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

FramePos PlayPos(int block, int frame) { return FramePos{static_cast<int16_t>(block), frame}; }

CToolBarjd* PlaybackBarOf(const CMainFrame& frame) { return dynamic_cast<CToolBarjd*>(frame.ToolBar()); }

}  // namespace

void CMainFrame::SetSliderMarks(const FramePos& first, const FramePos& last) {
  if (CToolBarjd* bar = PlaybackBarOf(*this)) bar->SetSliderSubRange(first, last);
}

void CMainFrame::ShowPosition(int block, int frame) {
  if (CToolBarjd* bar = PlaybackBarOf(*this)) bar->ShowPosition(PlayPos(block, frame));
}

void CMainFrame::SetPlayRange(int startBlock, int startFrame, int endBlock, int endFrame) {
  if (CToolBarjd* bar = PlaybackBarOf(*this))
    bar->SetRangeDisplay(PlayPos(startBlock, startFrame), PlayPos(endBlock, endFrame));
}

void CMainFrame::LockPlayButtons(bool lock, std::vector<std::pair<int, bool>>& states) {
  CToolBarjd* bar = PlaybackBarOf(*this);
  if (!bar) return;
  if (lock) {
    bar->RestorePlayButtons(states);
  } else {
    states = bar->LockPlayButtons();
  }
}

}  // namespace pelmora
