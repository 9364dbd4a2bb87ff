#pragma once
// The controller's worker: CVokaHndl, the handler its thread runs. It owns the message queue,
// the wait set (queue event, stop event), the camera data, the parameter slots, the worker's
// logs and the fourteen states of the camera state machine (VokaState.h).
//
// The worker wakes for every posted message and, when nothing arrives within MQTimer
// milliseconds, dispatches a tick on which the states poll the camera's status word. Every
// message is answered with CommandEnd(code, status, 0) where the id has a completion code;
// failures are written to the object's error log and classified into DrpError and CommandEnd.
//
// Threads: the queue and the parameter slots are shared with the client's thread (posts and
// Set); the camera data is read by the client's Get under CV4CamData::Lock(), which the worker
// takes around every dispatch and lets go while a request waits for the camera, so a Get never
// waits for the camera. Everything else is the worker's alone: the logs of a connection
// are opened by the worker when it takes the Connect and closed when it has handled the
// Disconnect, so no log is closed while the worker may still write to it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "telgar/client/TelgarDll.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "ulvolib/Utility/ulvoException.h"
#include "voka_ctrl/CamData.h"
#include "voka_ctrl/ParamTable.h"
#include "voka_ctrl/VokaLog.h"
#include "voka_ctrl/VokaMsg.h"
#include "voka_ctrl/VokaOwner.h"

namespace voka_ctrl {

class CVokaState;

// Message ids of the worker queue.
namespace Msg {
inline constexpr int32_t kTick = 1, kView = 2, kArm = 3, kRec = 4, kLPlay = 5, kSave = 6, kStop = 7;
inline constexpr int32_t kBlackStep = 14, kRawStep = 15, kReady = 16, kWhiteBalance = 20, kBlackBalance = 21;
inline constexpr int32_t kConnect = 1001, kSetParameter = 1005, kLiveStart = 1017, kLiveStop = 1020,
                         kDisconnect = 1022;
}  // namespace Msg

// Keys the state handlers return to select a transition (never posted).
namespace Key {
inline constexpr int32_t kToReady = 8, kToView = 9, kArmed = 10, kRecording = 11, kPlaying = 12,
                         kRecordingEnded = 17, kSaveEnded = 18, kBlackDone = 19, kConnected = 1002,
                         kSaveStarted = 1012, kError = 1024;
}  // namespace Key

// CommandEnd statuses.
namespace CmdStatus {
inline constexpr int32_t kOk = 0, kNotConnected = 3, kRemote = 5, kUtility = 8, kOther = 9, kNotSupported = 10,
                         kIllegal = 11, kWrite = 12, kDiskSpace = 20, kMode = 23, kBlockAlloc = 25;
}  // namespace CmdStatus

// Completion codes of CommandEnd besides the parameter ids.
namespace CmdCode {
inline constexpr int32_t kNone = -1, kMode = 1502, kLiveStart = 5002, kLiveStop = 5003, kSave = 5004,
                         kSaveStop = 5006;
}  // namespace CmdCode

// DrpError of an ulvoException: type 1 and its error number; with a system error code, that code,
// of type 2 below 0x1000000 (negative codes included) and type 1 from there on.
struct DrpCode {
  int32_t type;
  int32_t code;
};
DrpCode DrpCodeOf(const ulvo::ulvoException& e);

class CVokaMsgQ : public ulvo::MessageQueue<CVokaMsg> {
 public:
  explicit CVokaMsgQ(const char* name) : MessageQueue(name, 0) {}
};

class CVokaHndl : public ulvo::MyThreadHandler, public CVokaParamHost {
 public:
  class StIdle;
  class StReady;
  class StView;
  class StArmBusy;
  class StArm;
  class StRec;
  class StPlay;
  class StSave;
  class StSaveBlk;
  class StSaveRaw;
  class StError;
  class StWB;
  class StBB;
  class StWB2;
  class StBB2;

  static constexpr char kName[] = "voka";
  static constexpr int32_t kPriority = 5;
  static constexpr uint32_t kDefaultMQTimerMs = 50;
  static constexpr uint32_t kDefaultRecendTimerMs = 5000;
  static constexpr char kMQTimerValue[] = "MQTimer";
  static constexpr char kRecendTimerValue[] = "RecendTimer";

  // Reads MQTimer and RecendTimer (RegError when HKLM "SOFTWARE\VEY\ZELO_V5" is missing) and
  // loads the telegram library through the camera data (TelgarException, RegError,
  // C2DVector::FileException).
  explicit CVokaHndl(CVokaOwner& owner, std::string clsid = telgar::client::kControllerClsid);
  ~CVokaHndl() override;
  CVokaHndl(const CVokaHndl&) = delete;
  CVokaHndl& operator=(const CVokaHndl&) = delete;

  uint32_t Run() override { return ThreadHandlerProc(); }
  // The worker loop; returns 0 once the stop event was seen.
  uint32_t ThreadHandlerProc();
  // Asks the worker to end; StopFlag() turns true when it has seen the request.
  void SignalStop() { stopEvent_.Set(); }
  bool StopFlag() const { return stop_.load(); }

  // Posts a message (priority 5, signalled). Any thread.
  void Post(int32_t id, CVokaParam* slot = nullptr);
  // A free parameter slot, or null when all 32 are in use. The client's thread.
  CVokaParam* AcquireSlot() { return params_.Acquire(); }

  // Texts the client's thread hands over: the connection's device and node texts with the
  // object's error log (taken by the worker when it handles the Connect), the log folder and
  // the save file name.
  void SetConnectTexts(const std::string& device, const std::string& node, std::shared_ptr<CVokaErrLog> errLog);
  void SetLogFolder(const std::string& folder);
  void SetSaveFileName(const std::string& name);
  std::string SaveFileName() const;

  // The worker's action and command logs of the connection, opened in the log folder; the
  // worker's error log becomes the one handed over with the connect texts.
  void OpenLogs();
  void close_logs();

  // The CommandEnd code of a message: 1502 for 2, 3, 4, 5 and 7, 5004 for 6, the parameter id
  // for 1005, 5002 for 1017, 5003 for 1020; -1 (no CommandEnd) for every other id.
  static int32_t CommandEndCode(int32_t id, int32_t paramId);
  // DrpError(type, code) when the message is a Save (6); nothing for other ids.
  void ReportError(int32_t id, int32_t type, int32_t code);

  CV4CamData& Data() { return *camData_; }
  CVokaOwner& Owner() { return owner_; }
  uint32_t MQTimer() const { return mqTimer_; }
  uint32_t RecendTimer() const { return recendTimer_; }
  CVokaState* Current() const { return current_.load(); }
  size_t SlotsInUse() const { return params_.InUse(); }

  // The worker's failures: to the error log (when there is one) and the debug output.
  void LogError(const ulvo::ulvoException& e);
  void LogUnclassified(const char* what, const char* file, int line);

  // CVokaParamHost: what the parameter rows reach.
  CV4ParamData& ParamData() override { return *camData_; }
  CCameraWriter& Camera() override { return *camData_; }
  std::string StateName() const override;
  void PostMessage(int messageId) override { Post(messageId); }
  void ParameterChanged(int id, const std::string& text) override;

 private:
  void ProcessQueue();
  void ProcessMessage(const CVokaMsg& message);
  void Tick();
  void ReleaseErrorLog();
  void Fail(int32_t id, const ulvo::ulvoException* e, DrpCode drp, int32_t code, int32_t status);
  void CreateStates();

  const char* name_ = kName;
  CVokaMsgQ queue_{kName};
  ulvo::CWaitObjects waits_;
  std::atomic<bool> stop_{false};
  uint32_t mqTimer_ = kDefaultMQTimerMs;
  ulvo::Event stopEvent_{0};
  std::unique_ptr<CVokaActLog> actLog_;
  std::atomic<CVokaState*> current_{nullptr};
  CVokaOwner& owner_;
  std::unique_ptr<CV4CamData> camData_;
  uint32_t recendTimer_ = kDefaultRecendTimerMs;
  CVokaParamBuffer params_;

  mutable std::mutex textLock_;  // the texts below, written by the client's thread
  std::string saveFileName_;
  std::string logFolder_;
  std::string nodeText_;
  std::string deviceText_;
  std::shared_ptr<CVokaErrLog> pendingErrLog_;

  std::shared_ptr<CVokaErrLog> errLog_;  // the worker's reference, from Connect to Disconnect
  // The play position a black balance started from (one per controller).
  uint16_t savedPlayPosition_ = 0;

  std::vector<std::unique_ptr<CVokaState>> states_;
};

// The worker thread of one controller object: the handler and the thread that runs it.
class CVokaThrd {
 public:
  static constexpr uint32_t kStopPollMs = 5;
  static constexpr uint32_t kDisconnectWaitMs = 100;
  // How long the end waits for the worker to finish what it serves before the camera's requests
  // are given up and the one under way is abandoned.
  static constexpr uint32_t kStopGraceMs = 2000;

  // Builds the handler and starts its thread.
  explicit CVokaThrd(CVokaOwner& owner, std::string clsid = telgar::client::kControllerClsid);
  // Stops the worker and waits for its thread to end.
  ~CVokaThrd();
  CVokaThrd(const CVokaThrd&) = delete;
  CVokaThrd& operator=(const CVokaThrd&) = delete;

  void Connect(const std::string& device, const std::string& node, std::shared_ptr<CVokaErrLog> errLog);
  void Disconnect();
  void View() { handler_.Post(Msg::kView); }
  void Arm() { handler_.Post(Msg::kArm); }
  void Rec() { handler_.Post(Msg::kRec); }
  void LPlay() { handler_.Post(Msg::kLPlay); }
  void Stop() { handler_.Post(Msg::kStop); }
  void Save(const std::string& fileName);
  // ulvoException "Voka ringbuffer empty." when all 32 slots are in use; nothing is posted.
  void Set(int16_t id, const std::string& text);
  // The parameter's text, read on the caller's thread (VokaParamNotSupport and the table's
  // other failures pass to the caller).
  std::string GetParameter(int16_t id);
  void SetIpAddress(const std::string& address);
  std::string GetIpAddress();
  void SetLive() { handler_.Data().live = true; }
  void ClearLive() { handler_.Data().live = false; }
  void SetLogFolder(const std::string& folder) { handler_.SetLogFolder(folder); }
  bool IsConnected() { return handler_.Data().IsConnected(); }

  CVokaHndl& Handler() { return handler_; }

 private:
  CVokaHndl handler_;
  std::unique_ptr<ulvo::MyThread> thread_;
};

}  // namespace voka_ctrl
