#pragma once
// The packet channel "DATAP" as it stands until the packet channel itself is built: it asks
// the transport "SIO" to connect (1001 with the node's connect request) and to disconnect
// (1003, priority 1), passes the transport's reports (1002 with the command pair's connection
// entry, 1004, 1005) to the command channel, and takes the answered packet lists (1043).

#include "zeloax3/Threads/ChannelStub.h"

namespace zeloax3 {

class CDatap : public CChannelStub {
 public:
  static constexpr std::int32_t kDisconnectPriority = 1;

  explicit CDatap(CZeloThreadManager* owner);

 protected:
  void OnMessage(CMsgObject& message) override;
};

}  // namespace zeloax3
