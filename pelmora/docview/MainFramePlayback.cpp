// The main frame's operations on its playback tool bar.

#include "pelmora/docview/BlockRangeEnds.h"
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

void CMainFrame::SetSliderRangeText(const std::string& text) {
  CToolBarjd* bar = PlaybackBarOf(*this);
  const BlockRangeEntry* first = nullptr;
  const BlockRangeEntry* last = nullptr;
  if (!bar) return;
  const BlockRangeList ranges(text, 1);  // the ends found point into it
  if (!FindSetRangeEnds(ranges, first, last)) return;
  // A burst recording numbers its frames across its blocks.
  const bool burst = bar->BlockMode() == SBILIST::kBurst;
  bar->SetSliderSubRange(FramePos{burst ? int16_t{0} : first->blockNo, first->start},
                         FramePos{burst ? int16_t{0} : last->blockNo, last->end});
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
