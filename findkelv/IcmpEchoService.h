#pragma once
// The echo service over the platform's ICMP transports (a ping socket, else a raw socket): one
// transport per channel, echo requests matched to their replies by sender, identifier and
// sequence number. Each request leaves with the hop limit it is asked for (the system's default
// when none is given).

#include <functional>
#include <map>
#include <memory>

#include "findkelv/EchoService.h"
#include "platform/net/IcmpEcho.h"

namespace findkelv {

class CIcmpEchoService : public CEchoService {
 public:
  static constexpr uint32_t kSendTimeoutMs = 1000;
  static constexpr size_t kReplyCapacity = 228;
  using TransportFactory = std::function<std::unique_ptr<platform::net::IcmpTransport>()>;

  explicit CIcmpEchoService(TransportFactory factory = &platform::net::CreateSystemIcmpTransport);
  ~CIcmpEchoService() override;

  int Open(int& error) override;
  bool Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit, const std::string& payload,
            uint32_t timeoutMs) override;
  void Close(int handle) override;

 private:
  TransportFactory factory_;
  std::map<int, std::unique_ptr<platform::net::IcmpTransport>> channels_;
  int nextHandle_ = 1;
  uint16_t identifier_;
  uint16_t sequence_ = 0;
};

}  // namespace findkelv
