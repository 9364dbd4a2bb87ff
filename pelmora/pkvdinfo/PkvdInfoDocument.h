#pragma once
// What the recording information (property texts, time tables and conversion information) asks
// of the recorded-file document: its conversion-server client, the family of the recording, its
// block and time lists and a few texts the document derives from the server. The document
// hands out an object of this kind for the time one text is built; tests implement it over a
// recording of their own.
//
// Failures of the server travel as the client lets them: ulvo::ulvoException for the server's
// own errors, platform::com::ComException for a failed call.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/TriggerTimes.h"

namespace pelmora {

class CPkvdFcClient;

// The camera family of a recording, as the document tells it from the device type.
enum class PkvdFamily {
  kNone,
  kTx893,  // "qva0"
  kJd,     // "jd..." and "jh..."
  kQv,     // "qv..."
  kV4,     // "voka"
  kWk,     // "wk..."
};

class PkvdInfoDocument {
 public:
  virtual ~PkvdInfoDocument() = default;

  // The conversion-server client; never null while a text is built.
  virtual CPkvdFcClient& GetClient() = 0;
  virtual PkvdFamily GetFamily() = 0;
  // Files of the older recorders ("vi", "ZR2").
  virtual bool IsOlderRecorderFile() = 0;

  // --- flags of the time texts ---
  // Sub-millisecond unit of the block and time texts (1: microseconds).
  virtual int GetTimeAccuracyFlag() = 0;
  // The same for the event-time list.
  virtual int GetEventTimeFlag() = 0;
  // 1: relative times count from the trigger time.
  virtual int GetTimeOrigin() = 0;
  // Whether frame times can be computed at all (the recording has a frame rate).
  virtual bool HasTimeBase() = 0;
  virtual bool HasTimeStamps() = 0;
  // JD time accuracy: false when it cannot be read; setting it rebuilds the document's lists.
  virtual bool GetTimeAccuracy(int& flag) = 0;
  virtual bool SetTimeAccuracy(int value) = 0;

  // --- blocks, positions and trigger frames ---
  // The document's block list (the merged list of the recording, with the ranges the user set).
  virtual SBILIST GetBlockList() = 0;
  // The blocks as recorded.
  virtual SBILIST GetSceneList() = 0;
  // The "BlockInfo:" value of the document's information parsed with the list's kind.
  virtual SBILIST BuildSceneList() = 0;
  // The server's block text as the document keeps it.
  virtual std::string GetBlockInfoText() = 0;
  virtual bool HasTriggerFrames() = 0;
  // 1 with the block's trigger frame; 0 when it cannot be read.
  virtual int GetBlockTriggerFrame(int16_t block, int32_t& frame) = 0;
  virtual std::vector<int32_t> GetTriggerFrameVector() = 0;
  virtual FramePos GetCurrentPos() = 0;
  // First and last position of the document's current range.
  virtual FramePos GetRangeBegin() = 0;
  virtual FramePos GetRangeEnd() = 0;
  // Block and in-block frame of a frame number of the merged recording.
  virtual FramePos GetFramePosOfIndex(int32_t index) = 0;
  // A frame number as a count of frame periods (variable frame rates map it).
  virtual int32_t FrameToPeriods(int32_t frame) = 0;

  // --- time lists and texts ---
  virtual TriggerTimeTable GetTrigTimeList() = 0;
  virtual TriggerTimeTable GetEventTimeList() = 0;
  // True when the frame carries a time stamp; `text` receives it.
  virtual bool GetFrameTime2Str(int16_t block, int32_t frame, std::string& text) = 0;
  // The start time of a block in a date-time layout; empty when the block does not exist.
  virtual std::string GetBlockTimeText(int block, int layout) = 0;
  virtual std::string GetTriggerTimeListText() = 0;
  virtual std::string GetTriggerTimeListNsText() = 0;
  virtual std::string GetRecTimeText() = 0;
  // "NORMAL", "LINEAR", "CUSTOM" or "TABLE"; empty otherwise.
  virtual std::string GetLutName() = 0;
  // A shutter text ("OPEN", "CUSTOM", "1.5k" ...) as microseconds at the frame rate.
  virtual std::string GetExposureMicroseconds(const std::string& shutter, int32_t frameRate) = 0;
  virtual std::string GetAutoExposureText() = 0;

  // --- conversion ---
  virtual int32_t GetConvFrameRate() = 0;
  virtual std::string GetConvBlockInfoText(const SBILIST& list) = 0;
  virtual std::string GetVideoCodecName() = 0;
  virtual std::string GetShutterText() = 0;
  // The frame count of a file cut inside its frames: the whole frames it holds and the frames
  // its header names, in the program's language.
  virtual std::string GetCutShortFramesText(long frames, long inHeader) = 0;
};

}  // namespace pelmora
