#pragma once
// Frame numbers of a recording turned into times and texts and back, using the recording's
// block list and frame rate (integer frames per second).
//
// Frame numbers count from frame 0 of a block, the T0 frame. In a burst list the frames of all
// blocks form one time line measured from the first block's T0 time, each block placed by its
// offset from the first block; other lists measure each block from its own T0 frame.

#include <cstdint>
#include <string>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/TriggerTimes.h"
#include "common/datetime.h"

namespace pelmora {

// Seconds of an offset, read back from its nanosecond text and moved 1e-11 (as a float)
// away from zero so that a later truncation lands on the intended frame.
double OffsetToSeconds(const TimeOffset& offset);
double FrameToSeconds(int rate, int32_t frame);
// Seconds to a tenth of a microsecond; 0 without a rate.
double FrameToSecondsTenthMicro(int rate, int32_t frame);
double FrameToSecondsInList(const SBILIST& list, int rate, int32_t frame);
// The frame at a time; with no rate the seconds truncated.
int32_t SecondsToFrame(const SBILIST& list, int rate, double seconds);

// The same conversions under the names the conversion dialogs and the parameter handlers use
// (BlockFrameToTime's third argument is always 0 and is not read).
inline double BlockFrameToSeconds(const SBILIST& list, int rate, int32_t frame) {
  return FrameToSecondsInList(list, rate, frame);
}
inline double BlockFrameToTime(const SBILIST& list, int rate, int /*reserved*/, int32_t frame) {
  return FrameToSecondsInList(list, rate, frame);
}
inline double RateFrameToTime(int rate, int32_t frame) { return FrameToSeconds(rate, frame); }
inline int32_t BlockSecondsToFrame(const SBILIST& list, int rate, double seconds) {
  return SecondsToFrame(list, rate, seconds);
}
inline int32_t BlockTimeToFrame(const SBILIST& list, int rate, double seconds) {
  return SecondsToFrame(list, rate, seconds);
}
inline int32_t TimeToFrameNo(const SBILIST& list, int rate, double seconds) {
  return SecondsToFrame(list, rate, seconds);
}

std::string FormatFrameOffset(const SBILIST& list, int rate, int number, int32_t frame,
                              int layout);
void FormatRelativeTime(int rate, const FramePos& pos, const SBILIST& list, std::string& out);
// The absolute time of the block's trigger frame; false when the list does not have the block.
bool FormatTriggerTime(const SBILIST& list, int rate, int number, std::string& out, int layout);
// The trigger time of a block: the trigger-time list's entry when it has one, else the block's
// T0 time (burst lists) or the time of its trigger frame.
void GetTriggerTime(int rate, const SBILIST& list, const TriggerTimeList& triggers,
                    const SBIITEM& record, int number, AbsTime& time, std::string& text);
// The trigger time of the first block; false (nothing written) for a list without records.
bool GetFirstTriggerTime(int rate, const SBILIST& list, const TriggerTimeList& triggers,
                         AbsTime& time, std::string& text);
// Frame numbers of recordings with a variable frame rate: frames before 0 and from the limit
// on are stretched by the factor.
int64_t StretchFrameNumber(int64_t frame, int64_t factor, int64_t limit);

int GetBlockCountForDisplay(const SBILIST& list);
bool GetDownloadBounds(const SBILIST& list, int32_t& minStart, int32_t& maxEnd);
bool GetDownloadPositions(const SBILIST& list, FramePos& first, FramePos& last);
bool GetRecordedPositions(const SBILIST& list, FramePos& first, FramePos& last);
bool GetBlockFrameRange(const SBILIST& list, int number, int32_t& start, int32_t& end);
bool GetBlockDownloadRange(const SBILIST& list, int number, int32_t& start, int32_t& end);

}  // namespace pelmora
