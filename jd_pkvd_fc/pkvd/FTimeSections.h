#pragma once
// Frame times ("FTIM") of F2 recordings: for every frame the time of day at which its exposure
// began and ended, to the microsecond. The records hold minute, second, millisecond and
// microsecond only; the year, month, day and hour are attached from the recording's start.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class BasePlay;

// Error codes raised by the date arithmetic of FrameTime (values of the platform's failure
// and invalid-argument results).
inline constexpr int kErrFrameTimeFail = static_cast<int>(0x80004005u);
inline constexpr int kErrFrameTimeInvalidArg = static_cast<int>(0x80070057u);

class FrameTime {
 public:
  FrameTime() = default;
  // Minute (modulo 60), second, millisecond and microsecond of a microsecond count.
  explicit FrameTime(uint64_t microseconds);
  FrameTime(const FrameTime&) = default;
  FrameTime& operator=(const FrameTime&) = default;
  virtual ~FrameTime() = default;

  bool HasDate() const { return !(year == 0 && month == 0 && day == 0); }
  bool SameDate(const FrameTime& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
  // Field-wise sum, difference and middle; days carry through the local calendar. A date
  // before 1900, a month outside 1..12 or a day outside 1..31 raises PKVDException with
  // kErrFrameTimeFail; a date the calendar cannot convert, kErrFrameTimeInvalidArg.
  FrameTime Add(const FrameTime& d) const;
  FrameTime Subtract(const FrameTime& d) const;
  FrameTime Midpoint(const FrameTime& end) const;
  // "%04d/%02d/%02d %02d:%02d:%02d %03d %03d"
  std::string ToText() const;
  bool operator==(const FrameTime& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second && millisecond == o.millisecond &&
           microsecond == o.microsecond;
  }

  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t spare = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
};

class FrameTimeRange {
 public:
  FrameTimeRange() = default;
  FrameTimeRange(const FrameTime& begin, const FrameTime& end) : begin(begin), end(end) {}
  virtual ~FrameTimeRange() = default;
  // Fills year, month, day and hour of begin and end from the frame's reference time.
  void AttachDate(const FrameTime& reference);

  FrameTime begin;
  FrameTime end;
};

// A range read from one 12-byte record; without a date until one is attached.
class F2FrameTimeRange : public FrameTimeRange {
 public:
  explicit F2FrameTimeRange(const uint8_t* record);
};

class BaseFTime {
 public:
  virtual ~BaseFTime();
  virtual uint32_t GetTag() const = 0;
  virtual uint32_t GetRecordLength() const = 0;
  virtual void UpdateRecordLength() = 0;
  virtual int16_t GetRecordRevision() const = 0;
  virtual uint32_t GetFrameRate() const;                   // 0
  virtual void StoreStartFrameTimes(int16_t block);        // nothing
  virtual FrameTime GetBlockStartTime(int16_t block) const;  // no date
  // Begin, middle and end of the frame's exposure; false (outputs untouched) when the frame
  // has no record or its record has no date attached.
  virtual bool GetFrameTimes(int16_t block, int32_t frame, FrameTime* begin, FrameTime* middle,
                             FrameTime* end) const;
  virtual void GetFrameTimeTexts(int16_t block, int32_t frame, std::string* begin,
                                 std::string* middle, std::string* end) const;
  virtual void BindToPlay(const BasePlay& play);
  virtual void AttachDates(int16_t block);
  virtual void AddRecords(uint32_t count, std::span<const uint8_t> bytes);  // nothing
  virtual void SetRecordCount(uint32_t count);                              // nothing
  virtual void SetRecordLength(uint32_t length);                            // nothing
  virtual uint32_t GetHeadLength() const;                                   // 80

  // Index of the record of (block, frame); -1 outside the bound block ranges.
  int64_t FindRecord(int16_t block, int32_t frame) const;
  // Keep the records from (to) the frame on (up to and including it).
  void CutFront(int16_t block, int32_t frame);
  void CutBack(int16_t block, int32_t frame);

  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }
  const std::map<int16_t, Range<long>>& GetBlockMap() const { return m_blocks; }
  const std::vector<FrameTimeRange>& GetRanges() const { return m_ranges; }

 protected:
  uint32_t m_layoutVersion = 0;
  std::map<int16_t, Range<long>> m_blocks;
  std::vector<FrameTimeRange> m_ranges;
};

// `f2_gn_ftim`: an 80-byte head and 12-byte records.
class F2FTime : public BaseFTime {
 public:
  static constexpr size_t kHeadSize = 80;
  static constexpr size_t kRecordSize = 12;

  // Raises PKVDException (code 3, read) when the section is shorter than its head or holds
  // fewer records than its count.
  explicit F2FTime(std::span<const uint8_t> section);

  uint32_t GetTag() const override;
  uint32_t GetRecordLength() const override { return m_head.U32(8); }
  void UpdateRecordLength() override;
  int16_t GetRecordRevision() const override { return m_head.S16(12); }
  uint32_t GetFrameRate() const override { return m_head.U32(52); }
  void StoreStartFrameTimes(int16_t block) override;
  FrameTime GetBlockStartTime(int16_t block) const override;
  void AddRecords(uint32_t count, std::span<const uint8_t> bytes) override;
  void SetRecordCount(uint32_t count) override { m_head.PutU32(64, count); }
  void SetRecordLength(uint32_t length) override { m_head.PutU32(8, length); }

  uint32_t GetRecordCount() const { return m_head.U32(64) & 0xFFFF; }
  int32_t GetFirstFrameDifference() const { return m_firstDifference; }
  void SetFirstFrameDifference(int32_t d) { m_firstDifference = d; }
  const SectionRecord& GetHead() const { return m_head; }

 private:
  SectionRecord m_head;
  int32_t m_firstDifference = 0;
};

// The frame-time section of a file cut to [startBlock/firstFrame, endBlock/lastFrame]: the
// section re-read, bound to the uncut play section, cut, and written back over the original
// bytes; unnamed record bits and carried head fields stay. Returns the new section bytes
// (80 + 12 × kept records; count and length name the kept records). Raises PKVDException as
// the F2FTime constructor does, and Range<long>::illegal for a reversed block range.
std::vector<uint8_t> EncodeFrameTime(std::span<const uint8_t> section, const BasePlay& uncutPlay,
                                     int16_t startBlock, int32_t firstFrame, int16_t endBlock,
                                     int32_t lastFrame);

}  // namespace jd_pkvd_fc
