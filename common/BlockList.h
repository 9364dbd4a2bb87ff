#pragma once
// The block list of a recording. A recording is one or more blocks (scenes), each with its own
// T0 time, recorded frame range, trigger frame and download (conversion) range. Cameras and
// recorded files describe the blocks in a block text:
//
//   "<count>/<block>/<block>..." where a block is
//   "<number> <yymmddhhmmss> <ms> <sub-ms> [<ns>] <start>..<end>"
//
// The sub-millisecond number is in microseconds when the list's unit is 1, else in ticks of
// 1/840 ms.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FramePos.h"
#include "common/datetime.h"

namespace pelmora {

// A start and end frame; (0, -1) stands for no range.
struct FrameRange {
  int32_t start = 0;
  int32_t end = -1;

  bool IsValid() const { return end >= start || (start == 0 && end == -1); }
  // Narrows this range to its overlap with other. False, and nothing changes, when either
  // range is invalid or the ranges do not meet.
  bool Intersect(const FrameRange& other);
};

struct SBIITEM {
  int16_t blockNo = -1;
  AbsTime t0Time;
  int32_t recStart = -1;
  int32_t recEnd = 0;
  TimeOffset offsetFromFirst;  // T0 time minus the first block's T0 time
  int32_t dlStart = 0;
  int32_t dlStartSet = 0;
  int32_t dlEnd = -1;
  int32_t dlEndSet = 0;
  int32_t frameShift = 0;
  int32_t attribute = 2;
  int32_t triggerFrame = 0;

  SBIITEM() = default;
  SBIITEM(const SBIITEM&) = default;
  SBIITEM& operator=(const SBIITEM&) = default;

  bool IsRangeValid() const { return recEnd >= recStart; }
  bool IsDownloadRangeValid() const { return dlEnd >= dlStart; }
  int32_t GetStartFrame() const { return dlStartSet == 1 ? dlStart : recStart; }
  int32_t GetEndFrame() const { return dlEndSet == 1 ? dlEnd : recEnd; }
  void ClearRange();
  // Renumbers the frames for a new shift: ranges and trigger frame move by the change, the T0
  // time moves the opposite way so that every frame keeps its absolute time.
  void ShiftFrames(int rate, int32_t newShift);
};

// One (block, start, end) triple of a block text; start 0 and end -1 mean no range.
struct BlockRangeEntry {
  int16_t blockNo = 0;
  int32_t start = 0;
  int32_t end = -1;
  bool HasRange() const { return !(start == 0 && end == -1); }
};

class BlockRangeList {
 public:
  BlockRangeList() = default;
  // Blocks whose time is invalid or whose field is malformed are skipped.
  BlockRangeList(std::string_view blockText, int unit);

  const std::vector<BlockRangeEntry>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  void Append(const BlockRangeEntry& e) { entries_.push_back(e); }
  int GetFirstBlock() const;  // -1 when no entry has a range
  int GetLastBlock() const;

 private:
  std::vector<BlockRangeEntry> entries_;
};

// Receives the download-range changes of a list (the download and conversion dialogs). The
// argument is whatever the caller handed to the changing operation.
class SbiRangeObserver {
 public:
  virtual ~SbiRangeObserver() = default;
  virtual bool NotifyRange(void* arg, int16_t blockNo, int32_t start, int32_t end) = 0;
  virtual bool NotifyStart(void* arg, int index, int32_t frame) = 0;
  virtual bool NotifyEnd(void* arg, int index, int32_t frame) = 0;
};

// Appends the maximal runs of characters other than sep (no empty pieces).
void SplitStdString(std::string_view text, char sep, std::vector<std::string>& out);

class TriggerTimeList;

class SBILIST {
 public:
  enum Kind : int32_t { kSingle = 0, kBurst = 1, kMultiTrigger = 2 };

  SBILIST() = default;
  SBILIST(int kind, std::string_view blockText, int unit);
  SBILIST(const SBILIST&) = default;
  SBILIST& operator=(const SBILIST& other);
  virtual ~SBILIST() = default;

  // Forwarded to the observer; true without one.
  virtual bool NotifyRange(void* arg, int16_t blockNo, int32_t start, int32_t end);
  bool RangeChanged(void* arg, int16_t blockNo, int32_t start, int32_t end) {
    return NotifyRange(arg, blockNo, start, end);
  }
  virtual bool NotifyStart(void* arg, int index, int32_t frame);
  virtual bool NotifyEnd(void* arg, int index, int32_t frame);

  int32_t kind = kSingle;
  int16_t declaredCount = -1;
  std::vector<SBIITEM> blocks;
  int16_t firstRangeBlock = -1;
  int16_t lastRangeBlock = -1;
  SbiRangeObserver* observer = nullptr;  // not owned
  int32_t unit = 0;

  // --- queries (indexes are 0-based positions; numbers are the blocks' own numbers) ---
  bool HasBlocks() const { return declaredCount > 0 && !blocks.empty(); }
  int GetCount() const { return static_cast<int>(blocks.size()); }
  // The record at an index; an index outside the list gives the empty record.
  const SBIITEM& GetBlock(int index) const;
  // The first record with that number, only while every announced block is held.
  bool GetBlockByNumber(int number, SBIITEM& out) const;
  // Pointer to the first record with that number, or null.
  const SBIITEM* FindBlock(int number) const;
  // The first and the last record, in list order, whose recorded range is valid; null when
  // there is none.
  const SBIITEM* FirstValidBlock() const;
  const SBIITEM* LastValidBlock() const;
  bool GetFrameBounds(int32_t& minStart, int32_t& maxEnd) const;
  // index is 1-based; false when it is outside 1..count.
  bool GetBlockRange(int index, FramePos& first, FramePos& last) const;
  int32_t GetBlockShift(int number) const;
  int32_t GetTriggerFrame(int number) const;
  // Running frame index over the valid blocks of (block, frame).
  bool PosToIndex(int number, int32_t frame, int64_t& index) const;
  // Position of a running frame index; past the end the block of the last record and a frame
  // beyond the last valid block's end, with false.
  bool IndexToPos(int64_t index, int16_t& blockNo, int32_t& frame) const;
  bool HasNoRangeBlocks() const { return firstRangeBlock == 15 && lastRangeBlock == 0; }
  bool HasBlockSpan15To0() const { return HasNoRangeBlocks(); }
  // The frame offset of a block's record (its frame shift): 0 for a burst list or an unknown block.
  int32_t GetBlockOffset(int number) const { return GetBlockShift(number); }
  // The recorded (top, bottom) or stored download (start, end) frames of the block with that
  // number; false, outputs untouched, while the list is incomplete, for an unknown block or for a
  // block whose range is empty.
  bool GetRecordedFrames(int number, int32_t& top, int32_t& bottom) const {
    return GetBlockFrames(number, false, top, bottom);
  }
  bool GetDownloadFrames(int number, int32_t& start, int32_t& end) const {
    return GetBlockFrames(number, true, start, end);
  }
  // Block and start frame of the first record with a recorded range, block and end frame of the
  // last one; false, outputs untouched, when no record has a range.
  bool GetFirstLastFrames(FramePos& first, FramePos& last) const;

  // --- changes ---
  bool Parse(int kind, std::string_view blockText, int unit);
  void Append(const SBIITEM& item);
  void Clear();
  int CopyValidBlocks(const SBILIST& source);
  // Makes a single-block list from a frame range and a time text ("yyyy/mm/dd h:m:s ms sub"
  // or "yy/mm/dd hh:mm:ss.mmmuuunnn"); an invalid time text raises and leaves the list as it
  // was.
  void SetSingleBlock(int32_t start, int32_t end, std::string_view timeText, int yearForm);
  // false when the index is outside the list (nothing changes); else the observer's answer.
  bool SetRangeStart(void* arg, int index, int32_t frame);
  bool SetRangeEnd(void* arg, int index, int32_t frame);
  bool MoveRangeStart(void* arg, int number, int32_t frame);
  bool MoveRangeEnd(void* arg, int number, int32_t frame);
  // The record's download range cleared (0, -1, both unset), then NotifyRange(arg, its
  // number, 0, -1); the observer's answer (true without one).
  bool ClearItemRange(void* arg, SBIITEM& record);
  // The record's download range set to its recorded range (both set), then NotifyRange(arg,
  // its number, start, end); the observer's answer (true without one).
  bool SetItemRangeToRecorded(void* arg, SBIITEM& record);
  void ApplyRanges(const BlockRangeList& ranges);
  void SetRanges(const BlockRangeList& ranges) { ApplyRanges(ranges); }
  static BlockRangeList ParseRanges(std::string_view blockText, int unit) {
    return BlockRangeList(blockText, unit);
  }
  bool ShiftBlock(int rate, int number, int32_t shift);
  bool UnshiftBlock(int rate, int number) { return ShiftBlock(rate, number, 0); }
  bool SetTriggerFrame(int number, int32_t frame);

  // --- text forms (empty unless every announced block is held) ---
  std::string ToText() const;
  std::string ToTextNs() const;
  std::string GetText() const { return ToText(); }
  std::string GetNsText() const { return ToTextNs(); }
  std::string ToDownloadText() const;
  std::string ToTextInUnit(int unit) const;

  // --- frame and time arithmetic on the list (FrameTime.cpp) ---
  // Burst lists: the time of a time-line frame measured from the first block's T0.
  TimeOffset FrameToOffset(int rate, int32_t frame) const;
  TimeOffset GetOffsetOfFrame(int rate, int32_t frame) const { return FrameToOffset(rate, frame); }
  TimeOffset FrameToBlockOffset(int rate, int number, int32_t frame) const;
  // The block's T0 time advanced by frame frames; the empty time when no block has the number.
  AbsTime GetFrameAbsTime(int rate, int number, int32_t frame, int layout) const;
  AbsTime GetBlockTimeOfFrame(int rate, int number, int32_t frame, int layout) const {
    return GetFrameAbsTime(rate, number, frame, layout);
  }
  int32_t ClampToBlock(int number, int32_t frame) const;
  // The trigger time of a block record (GetTriggerTime over this list): the trigger-time list's
  // entry when it has a text for the number, else the record's own time in a burst list, else
  // the time at its trigger frame; the text in layout 2.
  void GetBlockTriggerTime(int rate, const TriggerTimeList& triggers, const SBIITEM& record, int number,
                           AbsTime& time, std::string& text) const;
  void GetReferenceTime(int rate, const TriggerTimeList& triggers, const SBIITEM& record, int number,
                        AbsTime& time, std::string& text) const {
    GetBlockTriggerTime(rate, triggers, record, number, time, text);
  }

 private:
  std::string WriteText(bool withNs, bool download, int forcedUnit) const;
  bool GetBlockFrames(int number, bool download, int32_t& first, int32_t& last) const;
};

}  // namespace pelmora
