#pragma once
// The small text forms that the information texts and the superimposition share: frame
// numbers, date-times and signed time offsets.
//
// An offset is written as a sign ('-' for a negative value, '+' otherwise), the magnitude of
// the whole seconds and the magnitude of the remaining microseconds (milliseconds for
// MsOffsetText): -500 us is "-" with 0 seconds and 500 microseconds.

#include <cstdint>
#include <string>

#include "fcdl/GnBlks.h"
#include "fcdl/RecordingTime.h"

namespace fcdl {

std::string FrameNoText(int64_t frame);   // "%+ld"
std::string FrameNoText9(int64_t frame);  // "%+09ld"
std::string NumberText(int64_t value);    // "%ld"
// "yy/mm/dd hh:mm:ss.mmmuuu" (two-digit year).
std::string DateTimeText(const TimeRecord& t);
std::string DateTimeText(const BlockDateTime& t);
// "hh:mm:ss.mmmuuu".
std::string TimeOfDayText(const TimeRecord& t);
std::string OffsetText4(int64_t micros);  // "%c%.4u.%.6u"
std::string OffsetText5(int64_t micros);  // "%c%.5u.%.6u"
std::string OffsetText(int64_t micros);   // "%c%u.%.6u"
std::string MsOffsetText(int64_t millis);  // "%c%.8u.%.3u"

// A block's trigger date-time as a frame-information time record.
TimeRecord ToTimeRecord(const BlockDateTime& t);

}  // namespace fcdl
