#pragma once
// The command channel of a camera node that is never started, driven through one request as its
// thread would drive it: the API thread's request (a control, a set, an inquiry or an all-block
// set) is handed to the channel, the texts it sends are taken from the connection's queue, and
// each reply is handed to the channel's reply handler in the text it went out in
// (CRmc::OnCommandReply, or CRmc::OnAllBlockReply during an all-block set). A reply after the
// command's time-out comes to a channel that no longer waits for it. The node reads the real
// command tables of its family (see RmcListRun.h). Shared by the reply target and its seed writer.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/zelov56/RmcListRun.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace fuzz::rmccommand {

using namespace zelov56;
using fuzz::rmclist::Check;

enum Job { kControl, kSet, kInquiry, kAllBlockSet, kJobCount };

// The requests of each job, picked by a number (modulo their count).
inline ZeloFuncParam MakeRequest(int job, int pick) {
  switch (job) {
    case kControl: {
      static const char* const modes[] = {"VIEW", "READY", "REC", "PLAY"};
      return ZeloFuncParamS(1502, modes[pick % 4], -1);
    }
    case kSet: {
      static const std::pair<int32_t, const char*> sets[] = {
          {2020, "3"}, {2005, "1"}, {1001, "24/01/02 03:04:05"}, {1804, "ALWAYS"}, {3012, "0 0 49"}};
      const auto& [id, text] = sets[pick % 5];
      return ZeloFuncParamS(id, text, -1);
    }
    case kInquiry: {
      static const int32_t ids[] = {2020, 1502, 3015, 3070, 2005, 1001};
      return ZeloFuncParamN(ids[pick % 6], -1);
    }
    default: {
      static const std::pair<int32_t, const char*> runs[] = {
          {3521, "0 0 49,1 0 99"}, {3522, "0 10 20"}, {3521, "0 0 9,1 0 9,2 5 5"}};
      const auto& [id, text] = runs[pick % 3];
      return ZeloFuncParamS(id, text, -1);
    }
  }
}

class Driver {
 public:
  Driver(bool qv, int job, int pick, bool late)
      : node(fuzz::rmclist::NodeOf(qv)),
        rmc(*static_cast<CRmc*>(node.Find("RMC"))),
        job(job % kJobCount),
        pick(pick),
        late(late) {}

  // Hands the request to a fresh channel, as the API thread hands it over.
  void Begin() {
    Drain();
    node.Fresh();
    (void)node.TakeRequests([](const ZeloFuncParam&) { return true; });
    node.SeedRequestCounter(0);
    node.nCamHead = 0;
    node.pendingAttention[0] = node.pendingAttention[1] = 0;
    rmc.ResetPool();
    if (rmc.pool.Size() < rmc.bufferCount) rmc.pool.Allocate(rmc.bufferCount - rmc.pool.Size());
    rmc.allBlockList.clear();
    rmc.allBlockRequest.reset();
    rmc.allBlockStatus = 0;
    rmc.kept = CMultiAttentions();
    rmc.list.attention = CAttention();
    inFlight.clear();
    ZeloFuncParam request = MakeRequest(job, pick);
    request.nSeqNo = node.NextRequestNumber();
    request.nCamHead = 1;
    pending = node.AddRequest(request);
    CMsgObject m("API", 0, 0, pending);
    try {
      switch (job) {
        case kControl: rmc.StartControl(m); break;
        case kSet: rmc.StartSet(m); break;
        case kInquiry: rmc.StartInquiry(m); break;
        default: rmc.StartAllBlockSet(m); break;
      }
    } catch (const ulvo::ulvoException&) {
    }
    Pump();
  }

  // The camera's reply to the oldest command in flight, in the text it went out in (a text of
  // the pool when none is in flight, as a reply that no command waits for); false when the pool
  // has none left.
  bool Reply(const std::string& reply) {
    std::string* text = nullptr;
    if (!inFlight.empty()) {
      text = inFlight.front();
      inFlight.pop_front();
    } else {
      text = rmc.pool.Acquire();
      if (!text) return false;
    }
    *text = reply;
    if (late && text == rmc.singleText) {
      // The command timed out before its reply came.
      const uint32_t timeout = rmc.timeout;
      rmc.timeout = 0;
      try {
        rmc.CheckSingleTimeout(job == kControl ? 5 : job == kInquiry ? 9 : 7);
      } catch (const ulvo::ulvoException&) {
      }
      rmc.timeout = timeout;
    }
    try {
      if (job == kAllBlockSet && (rmc.allBlockRequest || !rmc.allBlockList.empty()))
        rmc.OnAllBlockReply(text);
      else
        rmc.OnCommandReply(text);
    } catch (const ulvo::ulvoException&) {
    }
    Check(rmc.pool.InUse() <= rmc.pool.Size());
    Pump();
    return true;
  }

  void End() {
    Drain();
    rmc.ResetPool();
    rmc.allBlockList.clear();
    rmc.allBlockRequest.reset();
    inFlight.clear();
    (void)node.TakeRequests([](const ZeloFuncParam&) { return true; });
  }

  // The command texts sent since the last call.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> texts;
    texts.swap(sent);
    return texts;
  }

 private:
  // Takes the channel's sends; what it posts to itself and to the API thread is dropped (the
  // results it posts are copies the node keeps, emptied with the node).
  void Pump() {
    CMsgObject m;
    while (node.FindQueue("SIO")->Pop(m))
      if (m.id == 1027 && m.data) {
        inFlight.push_back(static_cast<std::string*>(m.data));
        sent.push_back(*inFlight.back());
      }
    for (const char* name : {"RMC", "API"})
      while (node.FindQueue(name)->Pop(m)) {
      }
  }

  void Drain() { fuzz::rmclist::DrainQueues(node); }

 public:
  fuzz::rmclist::Node& node;
  CRmc& rmc;
  const int job;
  const int pick;
  const bool late;
  ZeloFuncParam* pending = nullptr;
  std::vector<std::string> sent;
  std::deque<std::string*> inFlight;
};

}  // namespace fuzz::rmccommand
