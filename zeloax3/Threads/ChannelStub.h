#pragma once
// The base of the channels that stand in for the node's working channels (API, RMC, IMC, YC,
// DATAP) until those are built: a channel thread with one state, "Idle", that hands every
// message to the channel's OnMessage. The stand-ins answer the connection messages the way the
// working channels do, so a node connects and disconnects through its transport, and show
// every message they receive to an observer (a test, a trace).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CZeloThreadManager;

class CChannelStub : public CVeyTTThread {
 public:
  using Observer = std::function<void(const CMsgObject&)>;

  // `peers`: the channels it posts to (its own name included).
  CChannelStub(const char* name, CZeloThreadManager* owner, std::vector<std::string> peers);
  ~CChannelStub() override;

  void BindChannels() override;
  // Called on the channel's thread with every message it receives, after OnMessage.
  void SetObserver(Observer observer);

 protected:
  // The stand-in's answer to a message, on the channel's own thread.
  virtual void OnMessage(CMsgObject& message) = 0;
  // Writes "<name>: <text>" to the node's activity log.
  void Trace(const std::string& text) const;

  CZeloThreadManager* node;

 private:
  class StubState : public CVeyTTStateBase {
   public:
    StubState(CChannelStub* stub, const char* name, CThreadManager* owner);
    void OnEvent(std::int32_t event, void* data) override;
    CChannelStub* stub;
  };
  class StubHandler : public CVeyTTHandler {
   public:
    StubHandler(CChannelStub* stub, const char* name, CThreadManager* owner);
    CxState* InitialState() override { return &state; }
    StubState state;
  };

  void Receive(CMsgObject& message);

  StubHandler handlerObject;
  std::vector<std::string> peers_;
  std::mutex observerLock_;
  Observer observer_;
};

}  // namespace zeloax3
