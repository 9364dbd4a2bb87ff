#include "zeloax3/Threads/ChannelStub.h"

#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

CChannelStub::StubState::StubState(CChannelStub* stub, const char* name, CThreadManager* owner)
    : CVeyTTStateBase(name, owner, "Idle"), stub(stub) {}

void CChannelStub::StubState::OnEvent(std::int32_t, void* data) {
  if (data != nullptr) stub->Receive(*Msg(data));
}

CChannelStub::StubHandler::StubHandler(CChannelStub* stub, const char* name,
                                       CThreadManager* owner)
    : CVeyTTHandler(name, owner), state(stub, name, owner) {}

CChannelStub::CChannelStub(const char* name, CZeloThreadManager* owner,
                           std::vector<std::string> peers)
    : CVeyTTThread(name, &handlerObject, owner),
      node(owner),
      handlerObject(this, name, owner),
      peers_(std::move(peers)) {
  handlerObject.thread = this;
}

CChannelStub::~CChannelStub() = default;

void CChannelStub::BindChannels() {
  // A node without a transport yet (SCSI, iSCSI) has no "SIO": its peers are bound as they are.
  for (const std::string& peer : peers_) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      Trace("no channel " + peer);
    }
  }
}

void CChannelStub::SetObserver(Observer observer) {
  std::lock_guard guard(observerLock_);
  observer_ = std::move(observer);
}

void CChannelStub::Trace(const std::string& text) const {
  if (node) node->WriteActLog(std::string(name) + ": " + text);
}

void CChannelStub::Receive(CMsgObject& message) {
  OnMessage(message);
  Observer observer;
  {
    std::lock_guard guard(observerLock_);
    observer = observer_;
  }
  if (observer) observer(message);
}

}  // namespace zeloax3
