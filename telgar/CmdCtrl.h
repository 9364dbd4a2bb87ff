#pragma once
// The telegram core: the VOKA Eye's command table, the building of request telegrams and the
// byte-wise reassembly and checking of answers.
//
// Telegram (little-endian): 0x02, kind, 0x00, 'R' or 'W', 16-bit command code, 32-bit data
// length n, n data bytes, 0x03, check byte (sum of all bytes before it, modulo 256).
//
// All operations return 0 or a negative command-layer code (CmdCodes below).

#include <cstdint>
#include <memory>

namespace telgar {

// One row of the command table, as handed to callers (packed, 24 bytes).
#pragma pack(push, 1)
struct CMDTBL {
  uint32_t index;     // row number, equal to the row's position
  uint16_t reserved;  // 0
  uint16_t code;      // command code on the wire; 0 marks an unused row
  uint16_t access;    // 0 read-only, 1 write-only, 2 read and write
  uint16_t bits;      // width of the value, 1 to 32
  char name[12];      // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(CMDTBL) == 24);

// Command-layer codes.
namespace CmdCodes {
inline constexpr int kMissing = -1;        // pointer missing, argument out of range, no such row
inline constexpr int kUnknownCode = -2;    // received command code not in the table
inline constexpr int kDirection = -4;      // direction not 0/1, or not 'R'/'W' on receipt
inline constexpr int kUnusedRow = -9;      // row with code 0
inline constexpr int kKind = -10;          // kind not 0..2, or kind byte not ACK/BEL/NAK/SYN
inline constexpr int kNoBytes = -11;       // chunk length 0 or less
inline constexpr int kIncomplete = -12;    // telegram not complete yet
inline constexpr int kStart = -13;         // first byte not 0x02
inline constexpr int kEtx = -14;           // ETX byte not 0x03
inline constexpr int kBcc = -15;           // check byte wrong
inline constexpr int kTooLong = -16;       // announced data length beyond the receive area
}  // namespace CmdCodes

class CCmdCtrl {
 public:
  static constexpr int kRows = 621;
  static constexpr int kHeadSize = 10;
  static constexpr int kOverhead = 12;              // head, ETX and check byte
  static constexpr int kMaxSendData = 32;           // data bytes a request may carry
  static constexpr uint32_t kMaxRecvData = 1843200;  // data bytes an answer may carry

  static constexpr uint8_t kStx = 0x02, kEtxByte = 0x03;
  static constexpr uint8_t kAck = 0x06, kBel = 0x07, kNak = 0x15, kSyn = 0x16;

  CCmdCtrl();
  virtual ~CCmdCtrl();
  CCmdCtrl(const CCmdCtrl&) = delete;
  CCmdCtrl& operator=(const CCmdCtrl&) = delete;

  // Builds a telegram of the row: on entry buf holds *len data bytes (0 to 32), on success the
  // whole telegram and *len its length (*len + 12). kind 0 SYN, 1 ACK, 2 NAK; rw 1 'W', 0 'R'.
  // buf must hold *len + 12 bytes. Starts a new exchange: a half-received answer is dropped.
  int cmdMakeSendTelegram(int row, int kind, int rw, char* buf, int* len);
  // Feeds received bytes: 0 and the request result (the camera's code of a NAK, else 0) once a
  // complete telegram passed its checks; kIncomplete while bytes are missing; another code for
  // a complete telegram that fails a check (it stays failed until the next build).
  int cmdAnalyzeRecvTelegram(const char* bytes, int n, int* result);
  // The answer's data in place (valid until the next build) and its announced length.
  int cmdGetRecvData(char** data, int* len);
  // The table row whose code the answer carried.
  int cmdGetRecvId(int* row) const;
  int cmdGetTable(int row, CMDTBL* out) const;

  // The parser's state, 0 to 14 (14: a whole telegram is held).
  int RecvState() const { return recv_.state; }

 private:
  struct SendTable {
    int row = 0;
    int length = 0;
    uint8_t head[kHeadSize] = {};
    uint8_t foot[2] = {};
    uint8_t data[kMaxSendData] = {};
  };
  struct RecvTable {
    int state = 0;
    int row = -1;
    uint32_t received = 0;   // data bytes so far
    uint32_t announced = 0;  // data length of the head
    bool tooLong = false;    // the head announced more than the data area holds
    uint8_t head[kHeadSize] = {};
    uint8_t etx = 0;
    uint8_t bcc = 0;
  };

  void cmdEntryTable();
  void cmdSetTable(int row, const char* name, uint16_t reserved, uint16_t code, uint16_t access,
                   uint16_t bits);
  int cmdMakeHeader(int kind, int rw);
  void cmdMakeFooter();
  void cmdParseRecvTelegram(const uint8_t* bytes, int n);
  int cmdCheckRecvTelegramParam();
  int cmdCheckRecvTelegramBcc() const;
  int cmdGetRequestResult() const;
  void ClearTables();

  CMDTBL table_[kRows];
  SendTable send_;
  RecvTable recv_;
  std::unique_ptr<uint8_t[]> recvData_;  // the data area, kMaxRecvData bytes
};

}  // namespace telgar
