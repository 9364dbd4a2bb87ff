#pragma once
// The node's API channel "API" as it stands until the API channel itself is built: it passes
// connect (1001) and disconnect (1003) to the working channels, marks the node connected when
// the command channel reports 1002, and disconnected (with the node's disconnect event) on
// 1004. Failures (1005) and error reports (1055) are traced.

#include "zeloax3/Threads/ChannelStub.h"

namespace zeloax3 {

class CApi : public CChannelStub {
 public:
  explicit CApi(CZeloThreadManager* owner);

 protected:
  void OnMessage(CMsgObject& message) override;
};

}  // namespace zeloax3
