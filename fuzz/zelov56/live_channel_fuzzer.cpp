// Feeds arbitrary bytes as what a camera answers on the live connection while the live channel
// runs a live start through its state machine: the OPEN reply (CLive::OnOpenReply), the live
// data replies of its polls (CLive::OnDataReply) and the CLOS reply after the stop
// (CLive::OnCloseReply). The harness plays the SIO thread (connects, answers each request with
// the next packet of the input, reports the connection's end when the input ends) and the API
// thread (takes the live images and drops them); the node's own threads never run.
//
// Input: byte 0 chooses the server (bit 0: the V5 build) and the number of polls before the
// stop (bits 1-3); then packets, each a two-byte little-endian length and the packet's data.
//
// Checked: the start is always answered or the channel's end told, and the channel is back in
// Idle at the end.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/zelov56/ChannelDriver.h"
#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/LIVE/Live.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

using fuzz::zelonode::Check;

CZeloTcpThreadManager& LiveChannelNode(bool v5) {
  auto make = [](const ServerConfig& config, const char* device) {
    CZeloTcpThreadManager* n = fuzz::zelonode::MakeIdleNode(config, device);
    n->Find("LIVE")->ConnectChannels();
    return n;
  };
  static CZeloTcpThreadManager* wk = make(ServerConfig::V6(), "wk3 ");
  static CZeloTcpThreadManager* qv = make(ServerConfig::V5(), "qv5 ");
  return v5 ? *qv : *wk;
}


}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)LiveChannelNode(false);
  (void)LiveChannelNode(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CZeloTcpThreadManager& node = LiveChannelNode(data[0] & 1);
  auto& live = static_cast<CLive&>(*node.Find("LIVE"));
  int polls = (data[0] >> 1) & 7;
  fuzz::zelonode::PacketInput input{data + 1, size - 1};

  node.AddRequest(ZeloFuncParam(0, 5002, -4, 1));
  fuzz::zelonode::Dispatch(live, CMsgObject("API", 1017, 0, node.FindRequestById(5002)));
  bool answered = false, stopped = false;
  for (int rounds = 0; rounds < 1000; ++rounds) {
    bool acted = fuzz::zelonode::RunOwnQueue(live);
    acted = fuzz::zelonode::AnswerAsSio(live, input) || acted;
    CMsgObject m;
    ulvo::CMessageQueue& api = *live.channels.at("API");
    while (api.Pop(m)) {
      acted = true;
      if (m.id == 1018 || m.id == 1021) answered = true;  // a start answered, or the end told
      if (m.id == 1019) delete static_cast<LiveInfoBlock*>(m.data);  // the event path owns it
      if (m.id == 1021 || m.id == 1006) node.DropReply(static_cast<ZeloFuncParam*>(m.data));
    }
    if (acted) continue;
    if (fuzz::zelonode::IsIdle(live)) break;
    if (polls > 0 && std::string(live.handler->current->name) == "Live") {
      --polls;
      CMsgObject tick;
      CVeyTTHandler& h = *live.handler;
      h.current = h.current->HandleEvent(10, &tick);  // the loop's poll tick
      h.currentName.store(h.current->name);
    } else if (!stopped) {
      stopped = true;
      fuzz::zelonode::Dispatch(live, CMsgObject("API", 1020));
    } else {
      fuzz::zelonode::Dispatch(live, CMsgObject("SIO", 1023));  // nothing more comes
    }
  }
  Check(answered);
  Check(fuzz::zelonode::IsIdle(live));
  node.TakeRequests([](const ZeloFuncParam&) { return true; });
  return 0;
}
