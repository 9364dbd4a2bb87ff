#pragma once
// The waveform pane of a camera document's own child frame as the document's waveform view: a
// step moves the pane to the position, playback moves its cursor to the time. Nothing moves
// while the document shows no waveform.

#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {

class CLuvexDoc;

class CFrameWaveView : public IDevDocWaveView {
 public:
  explicit CFrameWaveView(CLuvexDoc& doc) : doc_(doc) {}
  void MoveToPosition(const FramePos& pos, double seconds, bool step) override;

 private:
  CLuvexDoc& doc_;
};

}  // namespace pelmora
