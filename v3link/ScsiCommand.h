#pragma once
// The SCSI pass-through commands of the V3 camera link: the standard INQUIRY, RESERVE(6) and
// RELEASE(6), and the vendor commands that carry token frames: the control pair (Ctl IN E5,
// Ctl OUT E7), the command pair (Cmd Write EE / Read EC, extended EF / ED) and the bulk reads and
// writes of recorded data and live images (E8, extended E9 / EB). Multi-byte fields of the command
// blocks are big-endian; transfer lengths are rounded up to the camera's token alignment.

#include <cstdint>
#include <string>
#include <vector>

#include "v3link/Token.h"

namespace v3link {

// The pass-through record a command carries to the device and back (kept in memory only).
struct ScsiPassThroughDirect {
  std::uint16_t Length = 44;
  std::uint8_t ScsiStatus = 0;
  std::uint8_t PathId = 0;
  std::uint8_t TargetId = 0;
  std::uint8_t Lun = 0;
  std::uint8_t CdbLength = 0;
  std::uint8_t SenseInfoLength = 32;  // before execution the buffer, after it the bytes returned
  std::uint8_t DataIn = 0;            // 0 data to the device, 1 data from the device
  std::uint32_t DataTransferLength = 0;
  std::uint32_t TimeOutValue = 600;   // seconds
  void* DataBuffer = nullptr;
  std::uint32_t SenseInfoOffset = 48;
  std::uint8_t Cdb[16] = {};
};

struct ScsiPassThroughDirectWithBuffer {
  ScsiPassThroughDirect sptd;
  std::uint32_t filler = 0;
  std::uint8_t sense[32] = {};
};

// A data buffer the command either owns or borrows.
// The memory of a command: a buffer that cannot be had raises XMemory with the system's error.
class CMemoryManage {
 public:
  struct XMemory {
    int lastError;
  };
  virtual ~CMemoryManage() = default;
};

class CScsiCommand {
 public:
  enum Ownership : std::uint16_t { kNoBuffer = 0, kOwned = 1, kBorrowed = 2 };
  static constexpr std::int32_t kStatusNotRun = -2;

  CScsiCommand() = default;
  explicit CScsiCommand(std::uint32_t size);
  virtual ~CScsiCommand() = default;
  CScsiCommand(const CScsiCommand&) = delete;
  CScsiCommand& operator=(const CScsiCommand&) = delete;

  // A zero-filled buffer of `size` bytes of its own; a borrowed one is left alone. Answers 1;
  // CMemoryManage::XMemory when the buffer cannot be had.
  virtual int Resize(std::uint32_t size);
  virtual std::uint32_t GetLength() const { return dataLength; }
  // Borrows the caller's buffer.
  virtual bool SetBuffer(std::uint32_t length, void* data);
  virtual void* GetBuffer() const { return dataBuffer; }

  std::uint16_t ownership = kNoBuffer;
  std::uint32_t transferredLength = 0;  // bytes the device moved
  // The result of the last execution: 0, or the system error that kept it from the device;
  // kStatusNotRun until executed.
  std::int32_t statusWord = kStatusNotRun;

 protected:
  void* dataBuffer = nullptr;
  std::uint32_t dataLength = 0;
  CMemoryManage memory;

 private:
  std::vector<std::uint8_t> owned;
};

// A request to open or close a camera device.
class CScsiFileIO : public CScsiCommand {
 public:
  explicit CScsiFileIO(int deviceIndex) : deviceIndex(deviceIndex) {}
  int deviceIndex;
};

// One pass-through command.
class CScsiPTD : public ScsiPassThroughDirectWithBuffer, public CScsiCommand {
 public:
  CScsiPTD();
  explicit CScsiPTD(std::uint32_t size);
  CScsiPTD(std::uint32_t length, void* data);

  int Resize(std::uint32_t size) override;
  bool SetBuffer(std::uint32_t length, void* data) override;
  void* GetDataBuffer() const { return sptd.DataBuffer; }

  std::uint8_t OperationCode() const { return sptd.Cdb[0]; }
  // Sense bytes returned (never more than the buffer).
  std::uint8_t SenseCount() const;
  // Sense key byte (2), additional sense code (12) and its qualifier (13), each 0 unless at
  // least 16 sense bytes came back.
  std::uint8_t SenseKey() const;
  std::uint8_t Asc() const;
  std::uint8_t Ascq() const;

  std::uint32_t blockSize = 1;
  std::string label = "Invalid Command";
  std::uint8_t lengthFieldPosition = 0;
  std::uint8_t lengthFieldWidth = 0;

 protected:
  void Init();
  void SetTransferLength(std::uint32_t blocks);
};

// The retry rule of every command: CHECK CONDITION with UNIT ATTENTION (sense key 6), or with
// sense key 9 and additional sense code E4 or E5.
bool IsRecoverable(const CScsiPTD& command);
// Status + sense key << 8 + ASC << 16 + ASCQ << 24 (the sense bytes 0 unless 16 came back): the
// error code of a failed INQUIRY, RESERVE or RELEASE.
std::uint32_t PackedErrorCode(const CScsiPTD& command);
// Status << 24 + sense key << 16 + ASC << 8 + ASCQ (sense bytes past the number returned count as
// 0): a frame's Status after a transfer. A status other than GOOD without sense data still gives
// its status byte, so such a transfer never reads as a success.
std::uint32_t ScsiStatusWord(const CScsiPTD& command);
// Rounds `length` up to a multiple of `align`; align 0 throws ulvoException.
std::uint32_t RoundToAlign(std::uint32_t length, std::uint32_t align);

class CSPTDInquiry : public CScsiPTD {
 public:
  static constexpr std::uint32_t kLength = 96;
  CSPTDInquiry();
};

class CSPTDReserve : public CScsiPTD {
 public:
  CSPTDReserve();
};

class CSPTDRelease : public CScsiPTD {
 public:
  CSPTDRelease();
};

// Ctl OUT (write: the frame's head and payload, its Length) or Ctl IN (read into `buffer`,
// `length` bytes, asking for the frame's payload capacity).
class CSPTDCtlReadWrite : public CScsiPTD {
 public:
  CSPTDCtlReadWrite(bool read, const CToken& token, void* buffer, std::uint32_t length);
};

class CSPTDCmdReadWrite : public CScsiPTD {
 public:
  // direction 0 write, else read.
  CSPTDCmdReadWrite(int direction, const CToken& token, std::uint32_t align);
};

class CSPTDCmdReadWriteExt : public CScsiPTD {
 public:
  CSPTDCmdReadWriteExt(int direction, std::uint16_t value, const CToken& token, std::uint32_t align);
};

// Bdt Read: a bulk read of recorded data or a live image.
class CSPTDBdtReadWrite : public CScsiPTD {
 public:
  CSPTDBdtReadWrite(const CToken& token, std::uint32_t align);
  // Also writes the length into command bytes 5-8.
  bool SetBuffer(std::uint32_t length, void* data) override;
};

class CSPTDBdtReadWriteExt : public CScsiPTD {
 public:
  // direction non-zero read (E9), else write (EB).
  CSPTDBdtReadWriteExt(int direction, const CToken& token, std::uint32_t offset, std::uint32_t align,
                       bool flagA, bool flagB);
  bool SetBuffer(std::uint32_t length, void* data) override;
  // Also writes the offset into command bytes 12-15. Answers 1.
  int SetBuffer(std::uint32_t length, void* data, std::uint32_t offset);
};

// One entry of a transfer log, filled from a finished command.
struct SptdLogData {
  ScsiPassThroughDirectWithBuffer record;
  std::int32_t status = 0;         // the command's status word
  std::uint32_t read = 0;          // bytes moved, when status and sense are both 0
  std::uint32_t request = 0;       // the command's data length
  std::uint32_t sense = 0;         // ScsiStatus << 24 | key << 16 | ASC << 8 | ASCQ (16 sense bytes)

  void Set(const CScsiPTD& command);
};

}  // namespace v3link
