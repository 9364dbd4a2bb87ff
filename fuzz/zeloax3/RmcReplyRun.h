#pragma once
// The V3 control's command channel on a node that is never started, driven as its thread drives
// it: a single command handed over by the API channel (an inquiry, a set or a control), or one of
// its passes (the first inquiry-all after a connection, the play inquiry-all, the set-all), its
// lines taken from the packet channel's queue, and each reply handed to the handler of the
// channel's state in a receive item (CRmc::OnCommandReply, OnInqAllReply, OnPlayAllReply,
// OnSetAllReply); the packet channel's reading of a reply's target (CRmc::ReadReplyStatus) sees
// each reply too. Every run has a node of its own, made with the control's real tt tables.
// Shared by the reply target and its seed writer.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "platform/registry/registry.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace fuzz::v3rmc {

using namespace zeloax3;

inline void Check(bool condition) {
  if (!condition) std::abort();
}

enum Job { kCommand, kInqAll, kPlayAll, kSetAll, kJobCount };

// The logs go to the harness's folder; every channel is the node's own.
class V3RmcHost : public CZeloHost {
 public:
  std::string ActLogFolder() const override { return fuzz::TempFolder(); }
};

// The registry store in the harness's folder, naming the installed tt tables (once).
inline void PrepareSettings() {
  static const bool done = [] {
    const std::string root = fuzz::TempFolder();
    ::setenv("TORMAVEX_REGISTRY_DIR", (root + "/registry").c_str(), 1);
    ::setenv("XDG_STATE_HOME", root.c_str(), 1);
    namespace reg = platform::registry;
    reg::Key key;
    Check(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3", key) == reg::kSuccess);
    key.setString("TtCmdDb", std::string(TVX_V3_RMC_TTDB) + "/ttcmd.csv");
    key.setString("TtPrmDb", std::string(TVX_V3_RMC_TTDB) + "/ttprm.csv");
    key.setString("ActLogPath", root);
    return true;
  }();
  (void)done;
}

// The single commands a run of kCommand may send first (none for pick 0).
inline bool MakeCommand(int pick, ZeloFuncParam& value, std::int32_t& message, std::int32_t& status) {
  switch (pick % 5) {
    case 1: value = ZeloFuncParamL(1028, 0, kStatusNew, -1), message = 1035, status = kStatusInquiry; return true;
    case 2: value = ZeloFuncParamS(1008, std::string("01:02:03"), kStatusNew, -1), message = 1033, status = kStatusSet; return true;
    case 3: value = ZeloFuncParamL(1028, 5, kStatusNew, -1), message = 1032, status = kStatusControl; return true;
    case 4: value = ZeloFuncParamN(2026, kStatusNew, -1), message = 1035, status = kStatusInquiry; return true;
    default: return false;
  }
}

class Driver {
 public:
  // `head` is the node of the camera head the replies come from (0 is the only one connected).
  Driver(int job, int pick, std::int32_t head)
      : job(job % kJobCount), pick(pick), head(head), record("n", "jdt4", "1", "127.0.0.1") {
    PrepareSettings();
    node = std::make_unique<CZeloScsiThreadManager>(&host, 1, record, nullptr);
    rmc = static_cast<CRmc*>(node->GetChannel("RMC"));
    rmc->BindChannels();
    rmc->CreateBuffers();
    rmc->RegisterNode(0);
  }
  ~Driver() {
    Pump();
    node.reset();
  }

  void Begin() {
    try {
      if (job == kCommand) {
        ZeloFuncParam value;
        std::int32_t message = 0, status = 0;
        if (MakeCommand(pick, value, message, status)) {
          value.status = status;
          request.node = 0;
          request.value = node->ReserveRequest(value);
          CMsgObject m("API", message, 0, &request);
          if (message == 1033) rmc->SendSetCommand(&m);
          if (message == 1035) rmc->SendInqCommand(&m);
          if (message == 1032) rmc->SendCtrlCommand(&m);
        }
      } else if (job == kInqAll) {
        rmc->StartInqAll();
        rmc->SendInqAllBatches();
      } else {
        CMsgObject ready("RMC", 14, 0, IntData(0));
        rmc->FinishSaveInqAll(&ready);  // the node is ready after its first inquiry-all
        Pump();
        if (job == kPlayAll) {
          CMsgObject play("RMC", 18, 0, IntData(pick % 3));
          rmc->StartPlayInqAll(&play);
          rmc->SendInqAllBatches();
        } else {
          CMsgObject setAll("RMC", 0, 0, nullptr);
          rmc->StartSetAll(&setAll);
        }
      }
    } catch (const ulvo::ulvoException&) {
    }
    Pump();
  }

  // A reply line of the camera ("'C' 'T' <sequence> ..."), as the packet channel hands it over;
  // false when the receive ring has no item left.
  bool Reply(const std::string& line) {
    (void)rmc->ReadReplyStatus(std::to_string(line.size()) + " " + line);
    CIfRmcDatap* item = rmc->ReceiveRing().Acquire();
    if (item == nullptr) return false;
    item->node = head;
    item->text = std::to_string(line.size()) + " " + line;
    CMsgObject m("DATAP", 1043, 0, item);
    try {
      switch (job) {
        case kCommand: rmc->OnCommandReply(&m); break;
        case kInqAll: rmc->OnInqAllReply(&m); break;
        case kPlayAll: rmc->OnPlayAllReply(&m); break;
        default: rmc->OnSetAllReply(&m); break;
      }
    } catch (const ulvo::ulvoException&) {
      // The channel's state reports what a handler throws of the control's own errors.
    }
    Pump();
    return true;
  }

  // The lines sent since the last call.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> lines;
    lines.swap(sent);
    return lines;
  }

  // Takes what the channel posted: its lines (their items back to the send ring) and what went
  // to itself and to the API channel (dropped).
  void Pump() {
    CMsgObject m;
    for (const char* name : {"DATAP", "RMC", "API"}) {
      ulvo::CMessageQueue* queue = node->GetChannelQueue(name);
      while (queue->Count() != 0 && queue->Pop(m)) {
        if (std::string(name) == "DATAP" && m.id == 1050 && m.data) {
          auto* line = static_cast<CIfRmcDatap*>(m.data);
          sent.push_back(line->text);
          rmc->SendRing().Release(line);
        }
      }
    }
  }

  const int job;
  const int pick;
  const std::int32_t head;
  V3RmcHost host;
  CZeloConnectionNode record;
  std::unique_ptr<CZeloScsiThreadManager> node;
  CRmc* rmc = nullptr;
  CIfApiRmc request;
  std::vector<std::string> sent;
};

}  // namespace fuzz::v3rmc
