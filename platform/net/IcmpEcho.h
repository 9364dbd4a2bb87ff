#pragma once
// ICMP echo transports: how echo requests leave and echo replies arrive. The system transport
// is an unprivileged ping socket (datagram socket of protocol ICMP) where the system allows
// one, else a raw ICMP socket (which needs the right to open one). Either way the caller sees
// whole ICMP messages without the IP header, with their sender. Tests put a transport of
// their own in place of the system's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::net {

// Where opening a transport failed: 1 the socket itself, 2 the receive time-out, 3 the send
// time-out.
enum IcmpOpenStage : int { kIcmpStageSocket = 1, kIcmpStageReceiveTimeout = 2, kIcmpStageSendTimeout = 3 };

class IcmpTransport {
 public:
  virtual ~IcmpTransport() = default;

  // Opens the socket and sets its time-outs (milliseconds). 0 on success; otherwise the
  // socket error number (SocketErrors.h), with the failing stage in `stage`; nothing stays open.
  virtual int Open(uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs, int& stage) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The identifier that requests sent through this transport carry on the wire, as read from
  // the message in the processor's byte order. A ping socket puts its own (its local port) in
  // place of the caller's; a raw socket sends the caller's unchanged.
  virtual uint16_t WireIdentifier(uint16_t requested) const = 0;
  // Sends one ICMP message to an IPv4 address (network byte order). The bytes sent, or -1 with
  // the socket error number in `error`.
  virtual int SendTo(const uint8_t* message, size_t length, uint32_t address, int& error) = 0;
  // Waits at most `timeoutMs` for one datagram and stores its ICMP message (without IP header,
  // cut to `capacity`) in `buffer`. Returns the message length, which may be below 8 for a
  // short datagram, or -1 with the socket error number in `error` (WSAETIMEDOUT when nothing
  // came). `source` is the sender's IPv4 address in network byte order.
  virtual int Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs, uint32_t& source,
                      int& error) = 0;
  // The hop limit (IPv4 time to live) of the requests sent from now on: 1 to 255, or
  // kSystemHopLimit for the system's default. 0 on success, else the socket error number. A
  // transport that cannot limit hops keeps sending with its own and answers 0.
  virtual int SetHopLimit(uint8_t hops) { return 0; }
  // The hop limit requests leave with now (read back from the socket), or -1 when unknown.
  virtual int HopLimit() const { return -1; }
};

// SetHopLimit's value for the system's default hop limit.
inline constexpr uint8_t kSystemHopLimit = 0;

// The system's transport: a ping socket when the system permits one, else a raw socket.
std::unique_ptr<IcmpTransport> CreateSystemIcmpTransport();

// Where the ICMP message of an IPv4 datagram (as a raw socket hands it over) lies: after the
// header whose length the first byte gives. A datagram too short for its own header has an
// empty message at its end.
void IcmpMessageOfDatagram(const uint8_t* datagram, size_t length, size_t& offset, size_t& messageLength);

// The Internet checksum (RFC 1071) of `length` bytes, summing 16-bit words in the processor's
// byte order (an odd last byte counts as its own value); stored in that same order it makes
// the message's sum come out right.
uint16_t InternetChecksum(const uint8_t* data, size_t length);

// The IPv4 address of a host: dotted form directly, otherwise the first IPv4 address the name
// look-up answers. False (with the socket error number in `error`) when there is none.
bool ResolveIPv4(const std::string& host, uint32_t& address, int& error);

}  // namespace platform::net
