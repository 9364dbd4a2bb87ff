#pragma once
// The camera controller of the server generations: the interface through which the control
// bar and the camera documents drive a camera, and the command-and-wait that every
// generation shares.
//
// One awaited command at a time: the command claims the pending slot with its completion code,
// one completion event is made per awaited camera node (slot 0 is the cancel slot), the command
// goes to one node or to every connected node (node 0), and the user-interface thread then
// waits while it keeps running its events (ulvo::WaitPumpingMessages), until every awaited node
// has completed, the time-out strikes, the camera disconnects or the wait is cancelled. The
// owner window's handlers hand every completion to Complete, inside the wait. A second awaited
// command started from a handler during the wait is refused.
//
// Everything here runs on the user-interface thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/MessageTarget.h"
#include "ulvolib/Utility/Handle.h"

namespace pelmora {

// Completion codes of the commands.
inline constexpr int kCodeMode = 1502;  // View, Arm, Rec, Play, LoopPlay, Stop
inline constexpr int kCodeInqAll = 5001;
inline constexpr int kCodeLiveStart = 5002;
inline constexpr int kCodeLiveStop = 5003;
inline constexpr int kCodeSave = 5004;
inline constexpr int kCodeReady = 5006;  // READY; a VOKA Eye Stop that ends a save

// Milliseconds a command may take until its completion, unless a controller changes it.
inline constexpr uint32_t kDefaultCommandTimeoutMs = 30000;
// How often a running wait wakes without a completion to look at the camera's connection and
// the elapsed time (the wait runs the window events all the while).
inline constexpr uint32_t kWaitWakeIntervalMs = 50;

class CCamCtlBase {
 public:
  using Owner = platform::window::TargetRef;

  CCamCtlBase();
  CCamCtlBase(const CCamCtlBase&) = delete;
  CCamCtlBase& operator=(const CCamCtlBase&) = delete;
  virtual ~CCamCtlBase();

  virtual bool SetParameter(int16_t node, int id, const std::string& value) = 0;
  virtual bool GetParameter(int16_t node, int id, std::string& out) = 0;
  virtual bool View(int16_t node) = 0;
  virtual bool Arm(int16_t node) = 0;
  virtual bool Rec(int16_t node) = 0;
  virtual bool LoopPlay(int16_t node) = 0;
  virtual bool Stop(int16_t node) = 0;
  virtual bool Save(int16_t node, const std::string& fileName) = 0;
  virtual bool LiveStart(int16_t node) = 0;
  virtual bool LiveStop(int16_t node) = 0;
  // Fills the node table for the nodes a command to `node` addresses; returns the number of
  // event slots (the awaited nodes plus the cancel slot).
  virtual int BuildNodeTable(int16_t node) = 0;
  virtual bool WaitEvents(int16_t node);
  // Claims the pending slot with the code and creates the wait events; followUp tells whether
  // a second wait follows the completion.
  virtual bool PrepareCommand(int16_t node, int code, const std::string& value,
                              bool& followUp) = 0;
  virtual bool WaitComplete(int16_t node, bool followUp) = 0;
  // The prepared command did not go out (or raised): drops what PrepareCommand made ready for
  // the second wait. The base has none.
  virtual void AbandonFollowUp(int16_t node, bool followUp);
  virtual bool IsStatusOk(int32_t status);
  virtual void SetOwnerWindow(Owner owner);
  // Hands the text of a failed wait to the owner; the base does nothing and answers false.
  virtual bool ReportWaitError(int16_t node, const std::string& text);
  virtual bool ChecksStatuses();
  virtual bool IsConnected(int16_t node);
  virtual bool IsAnyConnected(int16_t node);

  // False when a command is pending; otherwise the code becomes the pending code. Code 0
  // claims nothing and tells whether the controller is idle.
  bool BeginCommand(int code);
  void CreateWaitEvents(int16_t node);
  void CloseWaitEvents(bool releasePending);
  // A completion from the owner's handlers: ends the node's slot when the code is the pending
  // one; anything else is ignored.
  virtual void Complete(int16_t node, int code, int32_t status);
  bool AllNodesOk();
  // Runs the pending window events once; false when a cancel was asked for meanwhile (the
  // request is then taken back).
  bool PumpMessages();
  // The parameter's text, empty when it cannot be read.
  std::string GetText(int16_t node, int id);

  bool SetAndWait(int16_t node, int id, const std::string& value);
  bool ViewAndWait(int16_t node);
  bool ArmAndWait(int16_t node);
  bool RecAndWait(int16_t node);
  bool LoopPlayAndWait(int16_t node);
  bool StopAndWait(int16_t node);
  // A Stop sent while the camera saves: its completion is the one of READY (the save ended).
  bool StopSaveAndWait(int16_t node);
  bool SaveAndWait(int16_t node, const std::string& fileName);
  bool LiveStartAndWait(int16_t node);
  bool LiveStopAndWait(int16_t node);

  // Ends a running command wait (it answers failed); false when none runs.
  bool CancelPendingWait() { return SignalCancel(); }
  int PendingCode() const { return m_pendingCode; }
  int16_t LastRejectedStatus() const { return m_lastRejected; }
  uint32_t CommandTimeout() const { return m_commandTimeout; }
  void SetCommandTimeout(uint32_t ms) { m_commandTimeout = ms; }
  const Owner& OwnerWindow() const { return m_owner; }
  bool HasWaitEvents() const { return m_eventsOpen; }
  int SlotCount() const { return m_slotCount; }

  // Milliseconds of a steady clock (wraps like a 32-bit tick count).
  static uint32_t TickCount();

 protected:
  // Ends the running wait: the cancel slot's event is set and the cancel flag raised. False
  // when no wait events exist.
  bool SignalCancel();
  void SetCancelFlag() { m_cancel = 1; }

  // One awaited command: the connection test (node 0 is tested too with testNodeZero),
  // PrepareCommand, the operation, WaitComplete, and the release of the pending slot after a
  // failure or an exception.
  bool RunAwaited(int16_t node, int code, const std::string& value, bool testNodeZero,
                  const std::function<bool()>& operation);

  std::map<int16_t, int32_t> m_nodeTable;
  int32_t m_cancel = 0;
  uint32_t m_commandTimeout = kDefaultCommandTimeoutMs;
  std::vector<int32_t> m_statuses;
  std::vector<ulvo::HANDLE> m_events;
  int32_t m_slotCount = 0;
  int32_t m_pendingCode = 0;
  int16_t m_lastRejected = 0;
  Owner m_owner;

 private:
  bool m_eventsOpen = false;
};

}  // namespace pelmora
