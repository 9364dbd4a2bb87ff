#pragma once
// The batch library's block list: the blocks (scenes) of a recording read from its block
// text "<count>/<block>/<block>...", a block being
//   "<number> <yymmddhhmmss> <ms> <sub-ms> <start>..<end>"
// (fields after the fifth are ignored). Block times are this library's DateTime; the
// sub-millisecond number is microseconds in microsecond mode, else ticks.
//
// A block whose time is invalid is left out and the count lowered by one. When no block has a
// valid recorded range (end not below start) the list keeps its count and marks the case with
// the smallest and largest valid block numbers 15 and 0 (HasNoValidBlock).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pkvdconv/DateTime.h"

namespace pkvdconv {

struct SBIITEM {
  int32_t counter = 0;  // moves with the frame numbering
  int16_t blockNo = -1;
  DateTime blockTime;
  int32_t recStart = -1;
  int32_t recEnd = 0;
  TimeOffset offset;  // block time minus the first block's time
  int32_t dlStart = 0;
  bool dlStartSet = false;
  int32_t dlEnd = -1;
  bool dlEndSet = false;
  int32_t baseFrame = 0;

  bool IsRangeValid() const { return recEnd >= recStart; }
  // Recorded range 0 to -1; download start 0 and end -1, both unset.
  void ClearRange();
};

// Told of download-range changes (item index, frame).
class SbiObserver {
 public:
  virtual ~SbiObserver() = default;
  virtual void RangeStartChanged(int index, int32_t frame) = 0;
  virtual void RangeEndChanged(int index, int32_t frame) = 0;
};

class SBILIST {
 public:
  SBILIST() = default;
  // Reads the text at once (Parse).
  SBILIST(int kind, std::string_view blockText, bool microsecondMode);

  // False for an empty text (count 0), fewer than two '/'-fields or a count below 1.
  bool Parse(int kind, std::string_view blockText, bool microsecondMode);

  bool HasBlocks() const { return count > 0 && !items.empty(); }
  int GetCount() const { return static_cast<int>(items.size()); }
  // The item at an index (0 .. count - 1); an index outside gives an empty item.
  const SBIITEM& GetBlock(int index) const;
  // The first item with that number; false when the count differs from the items held, is 0
  // or less, or no item has the number.
  bool GetBlockByNumber(int number, SBIITEM& out) const;
  bool HasNoValidBlock() const { return minValidBlock == 15 && maxValidBlock == 0; }
  // The block time of that block in layout 2; false when no item has the number.
  bool GetBlockTimeText(int number, std::string& out) const;

  // Store the item's download start or end, set its flag and tell the observer.
  bool SetRangeStart(int index, int32_t frame);
  bool SetRangeEnd(int index, int32_t frame);

  // ---- frame times ----
  // The offset of a recorded frame from the first block's time: the first item whose range
  // holds the frame; an empty offset when none does.
  TimeOffset FrameOffset(int rate, int32_t frame, int layout) const;
  // The offset of a frame count within a block: empty unless the block exists and its range
  // holds the frame.
  TimeOffset BlockFrameOffset(int rate, int number, int32_t frame, int layout) const;
  // The block time moved by `frame` frames; an empty value when no item has the number.
  DateTime FrameDateTime(int rate, int number, int32_t frame, int layout) const;

  int32_t kind = 0;
  int16_t count = -1;
  std::vector<SBIITEM> items;
  int16_t minValidBlock = -1;
  int16_t maxValidBlock = -1;
  SbiObserver* observer = nullptr;  // not owned
  bool microsecondMode = false;
};

}  // namespace pkvdconv
