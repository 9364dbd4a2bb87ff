#pragma once
// The event frames of a recording as a set of positions, and the two tests a document runs
// while it shows frames: is this frame an event frame, and has playback passed an event frame
// since the frame shown last (playback skips frames).

#include <set>

#include "common/BlockList.h"
#include "common/FramePos.h"

namespace pelmora {

class EventFrameSet {
 public:
  EventFrameSet() = default;
  explicit EventFrameSet(std::set<FramePos> positions) : positions_(std::move(positions)) {}

  bool Contains(const FramePos& pos) const { return positions_.count(pos) != 0; }
  // Whether an event frame lies between the position tested last and `pos` in the playing
  // direction (> 0 forward, < 0 backward, 0 neither): forward (last, pos], backward [pos, last).
  // Playback that wrapped from one end of the list to the other counts the events beyond the
  // last position and before the new one, inside the list's playable range. In a multi-block
  // list an event counts only inside its block's download range. `pos` becomes the position
  // tested last.
  bool PassedSince(const FramePos& pos, const SBILIST& list, int direction);

  std::set<FramePos>& Positions() { return positions_; }
  const FramePos& LastTested() const { return last_; }

 private:
  std::set<FramePos> positions_;
  FramePos last_{0, 0};
};

// The first and last playable position of a block list ((0, 0) for a list without blocks).
FramePos GetListStartPos(const SBILIST& list);
FramePos GetListEndPos(const SBILIST& list);

}  // namespace pelmora
