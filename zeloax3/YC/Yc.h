#pragma once
// The live-image channel "YC" as it stands until the live-image channel itself is built: it
// answers connect (1001) with 1002 and disconnect (1003) with 1004 to the API channel of the
// head the message names, opens, closes, suspends and resumes a head's view at once (1026,
// 1031, 1068, 1070 answered 1024, 1025, 1069, 1071) without images, takes the live images the
// transport answers (1053), and keeps the tick counts the transport stamps when a live
// request's token leaves and its answer arrives.

#include <atomic>
#include <cstdint>

#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/Threads/ZeloBdpParam.h"

namespace zeloax3 {

class CYc : public CChannelStub {
 public:
  explicit CYc(CZeloThreadManager* owner);

  // The tick count when the transport sent a live request's token, and when the answer came.
  void StampTokenSent();
  void StampTokenReceived();
  std::uint32_t TokenSentTick() const { return tokenSent_; }
  std::uint32_t TokenReceivedTick() const { return tokenReceived_; }

  // A free live-image buffer for the receive connection's keep-alive, or null (none here).
  ZeloBdpParam* AcquireLiveBuffer() { return nullptr; }
  void ReleaseLiveBuffer(ZeloBdpParam*) {}

 protected:
  void OnMessage(CMsgObject& message) override;

 private:
  std::atomic<std::uint32_t> tokenSent_{0};
  std::atomic<std::uint32_t> tokenReceived_{0};
};

}  // namespace zeloax3
