#pragma once
// CIcmp: ICMP echo requests and their replies, to find out whether a host answers on the
// network (the camera selection asks it of each registered VOKA Eye camera). A reply counts
// only when it comes from the destination and carries this session's identifier and the
// sequence of the last request; anything else that arrives meanwhile is passed over. A
// datagram too short to hold an ICMP header is written to the debug log, never shown.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::net {
class IcmpTransport;
}

namespace pelmora {

class CIcmp {
 public:
  static constexpr uint32_t kNoAddress = 0xFFFFFFFFu;  // INADDR_NONE
  static constexpr uint8_t kEchoReply = 0;
  static constexpr uint8_t kEchoRequest = 8;
  // Bytes of the request before its data: the ICMP header and the sender's tick count.
  static constexpr int kRequestHeaderSize = 12;
  static constexpr uint8_t kFillByte = 0x45;
  // Stages of the last failure.
  static constexpr int kStageSocket = 1;   // the socket call, a look-up, a send or a receive
  static constexpr int kStageShort = 2;    // the receive time-out, or a reply too short
  static constexpr int kStageSendTimeout = 3;

  // The system's transport (a ping socket, else a raw socket).
  CIcmp();
  // A transport of the caller's (tests).
  explicit CIcmp(std::unique_ptr<platform::net::IcmpTransport> transport);
  virtual ~CIcmp();
  CIcmp(const CIcmp&) = delete;
  CIcmp& operator=(const CIcmp&) = delete;

  // Opens the transport with its receive and send time-outs (milliseconds). 1 on success
  // (sequence 0, identifier from the process id); 0 with the error and stage recorded.
  int Open(uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs);
  void Close();
  // The destination: a dotted address directly, else the first IPv4 address of the name.
  // Returns the address (network byte order), or kNoAddress with the error and stage 1.
  uint32_t SetDestination(const std::string& host);
  // Builds the echo request with `dataLength` bytes of data at the start of `buffer`
  // (dataLength + 12 bytes, which must fit `capacity`) and sends it. The bytes sent, or -1 with
  // the error and stage 1 recorded. Each request carries the next sequence number.
  int SendEcho(uint8_t* buffer, size_t capacity, int dataLength);
  // Waits for the reply to the last request, at most the receive time-out in all, and stores
  // its ICMP message at the start of `buffer` (at most `size` bytes). A message counts when it
  // is the echo reply from the destination with this identifier and the last sequence, or an
  // ICMP error (unreachable, time exceeded ...) that quotes the last request. Returns the
  // message length, or -1 with the error (10060 after the time-out) and stage 1 recorded.
  int ReceiveEcho(uint8_t* buffer, size_t size);

  // Up to `tries` requests with 4 bytes of data; true at the first echo reply (type and code
  // both 0). The camera selection's reachability test.
  bool Ping(const std::string& host, int tries = 4, uint32_t timeoutMs = 1000);

  bool IsOpen() const;
  int LastError() const { return lastError_; }
  int LastStage() const { return lastStage_; }
  uint16_t Identifier() const { return identifier_; }
  uint16_t Sequence() const { return sequence_; }
  uint32_t Destination() const { return destination_; }
  uint32_t ReplySource() const { return replySource_; }
  // Milliseconds from the request to its echo reply, of the last reply.
  uint32_t ReplyTime() const { return replyTime_; }
  uint32_t SendTime() const { return sendTime_; }
  uint32_t ReceiveTime() const { return receiveTime_; }
  int ReceivedLength() const { return receivedLength_; }
  // Type and code of the last message taken (-1 before any).
  int ReplyType() const { return replyType_; }
  int ReplyCode() const { return replyCode_; }

  // Where lines for the debug log go (the program's debug log unless replaced).
  std::function<void(const std::string&)> log;

  // The millisecond tick count written into requests.
  static uint32_t TickCount();

 private:
  void Fail(int error, int stage);
  // Whether a message is the answer to the last request.
  bool IsAnswer(const uint8_t* message, size_t length, uint32_t source) const;

  std::unique_ptr<platform::net::IcmpTransport> transport_;
  uint32_t receiveTimeoutMs_ = 0;
  uint32_t destination_ = kNoAddress;
  uint32_t replySource_ = 0;
  uint16_t identifier_ = 0;
  uint16_t sequence_ = 0;      // of the last request
  uint16_t nextSequence_ = 0;
  uint32_t sendTime_ = 0;
  uint32_t receiveTime_ = 0;
  uint32_t replyTime_ = 0;
  int receivedLength_ = 0;
  int replyType_ = -1;
  int replyCode_ = -1;
  int lastError_ = 0;
  int lastStage_ = 0;
};

}  // namespace pelmora
