#pragma once
// The time-stamp record that QV and WK recordings keep with every stored frame, as far as the
// frame's 16-bit status word and its two times go, and the lookup of that status word with its
// lock bit (bit 8) checked against the two times for slow recordings with exposure timing.
//
// Record (big-endian unless said): 8 first time (bits 31-26 minutes, 25-20 seconds, 19-10
// milliseconds, 9-0 microseconds), 12 status word, 14 second time's day part (bits 13-5 day of
// the year, 4-0 hours), 16 second time (as the first), 20 first time's day part (bits 15-14
// time-source code, 13-5 day of the year, 4-0 hours), 30 WK only, least significant byte first:
// bits 15-12 hundreds of nanoseconds of the first time, bits 3-0 of the second.

#include <cstddef>
#include <cstdint>

namespace jd_pkvd_fc {

class JdIPKVD;

// A record time in local calendar terms; the nanosecond is 0 in QV records.
struct TimeStampTime {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  uint16_t millisecond = 0, microsecond = 0, nanosecond = 0;
};

class TimeStampRecord {
 public:
  static constexpr size_t kMinSize = 24;    // through the first time's day part
  static constexpr size_t kMinSizeWk = 32;  // with the nanosecond field

  // `bytes` holds at least kMinSize (WK: kMinSizeWk) bytes.
  TimeStampRecord(const uint8_t* bytes, bool wk) : m_bytes(bytes), m_wk(wk) {}

  uint16_t GetStatusWord() const;
  int GetTimeSourceCode() const;

  // Conversion failures, thrown as ulvo::ulvoException with code kFail (a year below 1900) or
  // kInvalidArg (the year does not convert to a calendar time), and kRange for a window that
  // does not fit 32 bits.
  static constexpr int kFail = static_cast<int>(0x80004005u);
  static constexpr int kInvalidArg = static_cast<int>(0x80070057u);
  static constexpr int kRange = 3;

  // The first (second) time as local calendar time in the block's year.
  TimeStampTime ToFirstTime(int year) const;
  TimeStampTime ToSecondTime(int year) const;

  // The fraction of a second of a converted time: QV microseconds, WK nanoseconds.
  int64_t Fraction(const TimeStampTime& t) const;
  // The frame slot (lo, hi) holding the time's fraction at `rate` frames per second; a rate of
  // 0 gives no slot (0, 0).
  void GetFrameWindow(const TimeStampTime& t, uint32_t rate, int32_t& lo, int32_t& hi) const;

 private:
  const uint8_t* m_bytes;
  bool m_wk;
};

// The status word of frame (block, frame) of a QV or WK recording into `word`: -1 when the
// recording is of another family or the frame has no record (word 0), 0 when a record follows,
// 1 when the frame is the last of its block with no record after it. In burst recordings the
// frame is first moved by the block's trigger position (the caller sees the moved frame). For
// recordings with exposure timing below 1000 frames per second bit 8 is kept (or set from the
// next frame's record) only when the second time falls strictly inside the frame's slot.
int GetTimeStampWord(JdIPKVD& reader, int16_t block, int32_t& frame, uint16_t& word);

}  // namespace jd_pkvd_fc
