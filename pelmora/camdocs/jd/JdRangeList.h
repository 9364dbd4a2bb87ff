#pragma once
// The block texts of the V3 control that carry one frame range per block: the range list of
// the recording (3046) and its segment information (3039). A text is "<count>/<entry>/...";
// an entry is blank-separated words whose first word is the block number and whose last word
// is the range "<start>..<end>" (start 0 and end -1 mean no range); the words between carry the
// block's time, which these texts are not read for. Entries are read only as far as the count
// and the fields present go; a malformed entry is skipped.

#include <string_view>
#include <vector>

#include "common/BlockList.h"

namespace pelmora::jdrange {

// At most this many entries are read from one text.
inline constexpr int kMaxEntries = 4096;

std::vector<BlockRangeEntry> Parse(std::string_view text);

}  // namespace pelmora::jdrange
