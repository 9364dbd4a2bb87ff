#pragma once
// The records of the control connection: the camera's product and configuration record (CCP)
// with its link entries (DLP) and connection entries (TKP), and the ready-check answer.
//
// Numbers stay big-endian in memory exactly as received; the accessors convert. Text fields
// are fixed-width without a terminator and are passed on byte for byte.
//
// CCP head (96 bytes): 0 "CCP "  4 Format Ver  6 Length  8 Vendor ID[8]  16 Product ID[16]
//   32 Product Rev[4]  36 Device Type[4]  40 ProductType[8]  48 Product S/N  50 CamHeadSts
//   51 watchdog-disable byte  52 reserved  54 CTLP Status  56 reserved[32]  88 Num of DLP (32)
//   92 Num of TKP (8)  93 Num of Token (8)  94 Protocol Ver.
// Then Num of DLP entries of 32 bytes, then Num of TKP entries of 32 bytes.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace v3link {

inline constexpr std::size_t kCcpHeadSize = 96;
inline constexpr std::size_t kCcpEntrySize = 32;

// TKP types: the three connection pairs.
enum TkpType : std::uint8_t { kTkpCommand = 3, kTkpPkvd = 4, kTkpLive = 5 };

// CTLP Status bits.
inline constexpr std::uint16_t kCtlpStatusKeep = 0x0001;      // the only bit written back
inline constexpr std::uint16_t kCtlpStatusNotValid = 0x0002;  // ask for the record again

class CCtlDlp {
 public:
  CCtlDlp();  // all zero
  explicit CCtlDlp(const std::uint8_t* entry);
  virtual ~CCtlDlp() = default;
  virtual void Dump(std::ostream& out) const;

  std::uint8_t DlpType() const { return bytes[0]; }
  const std::uint8_t* Ula() const { return bytes + 2; }  // 6 bytes
  const std::uint8_t* IpAddressBytes() const { return bytes + 8; }
  std::uint32_t IpAddress() const;
  std::string FirmwareVer() const;

  std::uint8_t bytes[kCcpEntrySize];
};

class CCtlTkp {
 public:
  CCtlTkp();  // all zero
  explicit CCtlTkp(const std::uint8_t* entry);
  virtual ~CCtlTkp() = default;
  virtual void Dump(std::ostream& out) const;

  std::uint8_t Type() const { return bytes[0]; }
  std::uint8_t Status() const { return bytes[1]; }
  std::uint16_t Version() const;
  std::uint32_t MaxTokenSize() const;
  void SetMaxTokenSize(std::uint32_t size);
  std::uint16_t Timeout() const;
  std::uint8_t NumToken() const { return bytes[10]; }
  std::uint8_t TokenAlign() const { return bytes[11]; }
  std::uint16_t Port0() const;  // transmit connection (workstation to camera)
  std::uint16_t Port1() const;  // receive connection (camera to workstation)
  std::uint32_t PacketSize() const;
  std::uint16_t NumPackets() const;
  // A big-endian 32-bit number at `offset` (0 to 28) of the entry.
  std::uint32_t Word(std::size_t offset) const;

  std::uint8_t bytes[kCcpEntrySize];
};

class CCtlCpp {
 public:
  struct XTag {};     // the head's tag is not "CCP "
  struct XLength {};  // the record does not fit what was received (or the output buffer)

  CCtlCpp();  // all-zero head, empty lists
  // Parses a received record: throws XTag, or XLength when the head, its entries or its Length
  // field reach beyond `length` bytes.
  CCtlCpp(const std::uint8_t* data, std::size_t length);
  virtual ~CCtlCpp() = default;
  virtual void Dump(std::ostream& out) const;

  // Appends an entry and sets the head's count to the new number of entries.
  void AddDlp(const CCtlDlp& entry);
  void AddTkp(const CCtlTkp& entry);
  // The head, the DLP entries and the TKP entries; answers the bytes written. Throws XLength
  // when they do not fit `capacity`.
  std::size_t Serialize(std::uint8_t* out, std::size_t capacity) const;
  std::size_t SerializedSize() const;
  // The first TKP entry of the type, or null.
  const CCtlTkp* FindTkp(std::uint8_t type) const;

  std::string VendorId() const { return Text(8, 8); }
  std::string ProductId() const { return Text(16, 16); }
  std::string ProductRev() const { return Text(32, 4); }
  std::string DeviceType() const { return Text(36, 4); }
  std::string ProductType() const { return Text(40, 8); }
  std::uint16_t FormatVer() const;
  std::uint16_t Length() const;
  std::uint16_t ProductSerial() const;
  std::uint8_t CamHeadSts() const { return head[50]; }
  std::uint8_t WatchdogDisable() const { return head[51]; }
  void SetWatchdogDisable(bool disabled) { head[51] = disabled ? 1 : 0; }
  std::uint16_t CtlpStatus() const;
  void SetCtlpStatus(std::uint16_t status);
  std::uint32_t NumDlp() const;
  std::uint8_t NumTkp() const { return head[92]; }
  std::uint8_t NumToken() const { return head[93]; }
  std::uint16_t ProtocolVer() const;

  std::uint8_t head[kCcpHeadSize];
  std::vector<CCtlDlp> dlps;
  std::vector<CCtlTkp> tkps;

 private:
  std::string Text(std::size_t offset, std::size_t size) const;
};

// The ready-check answer: byte 0 (bit 0 set: ready) and byte 3 of the last answer.
class CCtlChkStatus {
 public:
  virtual ~CCtlChkStatus() = default;
  bool Ready() const { return (bytes[0] & 1) != 0; }

  std::uint8_t bytes[4] = {0, 0, 0, 0};
};

}  // namespace v3link
