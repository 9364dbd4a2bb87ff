#pragma once
// The time-information export: the frame numbers and times of the important frames of a
// recording as comma-separated text. A single-block recording gets its range ends, trigger
// frame, T0 frame and event frames; a burst or multi-trigger recording one line per block.
// Times come from the recording's own time stamps where the recorded-file document has them,
// otherwise from the block list and the frame rate.

#include <cstdint>
#include <string>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/TriggerTimes.h"

namespace pelmora {

// What the export reads of the recorded-file document that owns the recording.
class RecordingStamps {
 public:
  static constexpr int kRecordedFileDocType = 7;

  virtual ~RecordingStamps() = default;
  // Only a recorded-file document (type 7) supplies stamps; any other counts as none.
  virtual int GetDocType() const = 0;
  virtual bool HasTimeStamps() const = 0;
  // The stamp text of a frame ("yyyy/mm/dd h:m:s ms sub ns"); true when it is usable. The
  // text is written even when it is not.
  virtual bool GetFrameTime2Str(int block, int32_t frame, std::string& text) const = 0;
  // The recording's frame mapping for a variable frame rate (the frame itself otherwise).
  virtual int64_t MapFrame(int32_t frame) const = 0;
  // Burst recordings: the (block, frame) position of a time-line frame.
  virtual FramePos TimeLinePosition(int32_t frame) const = 0;
  // Unit of the sub-millisecond number in the stamp texts: 1 microseconds, 0 ticks.
  virtual int SubMillisecondUnit() const = 0;
};

struct TimeInfoRequest {
  int rate = 0;                  // frames per second
  std::string eventText;         // event frames separated by blanks
  const SBILIST* blocks = nullptr;
  bool stampsOnly = false;       // times only from the recording's stamps, dashes elsewhere
  const TriggerTimeList* triggerTimes = nullptr;  // null: an empty list
  const TriggerTimeList* eventTimes = nullptr;    // null: an empty list
  int useRange = 0;              // 1: the download range of the blocks, else the recorded one
  bool normalMode = true;        // a recording without events
  bool triggerReference = false; // relative times from the trigger time instead of T0
  const RecordingStamps* document = nullptr;
  int32_t rangeStart = 0;        // the user's current range (burst recordings, useRange 1)
  int32_t rangeEnd = 0;
};

// Replaces output with the export text; false, output untouched, when the list has no
// blocks. An invalid T0 time in the list raises AbsTime::Invalid_arg (output untouched).
bool ExportTimeInfo(const TimeInfoRequest& request, std::string& output);

}  // namespace pelmora
