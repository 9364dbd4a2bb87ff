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

#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/LIVE/Live.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

using fuzz::zelonode::Check;

struct LiveChannelInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Next(const uint8_t*& start, size_t& length) {
    if (size - at < 2) return false;
    length = std::min<size_t>(data[at] | (size_t{data[at + 1]} << 8), size - at - 2);
    start = data + at + 2;
    at += 2 + length;
    return true;
  }
};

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

void LiveChannelDispatch(CLive& live, CMsgObject m) {
  CVeyTTHandler& h = *live.handler;
  h.current = h.current->HandleEvent(h.EventOf(m), &m);
  h.currentName.store(h.current->name);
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
  LiveChannelInput input{data + 1, size - 1};

  node.AddRequest(ZeloFuncParam(0, 5002, -4, 1));
  LiveChannelDispatch(live, CMsgObject("API", 1017, 0, node.FindRequestById(5002)));
  bool answered = false, stopped = false;
  for (int rounds = 0; rounds < 1000; ++rounds) {
    bool acted = false;
    CMsgObject m;
    while (live.handler->queue.Pop(m)) {
      LiveChannelDispatch(live, m);
      acted = true;
    }
    ulvo::CMessageQueue& sio = *live.channels.at("SIO");
    while (sio.Pop(m)) {
      acted = true;
      if (m.id == 1001) {
        LiveChannelDispatch(live, CMsgObject("SIO", 1002));
      } else if (m.id == 1022) {
        LiveChannelDispatch(live, CMsgObject("SIO", 1023));
      } else if (m.id == 1027) {
        auto* r = static_cast<ZeloBdpParam*>(m.data);
        const uint8_t* packet = nullptr;
        size_t length = 0;
        if (!input.Next(packet, length)) {
          LiveChannelDispatch(live, CMsgObject("SIO", 1023));  // the camera closed the connection
          continue;
        }
        const size_t taken = std::min<size_t>(length, r->bufferSize);
        std::memcpy(r->buffer, packet, taken);
        r->receivedLength = static_cast<uint32_t>(taken);
        LiveChannelDispatch(live, CMsgObject("SIO", 1029, 0, r));
      }
    }
    ulvo::CMessageQueue& api = *live.channels.at("API");
    while (api.Pop(m)) {
      acted = true;
      if (m.id == 1018 || m.id == 1021) answered = true;  // a start answered, or the end told
      if (m.id == 1019) delete static_cast<LiveInfoBlock*>(m.data);  // the event path owns it
      if (m.id == 1021 || m.id == 1006) node.DropReply(static_cast<ZeloFuncParam*>(m.data));
    }
    if (acted) continue;
    const bool idle = live.handler->current == &live.handler->idle;
    if (idle) break;
    if (polls > 0 && std::string(live.handler->current->name) == "Live") {
      --polls;
      CMsgObject tick;
      CVeyTTHandler& h = *live.handler;
      h.current = h.current->HandleEvent(10, &tick);  // the loop's poll tick
      h.currentName.store(h.current->name);
    } else if (!stopped) {
      stopped = true;
      LiveChannelDispatch(live, CMsgObject("API", 1020));
    } else {
      LiveChannelDispatch(live, CMsgObject("SIO", 1023));  // nothing more comes
    }
  }
  Check(answered);
  Check(live.handler->current == &live.handler->idle);
  node.TakeRequests([](const ZeloFuncParam&) { return true; });
  return 0;
}
