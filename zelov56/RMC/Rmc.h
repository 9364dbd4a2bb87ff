#pragma once
// The RMC thread of a camera node: the command channel. It opens the command connection
// through SIO, answers the API thread when the channel is ready or lost, and closes it again.

#include <cstdint>

#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CRmc;

class CRmcState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Init, Ready, Disconnect, Error, Term };
  CRmcState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  Kind kind;
  CZeloThreadManager* node;
};

class CRmcHandler : public CVeyTTHandler {
 public:
  explicit CRmcHandler(CZeloThreadManager* manager);
  int32_t EventOf(const CMsgObject& message) override;

  CRmcState connect, init, ready, disconnect, error, term;
};

class CRmc : public CVeyTTThread {
 public:
  explicit CRmc(CZeloThreadManager* manager);
  void ConnectChannels() override;
  // Answers a request the channel cannot send with a status (a reply copy to the API thread).
  void Answer(CMsgObject& message, int32_t status);

  CZeloThreadManager* node;

 private:
  CRmcHandler handlerObject;
};

}  // namespace zelov56
