#pragma once
// The block list of a recording: up to sixteen blocks (recording segments), each with the
// frame range the camera recorded, the range that is transferred, a valid flag and the
// date-time of its trigger. Built from the play section when the header is read; answers how
// many frames there are, which block holds frames next and which frames a block transfers.
//
// A range whose first frame is 0 and last frame is -1 is empty. An index outside the sixteen
// entries in the per-block questions raises ulvo::ulvoException.

#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"

namespace fcdl {

// One entry of the play section's block table, numbers in host order.
struct BlockEntry {
  uint16_t status = 0;  // at 2
  int32_t firstRecorded = 0;
  int32_t lastRecorded = -1;
  int32_t firstTransferred = 0;
  int32_t lastTransferred = -1;
  uint32_t word20 = 0, word24 = 0;
  uint16_t counter = 0;  // at 28
  uint16_t flags = 0;    // at 30; bit 0 valid
  jd_pkvd_fc::BlockStamp stamp;  // at 32, sub-millisecond field in 1/840 ms
  uint32_t frameCounter = 0;     // at 44
  uint32_t word48 = 0, word52 = 0, word56 = 0, word60 = 0;

  bool IsValid() const { return (flags & 1u) != 0; }
};

// A trigger date-time with the sub-millisecond part in microseconds.
struct BlockDateTime {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, extra = 0, hour = 0, minute = 0, second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
};

class CGnBlks {
 public:
  virtual ~CGnBlks() = default;
  virtual int64_t TotalTransferred() const = 0;
  virtual int64_t TotalTransferred2() const { return TotalTransferred(); }
  virtual int64_t TotalRecorded() const = 0;
  virtual int64_t Transferred(int block) const = 0;
  virtual int64_t Transferred2(int block) const { return Transferred(block); }
  virtual int64_t Recorded(int block) const = 0;
  virtual void TransferRange(int block, int32_t& first, int32_t& last) const = 0;
  virtual void TransferRange2(int block, int32_t& first, int32_t& last) const {
    TransferRange(block, first, last);
  }
  virtual void RecordedRange(int block, int32_t& first, int32_t& last) const = 0;
  virtual int BlockCount() const { return blockCount; }
  // The first block at or after n (below the count) with frames; -1 when none.
  virtual int NextTransferred(int n) const = 0;
  virtual int NextTransferred2(int n) const = 0;
  virtual int NextRecorded(int n) const = 0;
  // Whether frame f starts a block (the block-start search; always false here).
  virtual bool IsBlockStart(int selector, int32_t frame) const;

  int blockCount = 0;
  bool multiBlock = false;  // entries 1..15 hold further blocks of a multi-trigger recording
  bool mode4 = false;       // the play section's trigger mode is 4 (block mode)
};

class JdGnBlks : public CGnBlks {
 public:
  static constexpr int kEntries = 16;
  static constexpr size_t kTableOffset = 272;
  static constexpr size_t kEntrySize = 64;

  // From the play section's bytes as stored (big-endian); a section shorter than its block
  // table raises ulvo::ulvoException. The mode-4 flag starts set; the header sets it.
  explicit JdGnBlks(std::span<const uint8_t> play);

  int64_t TotalTransferred() const override;
  int64_t TotalRecorded() const override;
  int64_t Transferred(int block) const override;
  int64_t Recorded(int block) const override;
  void TransferRange(int block, int32_t& first, int32_t& last) const override;
  void RecordedRange(int block, int32_t& first, int32_t& last) const override;
  int NextTransferred(int n) const override;
  int NextTransferred2(int n) const override { return NextTransferred(n); }
  int NextRecorded(int n) const override;
  bool IsBlockStart(int selector, int32_t frame) const override {
    return BlockStartSearch(selector, frame) >= 0;
  }

  // Entry n, or null outside 0..15.
  const BlockEntry* Entry(int n) const;
  // The first valid entry with index max(p, 1)..15; sets p to its index (-1 and null when
  // none). Entry 0 is never returned.
  const BlockEntry* NextValid(int& p) const;
  // Appends every valid entry from index 1 on.
  void ValidEntries(std::vector<BlockEntry>& out) const;
  // The trigger date-time of entry n with microseconds ((count x 100 + 42) / 84); all zero
  // outside the table.
  BlockDateTime TriggerDateTime(int n) const;
  // -1 unless the multi-block flag is set and the selector is 0; else the index 1..15 of the
  // first valid entry whose first recorded frame is f, or -1.
  int BlockStartSearch(int selector, int32_t frame) const;

 private:
  const BlockEntry& At(int block) const;
  std::vector<BlockEntry> entries_;
};

}  // namespace fcdl
