#pragma once
// PkvdFileData: what the recorded-file document's conversion client keeps for each file of an
// open recording: its path, its conversion-server driver and event sink, its block list and
// play-range list, and its state. The record holds the driver without owning it: the client
// that created the driver releases it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/BlockList.h"

namespace platform::com {
class IUnknown;
}

namespace pelmora {

// What a file record reads from its conversion-server driver. Every read may throw (a failed
// server call).
class PkvdFileDriver {
 public:
  virtual ~PkvdFileDriver() = default;
  virtual std::string DrpType() = 0;        // "qv...", "wk...", "voka", "jd..."
  virtual int16_t JdTimeAccuracy() = 0;
  virtual int16_t NumBlocks() = 0;
  virtual int16_t TriggerSelect() = 0;      // 4: burst trigger
  virtual std::string RecMethod() = 0;      // may be empty
  virtual int32_t RecordedBegin() = 0;
  virtual int32_t RecordedEnd() = 0;
  virtual std::string RecordedTime() = 0;   // "yyyy/mm/dd h:m:s ms sub ns"
  virtual std::string RecordedTime_ns() = 0;  // the same to the nanosecond; empty when none
  virtual std::string BlockInfo() = 0;      // empty or "0" when the file has none
  virtual std::string BlockPlayRange() = 0;
};

// The recording time of a file could not be read while its one-block list was made. The text
// is the message shown to the user (string 243 with the time text).
class RecordedTimeError : public std::runtime_error {
 public:
  explicit RecordedTimeError(const std::string& recordedTime);
  const std::string& recordedTime() const { return recordedTime_; }

 private:
  std::string recordedTime_;
};

class PkvdFileData {
 public:
  enum State : int32_t { kNotOpen = -1, kOpen = 0, kCreateFailed = 1 };

  PkvdFileData(PkvdFileDriver* driver = nullptr, platform::com::IUnknown* sink = nullptr,
               uint32_t cookie = 0);
  PkvdFileData(const PkvdFileData&) = default;
  PkvdFileData& operator=(const PkvdFileData&) = default;
  virtual ~PkvdFileData() = default;

  void Reset();
  // 1 for files of the QV, WK and V4 families; otherwise the driver's time accuracy (0 when it
  // cannot be read).
  int GetTimeAccuracy() const;
  int GetTimeMode() const { return GetTimeAccuracy(); }
  // "NORMAL", "BURST", "MULTI" or the recording method the server names; empty without a driver.
  std::string GetRecordModeText() const;
  std::string GetRecordMode() const { return GetRecordModeText(); }
  // Builds `list` from a block text with the driver's record mode and the time accuracy; an
  // empty or "0" text first becomes a one-block text of the recorded frames. 1 when a list was
  // built, 0 without a driver or when the server could not be read. Throws RecordedTimeError
  // when the recording time of a one-block list cannot be read.
  static int ReadBlockList(PkvdFileDriver* driver, int timeAccuracy, std::string blockText,
                           SBILIST& list);
  // The block list a written recording takes: as ReadBlockList, but an empty or "0" text
  // becomes one block over the play frames of the recording, at the recording time to the
  // nanosecond for a WK file that has it (else the recording time).
  static int ReadOutputBlockList(PkvdFileDriver* driver, int timeAccuracy, int32_t firstPlay, int32_t lastPlay,
                                 std::string blockText, SBILIST& list);
  static bool BuildBlockList(PkvdFileDriver* driver, int timeMode, std::string blockText,
                             SBILIST& list) {
    return ReadBlockList(driver, timeMode, std::move(blockText), list) == 1;
  }
  // Reads the block list (BlockInfo) and the play-range list (BlockPlayRange); each list is
  // replaced only when it was built. ReadBlockLists tells whether the play-range list was built
  // (what the reader of unreadable files asks), LoadBlockLists whether the block list was.
  bool ReadBlockLists(int timeAccuracy);
  bool LoadBlockLists(int timeMode);

  std::string path;
  PkvdFileDriver* driver = nullptr;           // not owned
  platform::com::IUnknown* sink = nullptr;    // not owned
  SBILIST blockList;                          // from BlockInfo
  SBILIST playRangeList;                      // from BlockPlayRange
  int32_t state = kNotOpen;
  uint32_t cookie = 0;
  int32_t convertedOnce = 0;

 private:
  struct BuiltLists {
    bool blockList = false;
    bool playRangeList = false;
  };
  BuiltLists ReadBothLists(int timeAccuracy);
};

// The driver's record mode text (see PkvdFileData::GetRecordModeText).
std::string RecordModeText(PkvdFileDriver* driver);

}  // namespace pelmora
