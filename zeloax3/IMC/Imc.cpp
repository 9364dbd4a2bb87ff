#include "zeloax3/IMC/Imc.h"

#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CImc::CImc(CZeloThreadManager* owner) : CChannelStub("IMC", owner, {"IMC", "API", "SIO"}) {}

// The API channel of the node whose head number a message carries (this node's by default).
static void AnswerHead(CZeloThreadManager* node, const CMsgObject& message, std::int32_t id) {
  CZeloThreadManager* target = node->GetNodeManager(static_cast<std::uint32_t>(DataInt(message.data)));
  target->GetChannelQueue("API")->Post(CMsgObject("IMC", id, 0, nullptr), kNormalPriority, true, false);
}

void CImc::OnMessage(CMsgObject& message) {
  switch (message.id) {
    case 1001:
      AnswerHead(node, message, 1002);
      break;
    case 1003:
      AnswerHead(node, message, 1004);
      break;
    case 1009:
    case 1072:
      // No recorded file can be opened yet: the download is refused.
      Post("API", 1011);
      break;
    case 1053:
      Trace("recorded-data block answered");
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
