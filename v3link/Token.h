#pragma once
// The token frame of the V3 camera link: a 32-byte head tagged "TknH" followed by a payload.
// Every exchange with a V3 camera travels as one, over TCP, SCSI or iSCSI alike.
//
// Head, in wire order (numbers big-endian, kept in wire order in memory):
//   0-3 Length (head + payload)   4-7 "TknH"   8 HeadLength (32)   9 TokenType (0-7, 255 unset)
//   10 reserved   11 SubCode   12-15 DataSize   16-19 Status   20-27 reserved   28-31 ValidLen
//
// A frame (CToken) points at its payload in a buffer of the caller; it never owns it. The
// descriptor (CTokenDevCtrl) a head is built from never travels.

#include <cstdint>

namespace v3link {

class CScsiPTD;

inline constexpr std::uint32_t kTokenHeadSize = 32;
inline constexpr std::uint8_t kTokenTypeUnset = 255;
inline constexpr std::uint32_t kTokenStatusDrop = 0xFFFFFFFFu;  // the receiver drops the frame

// Token types this side produces.
enum TokenType : std::uint8_t {
  kTokenCommand = 0,   // command packet list
  kTokenPkvd = 3,      // recorded data
  kTokenLive = 5,      // live image
  kTokenCtlWrite = 6,  // control request without answer data
  kTokenCtlRead = 7,   // control request that expects answer data
};

// Transports a descriptor names.
enum TokenDevice : std::uint8_t { kDeviceTcp = 0, kDeviceScsi = 1 };

// The device-control descriptor: the packed record of 17 bytes and the extra word.
class CTokenDevCtrl {
 public:
  static constexpr std::uint16_t kRecordSize = 17;
  static constexpr std::uint8_t kRecordKind = 3;

  CTokenDevCtrl(std::uint8_t device = kDeviceTcp, std::uint8_t tokenType = 0,
                std::uint32_t dataSize = 0, std::uint32_t requestSize = 0, bool flag = false,
                std::uint32_t extra = 0);
  virtual ~CTokenDevCtrl() = default;

  std::uint16_t recordSize = kRecordSize;
  std::uint8_t recordKind = kRecordKind;
  std::uint8_t device = kDeviceTcp;
  std::uint16_t tokenType = 0;
  std::uint8_t flag = 0;
  std::uint16_t reserved = 0;
  std::uint32_t dataSize = 0;     // payload length put into the head's Length
  std::uint32_t requestSize = 0;  // the creator's second size
  std::uint32_t extra = 0;        // outside the packed record
};

class CTcpTokenDevCtrl : public CTokenDevCtrl {
 public:
  CTcpTokenDevCtrl(std::uint8_t tokenType = 0, std::uint32_t dataSize = 0,
                   std::uint32_t requestSize = 0, bool flag = false, std::uint32_t extra = 0)
      : CTokenDevCtrl(kDeviceTcp, tokenType, dataSize, requestSize, flag, extra) {}
};

class CScsiTokenDevCtrl : public CTokenDevCtrl {
 public:
  CScsiTokenDevCtrl(std::uint8_t tokenType = 0, std::uint32_t dataSize = 0,
                    std::uint32_t requestSize = 0, bool flag = false, std::uint32_t extra = 0)
      : CTokenDevCtrl(kDeviceScsi, tokenType, dataSize, requestSize, flag, extra) {}
};

class CTokenHead {
 public:
  // What the head check refuses, in the order it checks.
  struct XTagCheck {};
  struct XLengthCheck {};
  struct XValidLenCheck {};
  struct XTokenTypeCheck {};
  // A received head whose payload would not fit the buffer it is to be read into.
  struct XCapacityCheck {};

  // Length 0, "TknH", HeadLength 32, TokenType 255, bytes 10-27 zero, ValidLen 32.
  CTokenHead();
  // The default head with SetPayload(descriptor) applied, then the SubCode.
  CTokenHead(const CTokenDevCtrl& descriptor, std::uint8_t subCode);
  virtual ~CTokenHead() = default;

  // Length := HeadLength + the descriptor's DataSize, Tag := "TknH", TokenType := the
  // descriptor's type. A type above 7 throws ulvoException "illegal data type DevCtrl" after
  // Length and Tag are set; the type keeps its previous value.
  void SetPayload(const CTokenDevCtrl& descriptor);
  // True for a sound received head; otherwise throws XTagCheck, XLengthCheck (Length below
  // ValidLen), XValidLenCheck (ValidLen below HeadLength) or XTokenTypeCheck (type not 0-7 or
  // 255), in that order.
  bool Check() const;
  // Check, then the bounds of a head this side read off a stream: the 32 bytes it took as the
  // head must lie within Length (XLengthCheck otherwise), and the payload that follows must fit
  // `capacity` bytes (XCapacityCheck otherwise). Answers the payload length.
  std::uint32_t CheckReceived(std::uint32_t capacity) const;

  std::uint32_t Length() const;
  void SetLength(std::uint32_t length);
  bool HasTag() const;
  std::uint8_t HeadLength() const { return bytes_[8]; }
  std::uint8_t TokenType() const { return bytes_[9]; }
  std::uint8_t SubCode() const { return bytes_[11]; }
  void SetSubCode(std::uint8_t subCode) { bytes_[11] = subCode; }
  std::uint32_t DataSize() const;
  void SetDataSize(std::uint32_t size);
  std::uint32_t Status() const;
  void SetStatus(std::uint32_t status);
  std::uint32_t ValidLen() const;
  void SetValidLen(std::uint32_t validLen);

  std::uint8_t* Bytes() { return bytes_; }
  const std::uint8_t* Bytes() const { return bytes_; }

 private:
  std::uint8_t bytes_[kTokenHeadSize];
};

// A frame in memory: its head and the caller's payload bytes.
class CToken {
 public:
  CToken() = default;
  virtual ~CToken() = default;

  // Payload := data and length; Length := ValidLen := length + HeadLength. With no data and
  // length 0 it empties a frame before the frame goes back to its pool.
  void SetData(void* data, std::uint32_t length);
  // After a SCSI transfer (ScsiCommand.cpp): Status := the command's SCSI status and sense
  // (ScsiStatusWord); SetFromScsiResult also takes Length and ValidLen from the bytes moved,
  // DataSize from the command's data length and, for bulk reads, the SubCode from byte 11 of
  // the data received (Ctl IN: the SubCode asked for).
  void SetScsiStatus(const CScsiPTD& command);
  void SetFromScsiResult(const CScsiPTD& command);

  CTokenHead head;
  std::uint8_t* data = nullptr;  // not owned
  std::uint32_t dataLength = 0;  // payload length, or the buffer's capacity before a read
};

// Frames carried over TCP and over SCSI; each transport's pools hold its own kind.
class CTcpToken : public CToken {};
class CScsiToken : public CToken {};

}  // namespace v3link
