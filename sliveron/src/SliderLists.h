#pragma once
// The lists the frame slider reads from its container: event frames, given as frame numbers or
// as block:frame pairs, and the block text of a multi-block recording.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/BlockList.h"

namespace sliveron {

struct EventMark {
  int16_t block = 0;
  int32_t frame = 0;
  friend bool operator==(const EventMark&, const EventMark&) = default;
};

// Space-separated frame numbers (runs of spaces count as one); each piece gives one event of
// block 0, a piece that is no number gives frame 0.
std::vector<EventMark> ParseEventFrames(std::string_view text);

// Space-separated "block:frame" pieces. A number that a piece does not supply keeps the value
// of the piece before it (0 before the first).
std::vector<EventMark> ParseEventPairs(std::string_view text);

// Reads a block text "<count>/<block>/..." with blocks "<number> <yymmddhhmmss> <ms> <ticks>
// <first>.<last>" (or "<first>..<last>") into `list`, which is also given the mode. An empty text keeps the old blocks.
// A count above 1 turns every mode but 1 and 3 into 2. A block whose date is invalid, which has
// fewer than five fields, whose range is not "<first>.<last>" or which the count announces but
// the text lacks is dropped and the count lowered. The list's first and last range block are
// the smallest and largest block numbers of the blocks with a valid range (63 and 0 when
// none). Returns false when the text was refused (empty, or a count of 0 or less).
bool ParseBlockText(pelmora::SBILIST& list, int16_t mode, std::string_view text);

}  // namespace sliveron
