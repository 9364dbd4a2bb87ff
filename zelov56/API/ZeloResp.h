#pragma once
// The node's event thread "RespCtrl": takes response records from the API thread and fires the
// matching event on the control. Frame-position notices and live images are coalesced per node:
// a newer one replaces the one still queued.

#include <cstdint>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "zelov56/API/EventTarget.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

class CZeloThreadManager;

// Response kinds.
enum RespKind : int32_t {
  kRespConnected = 1,
  kRespDisconnected = 2,
  kRespCommandEnd = 3,
  kRespInquiryEnd = 4,
  kRespNotice = 5,
  kRespSaveStarted = 6,
  kRespSaving = 7,
  kRespSaveEnd = 8,
  kRespLiveStarted = 9,
  kRespLiveImage = 10,
  kRespLiveEnded = 11,
  kRespInqAllEnd = 12,
  kRespFcStart = 13,
  kRespFcIng = 14,
  kRespFcEnd = 15,
  kRespFcPtrate = 16,
};

// Notice codes carried in a kind-5 record's status.
enum NoticeCode : int32_t {
  kNoticeSyncNotStabled = 10005,
  kNoticeArmStarted = 10006,
  kNoticeRecStarted = 10007,
  kNoticeRecEnded = 10008,
  kNoticeParameterChanged = 10010,
  kNoticeModeChange = 10011,
  kNoticeFrameChanged = 10015,
  kNoticeWarning = 10016,
  kNoticeError = 10017,
  kNoticeSyncStarted = 10018,
  kNoticeAttentionInqEnd = 10019,
  kNoticeAuxTunnel = 10020,
};

class RespMessageQueue : public ulvo::MessageQueue<ZeloRespParam> {
 public:
  using MessageQueue::MessageQueue;
  // Frees the live blocks of live-image records still queued.
  ~RespMessageQueue() override;
  // Replaces a queued record with the same node, kind and status by `record` (freeing a
  // replaced live block); false when there is none.
  bool ReplaceQueued(const ZeloRespParam& record);
};

class CZeloRespHandler : public ulvo::MyThreadHandler {
 public:
  CZeloRespHandler(IZeloEventTarget* target, CZeloThreadManager* manager);
  uint32_t Run() override;
  void Handle(ZeloRespParam& record);

  ulvo::Event stopEvent{0};
  ulvo::Event startEvent{0};
  ulvo::CWaitObjects waitSet;
  RespMessageQueue queue{"RespCtrl"};
  bool terminate = false;
  uint32_t waitTimeout = ulvo::INFINITE;

 private:
  void HandleNotice(ZeloRespParam& record);
  void HandleTransfer(ZeloRespParam& record);

  IZeloEventTarget* target_;
  CZeloThreadManager* manager_;
};

class CZeloResp : public ulvo::MyThread {
 public:
  // Starts suspended; Run resumes it and waits until its loop runs.
  CZeloResp(IZeloEventTarget* target, CZeloThreadManager* manager);
  ~CZeloResp() override;

  void Run();
  // Sets the stop event and waits for the thread to end.
  void StopAndWait();
  // Queues a record (coalescing frame-position notices and live images per node).
  void PostResponse(const ZeloRespParam& record);

  CZeloRespHandler handlerObject;
};

// Frees the live block a live-image record carries (its pData).
void FreeLiveBlock(ZeloFuncParam& record);

}  // namespace zelov56
