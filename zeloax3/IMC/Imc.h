#pragma once
// The download channel "IMC" as it stands until the download channel itself is built: it
// answers connect (1001) with 1002 and disconnect (1003) with 1004 to the API channel of the
// head the message names, refuses to open a recorded file (1009, 1072: 1011), and takes the
// recorded-data blocks the transport answers (1053).

#include "zeloax3/Threads/ChannelStub.h"

namespace zeloax3 {

class CImc : public CChannelStub {
 public:
  explicit CImc(CZeloThreadManager* owner);

 protected:
  void OnMessage(CMsgObject& message) override;
};

}  // namespace zeloax3
