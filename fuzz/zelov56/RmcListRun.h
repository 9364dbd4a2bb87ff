#pragma once
// The command channel of a camera node that is never started, driven through one list run as
// its thread would drive it: the run is begun, the texts it sends are taken from the
// connection's queue, each reply is handed to the run's reply handler, and a next work record
// that the run posts to itself is started. The node reads the real command tables of its
// family (WK through the V6 server's tables, QV through the V5 server's), so that replies are
// matched to the entries they answer. Shared by the list-reply target and its seed writer.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace fuzz::rmclist {

using namespace zelov56;

using fuzz::zelonode::Check;

// A node whose stores and reply copies can be put back between inputs.
class Node : public CZeloTcpThreadManager {
 public:
  using CZeloTcpThreadManager::CZeloTcpThreadManager;
  void Fresh() {
    for (auto& store : m_nodes) store = std::make_unique<CDrpParameter>(*m_config.catalogue);
    std::lock_guard guard(m_replyLock);
    m_replies.clear();
  }
};

// The runs: the initial mode inquiry, the poll, the inquire-all of kinds 0 to 4 and the
// time-stamp inquiry before a conversion save (after an inquire-all of kind 1 that fills the
// store it reads).
enum Run { kInit, kPoll, kInquireAll0, kInquireAll4 = kInquireAll0 + 4, kTimeStamps, kRunCount };

inline const char* TablesFolder(bool qv) {
  return qv ? TVX_RMC_LIST_TTDB "/v5" : TVX_RMC_LIST_TTDB;
}

inline Node& NodeOf(bool qv) {
  auto make = [](bool isQv) {
    const ServerConfig& config = isQv ? ServerConfig::V5() : ServerConfig::V6();
    auto* node = fuzz::zelonode::MakeIdleNode<Node>(config, isQv ? "qv1 " : "wk3 ", TablesFolder(isQv));
    Check(node->Database() != nullptr && node->Converter() != nullptr);
    // The channel's posts land in the queues of the node's threads, which the driver empties.
    node->Find("RMC")->ConnectChannels();
    return node;
  };
  static Node* wk = make(false);
  static Node* qvNode = make(true);
  return qv ? *qvNode : *wk;
}

// Empties what the command channel posted to SIO, to itself and to the API thread.
inline void DrainQueues(Node& node) {
  CMsgObject m;
  for (const char* name : {"SIO", "RMC", "API"})
    while (node.FindQueue(name)->Pop(m)) {
    }
}

class Driver {
 public:
  Driver(bool qv, int run) : node(NodeOf(qv)), rmc(*static_cast<CRmc*>(node.Find("RMC"))), run(run) {}

  // Starts the run from a fresh node; `low` and `high` are the attention flags that choose what
  // an inquire-all of kind 4 asks for, `multi` whether polls ask for the multiple-attention list.
  void Begin(uint32_t low, uint32_t high, bool multi) {
    Drain();
    node.Fresh();
    node.SeedRequestCounter(0);
    node.nCamHead = 0;
    node.nSaveHead = 1;
    node.pendingAttention[0] = node.pendingAttention[1] = 0;
    rmc.ResetPool();
    inFlight.clear();
    if (rmc.pool.Size() < rmc.bufferCount) rmc.pool.Allocate(rmc.bufferCount - rmc.pool.Size());
    rmc.list.clear();
    rmc.list.attention = CAttention();
    rmc.kept = CMultiAttentions();
    rmc.multiAttention = multi;
    rmc.exposureModeMarker = false;
    rmc.replanPoll = false;
    rmc.work.clear();
    rmc.results.clear();
    rmc.workIndex = 0;
    phase = 0;
    try {
      if (run == kInit) {
        rmc.StartInit();
      } else if (run == kPoll) {
        rmc.StartPoll();
      } else {
        rmc.list.attention.low = low;
        rmc.list.attention.high = high;
        if (multi) {
          // The heads' attentions a poll kept from the multiple-attention list: two heads
          // with the same flags.
          rmc.kept.attentions.assign(2, rmc.list.attention);
          rmc.kept.attentions[0].head = 1;
          rmc.kept.attentions[1].head = 2;
          rmc.kept.valid = 1;
        }
        rmc.StartInquireAll(run == kTimeStamps ? 1 : run - kInquireAll0);
      }
    } catch (const ulvo::ulvoException&) {
    }
    Pump();
  }

  // The second phase of the time-stamp run: the inquiry before a save, from what the
  // inquire-all stored.
  void NextPhase() {
    if (run != kTimeStamps || phase != 0) return;
    rmc.ApplyInquireAllResults(0);
    phase = 1;
    rmc.ResetPool();
    inFlight.clear();
    try {
      rmc.StartTimeStampInquiry();
    } catch (const ulvo::ulvoException&) {
    }
    Pump();
  }

  // The camera's reply text to the oldest command in flight, handled as the run's state
  // handles it (in the text the command went out in, as the connection hands it back); false
  // when no command is waiting for one.
  bool Reply(const std::string& text) {
    if (inFlight.empty()) return false;
    std::string* slot = inFlight.front();
    inFlight.pop_front();
    *slot = text;
    // The channel's thread reports what its handlers throw of the server's own errors.
    try {
      if (run == kInit)
        rmc.OnInitReply(slot);
      else if (run == kPoll)
        rmc.OnPollReply(slot);
      else if (phase == 0)
        rmc.OnInquireAllReply(slot);
      else
        rmc.OnTimeStampReply(slot);
    } catch (const ulvo::ulvoException&) {
    }
    Check(rmc.pool.InUse() <= rmc.pool.Size());
    Pump();
    return true;
  }

  // The run's results applied to the stores, as the run's end does.
  void End() {
    try {
      if (run == kPoll)
        rmc.ApplyPollResults();
      else if (run != kInit && phase == 0)
        rmc.ApplyInquireAllResults(0);
    } catch (const ulvo::ulvoException&) {
    }
    Drain();
    rmc.ResetPool();
    inFlight.clear();
    rmc.list.clear();
  }

  // The command texts sent since the last call.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> texts;
    texts.swap(sent);
    return texts;
  }

 private:
  // Takes what the channel posted: its sends, the next work record it asked itself for, and
  // what went to the API thread (dropped).
  void Pump() {
    for (int round = 0; round < 64; ++round) {
      bool more = false;
      CMsgObject m;
      while (node.FindQueue("SIO")->Pop(m))
        if (m.id == 1027 && m.data) {
          inFlight.push_back(static_cast<std::string*>(m.data));
          sent.push_back(*inFlight.back());
        }
      while (node.FindQueue("RMC")->Pop(m))
        if (m.id == 18 && phase == 0 && rmc.workIndex < rmc.work.size()) {
          try {
            rmc.NextWorkRecord();
          } catch (const ulvo::ulvoException&) {
          }
          more = true;
        }
      if (!more) break;
    }
    CMsgObject m;
    while (node.FindQueue("API")->Pop(m)) {
    }
  }

  void Drain() { DrainQueues(node); }

 public:
  Node& node;
  CRmc& rmc;
  const int run;
  int phase = 0;
  std::vector<std::string> sent;
  std::deque<std::string*> inFlight;  // the texts of the commands sent and not yet answered
};

}  // namespace fuzz::rmclist
