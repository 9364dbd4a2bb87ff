#pragma once
// The two ends of a block range list: its first and its last range that is set (the unset range
// is 0..-1).

#include "common/BlockList.h"

namespace pelmora {

inline bool FindSetRangeEnds(const BlockRangeList& ranges, const BlockRangeEntry*& first, const BlockRangeEntry*& last) {
  first = last = nullptr;
  for (const BlockRangeEntry& e : ranges.Entries()) {
    if (!e.HasRange()) continue;
    if (first == nullptr) first = &e;
    last = &e;
  }
  return first != nullptr;
}
// The ends point into the list: a temporary one would leave them dangling.
bool FindSetRangeEnds(const BlockRangeList&& ranges, const BlockRangeEntry*& first, const BlockRangeEntry*& last) = delete;

}  // namespace pelmora
