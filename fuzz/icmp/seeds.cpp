// Datagrams answering the fuzz target's echo request (identifier kWireId, sequence 0, sent to
// 10.0.0.7): the echo reply, the same behind an IP header with options, an echo reply from
// another host, a time-exceeded and a destination-unreachable message quoting the request, a
// quote cut inside the request, and a datagram shorter than its own header.

#include <cstdint>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/icmp/IcmpWireId.h"

namespace {

using Bytes = std::vector<uint8_t>;

// IPv4 header of `headerWords` 32-bit words carrying ICMP from `host` (last byte of 10.0.0.x).
Bytes IpHeader(int headerWords, uint8_t host) {
  Bytes h(static_cast<size_t>(headerWords) * 4, 0);
  h[0] = static_cast<uint8_t>(0x40 | headerWords);
  h[8] = 64;  // time to live
  h[9] = 1;   // ICMP
  h[12] = 10, h[13] = 0, h[14] = 0, h[15] = host;
  h[16] = 10, h[17] = 0, h[18] = 0, h[19] = 1;
  return h;
}

// An echo message (type 0 reply, 8 request) of our identifier and sequence 0 with four bytes of
// data after the time word.
Bytes Echo(uint8_t type) {
  Bytes m = {type, 0, 0, 0, fuzz::kIcmpWireId & 0xff, fuzz::kIcmpWireId >> 8, 0, 0, 1, 2, 3, 4};
  m.insert(m.end(), 4, 0x45);
  return m;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An error message of `type` quoting our request sent to 10.0.0.7, cut to `quotedRequest` bytes.
Bytes ErrorQuote(uint8_t type, uint8_t code, size_t quotedRequest) {
  Bytes request = Echo(8);
  request.resize(quotedRequest);
  Bytes quotedHeader = IpHeader(5, 1);
  quotedHeader[12] = 10, quotedHeader[13] = 0, quotedHeader[14] = 0, quotedHeader[15] = 1;
  quotedHeader[16] = 10, quotedHeader[17] = 0, quotedHeader[18] = 0, quotedHeader[19] = 7;
  return Cat(IpHeader(5, 254), Cat(Bytes{type, code, 0, 0, 0, 0, 0, 0}, Cat(quotedHeader, request)));
}

fuzz::Seed Raw(const char* name, Bytes bytes) { return {name, std::move(bytes)}; }

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      Raw("echo-reply", Cat(IpHeader(5, 7), Echo(0))),
      Raw("echo-reply-ip-options", Cat(IpHeader(6, 7), Echo(0))),
      Raw("echo-reply-other-host", Cat(IpHeader(5, 8), Echo(0))),
      Raw("time-exceeded", ErrorQuote(11, 0, 8)),
      Raw("unreachable", ErrorQuote(3, 1, 16)),
      Raw("quote-cut-in-request", ErrorQuote(3, 3, 5)),
      Raw("shorter-than-header", Bytes{0x45, 0, 0, 20, 0, 0, 0, 0, 64, 1}),
  };
}
