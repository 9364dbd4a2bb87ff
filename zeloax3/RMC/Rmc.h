#pragma once
// The command channel "RMC" as it stands until the command channel itself is built: it opens
// the packet channel's data connection with the node's connect request when the API channel
// connects (1001), closes it on 1003, and passes the packet channel's reports (1002 connected,
// 1004 closed, 1005 failed) to the API channel.

#include <cstdint>
#include <mutex>

#include "zeloax3/Threads/ChannelStub.h"

namespace zeloax3 {

class CRmc : public CChannelStub {
 public:
  explicit CRmc(CZeloThreadManager* owner);

  // The tag of the next request: 1, 2, ... up to -1 and on from 1 again, never 0 (tag 0 marks
  // requests that wait for no reply).
  std::int32_t NextRequestTag();

 protected:
  void OnMessage(CMsgObject& message) override;

 protected:
  std::mutex tagLock_;
  std::int32_t nextTag_ = 1;
};

}  // namespace zeloax3
