// Feeds arbitrary bytes as what a camera sends on the recording-data connection while the
// recording-data channel downloads into buffers or through a converter: the OPEN reply, then
// the PKVD replies that the channel takes apart chunk by chunk (CImc::NextChunk). A reply
// larger than the buffer arrives over continued reads of exactly the bytes the channel asks
// for, as the socket thread delivers them.
//
// Input: the first byte gives the buffer size (8 to 1024 bytes); then packets, each a two-byte
// little-endian length and the packet's data. The first packet is the OPEN reply. A continued
// read takes its bytes from the data that follows, whatever packet they belong to.
//
// Checked: a chunk lies within what was received and never exceeds what its reply announced;
// the data bytes of one reply never add up to more than it announced; a reply in progress is
// one whose announced bytes are not all in; the download's byte count is the sum of its PKVD
// data chunks; and what the channel still asks for never exceeds a buffer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

using fuzz::zelonode::Check;

// A node that is never started: its recording-data channel is called by the harness itself.
CImc& ImcFramingChannel() {
  static CZeloTcpThreadManager* node = fuzz::zelonode::MakeIdleNode(ServerConfig::V6(), "wk3 ");
  CImc* imc = node->Imc();
  Check(imc != nullptr);
  return *imc;
}

// The input as the connection delivers it.
struct ImcFramingWire {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  // The next packet's data: its length and where it starts; false at the end of the input.
  bool NextPacket(const uint8_t*& start, size_t& length) {
    if (size - at < 2) return false;
    length = data[at] | (size_t{data[at + 1]} << 8);
    at += 2;
    length = std::min(length, size - at);
    start = data + at;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ImcFramingChannel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CImc& imc = ImcFramingChannel();
  const uint32_t capacity = 8u << (data[0] & 0x07);
  ImcFramingWire wire{data + 1, size - 1};
  ZeloBdpParam record(capacity);

  // The OPEN reply: accepted with a total, or refused.
  const uint8_t* packet = nullptr;
  size_t length = 0;
  if (!wire.NextPacket(packet, length)) return 0;
  record.receivedLength = static_cast<uint32_t>(std::min<size_t>(length, capacity));
  std::memcpy(record.buffer, packet, record.receivedLength);
  wire.at += length;
  int64_t total = 0;
  if (!CImc::OpenAccepted(record, total)) total = 0;
  {
    std::lock_guard guard(imc.counterLock);
    imc.totalSize = total;
    imc.bytesReceived = 0;
    imc.replyInProgress = 0;
    imc.replyLength = 0;
  }
  imc.bufferSize = capacity;

  int64_t dataBytes = 0;     // PKVD data handed on so far
  uint64_t replyBytes = 0;   // data of the reply in progress
  for (;;) {  // every read takes at least one byte of the input
    uint32_t inProgress = 0, announced = 0;
    {
      std::lock_guard guard(imc.counterLock);
      inProgress = imc.replyInProgress;
      announced = imc.replyLength;
    }
    record.receivedLength = 0;
    if (inProgress == 0) {
      // A new request: the reply's packet, or its first `capacity` bytes.
      if (!wire.NextPacket(packet, length) || length == 0) break;
      const size_t taken = std::min<size_t>(length, capacity);
      std::memcpy(record.buffer, packet, taken);
      record.receivedLength = static_cast<uint32_t>(taken);
      wire.at += taken;  // the rest of a long packet waits for the continued reads
      replyBytes = 0;
    } else {
      // A continued read of exactly the bytes still announced, at most a buffer.
      Check(announced > inProgress);
      const uint32_t want = std::min(capacity, announced - inProgress);
      if (wire.size - wire.at < want) break;  // the socket thread fails a short read
      std::memcpy(record.buffer, wire.data + wire.at, want);
      record.receivedLength = want;
      wire.at += want;
    }
    int64_t received = 0;
    const CImc::Chunk c = imc.NextChunk(record, &received);
    Check(c.offset >= 0);
    Check(static_cast<uint64_t>(c.offset) + c.count <= record.receivedLength);
    Check(c.count <= c.announced || c.announced == 0);
    if (c.count > 0) Check(c.data == record.buffer + c.offset);
    replyBytes += c.count;
    Check(replyBytes <= c.announced || c.count == 0);
    if (c.pkvd) dataBytes += c.count;
    Check(received == dataBytes);
    {
      std::lock_guard guard(imc.counterLock);
      // A reply stays in progress exactly while some of its announced bytes are missing.
      if (imc.replyInProgress != 0) {
        Check(imc.replyInProgress < imc.replyLength);
        Check(imc.replyInProgress == replyBytes);
      }
    }
    Check(imc.RemainingBytes() <= capacity);
  }
  // Nothing of this input reaches the next one.
  std::lock_guard guard(imc.counterLock);
  imc.totalSize = imc.bytesReceived = 0;
  imc.replyInProgress = imc.replyLength = 0;
  return 0;
}
