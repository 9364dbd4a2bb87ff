#include "telgar/CmdCtrl.h"

#include <cstring>

namespace telgar {

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

CCmdCtrl::CCmdCtrl() : recvData_(new uint8_t[kMaxRecvData]) {
  std::memset(table_, 0, sizeof table_);
  cmdEntryTable();
  ClearTables();
}

CCmdCtrl::~CCmdCtrl() = default;

void CCmdCtrl::cmdSetTable(int row, const char* name, uint16_t reserved, uint16_t code,
                           uint16_t access, uint16_t bits) {
  CMDTBL& r = table_[row];
  std::memset(&r, 0, sizeof r);
  r.index = static_cast<uint32_t>(row);
  r.reserved = reserved;
  r.code = code;
  r.access = access;
  r.bits = bits;
  std::strncpy(r.name, name, sizeof r.name - 1);
}

void CCmdCtrl::ClearTables() {
  send_ = SendTable{};
  recv_ = RecvTable{};
  // A NAK shorter than four data bytes reads the missing bytes as 0: only they need clearing.
  std::memset(recvData_.get(), 0, 4);
}

int CCmdCtrl::cmdMakeSendTelegram(int row, int kind, int rw, char* buf, int* len) {
  if (!buf || !len || *len < 0 || *len > kMaxSendData) return CmdCodes::kMissing;
  ClearTables();
  send_.row = row;
  send_.length = *len;
  std::memcpy(send_.data, buf, static_cast<size_t>(*len));
  const int head = cmdMakeHeader(kind, rw);
  if (head != 0) return head;
  std::memmove(buf + kHeadSize, buf, static_cast<size_t>(*len));
  std::memcpy(buf, send_.head, kHeadSize);
  cmdMakeFooter();
  std::memcpy(buf + kHeadSize + *len, send_.foot, 2);
  *len += kOverhead;
  return 0;
}

int CCmdCtrl::cmdMakeHeader(int kind, int rw) {
  if (send_.row < 0 || send_.row >= kRows) return CmdCodes::kMissing;
  const CMDTBL& r = table_[send_.row];
  if (r.code == 0) return CmdCodes::kUnusedRow;
  if (rw != 0 && rw != 1) return CmdCodes::kDirection;
  static constexpr uint8_t kKinds[] = {kSyn, kAck, kNak};
  if (kind < 0 || kind > 2) return CmdCodes::kKind;
  const uint32_t n = static_cast<uint32_t>(send_.length);
  const uint8_t head[kHeadSize] = {kStx,
                                   kKinds[kind],
                                   0x00,
                                   static_cast<uint8_t>(rw == 1 ? 'W' : 'R'),
                                   static_cast<uint8_t>(r.code),
                                   static_cast<uint8_t>(r.code >> 8),
                                   static_cast<uint8_t>(n),
                                   static_cast<uint8_t>(n >> 8),
                                   static_cast<uint8_t>(n >> 16),
                                   static_cast<uint8_t>(n >> 24)};
  std::memcpy(send_.head, head, kHeadSize);
  return 0;
}

void CCmdCtrl::cmdMakeFooter() {
  unsigned sum = 0;
  for (uint8_t b : send_.head) sum += b;
  for (int i = 0; i < send_.length; ++i) sum += send_.data[i];
  sum += kEtxByte;
  send_.foot[0] = kEtxByte;
  send_.foot[1] = static_cast<uint8_t>(sum);
}

void CCmdCtrl::cmdParseRecvTelegram(const uint8_t* bytes, int n) {
  RecvTable& r = recv_;
  for (int i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    switch (r.state) {
      case 0:
        if (b == kStx) {
          r.head[0] = b;
          r.state = 1;
        }
        break;
      case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
        r.head[r.state] = b;
        ++r.state;
        break;
      case 9:
        r.head[9] = b;
        r.announced = Le32(r.head + 6);
        if (r.announced > kMaxRecvData) {
          // Refused at its head: nothing of it is stored, and the rest is not waited for.
          r.tooLong = true;
          r.state = 14;
          return;
        }
        r.state = r.announced == 0 ? 12 : 10;
        break;
      case 10:
      case 11: {
        // Take as much of the data as this chunk holds in one copy.
        const uint32_t want = r.announced - r.received;
        const uint32_t have = static_cast<uint32_t>(n - i);
        const uint32_t take = want < have ? want : have;
        std::memcpy(recvData_.get() + r.received, bytes + i, take);
        r.received += take;
        i += static_cast<int>(take) - 1;
        r.state = r.received == r.announced ? 12 : 11;
        break;
      }
      case 12:
        r.etx = b;
        r.state = 13;
        break;
      case 13:
        r.bcc = b;
        r.state = 14;
        return;  // the rest of the chunk is not part of this telegram
      default:
        return;  // complete: everything until the next build is dropped
    }
  }
}

int CCmdCtrl::cmdAnalyzeRecvTelegram(const char* bytes, int n, int* result) {
  if (!bytes || !result) return CmdCodes::kMissing;
  if (n <= 0) return CmdCodes::kNoBytes;
  cmdParseRecvTelegram(reinterpret_cast<const uint8_t*>(bytes), n);
  if (recv_.state != 14) return CmdCodes::kIncomplete;
  if (recv_.tooLong) return CmdCodes::kTooLong;
  const int fields = cmdCheckRecvTelegramParam();
  if (fields != 0) return fields;
  const int bcc = cmdCheckRecvTelegramBcc();
  if (bcc != 0) return bcc;
  *result = cmdGetRequestResult();
  return 0;
}

int CCmdCtrl::cmdCheckRecvTelegramParam() {
  const uint8_t* h = recv_.head;
  if (h[0] != kStx) return CmdCodes::kStart;
  if (h[1] != kAck && h[1] != kBel && h[1] != kNak && h[1] != kSyn) return CmdCodes::kKind;
  if (h[3] != 'R' && h[3] != 'W') return CmdCodes::kDirection;
  const uint16_t code = static_cast<uint16_t>(h[4] | h[5] << 8);
  recv_.row = -1;
  for (int row = 0; row < kRows; ++row) {
    if (table_[row].code != 0 && table_[row].code == code) {
      recv_.row = row;
      break;
    }
  }
  if (recv_.row < 0) return CmdCodes::kUnknownCode;
  if (recv_.etx != kEtxByte) return CmdCodes::kEtx;
  return 0;
}

int CCmdCtrl::cmdCheckRecvTelegramBcc() const {
  unsigned sum = 0;
  for (uint8_t b : recv_.head) sum += b;
  const uint8_t* data = recvData_.get();
  for (uint32_t i = 0; i < recv_.received; ++i) sum += data[i];
  sum += recv_.etx;
  return static_cast<uint8_t>(sum) == recv_.bcc ? 0 : CmdCodes::kBcc;
}

int CCmdCtrl::cmdGetRequestResult() const {
  if (recv_.head[1] != kNak) return 0;
  return static_cast<int32_t>(Le32(recvData_.get()));
}

int CCmdCtrl::cmdGetRecvData(char** data, int* len) {
  if (!data || !len) return CmdCodes::kMissing;
  *data = reinterpret_cast<char*>(recvData_.get());
  *len = static_cast<int>(recv_.tooLong ? 0 : recv_.announced);
  return 0;
}

int CCmdCtrl::cmdGetRecvId(int* row) const {
  if (!row) return CmdCodes::kMissing;
  *row = recv_.row;
  return 0;
}

int CCmdCtrl::cmdGetTable(int row, CMDTBL* out) const {
  if (!out || row < 0 || row >= kRows) return CmdCodes::kMissing;
  *out = table_[row];
  return 0;
}

}  // namespace telgar
