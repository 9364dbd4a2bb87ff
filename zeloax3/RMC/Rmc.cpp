#include "zeloax3/RMC/Rmc.h"

#include <string>

#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CRmc::CRmc(CZeloThreadManager* owner) : CChannelStub("RMC", owner, {"RMC", "API", "DATAP"}) {}

std::int32_t CRmc::NextRequestTag() {
  std::lock_guard guard(tagLock_);
  const std::int32_t tag = nextTag_;
  nextTag_ = nextTag_ == -1 ? 1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(nextTag_) + 1);
  return tag;
}

void CRmc::OnMessage(CMsgObject& message) {
  const bool fromPacket = message.sender && std::string(message.sender) == "DATAP";
  switch (message.id) {
    case 1001:
      Post("DATAP", 1001, &node->connectRequest);
      break;
    case 1003:
      Post("DATAP", 1003, IntData(GetNodeNumber()));
      break;
    case 1002:
    case 1004:
    case 1005:
      if (fromPacket) Post("API", message.id, message.data);
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
