#pragma once
// The response thread "RespCtrl": the one thread that raises the control's events. Every
// channel that has something to report posts a ZeloRespParam to its queue (PostResponse); the
// thread takes the records in priority order and turns each into one or more event senders of
// the control (CZeloControlSite), decides who deletes live-image bitmaps, and runs the
// multi-live rotation, in which the connected cameras that are live take turns delivering
// images for MultiLiveInterval milliseconds each.
//
// The control builds it in its own construction and calls Start (the thread runs and has
// signalled that its loop runs when Start returns); Stop, or the destructor, ends it. Records
// still queued at the end are dropped.
//
// The node manager attaches itself (AttachNodeManager) when it is built and detaches before
// it stops its nodes; the thread reaches the nodes only while one is attached, under a lock
// that detaching waits for.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/Threads/ZeloControlSite.h"
#include "zeloax3/Threads/ZeloRespParam.h"

namespace zeloax3 {

class CZeloResp;
class CZeloThreadManager;
class CZeloV3;

// One entry of the live-rotation table: the boolean value of parameter 1080 (live transfer)
// that the thread sends by address to the node's API channel to suspend or resume the node
// (tag 0 marks these requests), and the node's rotation status.
class CRLParam : public ZeloFuncParamB {
 public:
  // Rotation statuses.
  static constexpr std::int32_t kDisconnected = 0;
  static constexpr std::int32_t kConnected = 1;
  static constexpr std::int32_t kSuspended = 3;
  static constexpr std::int32_t kShown = 4;
  static constexpr std::int32_t kLiveOff = 5;

  explicit CRLParam(std::int32_t rotation = kDisconnected)
      : ZeloFuncParamB(1080, 0, kStatusNew, 0), rotation(rotation) {}
  std::int32_t rotation;
};

class CZeloRespHandler : public ulvo::MyThreadHandler {
 public:
  explicit CZeloRespHandler(CZeloResp* owner);
  std::uint32_t Run() override { return ThreadProc(); }
  // The thread's body: takes response records and fires their events until stopped.
  std::uint32_t ThreadProc();

  ulvo::Event stopEvent{0};
  ulvo::Event startedEvent{0};
  ulvo::CWaitObjects waitSet;  // 0: the queue's event, 1: the stop event
  RespMessageQueue queue;
  CZeloResp* owner;
  bool stopFlag = false;
  std::uint32_t waitTimeout = ulvo::INFINITE;  // milliseconds
  std::uint32_t deadline = 0;                  // tick count at which the interval ends
};

class CZeloResp : public ulvo::MyThread {
 public:
  // Private record kind: a multi-live switch handed to the thread (boolValue: on).
  static constexpr std::int32_t kRespMultiLiveSwitch = 100;

  explicit CZeloResp(CZeloControlSite* control, const char* name = "RespCtrl");
  ~CZeloResp() override;
  CZeloResp(const CZeloResp&) = delete;
  CZeloResp& operator=(const CZeloResp&) = delete;

  // Lets the thread run and waits until its loop runs; ulvoException "cannot resume thread".
  void Start();
  // Sets the stop event and waits for the thread to end (records queued before are processed).
  void Stop();

  // ---- producers (any thread) ----
  // Kind 5 with 10014 coalesces, kind 9 coalesces deleting the replaced bitmap, anything else
  // is queued plainly at priority 5.
  void PostResponse(const ZeloRespParam& record);
  // A DrpError for the node from an exception record (type 1 for code 0 with the system error as
  // number, 3 for codes from 2^24 on, else 2).
  void PostError(std::int32_t node, const ulvoException& error);

  // ---- control side ----
  // MultiLiveStart changed (after the control stored it) and, with false, at Disconnect. The
  // change is handed to the thread through its queue.
  void SetMultiLive(bool on);
  bool LiveBmpAutoDelete() const { return autoDelete_; }
  void SetLiveBmpAutoDelete(bool on) { autoDelete_ = on; }
  // The node manager whose nodes the thread reaches; null detaches (waits until the thread
  // no longer uses the old one).
  void AttachNodeManager(CZeloV3* manager);
  void DetachNodeManager() { AttachNodeManager(nullptr); }

  CZeloControlSite* Control() const { return control_; }
  CZeloRespHandler& Handler() { return handler_; }

  // ---- the thread's operations (public for the tests' synthetic records) ----
  // Runs one record as the loop does.
  void Dispatch(const ZeloRespParam& record);
  void RLManage(std::int32_t node, std::int32_t status);
  std::int32_t NextLiveNode(std::int32_t current) const;
  void SuspendCurrentLiveNode();
  void ResumeNextLiveNode();
  std::int32_t CurrentLiveNode() const { return currentLiveNode_; }
  // A copy of the rotation status of a node; -1 without entry.
  std::int32_t RotationStatus(std::int32_t node) const;
  std::intptr_t StockedBitmap() const { return stocked_; }

 private:
  friend class CZeloRespHandler;
  void OnCommandEnd(const ZeloRespParam& record);
  void OnNotice(const ZeloRespParam& record);
  void OnLiveImage(const ZeloRespParam& record);
  void OnSaving(const ZeloRespParam& record);
  void ApplyMultiLive(bool on);
  void StartInterval();
  // Posts the entry as a 1080 set to the node's API channel (under the node-manager lock).
  bool PostLiveSwitch(std::int32_t node, CRLParam& entry, bool on);
  CRLParam& Entry(std::int32_t node);
  void FireStocked();

  CZeloRespHandler handler_;
  CZeloControlSite* control_;
  std::atomic<bool> autoDelete_{true};
  std::map<std::int32_t, CRLParam> table_;
  std::int32_t currentLiveNode_ = -1;
  std::intptr_t stocked_ = -1;
  mutable std::mutex nodeLock_;  // guards manager_ and its use by the thread
  CZeloV3* manager_ = nullptr;
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace zeloax3
