#include "zeloax3/DATAP/Datap.h"

#include <string>

#include "v3link/CtlRecords.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CDatap::CDatap(CZeloThreadManager* owner)
    : CChannelStub("DATAP", owner, {"DATAP", "RMC", "SIO"}) {}

void CDatap::OnMessage(CMsgObject& message) {
  switch (message.id) {
    case 1001:
      Post("SIO", 1001, message.data);
      break;
    case 1003:
      Post("SIO", 1003, nullptr, kDisconnectPriority);
      break;
    case 1002: {
      // The packet limit of the command pair goes to the command channel.
      const auto* entry = static_cast<const v3link::CCtlTkp*>(message.data);
      Post("RMC", 1002, IntData(entry ? entry->NumPackets() : 0));
      break;
    }
    case 1004:
      Post("RMC", 1004);
      break;
    case 1005:
      Trace("transport failure " + std::to_string(DataInt(message.data)));
      Post("RMC", 1005, message.data);
      break;
    case 1043:
      Trace("packet list answered");
      break;
    default:
      break;
  }
}

}  // namespace zeloax3
