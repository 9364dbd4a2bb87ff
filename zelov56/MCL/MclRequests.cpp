#include "zelov56/MCL/MclRequests.h"

#include <cstring>

namespace zelov56 {

size_t MCLOpen::Begin(const char* tag, int32_t head) {
  std::memset(buffer, 0, kBytes);
  std::memcpy(buffer, tag, 4);
  receivedLength = 0;
  nStatus = 1;
  nCamHead = head;
  if (head >= 1 && head <= 254) {
    buffer[4] = static_cast<uint8_t>(head);
    return 8;
  }
  return 4;
}

void MCLOpen::Put32(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) buffer[at + size_t(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

void MCLOpen::Put64(size_t at, uint64_t v) {
  Put32(at, static_cast<uint32_t>(v >> 32));
  Put32(at + 4, static_cast<uint32_t>(v));
}

void MCLPOpen::Build(int32_t head, int32_t block) {
  const size_t at = Begin("MCLP", head);
  Put32(at, static_cast<uint32_t>(block));
  requestLength = static_cast<uint32_t>(at + 4);
}

void MCLIOpen::Build(int32_t head, int32_t block, int64_t frame, int32_t count) {
  const size_t at = Begin("MCLI", head);
  Put32(at, static_cast<uint32_t>(block));
  Put64(at + 4, static_cast<uint64_t>(frame));
  Put32(at + 12, static_cast<uint32_t>(count));
  requestLength = static_cast<uint32_t>(at + 16);
}

void MCLQCmd::Build(int32_t head, Code code, int32_t block, int64_t frame) {
  const size_t at = Begin("MCLQ", head);
  Put32(at, code);
  requestLength = static_cast<uint32_t>(at + 4);
  if (code != kMaxFrameSize) {
    Put64(at + 4, static_cast<uint64_t>(static_cast<int64_t>(block)));  // sign-extended
    Put64(at + 12, static_cast<uint64_t>(frame));
    requestLength = static_cast<uint32_t>(at + 20);
  }
}

MclOpenReply ParseMclOpenReply(const uint8_t* d, uint32_t length, const char* tag) {
  MclOpenReply r;
  if (d == nullptr || length < 16 || std::memcmp(d, tag, 4) != 0) return r;
  if (d[4] == 'O') {
    r.size = GetBE64(d + 8);
    r.kind = r.size > 0 ? MclOpenReply::kAccepted : MclOpenReply::kEmpty;
  } else {
    r.kind = MclOpenReply::kRefused;
    r.code = GetBE32(d + 12);
  }
  return r;
}

bool CBdpMclqRespCmnd::Read(const uint8_t* d, uint32_t length) {
  if (d == nullptr || length < kSize || std::memcmp(d, "MCLQ", 4) != 0) return false;
  accepted = d[4] == 'O';
  code = GetBE32(d + 8);
  value1 = GetBE32(d + 16);  // low halves of the three 64-bit values
  value2 = GetBE32(d + 24);
  value3 = GetBE32(d + 32);
  return true;
}

}  // namespace zelov56
