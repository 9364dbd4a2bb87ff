// Input: one datagram as a raw socket hands it over (IP header first); the echo session under
// test has sent one request to 10.0.0.7 through a transport that behaves like a ping socket
// (the identifier on the wire is its own, kIcmpWireId) and reads this datagram as its answer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/icmp/IcmpWireId.h"
#include "pelmora/probes/Icmp.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/SocketErrors.h"

namespace {

class OneDatagram : public platform::net::IcmpTransport {
 public:
  OneDatagram(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Open(uint32_t, uint32_t, int&) override { return 0; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  uint16_t WireIdentifier(uint16_t) const override { return fuzz::kIcmpWireId; }
  int SendTo(const uint8_t*, size_t length, uint32_t, int&) override { return static_cast<int>(length); }
  int Receive(uint8_t* buffer, size_t capacity, uint32_t, uint32_t& source, int& error) override {
    if (delivered_) {
      error = platform::net::WSAETIMEDOUT;
      return -1;
    }
    delivered_ = true;
    size_t offset = 0, length = 0;
    platform::net::IcmpMessageOfDatagram(data_, size_, offset, length);
    source = size_ >= 16 ? static_cast<uint32_t>(data_[12]) | (uint32_t{data_[13]} << 8) |
                               (uint32_t{data_[14]} << 16) | (uint32_t{data_[15]} << 24)
                         : 0;
    const size_t kept = length < capacity ? length : capacity;
    if (kept) std::memcpy(buffer, data_ + offset, kept);
    return static_cast<int>(kept);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool delivered_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pelmora::CIcmp icmp(std::make_unique<OneDatagram>(data, size));
  icmp.log = [](const std::string&) {};
  if (!icmp.Open(1, 1)) return 0;
  icmp.SetDestination("10.0.0.7");
  uint8_t buffer[512];
  if (icmp.SendEcho(buffer, sizeof buffer, 4) < 0) return 0;
  icmp.ReceiveEcho(buffer, sizeof buffer);
  return 0;
}
