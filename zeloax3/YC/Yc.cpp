#include "zeloax3/YC/Yc.h"

#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

CYc::CYc(CZeloThreadManager* owner) : CChannelStub("YC", owner, {"YC", "API", "SIO"}) {}

void CYc::StampTokenSent() { tokenSent_ = GetTickCount(); }
void CYc::StampTokenReceived() { tokenReceived_ = GetTickCount(); }

// The API channel of the node whose head number a message carries (this node's by default).
static void AnswerHead(CZeloThreadManager* node, const CMsgObject& message, std::int32_t id) {
  CZeloThreadManager* target = node->GetNodeManager(static_cast<std::uint32_t>(DataInt(message.data)));
  target->GetChannelQueue("API")->Post(CMsgObject("YC", id, 0, nullptr), kNormalPriority, true, false);
}

void CYc::OnMessage(CMsgObject& message) {
  switch (message.id) {
    case 1001:
      AnswerHead(node, message, 1002);
      break;
    case 1003:
      AnswerHead(node, message, 1004);
      break;
    // A node's view opens, closes, is suspended and resumed at once (no images yet).
    case 1026:
      AnswerHead(node, message, 1024);
      break;
    case 1031:
      AnswerHead(node, message, 1025);
      break;
    case 1068:
      AnswerHead(node, message, 1069);
      break;
    case 1070:
      AnswerHead(node, message, 1071);
      break;
    case 1053:
      Trace("live image answered");
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
