#pragma once
// The block list of a QV recording: per block (scene) the 68-byte block record of the play
// section in host order (three frame ranges, the event flag, the block's date-time), frame
// counts and ranges, the event blocks of event recordings, and the time-stamp tables a download
// with conversion collects per block (five stamps a block, two further lists of block 0).
//
// Built from the play section's block area of a recorded-file header (BuildFromPlay) or from
// the camera's block reports before a download (BuildFromInfo). Every index is checked: a block
// or slot outside the records counts no frames and has no record or stamp.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "zelov56/FcDL/QvDateTime.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IF2TT/QvTmsData.h"

namespace zelov56 {

struct QvBlockRecord {
  static constexpr size_t kSize = 68;
  uint8_t head[2] = {0, 0};
  uint8_t word2[2] = {0, 0};  // as stored
  int32_t aFirst = 0, aLast = -1;  // range A (the recorded frames; an event block's event frame)
  int32_t bFirst = 0, bLast = -1;  // range B
  int32_t recFirst = 0, recLast = -1;  // the range the recording holds (the download range)
  uint32_t value28 = 0, value32 = 0;
  uint16_t flags = 0;  // bit 0 event block, bit 3 second exposure first
  uint16_t value38 = 0;
  DateTime time;
  uint32_t tail[4] = {0, 0, 0, 0};

  // From the 68 stored (big-endian) bytes.
  static QvBlockRecord FromStored(const uint8_t* bytes);
  bool IsEvent() const { return (flags & 1u) != 0; }
};

// Under the general block interface the recording's range (the download range) is the save
// range, range B the second and range A the recorded one; burst recordings count block by block.
class QvGnBlks : public CGnBlksEx {
 public:
  static constexpr int kPlayBlocks = 16;
  // The play section's block area: record mode at 23, block count at 25, records from 36.
  static constexpr size_t kRecordModeAt = 23;
  static constexpr size_t kBlockCountAt = 25;
  static constexpr size_t kRecordsAt = 36;
  static constexpr size_t kAreaBytes = kRecordsAt + kPlayBlocks * QvBlockRecord::kSize;
  using StampRow = std::array<CQvTmsData, 5>;

  QvGnBlks() = default;
  ~QvGnBlks() override = default;
  QvGnBlks(const QvGnBlks&) = default;
  QvGnBlks& operator=(const QvGnBlks&) = default;

  // From the play section's block area (a shorter area reads as zero past its end).
  void BuildFromPlay(std::span<const uint8_t> area);
  // From the camera's block reports: ranges A, B and the recording's in that order, the date
  // from the time text "yymmddhhmmssmmmuuu" (two-digit year as read). Stamp tables emptied.
  void BuildFromInfo(const std::vector<BlockInfo>& list);

  virtual int32_t TotalRecorded() const;
  virtual int32_t TotalB() const;
  virtual int32_t TotalA() const;
  virtual int32_t RecordedCount(int32_t block) const;
  virtual int32_t CountB(int32_t block) const;
  virtual int32_t CountA(int32_t block) const;
  virtual std::pair<int32_t, int32_t> RecordedRange(int32_t block) const;
  virtual std::pair<int32_t, int32_t> RangeB(int32_t block) const;
  virtual std::pair<int32_t, int32_t> RangeA(int32_t block) const;
  // The first block from `from` on with frames of the kind; -1 when none.
  int32_t FirstRecorded(int32_t from) const;
  int32_t FirstB(int32_t from) const;
  int32_t FirstA(int32_t from) const;
  bool IsEventFrame(bool skip, int32_t frame) const { return FindEventBlock(skip, frame) >= 0; }

  // The stamps of a block's table (slots 0 to 4), or null without valid tables or stamp.
  const uint8_t* StampA1(int32_t block) const { return Stamp(block, 0); }
  const uint8_t* StampA2(int32_t block) const { return Stamp(block, 1); }
  const uint8_t* StampB1(int32_t block) const { return Stamp(block, 2); }
  const uint8_t* StampB2(int32_t block) const { return Stamp(block, 3); }
  const uint8_t* StampA3(int32_t block) const { return Stamp(block, 4); }
  const uint8_t* StampFirst(int32_t block, bool kindB) const { return kindB ? StampB1(block) : StampA1(block); }
  const uint8_t* StampSecond(int32_t block, bool kindB) const { return kindB ? StampB2(block) : StampA2(block); }

  // The first block from 1 to 15 marked as event block whose range A starts at `frame`; -1 when
  // the recording is no event recording, `skip` is set or none does.
  int32_t FindEventBlock(bool skip, int32_t frame) const;
  const QvBlockRecord* Record(int32_t block) const;
  // From max(index, 1) to 15: the next event block's record with its index in `index`; null
  // and -1 when none (or no event recording).
  const QvBlockRecord* NextEventBlock(int32_t& index) const;
  int32_t EventBlocks(std::vector<const QvBlockRecord*>& out) const;
  // The records a download fetches: every block's frames and one head record per block with
  // frames.
  int32_t FramesWithHeads() const;

  // The table row of a block (grown on demand) for the frame phase to fill.
  StampRow& Stamps(int32_t block);
  void ClearStamps();
  // Fills the rows from the camera head's time-stamp lists: per block the first three answers of
  // the first list and the first two of the second, in the table's order. With `events`, the
  // first block's further answers of the first list are the event stamps (and, with
  // `secondEvents`, those of the second list).
  void TakeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second, bool events,
                  bool secondEvents);

  // The general block interface.
  int32_t GetSaveFrameTotal() const override { return TotalRecorded(); }
  int32_t GetSecondFrameTotal() const override { return TotalB(); }
  int32_t GetRecFrameTotal() const override { return TotalA(); }
  int32_t GetSaveFrameCount(int32_t block) const override { return RecordedCount(block); }
  int32_t GetSecondFrameCount(int32_t block) const override { return CountB(block); }
  int32_t GetRecFrameCount(int32_t block) const override { return CountA(block); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t block) const override { return RecordedRange(block); }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t block) const override { return RangeB(block); }
  std::pair<int32_t, int32_t> GetRecRange(int32_t block) const override { return RangeA(block); }
  int32_t NextSaveBlock(int32_t from) const override { return FirstRecorded(from); }
  int32_t NextSecondBlock(int32_t from) const override { return FirstB(from); }
  int32_t NextRecBlock(int32_t from) const override { return FirstA(from); }
  bool IsEventBlock(bool skip, int32_t frame) const override { return IsEventFrame(skip, frame); }
  std::pair<int32_t, int32_t> RangeC(int32_t block) const override { return RecordedRange(block); }
  // Burst recordings (record modes 6 to 8), set by the header; the frame numbers of the
  // conversion then count block by block.
  void SetBurst(bool on) {
    burst = on;
    blockAware = on ? 1 : 0;
  }

  bool eventMode = false;
  bool stampsValid = false;
  bool burst = false;
  std::vector<QvBlockRecord> records;
  std::vector<StampRow> stamps;
  std::vector<CQvTmsData> eventStampsA;
  std::vector<CQvTmsData> eventStampsB;

 private:
  const uint8_t* Stamp(int32_t block, int slot) const;
};

// Frames of a range; 0 for the empty range (0, -1).
int32_t QvRangeCount(std::pair<int32_t, int32_t> range);

}  // namespace zelov56
