#pragma once
// The camera command layer: the V3 camera control (CZeloAx3, the shared wrapper that calls the
// control's members by dispatch id) with blocking commands on top (CZeloCtl).
//
// The control's calls return at once; a command is finished when the control later fires its
// completion. CZeloCtl waits for it: one awaited command at a time (the awaited id: 1028 for
// the mode commands, 8000 for the inquiry of all parameters, the FuncID for inquiries and
// writes), one completion slot per awaited node (slot 0 aborts the wait; a command on one node
// completes through slot 1, a command on node 0 awaits ConnectionRegSize nodes in slots 1 to
// n), statuses 0, 3 and 19 counting as success, a limit of 30 s (600 s for the inquiry of all
// parameters), and the user interface kept running while it waits
// (ulvo::WaitPumpingMessages). A second command while one is awaited is refused (0).
//
// The control fires its events on its own thread: OnCommandEnd, IsStatusOk and IsNodeActive
// may be called there and only store, signal and read under the object's lock. Everything else
// runs on the user-interface thread.
//
// A wrapper destroyed by a handler while one of its waits runs ends that wait with failure: the
// wait touches nothing of the wrapper once it is gone.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/ZeloAx3Wrap.h"
#include "ulvolib/Utility/Handle.h"
#include "ulvolib/Utility/ulvoException.h"

namespace difalo {

// The V3 camera control's wrapper: one thin call per member, by dispatch id; no state of its
// own.
class CZeloAx3 : public pelmora::CZeloAx3 {};

// A typed read the control refused: "GetLong(%d , %ld)\n" and the like.
class CZeloReadError : public ulvo::ulvoException {
 public:
  CZeloReadError(const char* file, int line, std::string text) : ulvo::ulvoException(file, line, 0, 0, std::move(text)) {}
};

// Camera parameters (FuncIDs) and completion ids the program uses.
namespace func {
inline constexpr int32_t kConnected = 1004;     // boolean
inline constexpr int32_t kMemoryTotal = 1026;   // long, MB
inline constexpr int32_t kHubInfo = 1027;       // text
inline constexpr int32_t kMode = 1028;          // long
inline constexpr int32_t kRetryCounter = 1082;  // long
inline constexpr int32_t kNoPicture = 3021;     // boolean
inline constexpr int32_t kTriggerMode = 3024;   // short
inline constexpr int32_t kFrameSize = 3030;     // text "WxH"
inline constexpr int32_t kPlayRange = 3037;     // range
inline constexpr int32_t kBlockRange = 3038;    // range
inline constexpr int32_t kBlockList = 3039;     // text "count/..."
inline constexpr int32_t kCurrentBlock = 3044;  // long
inline constexpr int32_t kInqAllId = 8000;      // completion id of InqAll2
}  // namespace func

// Camera modes.
enum CameraMode : int32_t { kModeReady = 3, kModeView = 5, kModeArm = 6, kModeRec = 7 };

class CZeloCtl : public CZeloAx3 {
 public:
  static constexpr int32_t kCommandTimeoutMs = 30000;
  static constexpr int32_t kInqAllTimeoutMs = 600000;
  // The wait wakes at least this often to look at its limit.
  static constexpr uint32_t kWakeIntervalMs = 500;
  using TickSource = std::function<uint32_t()>;

  CZeloCtl();
  ~CZeloCtl() override;

  // True while a CZeloCtl exists in the process.
  static bool IsAlive();

  // Typed reads, no wait. A refused read raises CZeloReadError; GetString gives an empty text.
  using CZeloAx3::GetBoolean;
  using CZeloAx3::GetLong;
  using CZeloAx3::GetShort;
  using CZeloAx3::GetString;
  int32_t GetLong(int16_t node, int32_t functionId);
  int16_t GetShort(int16_t node, int32_t functionId);
  bool GetBoolean(int16_t node, int32_t functionId);
  std::string GetString(int16_t node, int32_t functionId);

  // Writes that wait; 0 at once for an inactive node or while another command is awaited.
  // SetLongAndWait lets an error of the control call pass (after ending the command).
  int SetLongAndWait(int16_t node, int32_t functionId, int32_t value);
  int SetShortAndWait(int16_t node, int32_t functionId, int16_t value);
  int SetStringAndWait(int16_t node, int32_t functionId, const std::string& value);
  int SetBooleanAndWait(int16_t node, int32_t functionId, bool value);
  int SetRangeAndWait(int16_t node, int32_t functionId, int32_t begin, int32_t end);
  // Mode commands and the download (node 0: every node); 0 when refused or failed.
  int StopAndWait(int16_t node);
  int ViewAndWait(int16_t node);
  int ArmAndWait(int16_t node);
  int RecAndWait(int16_t node);
  int SaveAndWait(int16_t node, const std::string& file);
  int InquiryAndWait(int16_t node, int32_t functionId);
  int InqAllAndWait(int16_t node);

  // Node states: the last connection status of each node (3 when never reported).
  bool IsNodeActive(int16_t node);
  void SetNodeState(int16_t node, int32_t state);
  std::vector<int32_t> NodeStates();

  // A completion event of the control.
  void OnCommandEnd(int16_t node, int32_t commandId, int32_t status);
  // Ends a pending wait with failure.
  void SignalAbort();
  // 0, 3 and 19 succeed; another status becomes the last error.
  bool IsStatusOk(int32_t status);
  bool AllStatusesOk();
  int16_t LastError() const { return lastError_.load(); }
  int32_t AwaitedId() const { return awaitedId_.load(); }
  int SlotCount();

  int32_t CommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(int32_t ms) { commandTimeout_ = ms; }
  // The millisecond clock of the waits (tests give a fast one).
  void SetTickSource(TickSource source) { tick_ = std::move(source); }

 protected:
  bool BeginCommand(int32_t id);
  void PrepareEvents(int16_t node);
  void CloseEvents(bool clearAwaited);
  bool WaitForCommandEnd();

 private:
  // One mode, save, inquiry or inquire-all command: claim, events, the call, the wait.
  int RunCommand(int16_t node, int32_t id, const std::function<bool()>& call);
  // One write: refused for an inactive node; waits even when the call answered false.
  int RunWrite(int16_t node, int32_t id, const std::function<bool()>& call, bool passErrors);
  uint32_t Tick() const;

  std::shared_ptr<std::atomic<bool>> alive_;
  std::mutex lock_;  // the slots and the node states
  std::vector<int32_t> statuses_;
  std::vector<ulvo::HANDLE> events_;
  int32_t slotCount_ = 0;
  std::atomic<int32_t> awaitedId_{0};
  std::atomic<int> completionArrived_{0};
  std::vector<int32_t> nodeStates_;
  std::atomic<int16_t> lastError_{0};
  int32_t commandTimeout_ = kCommandTimeoutMs;
  TickSource tick_;
};

}  // namespace difalo
