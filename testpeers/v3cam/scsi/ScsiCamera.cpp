#include "testpeers/v3cam/scsi/ScsiCamera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "testpeers/v3cam/Wire.h"

namespace v3cam {

namespace {

using platform::scsi::DataDirection;
using platform::scsi::ScsiRequest;

constexpr int kAnswerTimeoutMs = 5000;
constexpr std::size_t kInquiryLength = 96;
constexpr std::uint32_t kCtlReadSize = 1024;

void Sense(ScsiRequest& request, std::uint8_t key, std::uint8_t asc, std::uint8_t count = 18) {
  request.status = platform::scsi::kStatusCheckCondition;
  request.sense.fill(0);
  request.sense[0] = 0x70;
  request.sense[2] = key;
  request.sense[7] = 10;
  request.sense[12] = asc;
  request.senseLength = count;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReceiveAll(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::recv(fd, data + got, size - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::vector<std::uint8_t> Frame(const TokenHead& head, const std::uint8_t* payload, std::size_t size) {
  const auto encoded = EncodeHead(head);
  std::vector<std::uint8_t> bytes(encoded.begin(), encoded.end());
  if (size) bytes.insert(bytes.end(), payload, payload + size);
  return bytes;
}

}  // namespace

ScsiCamera::ScsiCamera(V3Camera& camera) : camera_(camera) {}

ScsiCamera::~ScsiCamera() { CloseConnections(); }

std::vector<std::uint8_t> ScsiCamera::Operations() const {
  std::lock_guard guard(lock_);
  return operations_;
}

std::vector<std::uint32_t> ScsiCamera::CommandAcknowledges() const {
  std::lock_guard guard(lock_);
  return acknowledges_;
}

void ScsiCamera::CloseConnections() {
  for (int& fd : sockets_)
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
}

int ScsiCamera::Connection(int index) {
  if (sockets_[index] >= 0) return sockets_[index];
  const std::uint16_t port = index == 0 ? camera_.ControlPort() : camera_.DataPort((index - 1) / 2, index % 2 == 0);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval wait{kAnswerTimeoutMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(camera_.Settings().address);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  sockets_[index] = fd;
  return fd;
}

bool ScsiCamera::Exchange(int requests, int answers, const std::vector<std::uint8_t>& frame,
                          std::vector<std::uint8_t>& answer) {
  // The answer connection of a pair first: the camera answers on it.
  const int in = Connection(answers);
  const int out = requests == answers ? in : Connection(requests);
  if (in < 0 || out < 0 || !SendAll(out, frame.data(), frame.size())) {
    CloseConnections();
    return false;
  }
  std::uint8_t head[kHeadSize];
  if (!ReceiveAll(in, head, sizeof head)) {
    CloseConnections();
    return false;
  }
  const TokenHead decoded = DecodeHead(head);
  const std::size_t payload = decoded.length > kHeadSize ? decoded.length - kHeadSize : 0;
  answer.assign(head, head + kHeadSize);
  answer.resize(kHeadSize + payload);
  if (payload && !ReceiveAll(in, answer.data() + kHeadSize, payload)) {
    CloseConnections();
    return false;
  }
  return true;
}

void ScsiCamera::Deliver(ScsiRequest& request, const std::uint8_t* data, std::size_t size) {
  const std::size_t n = std::min<std::size_t>(size, request.transferLength);
  if (n && request.data) std::memcpy(request.data, data, n);
  request.transferred = static_cast<std::uint32_t>(n);
}

bool ScsiCamera::InjectFault(ScsiRequest& request) {
  const bool endless = faults.endless;
  auto take = [&](std::atomic<int>& counter) {
    if (endless) return counter.load() > 0;
    int n = counter.load();
    while (n > 0 && !counter.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0;
  };
  if (take(faults.unitAttention)) {
    Sense(request, 6, 0x29);
    return true;
  }
  if (take(faults.vendorE4)) {
    Sense(request, 9, 0xE4);
    return true;
  }
  if (take(faults.vendorE5)) {
    Sense(request, 9, 0xE5);
    return true;
  }
  if (take(faults.shortSense)) {
    Sense(request, 6, 0x29, 8);
    return true;
  }
  return false;
}

int ScsiCamera::Execute(ScsiRequest& request) {
  std::lock_guard guard(lock_);
  operations_.push_back(request.cdb[0]);
  if (request.transferLength > maxTransfer) return EINVAL;
  {
    const bool endless = faults.endless;
    int n = faults.timeouts.load();
    if (n > 0) {
      if (!endless) faults.timeouts = n - 1;
      return ETIMEDOUT;
    }
  }
  if (request.cdb[0] != 0x12 && InjectFault(request)) return 0;
  switch (request.cdb[0]) {
    case 0x12:
      Inquiry(request);
      return 0;
    case 0x16: {
      std::uintptr_t expected = 0;
      if (!holder_.compare_exchange_strong(expected, request.initiator) && expected != request.initiator)
        request.status = platform::scsi::kStatusReservationConflict;
      return 0;
    }
    case 0x17: {
      std::uintptr_t expected = request.initiator;
      holder_.compare_exchange_strong(expected, 0);
      return 0;
    }
    default:
      break;
  }
  // Everything else needs the reservation, as the camera keeps it.
  if (holder_ != 0 && holder_ != request.initiator) {
    request.status = platform::scsi::kStatusReservationConflict;
    return 0;
  }
  switch (request.cdb[0]) {
    case 0xE5:
      return Control(request, true);
    case 0xE7:
      return Control(request, false);
    case 0xEE:
    case 0xEF:
      return CommandWrite(request);
    case 0xEC:
    case 0xED:
      return CommandRead(request);
    case 0xE8:
    case 0xE9:
      return BulkRead(request);
    default:
      Sense(request, 5, 0x20);  // invalid command operation code
      return 0;
  }
}

void ScsiCamera::Inquiry(ScsiRequest& request) const {
  std::uint8_t data[kInquiryLength] = {};
  data[0] = 0x03;  // processor device
  data[2] = 0x05;
  data[3] = 0x02;
  data[4] = kInquiryLength - 5;
  std::memcpy(data + 8, "TORMAVEX", 8);
  std::memcpy(data + 16, "V3 CAMERA       ", 16);
  std::memcpy(data + 32, "1.00", 4);
  const std::string& type = camera_.Settings().deviceType;
  std::memcpy(data + 45, type.data(), std::min<std::size_t>(type.size(), 4));
  char serial[8];
  std::snprintf(serial, sizeof serial, "%04X", camera_.Settings().serial & 0xFFFF);
  std::memcpy(data + 49, serial, 4);
  Deliver(request, data, sizeof data);
}

int ScsiCamera::Control(ScsiRequest& request, bool read) {
  std::vector<std::uint8_t> frame;
  if (read) {
    TokenHead head = AnswerHead(7, request.cdb[1], 0);
    head.dataSize = kCtlReadSize;
    frame = Frame(head, nullptr, 0);
  } else {
    if (request.transferLength < kHeadSize || request.data == nullptr) {
      Sense(request, 5, 0x24);
      return 0;
    }
    const auto* data = static_cast<const std::uint8_t*>(request.data);
    TokenHead head = DecodeHead(data);
    const std::size_t payload = std::min<std::size_t>(head.length, request.transferLength) - kHeadSize;
    head.length = static_cast<std::uint32_t>(kHeadSize + payload);
    frame = Frame(head, data + kHeadSize, payload);
  }
  std::vector<std::uint8_t> answer;
  if (!Exchange(0, 0, frame, answer)) return EIO;
  if (read) Deliver(request, answer.data(), answer.size());
  request.transferred = read ? request.transferred : request.transferLength;
  return 0;
}

int ScsiCamera::CommandWrite(ScsiRequest& request) {
  if (request.transferLength < kHeadSize || request.data == nullptr) {
    Sense(request, 5, 0x24);
    return 0;
  }
  // The list's text ends at its first zero byte; the rest is the alignment's padding.
  const auto* data = static_cast<const std::uint8_t*>(request.data);
  const std::size_t room = request.transferLength - kHeadSize;
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data + kHeadSize, 0, room));
  const std::size_t payload = end ? static_cast<std::size_t>(end - (data + kHeadSize)) : room;
  TokenHead head = DecodeHead(data);
  head.length = static_cast<std::uint32_t>(kHeadSize + payload);
  head.validLen = kHeadSize;
  pending_ = Frame(head, data + kHeadSize, payload);
  commandWritten_ = true;
  request.transferred = request.transferLength;
  return 0;
}

int ScsiCamera::CommandRead(ScsiRequest& request) {
  if (request.cdb[0] == 0xED) acknowledges_.push_back(static_cast<std::uint32_t>(request.cdb[3] << 8 | request.cdb[4]));
  if (!commandWritten_) {
    // No list was written: an empty one asks for what the camera holds.
    pending_ = Frame(AnswerHead(0, 0, 0), nullptr, 0);
  }
  commandWritten_ = false;
  std::vector<std::uint8_t> answer;
  if (!Exchange(1, 2, pending_, answer)) return EIO;
  // The answer goes out within the transfer length, head included: packets that do not fit wait
  // for the next read, after those held before.
  std::vector<std::string> packets;
  SplitBlock(std::string(answer.begin() + kHeadSize, answer.end()), packets);
  for (std::string& packet : packets) held_.push_back(std::move(packet));
  std::vector<std::string> taken;
  std::size_t size = 2;
  while (!held_.empty() && size + 4 + held_.front().size() + 1 + kHeadSize <= request.transferLength &&
         taken.size() < 99) {
    size += 4 + held_.front().size();
    taken.push_back(std::move(held_.front()));
    held_.pop_front();
  }
  const std::string block = JoinBlock(taken);
  TokenHead head = DecodeHead(answer.data());
  head.length = static_cast<std::uint32_t>(kHeadSize + block.size());
  head.validLen = head.length;
  const std::vector<std::uint8_t> frame = Frame(head, reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
  Deliver(request, frame.data(), frame.size());
  return 0;
}

int ScsiCamera::BulkRead(ScsiRequest& request) {
  const bool live = (request.cdb[2] & 0x10) != 0;
  const std::uint32_t length = Be32(request.cdb.data() + 5);
  if (request.cdb[0] == 0xE9) acknowledges_.push_back(Be32(request.cdb.data() + 12));
  TokenHead head = AnswerHead(live ? 5 : 3, 0, 0);
  head.dataSize = std::min<std::uint32_t>(length, request.transferLength);
  std::vector<std::uint8_t> answer;
  const int pair = live ? 2 : 1;
  if (!Exchange(pair * 2 + 1, pair * 2 + 2, Frame(head, nullptr, 0), answer)) return EIO;
  // Recorded data goes as it is; a live image with its head (its SubCode at byte 11).
  const std::uint8_t* data = live ? answer.data() : answer.data() + kHeadSize;
  std::size_t size = live ? answer.size() : answer.size() - kHeadSize;
  std::vector<std::uint8_t> padded;
  int n = faults.paddedReads.load();
  if (n > 0 && faults.paddedReads.compare_exchange_strong(n, n - 1)) {
    padded.assign(data, data + size);
    padded.resize(request.transferLength, 0xEE);
    data = padded.data();
    size = padded.size();
  }
  n = faults.shortReads.load();
  if (n > 0 && faults.shortReads.compare_exchange_strong(n, n - 1)) size = std::min<std::size_t>(size, 16);
  Deliver(request, data, size);
  return 0;
}

}  // namespace v3cam
