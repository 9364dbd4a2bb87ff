#pragma once
// The 12-byte time stamp that the JD, F2, QV and v4 play records keep per block: year (16-bit),
// month, day, one spare byte, hour, minute, second, millisecond (16-bit) and a sub-millisecond
// field (16-bit) whose unit is the family's: 1/840 ms in the JD family, microseconds in the QV
// family. Stored big-endian; held here in host order. The 14-byte exact form replaces the
// sub-millisecond field by a microsecond and a nanosecond.

#include <cstdint>
#include <string>

#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

struct BlockStamp {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t spare = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t fraction = 0;  // sub-millisecond count in the family's unit

  static BlockStamp Load(const SectionRecord& record, size_t offset);
  void Store(SectionRecord& record, size_t offset) const;
  bool IsZero() const {
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0 &&
           millisecond == 0 && fraction == 0;
  }
  bool operator==(const BlockStamp&) const = default;
};

struct ExactStamp {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t spare = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
  uint16_t nanosecond = 0;

  bool operator==(const ExactStamp&) const = default;
};

// Moves a stamp by n frames at `rate` frames per second (negative n moves back), the stamp's
// sub-millisecond field counting 1/`unit` ms. Whole seconds go through the local calendar.
// A date the calendar cannot convert gives the all-zero stamp. With `epochYearRule` (the QV
// family) a stamp in 1970 is converted as 1971 and lowered again, and a count of 0 leaves the
// stamp unchanged. A rate of 0 leaves the stamp unchanged (no duration can be computed).
BlockStamp MoveStampByFrames(const BlockStamp& stamp, int64_t frames, uint32_t rate, int unit,
                             bool epochYearRule = false);

// The exact form of a stamp whose fraction counts 1/840 ms: microsecond × 1000 + nanosecond =
// fraction × 1000000 / 840.
ExactStamp ToExactStamp(const BlockStamp& stamp);
// Rounds the exact form to microseconds: from 500 ns on the microsecond is raised by one and
// carried into the millisecond and second (through the local calendar); the nanosecond stays.
ExactStamp RoundExactStamp(const ExactStamp& stamp);

// Texts of a stamp.
// "%04d/%02d/%02d %02d:%02d:%02d %03d %d"
std::string StampTimeText(const BlockStamp& s);
// "%02d%02d%02d%02d%02d%02d %03d %03d" (year modulo 100)
std::string StampTimeCode(const BlockStamp& s);
// "%04d/%02d/%02d %02d:%02d:%02d %03d %03d"
std::string StampFrameText(const BlockStamp& s);
// The exact forms print microsecond and nanosecond in place of the fraction.
std::string ExactTimeCode(const ExactStamp& s);
std::string ExactFrameText(const ExactStamp& s);

}  // namespace jd_pkvd_fc
