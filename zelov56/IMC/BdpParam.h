#pragma once
// The request record of the recording-data and live connections: one buffer carries the request
// bytes out and the reply bytes in.

#include <atomic>
#include <cstdint>
#include <memory>

#include "jd_pkvd_fc/pkvd/StreamCheck.h"
#include "ulvolib/image/ReplacingFile.h"
#include "zelov56/IMC/BdpCmnd.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

// Big-endian numbers of the recording-data and live replies.
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline int64_t GetBE64(const uint8_t* p) {
  return static_cast<int64_t>((uint64_t{GetBE32(p)} << 32) | GetBE32(p + 4));
}

class ZeloBdpParam : public ZeloFuncParam {
 public:
  ZeloBdpParam() : ZeloFuncParam(0, 0, -1) {}
  // A record with a buffer of its own of `capacity` bytes.
  explicit ZeloBdpParam(uint32_t capacity)
      : ZeloFuncParam(0, 0, -1), owned(new uint8_t[capacity]()), bufferSize(capacity),
        buffer(owned.get()) {}
  // A record over a buffer that belongs to someone else.
  ZeloBdpParam(uint8_t* external, uint32_t capacity)
      : ZeloFuncParam(0, 0, -1), bufferSize(capacity), buffer(external) {}

  std::unique_ptr<uint8_t[]> owned;
  uint32_t requestLength = 0;   // request bytes to send; for a continued read, bytes still to read
  uint32_t receivedLength = 0;  // written by the socket thread
  uint32_t bufferSize = 0;
  uint8_t* buffer = nullptr;
  uint32_t further = 0;
};

// The head of a recording-data reply: the first (up to) 8 bytes of a packet's data, a 4-byte
// tag and, for "PKVD", the big-endian data length it announces, checked against the packet.
struct BdpReplyHead {
  enum Kind {
    kForeign,       // not recorded data (another tag, or fewer than 8 bytes): dropped
    kEmpty,         // "PKVD" announcing no data
    kData,          // "PKVD" with `count` data bytes, exactly what the packet carries
    kInconsistent,  // "PKVD" announcing other than the packet carries: damaged
  };
  Kind kind = kForeign;
  uint32_t count = 0;
  uint32_t after = 0;
};
inline BdpReplyHead ParseBdpReplyHead(const uint8_t* head, uint32_t headBytes, uint32_t packetData) {
  BdpReplyHead h;
  if (headBytes < CBdpFileDataRespCmnd::kSize || packetData < CBdpFileDataRespCmnd::kSize) return h;
  CBdpFileDataRespCmnd reply;
  reply.Read(head, true, headBytes);
  if (!reply.IsPkvd()) return h;
  const uint32_t announced = reply.length;
  const uint32_t carried = packetData - 8;
  if (announced == 0) {
    h.kind = BdpReplyHead::kEmpty;
    h.after = carried;
  } else if (announced != carried) {
    // The packet's length and the reply's own disagree: a damaged reply, never data.
    h.kind = BdpReplyHead::kInconsistent;
  } else {
    h.kind = BdpReplyHead::kData;
    h.count = announced;
    h.after = carried - announced;
  }
  return h;
}

// A download into a file streamed by the recording-data socket thread: it keeps up to
// `requestsOut` PKVD requests ahead of their replies, reads each reply's data into `buffer` and
// writes them to `file` at once, from where they arrived. From time to time it posts `progress`
// (1029 through SIO) while `received` grows; the record `end` comes last and tells how the
// stream ended. Every byte written also goes through `check`, which takes the recording's
// checksums as the bytes pass. The channel leaves the file and the check alone until `end` has
// come or the connection has closed.
struct ZeloBdpStream {
  // Stream end statuses, carried in end.nStatus.
  static constexpr int32_t kComplete = 0;     // every announced byte is in the file
  static constexpr int32_t kStopped = 16;     // `stop` was set
  static constexpr int32_t kEmptyReply = 17;  // a PKVD reply without data
  static constexpr int32_t kWriteFailed = 20; // the file took fewer bytes than it was given
  static constexpr uint32_t kMaxRequestsOut = 16;

  int64_t total = 0;               // bytes the OPEN reply announced
  // Requests that may be out at once (1 to kMaxRequestsOut), and the reply bytes they may ask
  // for together (at least one request goes, whatever its reply).
  uint32_t requestsOut = 1;
  uint64_t replyRoom = 0;
  ZeloBdpParam* buffer = nullptr;  // where replies are read (a slot of the channel)
  ulvo::ReplacingFile* file = nullptr;
  std::atomic<bool> stop{false};   // set by the recording-data channel: no further request
  std::atomic<int64_t> received{0};       // data bytes written so far
  std::atomic<bool> progressPosted{false}; // `progress` is on its way; cleared by the channel
  int writeError = 0;              // the file's errno after kWriteFailed
  jd_pkvd_fc::PkvdStreamCheck check;
  ZeloBdpParam progress;
  ZeloBdpParam end;
};

}  // namespace zelov56
