#include "pelmora/probes/Icmp.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "common/DebugLog.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/SocketErrors.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace {

namespace pn = platform::net;

constexpr size_t kIcmpHeaderSize = 8;
constexpr size_t kMinIpHeader = 20;
constexpr uint8_t kProtocolIcmp = 1;

uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// ICMP error messages that quote the datagram they answer.
bool IsErrorType(uint8_t type) {
  return type == 3 || type == 4 || type == 5 || type == 11 || type == 12;
}

std::string AddressText(uint32_t address) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = address;
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

}  // namespace

CIcmp::CIcmp() : CIcmp(pn::CreateSystemIcmpTransport()) {}

CIcmp::CIcmp(std::unique_ptr<pn::IcmpTransport> transport) : transport_(std::move(transport)) {
  log = [](const std::string& line) {
    ulvo::DebugOutput("%s\n", line.c_str());
    SdbgLog::Instance().Write(line);
  };
}

CIcmp::~CIcmp() { Close(); }

uint32_t CIcmp::TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CIcmp::Fail(int error, int stage) {
  lastError_ = error;
  lastStage_ = stage;
}

bool CIcmp::IsOpen() const { return transport_ && transport_->IsOpen(); }

int CIcmp::Open(uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs) {
  if (!transport_) {
    Fail(pn::WSAENOTSOCK, kStageSocket);
    return 0;
  }
  int stage = 0;
  const int error = transport_->Open(receiveTimeoutMs, sendTimeoutMs, stage);
  if (error != 0) {
    Fail(error, stage);
    return 0;
  }
  receiveTimeoutMs_ = receiveTimeoutMs;
  sequence_ = 0;
  nextSequence_ = 0;
  identifier_ = static_cast<uint16_t>(::getpid() & 0xffff);
  return 1;
}

void CIcmp::Close() {
  if (transport_) transport_->Close();
}

uint32_t CIcmp::SetDestination(const std::string& host) {
  uint32_t address = kNoAddress;
  int error = 0;
  if (!pn::ResolveIPv4(host, address, error)) {
    Fail(error, kStageSocket);
    destination_ = kNoAddress;
    return kNoAddress;
  }
  destination_ = address;
  return address;
}

int CIcmp::SendEcho(uint8_t* buffer, size_t capacity, int dataLength) {
  if (!buffer || dataLength < 0 ||
      static_cast<size_t>(dataLength) + kRequestHeaderSize > capacity) {
    Fail(pn::WSAEFAULT, kStageSocket);
    return pn::SOCKET_ERROR;
  }
  if (destination_ == kNoAddress) {
    Fail(pn::WSAEADDRNOTAVAIL, kStageSocket);
    return pn::SOCKET_ERROR;
  }
  const size_t length = static_cast<size_t>(dataLength) + kRequestHeaderSize;
  sequence_ = nextSequence_++;
  sendTime_ = TickCount();
  buffer[0] = kEchoRequest;
  buffer[1] = 0;
  std::memset(buffer + 2, 0, 2);
  std::memcpy(buffer + 4, &identifier_, 2);
  std::memcpy(buffer + 6, &sequence_, 2);
  std::memcpy(buffer + 8, &sendTime_, 4);
  std::memset(buffer + kRequestHeaderSize, kFillByte, static_cast<size_t>(dataLength));
  const uint16_t checksum = pn::InternetChecksum(buffer, length);
  std::memcpy(buffer + 2, &checksum, 2);
  int error = 0;
  const int sent = transport_ ? transport_->SendTo(buffer, length, destination_, error) : -1;
  if (sent < 0) {
    Fail(transport_ ? error : pn::WSAENOTSOCK, kStageSocket);
    return pn::SOCKET_ERROR;
  }
  return sent;
}

bool CIcmp::IsAnswer(const uint8_t* message, size_t length, uint32_t source) const {
  const uint16_t wireId = transport_->WireIdentifier(identifier_);
  const uint8_t type = message[0];
  if (type == kEchoReply) {
    return source == destination_ && Read16(message + 4) == wireId && Read16(message + 6) == sequence_;
  }
  if (!IsErrorType(type)) return false;
  // The quoted datagram: its IP header, then at least the first 8 bytes of our request.
  const uint8_t* quoted = message + kIcmpHeaderSize;
  const size_t quotedLength = length - kIcmpHeaderSize;
  if (quotedLength < kMinIpHeader) return false;
  const size_t headerLength = static_cast<size_t>(quoted[0] & 0x0f) * 4;
  if (headerLength < kMinIpHeader || quotedLength < headerLength + kIcmpHeaderSize) return false;
  const uint8_t* request = quoted + headerLength;
  return quoted[9] == kProtocolIcmp && Read32(quoted + 16) == destination_ &&
         request[0] == kEchoRequest && Read16(request + 4) == wireId && Read16(request + 6) == sequence_;
}

int CIcmp::ReceiveEcho(uint8_t* buffer, size_t size) {
  receiveTime_ = TickCount();
  receivedLength_ = 0;
  if (!transport_ || !buffer || size == 0) {
    Fail(transport_ ? pn::WSAEFAULT : pn::WSAENOTSOCK, kStageSocket);
    return pn::SOCKET_ERROR;
  }
  const uint32_t started = receiveTime_;
  for (;;) {
    const uint32_t elapsed = TickCount() - started;
    const uint32_t left = elapsed >= receiveTimeoutMs_ ? 0 : receiveTimeoutMs_ - elapsed;
    uint32_t source = 0;
    int error = 0;
    const int got = transport_->Receive(buffer, size, left, source, error);
    receiveTime_ = TickCount();
    if (got < 0) {
      Fail(error, kStageSocket);
      return pn::SOCKET_ERROR;
    }
    if (static_cast<size_t>(got) < kIcmpHeaderSize) {
      Fail(0, kStageShort);
      if (log) {
        log("CIcmp::Receive: Short message! " + std::to_string(got) + " bytes from " +
            AddressText(source));
      }
      continue;
    }
    if (!IsAnswer(buffer, static_cast<size_t>(got), source)) continue;
    receivedLength_ = got;
    replySource_ = source;
    replyType_ = buffer[0];
    replyCode_ = buffer[1];
    if (replyType_ == kEchoReply && static_cast<size_t>(got) >= static_cast<size_t>(kRequestHeaderSize)) {
      replyTime_ = receiveTime_ - Read32(buffer + 8);
    }
    return got;
  }
}

bool CIcmp::Ping(const std::string& host, int tries, uint32_t timeoutMs) {
  if (!IsOpen() && !Open(timeoutMs, timeoutMs)) return false;
  if (SetDestination(host) == kNoAddress) return false;
  uint8_t buffer[512];
  for (int i = 0; i < tries; ++i) {
    if (SendEcho(buffer, sizeof buffer, 4) < 0) continue;
    if (ReceiveEcho(buffer, sizeof buffer) < 0) continue;
    if (replyType_ == kEchoReply && replyCode_ == 0) return true;
  }
  return false;
}

}  // namespace pelmora
