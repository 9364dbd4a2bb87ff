#include "zeloax3/API/Api.h"

#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CApi::CApi(CZeloThreadManager* owner) : CChannelStub("API", owner, {"API", "RMC", "IMC", "YC"}) {}

void CApi::OnMessage(CMsgObject& message) {
  const bool fromCommand = message.sender && std::string(message.sender) == "RMC";
  switch (message.id) {
    case 1001:
    case 1003: {
      void* node = IntData(GetNodeNumber());
      // The command channel serves a node under its head number.
      Post("RMC", message.id, IntData(this->node->HeadNumber()));
      for (const char* peer : {"IMC", "YC"}) Post(peer, message.id, node);
      break;
    }
    case 1002:
      if (fromCommand) {
        this->node->connected = 1;
        Trace("connected");
      }
      break;
    case 1004:
      if (fromCommand) {
        this->node->connected = 0;
        this->node->disconnectEvent.Set();
        Trace("disconnected");
      }
      break;
    case 1005:
      Trace("connection failed, status " + std::to_string(DataInt(message.data)));
      break;
    case 1055: {
      const ulvoException error = this->node->CopyError(message.data);
      Trace("error " + std::to_string(error.code) + ": " + error.message);
      break;
    }
    default:
      break;
  }
}

}  // namespace zeloax3
