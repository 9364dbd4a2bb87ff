#pragma once
// What a QV camera does for the maintenance utility, put over the V5 stand-in's tables: the
// ORVIK3 remote-control pad that the camera relays (its mode word, version, progress and answers
// to firmware records, with fault switches), a camera mode that stays where it is (a camera that
// never leaves INIT or never becomes READY), and the list of every set the camera received.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testpeers/v6cam/TtCamera.h"

namespace v5cam {

class QvMaintenance {
 public:
  // Installs itself as the camera's relay; build it before the camera starts and keep it while
  // the camera runs.
  explicit QvMaintenance(v6cam::TtCamera& tt);

  // Every L_MODE inquiry answers `mode` and sets of L_MODE change nothing ("" : normal).
  void ForceMode(const std::string& mode);

  // The pad.
  void SetPad(bool attached, const std::string& version = "105", const std::string& mode = "BUSY");
  // Every record is answered with this text instead of "<data bytes> 0" (empty: the usual).
  void SetRecordAnswer(const std::string& answer);
  // A mode the pad never reaches when asked for it ("" : none).
  void SetStuckMode(const std::string& mode);
  // Data bytes the progress grows by at each poll.
  void SetProgressStep(int bytes);
  // Called (on the camera's thread, without the lock) after each record the pad took.
  void OnRecord(std::function<void(int count)> callback);
  // Called after each set of the pad mode, with the mode asked for.
  void OnModeSet(std::function<void(const std::string& mode)> callback);

  std::string PadMode() const;
  int RecordsReceived() const;
  // The modes asked for, in order.
  std::vector<std::string> ModeRequests() const;
  // Every set the camera received: command name and its parameters joined by blanks.
  std::vector<std::pair<std::string, std::string>> Sets() const;
  std::vector<std::string> SetNames() const;

 private:
  bool Answer(const std::string& name, char type, const std::vector<std::string>& params,
              std::vector<std::string>& reply);

  mutable std::mutex lock_;
  std::string forcedMode_;
  bool padAttached_ = true;
  std::string padVersion_ = "105";
  std::string padMode_ = "BUSY";
  std::string stuckMode_;
  std::string recordAnswer_;
  std::string lastAnswer_;
  int progressStep_ = 1 << 20;
  long loaded_ = 0;
  long progress_ = 0;
  int records_ = 0;
  std::vector<std::string> modeRequests_;
  std::vector<std::pair<std::string, std::string>> sets_;
  std::function<void(int)> onRecord_;
  std::function<void(const std::string&)> onModeSet_;
  v6cam::TtCamera& tt_;
};

// Data bytes of an S-record line (S0 to S3; 0 for anything else).
int RecordDataBytes(const std::string& line);

}  // namespace v5cam
