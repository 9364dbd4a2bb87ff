#pragma once
// The controller's command layer: every request is tried up to three times and written to the
// command log as a ">> send" line and a "<< result" line with the time taken and the first
// answer bytes; commands are named from the table "v4cmd.csv" beside the controller. While a
// request waits for the camera, the camera data's lock is let go; the answer is handed back with
// the lock taken again.

#include <atomic>
#include <memory>
#include <string>

#include "telgar/client/V4Remote.h"
#include "ulvolib/Utility/C2DVector.h"
#include "voka_ctrl/CamDataLock.h"
#include "voka_ctrl/VokaLog.h"

namespace voka_ctrl {

inline constexpr char kCommandTableFile[] = "v4cmd.csv";

class CV4Remote2 : public telgar::client::CV4Remote {
 public:
  static constexpr int kAttempts = 3;
  static constexpr int kLoggedDataBytes = 4;

  // Also reads the command-name table from the controller's folder (throws
  // C2DVector::FileException when it cannot be read).
  CV4Remote2(CCamDataLock& dataLock, std::string clsid = telgar::client::kControllerClsid);
  ~CV4Remote2() override;

  int RequestCommand(int id, int rw, uint32_t value, char** data, int* len) override;

  // What a request answers once requests were given up: nothing is sent.
  static constexpr int kGivenUp = -5;
  // Gives up every later request, the attempts left of the one under way and its wait (any
  // thread): the controller ends while its camera does not answer.
  void GiveUpRequests();

  // Creates the command log of the node (once) and opens it in `folder` (empty: its default).
  void OpenCommandLog(const std::string& nodeText, const std::string& folder);
  void close_cmd_log();
  // The owner's error log (not written here).
  void SetErrorLog(CVokaErrLog* log) { errLog_ = log; }
  CVokaCmdLog* CommandLog() { return cmdLog_.get(); }

  // The first row of the name table whose first cell, read as a decimal number, is `id`; -1.
  int CommandRow(int id) const;
  const std::string& CommandTablePath() const { return tablePath_; }

 private:
  void Log(const std::string& line);

  std::unique_ptr<CVokaCmdLog> cmdLog_;
  CCamDataLock& dataLock_;
  CVokaErrLog* errLog_ = nullptr;
  std::string tablePath_;
  ulvo::C2DVector v4cmdcsv_;
  std::atomic<bool> givenUp_{false};
};

}  // namespace voka_ctrl
