#include "pelmora/devdoc/FrameWaveView.h"

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/WaveLink.h"

namespace pelmora {

void CFrameWaveView::MoveToPosition(const FramePos& pos, double seconds, bool step) {
  IWaveGraphPane* pane = doc_.HasWaveLink() ? doc_.GetWavePane() : nullptr;
  if (pane == nullptr) return;
  if (step) {
    pane->ShowPosition(pos);
  } else {
    pane->MoveToTime(seconds * 1000.0);
  }
}

}  // namespace pelmora
