#pragma once
// What the command runtime needs of the control that owns it: the control's events (raised on
// the response thread only), the settings the runtime reads, the node file, and the places
// where the node manager leaves the activity-log folder and the start time. The control object
// derives from CZeloControlSite and overrides the event senders; every sender has an empty
// default so that tests implement only what they watch.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "zeloax3/Threads/ConnectionNode.h"
#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CZeloResp;
class CZeloThreadManager;

// One node record per call, in node-file order.
class CZeloNodeReader {
 public:
  virtual ~CZeloNodeReader() = default;
  // Fills the record from the next line; false at the end of the file (nothing read). A line
  // without an address gives a record with an empty address.
  virtual bool ReadNode(CZeloConnectionNode& node) = 0;
};

class CZeloControlSite {
 public:
  virtual ~CZeloControlSite() = default;

  // ---- events: called on the response thread only; node as 1-based number (0: every node) ----
  virtual void FireConnected(std::int32_t node, std::int32_t status) {}
  virtual void FireDisconnected(std::int32_t node, std::int32_t status) {}
  virtual void FireCommandEnd(std::int32_t node, std::int32_t id, std::int32_t status) {}
  virtual void FireSaveStart(std::int32_t node, std::int64_t size) {}
  virtual void FireSaving(std::int32_t node, std::int64_t size) {}
  virtual void FireTransfered(std::int32_t node, std::intptr_t buffer, std::int32_t bytes) {}
  virtual void FireSaveEnd(std::int32_t node) {}
  // The bitmap is a platform::gdi bitmap handle (pointer-sized). With the response thread's
  // auto-delete flag set it is deleted when the sender returns; else the container owns it.
  virtual void FireLiveRedraw(std::int32_t node, std::intptr_t bitmap) {}
  virtual void FireInqAllEnd(std::int32_t node, std::int32_t id, std::int32_t status) {}
  virtual void FireDbgShellReply(std::int32_t node, const std::string& text) {}
  virtual void FireDrpAuxPortReply(std::int32_t node, const std::string& text) {}
  virtual void FireSyncNotStabled(std::int32_t node) {}
  virtual void FireParameterChanged(std::int32_t node, std::int32_t id) {}
  virtual void FireRecEnd(std::int32_t node) {}
  virtual void FirePlayEnd(std::int32_t node) {}
  virtual void FireZuvaRudavStoped(std::int32_t node) {}
  virtual void FireRecStart(std::int32_t node) {}
  virtual void FireModeChanged(std::int32_t node, std::int32_t mode) {}
  virtual void FireFrameChanged(std::int32_t node, std::int32_t segment, std::int32_t frame) {}
  virtual void FireFrameChanged2(std::int32_t node, std::int32_t segment, std::int32_t frame) {}
  virtual void FireDrpWarning(std::int32_t node, std::int32_t code, const std::string& text) {}
  virtual void FireDrpError(std::int32_t node, std::int32_t type, std::int32_t error,
                            const std::string& text) {}
  virtual void FireSyncStarted(std::int32_t node, std::int32_t status) {}
  virtual void FireFcStart(std::int32_t node, std::int32_t value) {}
  virtual void FireFcIng(std::int32_t node, const std::string& text) {}
  virtual void FireFcEnd(std::int32_t node) {}
  virtual void FireFcPtrate(std::int32_t node, const std::string& picture) {}

  // ---- settings the runtime reads (any thread) ----
  virtual bool LiveAutoStart() const { return true; }
  virtual bool MultiLiveStart() const { return false; }
  virtual std::int32_t MultiLiveInterval() const { return -1; }  // milliseconds, -1 none
  virtual bool ConnectedSettingsMode() const { return false; }

  // ---- what the node manager uses ----
  // The control's response thread (running), or null.
  virtual CZeloResp* Responses() = 0;
  // Opens the node file; throws ulvoException (the registry reader's RegError, or the node-file
  // reader's own error) when it cannot.
  virtual std::unique_ptr<CZeloNodeReader> OpenNodeFile() = 0;
  // Written by the node manager when it is built: the activity-log folder of this connection
  // and the control's start time (whole seconds).
  virtual void SetActLogFolder(const std::string& folder) { actLogFolder_ = folder; }
  virtual std::string ActLogFolder() const { return actLogFolder_; }
  virtual void SetStartTime(std::int64_t seconds) { startTime_ = seconds; }
  virtual std::int64_t StartTime() const { return startTime_; }
  // A channel of a node that the site brings itself (null: the built-in one); tests put
  // stand-in channels in place this way.
  virtual std::unique_ptr<CVeyTTThread> CreateChannel(const std::string& name,
                                                      CZeloThreadManager* node) {
    return nullptr;
  }

 private:
  std::string actLogFolder_;
  std::int64_t startTime_ = 0;
};

}  // namespace zeloax3
