#include "zeloax3/IMC/Imc.h"

#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CImc::CImc(CZeloThreadManager* owner) : CChannelStub("IMC", owner, {"IMC", "API", "SIO"}) {}

void CImc::OnMessage(CMsgObject& message) {
  switch (message.id) {
    case 1001:
      Post("API", 1002);
      break;
    case 1003:
      Post("API", 1004);
      break;
    case 1053:
      Trace("recorded-data block answered");
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
