#pragma once
// AutoSeqLog: the text log of the automatic record loop. One file per program run,
// "<data root>/AutoSeqLog/<YYYYMMDDhhmmss>.Log"; every line is appended with its own open and
// close, so another program may read or copy the log while the loop runs. Lines pass a write
// gate: nothing while one-shot control runs, nothing once the main frame exists and the
// control bar's automatic-sequence flag is off.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

// What the log asks of the program; a missing hook counts as "no" (the clock: the system's).
struct AutoSeqLogHooks {
  std::function<bool()> oneShotRunning;      // the application's one-shot control flag
  std::function<bool()> mainFrameExists;     // the main frame has been made
  std::function<bool()> barAutoSequence;     // the control bar's automatic-sequence flag
  std::function<ulvo::LocalTime()> now;      // local time of the stamps and the file name
};

class AutoSeqLog {
 public:
  explicit AutoSeqLog(AutoSeqLogHooks hooks = {});

  // Names the file under the data root (which must be an existing folder) and creates it
  // without truncating; 1 when the file could be created. The name is kept for later lines.
  int Open(const std::string& dataRoot);
  // The header block: start date, one block per camera (items 0, 1, 2, 3, 4, 7 of each
  // connection entry; a missing item is empty) and a line of 37 dashes.
  void WriteHeader(const std::vector<std::vector<std::string>>& cameras);
  void WriteStartCount(uint64_t run, uint64_t total);
  void WriteEnd();
  // Step types 3 to 8; other types write nothing.
  void WriteStep(int type, bool ok);
  void WriteModeChanged(const std::string& deviceType, const std::string& cameraNumber,
                        const std::string& cid, const std::string& nickname, const std::string& state);
  void WriteCameraMessage(const std::string& deviceType, const std::string& cid,
                          const std::string& displayName, const std::string& message);
  void WriteLine(const std::string& text, bool addBreak);
  void Close();

  // The same lines under the names the camera frames and the control bar use.
  void LogModeChange(const std::string& deviceType, const std::string& cameraNumber, const std::string& cid,
                     const std::string& nickname, const std::string& state) {
    WriteModeChanged(deviceType, cameraNumber, cid, nickname, state);
  }
  void WriteEntry(const std::string& deviceType, const std::string& cid, const std::string& displayName,
                  const std::string& message) {
    WriteCameraMessage(deviceType, cid, displayName, message);
  }
  void WriteDocLine(const std::string& deviceType, const std::string& cid, const std::string& displayName,
                    const std::string& message) {
    WriteCameraMessage(deviceType, cid, displayName, message);
  }

  const std::string& Path() const { return path_; }
  // "%4d%02d%02d%02d%02d%02d" of the hooks' clock.
  std::string TimeStamp() const;

  // The code of a mode-change line: READY 3, VIEW 4, ARM 5, REC 6, WAIT 7, anything else 0.
  static int ModeCode(const std::string& state);

 private:
  bool OpenForAppend();
  bool Gate() const;

  AutoSeqLogHooks hooks_;
  std::ofstream file_;
  std::string path_;
};

// Creates every missing folder of a '/'-separated path, part by part; 1 when each missing
// folder could be made (or none was missing), 0 for an empty path or at the first failure.
int CreateFolderPath(const std::string& path);

}  // namespace pelmora
