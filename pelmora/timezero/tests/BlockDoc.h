#pragma once
// A synthetic recording with blocks of its own (number, first and last frame), its own frame
// rate, its EST mode and a switch for a source of the old format, for the tests of the T=0 setting and the
// sync display. Opened through the framework's test world.

#include <initializer_list>
#include <string>

#include "common/BlockList.h"
#include "pelmora/docview/tests/SyntheticDoc.h"

namespace pelmora::testkit {

struct BlockSpan {
  int16_t number;
  int32_t start;
  int32_t end;
};

class BlockDoc : public SyntheticDoc {
 public:
  int IsSourceReady() const override { return sourceReady; }
  int GetEstMode() const override { return est; }

  // Replaces the block list (every block recorded with time-zero offset 0), sets the rate and
  // goes to the first frame of the first block.
  void SetBlocks(int kind, std::initializer_list<BlockSpan> spans, int rate) {
    SBILIST list;
    list.kind = kind;
    fileT0Offsets.clear();
    blockShift.clear();
    for (const BlockSpan& s : spans) {
      fileT0Offsets[s.number] = 0;
      SBIITEM item;
      item.blockNo = s.number;
      item.recStart = s.start;
      item.recEnd = s.end;
      item.t0Time = AbsTime("24/05/17 9:30:00 0 0", 0, 2, 1);
      list.blocks.push_back(item);
    }
    list.declaredCount = static_cast<int16_t>(list.blocks.size());
    blockList = list;
    SetFrameRate(rate);
    const BlockSpan& first = *spans.begin();
    const BlockSpan& last = *(spans.end() - 1);
    SetFirstPos({first.number, first.start});
    SetLastPos({last.number, last.end});
    SetRangeStart({first.number, first.start});
    SetRangeEnd({last.number, last.end});
    SetCurrentPos({first.number, first.start});
  }

  int sourceReady = 1;
  int est = 0;  // the EST mode (above 0: the recording ran on an external sync)
};

inline DocKind BlockDocKind() {
  DocKind kind = SyntheticKind();
  kind.createDocument = [] { return std::make_unique<BlockDoc>(); };
  return kind;
}

}  // namespace pelmora::testkit
