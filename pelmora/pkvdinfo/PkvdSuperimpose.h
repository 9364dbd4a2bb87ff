#pragma once
// The texts a recorded-file document superimposes on a frame: the frame counter or frame time,
// camera identification, scene, trigger mode, file name, serial number, frame rate, shutter or
// exposure (or the image-intensifier gate), model, comment, trigger time and the time-stamp
// event flags. Built from the conversion server's properties and the document's lists; the
// document hands them to its superimposed items, which draw them.

#include <cstdint>
#include <set>
#include <string>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/datetime.h"
#include "pelmora/pkvdinfo/PkvdInfoDocument.h"

namespace pelmora {

struct PkvdSuperimposeTexts {
  struct Flag {
    std::string text;
    bool shown = false;
  };

  std::string frameLabel;
  std::string frameValue;
  std::string secondValue;
  std::string cameraId;
  std::string scene;
  std::string triggerMode;
  std::string fileName;
  std::string serial;
  std::string frameRate;
  std::string shutter;
  std::string exposure;
  // With an image intensifier the gate takes the exposure's place.
  std::string gate;
  bool showGate = false;
  std::string model;
  std::string comment;
  std::string triggerTime;
  int fontSize = 0;
  // The position is an event frame, and whether event marks are displayed at all.
  bool eventMark = false;
  bool eventDisplay = false;
  // Time-stamp status: IRIG lock, bits 2 to 5, event.
  Flag irig, bit2, bit3, bit4, bit5, event;
  int32_t width = 0;
  int32_t height = 0;
};

// The document's and the application's settings the texts follow.
struct PkvdSuperimposeSettings {
  int superimposeType = 0;      // 0 none, 1 frame number, 2 all, 3 custom
  int customEventSwitch = 0;    // the custom superimpose's switch 4
  int showEventMarks = 0;       // event marks shown without superimposing
  int fontSizeType = 0;         // 0 small, 1 middle, 2 large
  int frameNumberType = 0;      // 0 frame number, 1 relative s, 2 absolute time, 3 relative ms
  bool highResolution = false;  // longer time texts (tenths of a microsecond)
  bool irigLockEvent2 = false;
  bool eventDebug = false;
  bool relativeTimeFromTriggers = false;
  std::string baseName;
  std::set<FramePos> eventMarks;
  int32_t conversionFrameRate = 0;  // the rate of a conversion in progress
  int32_t frameRateLimit = 0;
  bool cutOut = false;
  int32_t cutOutWidth = 0, cutOutHeight = 0;
  int32_t displayWidth = 0, displayHeight = 0;
};

class PkvdSuperimposeBuilder {
 public:
  PkvdSuperimposeBuilder(PkvdInfoDocument& document, const PkvdSuperimposeSettings& settings);

  // Every item for a position; with `timesOnly` (and not converting) only the frame counter,
  // the exposure and the event flags.
  bool UpdateSuperimposeContent(const FramePos& pos, bool converting, bool timesOnly, PkvdSuperimposeTexts& out);
  // The frame counter ("Frame" or "Time" and its value), the event flags and the trigger time.
  void BuildFrameCounterText(const FramePos& pos, const SBILIST& list, int32_t frameRate, PkvdSuperimposeTexts& out);
  // The exposure of the frame when the recording shows a per-frame exposure; false otherwise.
  bool UpdateExposureItem(const FramePos& pos, PkvdSuperimposeTexts& out);
  void UpdateEventFlags(const FramePos& pos, bool eventMark, PkvdSuperimposeTexts& out);

  // The start, middle and end times of a frame's exposure in a date-time layout; false when
  // they cannot be read.
  bool GetFrameDateTimes(int16_t block, int32_t frame, AbsTime& start, AbsTime& middle, AbsTime& end, int layout);
  // The frame's time from the trigger (the trigger-time list's entry of the block, or the time
  // of the trigger block's frame 0); false when a time cannot be read.
  bool GetRelativeTime(int16_t block, int32_t frame, int16_t triggerBlock, const SBILIST& list, int32_t frameRate,
                       TimeOffset& result, bool fromTriggerList, int layout);
  bool GetExposureDuration(int16_t block, int32_t frame, TimeOffset& result);

 private:
  std::string TriggerModeText();
  std::string ShutterItemText(bool limitedConversion);
  bool IsQvOrWk() const;

  PkvdInfoDocument& document_;
  CPkvdFcClient& client_;
  const PkvdSuperimposeSettings& settings_;
};

}  // namespace pelmora
