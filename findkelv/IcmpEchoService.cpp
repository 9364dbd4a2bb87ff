#include "findkelv/IcmpEchoService.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/net/SyncSocket.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace findkelv {

namespace {
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kIcmpHeaderSize = 8;

uint16_t ReadBe16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
}  // namespace

CIcmpEchoService::CIcmpEchoService(TransportFactory factory)
    : factory_(std::move(factory)), identifier_(static_cast<uint16_t>(::getpid())) {}

CIcmpEchoService::~CIcmpEchoService() = default;

int CIcmpEchoService::Open(int& error) {
  error = 0;
  std::unique_ptr<platform::net::IcmpTransport> transport = factory_ ? factory_() : nullptr;
  if (!transport) return -1;
  int stage = 0;
  error = transport->Open(kSendTimeoutMs, kSendTimeoutMs, stage);
  if (error != 0) return -1;
  const int handle = nextHandle_++;
  channels_.emplace(handle, std::move(transport));
  return handle;
}

void CIcmpEchoService::Close(int handle) {
  auto it = channels_.find(handle);
  if (it == channels_.end()) return;
  it->second->Close();
  channels_.erase(it);
}

bool CIcmpEchoService::Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit,
                            const std::string& payload, uint32_t timeoutMs) {
  auto it = channels_.find(handle);
  if (it == channels_.end()) return false;
  platform::net::IcmpTransport& transport = *it->second;
  // A request that cannot get its hop limit is not sent: it would reach farther than asked.
  if (const int error = transport.SetHopLimit(hopLimit.value_or(platform::net::kSystemHopLimit)); error != 0) {
    ulvo::DebugOutput("CIcmpEchoService: hop limit %d refused: %d\n", hopLimit.value_or(0), error);
    return false;
  }
  const uint16_t sequence = ++sequence_;
  std::vector<uint8_t> message(kIcmpHeaderSize + payload.size(), 0);
  message[0] = kEchoRequest;
  // The identifier is compared as the transport reads it: in the processor's byte order.
  std::memcpy(message.data() + 4, &identifier_, sizeof identifier_);
  message[6] = static_cast<uint8_t>(sequence >> 8);
  message[7] = static_cast<uint8_t>(sequence);
  std::memcpy(message.data() + kIcmpHeaderSize, payload.data(), payload.size());
  const uint16_t sum = platform::net::InternetChecksum(message.data(), message.size());
  std::memcpy(message.data() + 2, &sum, sizeof sum);
  const uint32_t wireAddress = htonl(address);
  int error = 0;
  if (transport.SendTo(message.data(), message.size(), wireAddress, error) < 0) return false;
  const uint16_t wireId = transport.WireIdentifier(identifier_);
  const uint64_t deadline = platform::net::MonotonicMs() + timeoutMs;
  uint8_t reply[kReplyCapacity];
  while (true) {
    const uint64_t now = platform::net::MonotonicMs();
    if (now >= deadline) return false;
    uint32_t source = 0;
    const int length =
        transport.Receive(reply, sizeof reply, static_cast<uint32_t>(deadline - now), source, error);
    if (length < 0) return false;
    // Other traffic on the socket (replies of other requests, reports about them) is passed over.
    if (static_cast<size_t>(length) < kIcmpHeaderSize || source != wireAddress) continue;
    uint16_t id = 0;
    std::memcpy(&id, reply + 4, sizeof id);
    if (reply[0] == kEchoReply && id == wireId && ReadBe16(reply + 6) == sequence) return true;
  }
}

}  // namespace findkelv
