#pragma once
// The V3 control's command-and-wait for the JD-series cameras. One awaited command at a time:
// the command claims the pending code (1028 for the mode commands, 1041 for SyncStart2, 8000
// for InqAll2, the function id for sets and inquiries), one completion event is made per
// awaited node (slot 0 is the cancel slot; node 0 awaits every node the control registered),
// and the user-interface thread waits while running its events until every slot completed,
// the time-out strikes or the wait is cancelled. The wait wakes at least every 500 ms.
//
// The control fires its events on its own response thread, and the control bar's handlers call
// Complete, OnNodeState and Signal there: those only store, signal and set flags under the
// wrapper's lock. Everything else runs on the user-interface thread.
//
// A wrapper destroyed from a handler while one of its waits runs ends that wait with false: the
// wait holds the wrapper's alive token and touches nothing of it once the token is cleared.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/WaitEventParam.h"
#include "common/camctl/ZeloAx3Wrap.h"
#include "platform/window/MessageTarget.h"
#include "ulvolib/Utility/Handle.h"

namespace pelmora {

// Completion codes of the V3 control.
inline constexpr int kZeloAx3ModeCode = 1028;       // L_MODE
inline constexpr int kZeloAx3SyncStartCode = 1041;
inline constexpr int kZeloAx3InqAllCode = 8000;
inline constexpr int kZeloAx3LiveImageId = 1021;    // the live-image rendezvous
inline constexpr int kZeloAx3CurrentFrameId = 3004; // P_CURFN
inline constexpr uint32_t kZeloCtlCommandTimeoutMs = 30000;
inline constexpr uint32_t kZeloCtlInqAllTimeoutMs = 600000;
// The wait wakes at least this often to look at its time-out.
inline constexpr uint32_t kZeloCtlWakeMs = 500;
// Sent synchronously to the owner with a failed wait's text (wParam: the node, lParam: the
// address of the std::string, valid during the call).
inline constexpr platform::window::UINT kZeloCtlWaitErrorMessage = platform::window::WM_APP + 0x17;

class CZeloCtl : public CZeloAx3 {
 public:
  CZeloCtl();
  ~CZeloCtl() override;

  // Waits.
  bool BeginCommand(int code);
  void CreateWaitEvents(int16_t node);
  void CloseWaitEvents(bool releasePending);
  // A completion from the control's events (any thread).
  void Complete(int16_t node, int code, int32_t status);
  void CancelWait();
  bool WaitEvents(int16_t node);
  bool AllNodesOk();
  bool PumpMessages();
  bool IsStatusOk(int32_t status);
  virtual bool ReportWaitError(int16_t node, const std::string& text);

  // Mode commands that wait.
  bool Stop2AndWait(int16_t node);
  bool View2AndWait(int16_t node);
  bool Arm2AndWait(int16_t node);
  bool Rec2AndWait(int16_t node);
  bool Play2AndWait(int16_t node);
  bool LPlay2AndWait(int16_t node);
  bool KHubTrig2AndWait(int16_t node);
  bool SyncStart2AndWait(int16_t node);
  bool InqAll2AndWait(int16_t node);
  bool Save2AndWait(int16_t node, const std::string& fileName, bool dialog);
  bool FcSaveAndWait(int16_t node, const std::string& folder, const std::string& fileName);
  bool InquiryAndWait(int16_t node, int32_t functionId);

  // Sets that wait; refused (false, nothing sent) for a node that is not active.
  bool SetLongAndWait(int16_t node, int32_t functionId, int32_t value);
  bool SetShortAndWait(int16_t node, int32_t functionId, int16_t value);
  bool SetStringAndWait(int16_t node, int32_t functionId, const std::string& value);
  bool SetBooleanAndWait(int16_t node, int32_t functionId, bool value);
  bool SetRangeAndWait(int16_t node, int32_t functionId, int32_t begin, int32_t end);

  // Typed getters; a failed read raises CCamCtlError ("GetLong(%d , %ld)\n" ...).
  int32_t GetLongValue(int16_t node, int32_t functionId);
  int16_t GetShortValue(int16_t node, int32_t functionId);
  bool GetBooleanValue(int16_t node, int32_t functionId);
  // Empty when the read fails.
  std::string GetStringValue(int16_t node, int32_t functionId);

  bool SetCurrentFrame(int16_t node, int32_t frame);
  // Writes the control's connected-settings mode; the control's errors are ignored.
  void SetConnectedSettingsMode(bool on);

  // Node states: the control's Connected result, 3 after a Disconnected (any thread).
  void OnNodeState(int16_t node, int32_t state);
  bool IsNodeActive(int16_t node);

  // The text of a camera mode; empty for a mode without one.
  static std::string ModeName(int mode);
  static std::string GetModeText(int mode) { return ModeName(mode); }
  static bool IsStop(int mode) { return mode == 3; }
  static bool IsPlay(int mode) { return mode == 4; }
  static bool IsView(int mode) { return mode == 5; }
  static bool IsArm(int mode) { return mode == 6; }
  static bool IsRec(int mode) { return mode == 7; }
  static bool IsLoopPlay(int mode) { return mode == 18; }

  // Live-image rendezvous (Signal from any thread).
  bool RegisterWait(int16_t node, int id, int value, uint32_t timeoutMs);
  bool RestartWait(int16_t node, int id, int value, uint32_t timeoutMs);
  bool WaitFor(int16_t node, int id, int value, int count);
  bool Signal(int16_t node, int id, int value);

  // ---- the operations under the names the camera documents and the control bar use ----
  void CompleteCommand(int16_t node, int code, int32_t status) { Complete(node, code, status); }
  bool IsSuccessStatus(int32_t status) { return IsStatusOk(status); }
  bool LPlayAndWait(int16_t node) { return LPlay2AndWait(node); }
  bool KHubTrigAndWait(int16_t node) { return KHubTrig2AndWait(node); }
  bool SyncStartAndWait(int16_t node) { return SyncStart2AndWait(node); }
  bool SetCurrentFrameNoWait(int16_t node, int32_t frame) { return SetCurrentFrame(node, frame); }
  bool AddAwaitedEvent(int16_t node, int id, int value, uint32_t timeoutMs) {
    return RegisterWait(node, id, value, timeoutMs);
  }
  bool RearmAwaitedEvent(int16_t node, int id, int value, uint32_t timeoutMs) {
    return RestartWait(node, id, value, timeoutMs);
  }
  bool WaitAwaitedEvents(int16_t node, int id, int value, int count) { return WaitFor(node, id, value, count); }
  // Ends the node's awaited event `id`, whatever value it awaits, as occurred with `value`; false
  // when the node awaits no such event.
  bool CompleteAwaitedEvent(int16_t node, int id, int32_t value);
  // The value the node's awaited event `id` was last completed with (0 when it never was).
  int32_t AwaitedEventCompletion(int16_t node, int id);
  // 1 when a registered wait of the node and id was marked, else 0.
  int MarkEventArrived(int16_t node, int id, int value) { return Signal(node, id, value) ? 1 : 0; }

  void SetOwnerWindow(platform::window::TargetRef owner) { m_owner = std::move(owner); }
  int PendingCode() const { return m_pendingCode.load(); }
  int16_t LastRejectedStatus() const { return m_lastRejected; }
  uint32_t CommandTimeout() const { return m_commandTimeout; }
  void SetCommandTimeout(uint32_t ms) { m_commandTimeout = ms; }
  int SlotCount();

 private:
  // One awaited command: claim, events, the call, the wait; the events closed on failure.
  bool RunAwaited(int16_t node, int code, const std::function<bool()>& call);
  // A set: refused for an inactive node; the wait runs even when the set call failed.
  bool RunSet(int16_t node, int32_t functionId, const std::function<bool()>& call);
  // Marks a rendezvous record as come (once) and wakes its waiters; m_lock is held.
  void MarkOccurred(CWaitEventParam& record);

  std::shared_ptr<std::atomic<bool>> m_alive;
  std::atomic<int32_t> m_cancel{0};
  std::atomic<int32_t> m_complete{0};
  uint32_t m_commandTimeout = kZeloCtlCommandTimeoutMs;
  std::mutex m_lock;  // the slots, the node states and the rendezvous records
  std::vector<int32_t> m_statuses;
  std::vector<ulvo::HANDLE> m_events;
  int32_t m_slotCount = 0;
  std::atomic<int32_t> m_pendingCode{0};
  std::vector<int32_t> m_nodeStates;
  int16_t m_lastRejected = 0;
  std::vector<CWaitEventParam> m_rendezvous;
  ulvo::HANDLE m_signalled = nullptr;
  platform::window::TargetRef m_owner;
};

}  // namespace pelmora
