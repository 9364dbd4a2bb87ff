#pragma once
// The response record: what a channel (above all a node's API channel) hands the response
// thread so that it raises one of the control's events. A parameter value plus the response
// kind and the 1-based node it concerns. For kind 5 the status word names the event
// (10003 ... 10017) instead of a result.
//
// RespMessageQueue is the response thread's queue: lowest key first, equal keys in posting
// order, no size limit. Frame positions (kind 5, 10014) and live images (kind 9) coalesce: a
// newer one replaces a queued one of the same node, kind and status word, so a slow container
// sees only the newest; a replaced image's bitmap is deleted at once.

#include <cstdint>

#include "ulvolib/Utility/MessageQueue.h"
#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

// Response kinds.
enum ZeloRespKind : std::int32_t {
  kRespConnected = 1,      // Connected(node, status)
  kRespDisconnected = 2,   // Disconnected(node, status)
  kRespCommandEnd = 3,     // CommandEnd(node, id, status), with the live-rotation bookkeeping
  kRespInquiryEnd = 4,     // CommandEnd(node, id, status) of an inquiry
  kRespNotice = 5,         // the event the status word names (below)
  kRespSaveStarted = 6,    // SaveStart(node, quadValue)
  kRespSaving = 7,         // Saving(node, quadValue), or a transfer into the caller's buffers
  kRespSaveEnd = 8,        // SaveEnd(node)
  kRespLiveImage = 9,      // LiveRedraw(node, bitmap handle in longValue/quadValue)
  kRespInqAllEnd = 10,     // InqAllEnd(node, id, status)
  kRespNothing = 11,       // dropped
  kRespNextLive = 12,      // advance the multi-live rotation
  kRespFcStart = 13,       // FcStart(node, longValue)
  kRespFcIng = 14,         // FcIng(node, text)
  kRespFcEnd = 15,         // FcEnd(node)
  kRespFcPtrate = 16,      // FcPtrate(node, the preview picture's bytes in the text)
};

// Status words of kind 5.
enum ZeloRespNotice : std::int32_t {
  kNoticeDbgShellReply = 10003,
  kNoticeAuxPortReply = 10004,
  kNoticeSyncNotStabled = 10005,
  kNoticeParameterChanged = 10009,
  kNoticeModeChanged = 10010,
  kNoticeFrameChanged = 10014,
  kNoticeWarning = 10015,
  kNoticeError = 10016,
  kNoticeSyncStarted = 10017,
};

class ZeloRespParam : public ZeloFuncParam {
 public:
  ZeloRespParam() = default;
  ZeloRespParam(const ZeloFuncParam& value, std::int32_t kind, std::int32_t node)
      : ZeloFuncParam(value), kind(kind), node(node) {}

  // The live image's bitmap handle (pointer-sized): kept in quadValue.
  std::intptr_t Bitmap() const { return static_cast<std::intptr_t>(quadValue); }
  void SetBitmap(std::intptr_t handle) { quadValue = static_cast<std::int64_t>(handle); }

  std::int32_t kind = 0;
  std::int32_t node = 0;
  // Kind 7 of a transfer into the caller's buffers carries the filled block in `block`.
};

// Deletes a live-image bitmap handle (nothing for a value that is no live bitmap).
void DeleteLiveBitmap(std::intptr_t handle);

class RespMessageQueue : public ulvo::MessageQueue<ZeloRespParam> {
 public:
  static constexpr std::int32_t kPriority = 5;

  RespMessageQueue() = default;

  // The first queued record whose node, kind and status word equal the given one's; end()
  // when none. Call under the queue's lock (the operations below take it).
  iterator Find(const ZeloRespParam& record);
  // Replaces a queued record of the same key, else posts at priority 5 (signalled).
  void PostCoalesced(const ZeloRespParam& record);
  // The same for live images: the replaced record's bitmap is deleted first.
  void PostLiveImage(const ZeloRespParam& record);
  // Runs `f` on every queued record in queue order under the lock (tests, shutdown).
  template <class F>
  void ForEach(F&& f) {
    std::lock_guard guard(Lock());
    for (auto& entry : static_cast<Map&>(*this)) f(entry.second);
  }
};

}  // namespace zeloax3
