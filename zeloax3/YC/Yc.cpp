#include "zeloax3/YC/Yc.h"

#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

CYc::CYc(CZeloThreadManager* owner) : CChannelStub("YC", owner, {"YC", "API", "SIO"}) {}

void CYc::StampTokenSent() { tokenSent_ = GetTickCount(); }
void CYc::StampTokenReceived() { tokenReceived_ = GetTickCount(); }

void CYc::OnMessage(CMsgObject& message) {
  switch (message.id) {
    case 1001:
      Post("API", 1002);
      break;
    case 1003:
      Post("API", 1004);
      break;
    case 1053:
      Trace("live image answered");
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
