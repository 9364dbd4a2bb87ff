#include "v3link/ScsiCommand.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "ulvolib/Utility/ulvoException.h"
#include "v3link/BigEndian.h"

namespace v3link {

namespace {

constexpr const char* kScsiSource = "v3link/ScsiCommand";
constexpr std::uint8_t kSenseKeyUnitAttention = 6;
constexpr std::uint8_t kSenseKeyVendor = 9;
constexpr std::uint8_t kMinSenseForCodes = 16;

std::uint8_t StreamFlag(std::uint8_t tokenType, std::uint8_t otherwise) {
  if (tokenType == 4 || tokenType == 5) return 1;
  if (tokenType == 2 || tokenType == 3) return 0;
  return otherwise;
}

}  // namespace

// ---- CScsiCommand ----

CScsiCommand::CScsiCommand(std::uint32_t size) { CScsiCommand::Resize(size); }

int CScsiCommand::Resize(std::uint32_t size) {
  try {
    owned.assign(size, 0);
  } catch (const std::bad_alloc&) {
    throw CMemoryManage::XMemory{ENOMEM};
  }
  dataBuffer = owned.data();
  dataLength = size;
  ownership = kOwned;
  return 1;
}

bool CScsiCommand::SetBuffer(std::uint32_t length, void* data) {
  owned.clear();
  owned.shrink_to_fit();
  dataBuffer = data;
  dataLength = length;
  ownership = kBorrowed;
  return true;
}

// ---- CScsiPTD ----

void CScsiPTD::Init() {
  sptd = ScsiPassThroughDirect{};
  filler = 0;
  std::memset(sense, 0, sizeof sense);
  sptd.Cdb[0] = 0xFF;  // no valid operation until a command class sets one
}

CScsiPTD::CScsiPTD() { Init(); }

CScsiPTD::CScsiPTD(std::uint32_t size) : CScsiCommand(size) {
  Init();
  sptd.DataBuffer = dataBuffer;
  sptd.DataTransferLength = dataLength;
}

CScsiPTD::CScsiPTD(std::uint32_t length, void* data) {
  Init();
  CScsiCommand::SetBuffer(length, data);
  sptd.DataBuffer = data;
  sptd.DataTransferLength = length;
}

bool CScsiPTD::SetBuffer(std::uint32_t length, void* data) {
  CScsiCommand::SetBuffer(length, data);
  sptd.DataTransferLength = length;
  sptd.DataBuffer = data;
  return true;
}

int CScsiPTD::Resize(std::uint32_t size) {
  CScsiCommand::Resize(size);
  sptd.DataBuffer = dataBuffer;
  sptd.DataTransferLength = size;
  SetTransferLength(blockSize == 0 ? size : size / blockSize);
  return 1;
}

void CScsiPTD::SetTransferLength(std::uint32_t blocks) {
  if (lengthFieldPosition != 0 && lengthFieldWidth != 0) {
    std::uint8_t* p = sptd.Cdb + lengthFieldPosition;
    const std::size_t room = sizeof sptd.Cdb - lengthFieldPosition;
    if (lengthFieldWidth == 1 && room >= 1)
      p[0] = static_cast<std::uint8_t>(blocks);
    else if (lengthFieldWidth == 2 && room >= 2)
      WriteBe16(p, static_cast<std::uint16_t>(blocks));
    else if (lengthFieldWidth == 4 && room >= 4)
      WriteBe32(p, blocks);
    return;
  }
  switch (sptd.CdbLength) {
    case 6:
      sptd.Cdb[4] = static_cast<std::uint8_t>(blocks);
      break;
    case 10:
      WriteBe16(sptd.Cdb + 7, static_cast<std::uint16_t>(blocks));
      break;
    case 12:
      WriteBe32(sptd.Cdb + 6, blocks);
      break;
    default:
      break;
  }
}

std::uint8_t CScsiPTD::SenseCount() const {
  return sptd.SenseInfoLength > sizeof sense ? static_cast<std::uint8_t>(sizeof sense) : sptd.SenseInfoLength;
}
std::uint8_t CScsiPTD::SenseKey() const { return SenseCount() >= kMinSenseForCodes ? sense[2] : 0; }
std::uint8_t CScsiPTD::Asc() const { return SenseCount() >= kMinSenseForCodes ? sense[12] : 0; }
std::uint8_t CScsiPTD::Ascq() const { return SenseCount() >= kMinSenseForCodes ? sense[13] : 0; }

bool IsRecoverable(const CScsiPTD& command) {
  if (command.sptd.ScsiStatus != 2) return false;
  const std::uint8_t key = command.SenseKey();
  const std::uint8_t asc = command.Asc();
  return key == kSenseKeyUnitAttention || (key == kSenseKeyVendor && (asc == 0xE4 || asc == 0xE5));
}

std::uint32_t PackedErrorCode(const CScsiPTD& command) {
  return static_cast<std::uint32_t>(command.sptd.ScsiStatus) |
         static_cast<std::uint32_t>(command.SenseKey()) << 8 |
         static_cast<std::uint32_t>(command.Asc()) << 16 | static_cast<std::uint32_t>(command.Ascq()) << 24;
}

std::uint32_t ScsiStatusWord(const CScsiPTD& command) {
  const std::uint8_t count = command.SenseCount();
  auto byte = [&](std::size_t i) -> std::uint32_t { return i < count ? command.sense[i] : 0; };
  return static_cast<std::uint32_t>(command.sptd.ScsiStatus) << 24 | byte(2) << 16 | byte(12) << 8 | byte(13);
}

std::uint32_t RoundToAlign(std::uint32_t length, std::uint32_t align) {
  if (align == 0) throw ulvo::ulvoException(kScsiSource, __LINE__, 0, 0, "Token alignment 0 is not allowed.");
  const std::uint64_t rounded = (static_cast<std::uint64_t>(length) + align - 1) / align * align;
  return rounded > 0xFFFFFFFFu ? length : static_cast<std::uint32_t>(rounded);
}

// ---- command classes ----

CSPTDInquiry::CSPTDInquiry() : CScsiPTD(kLength) {
  sptd.DataIn = 1;
  sptd.CdbLength = 6;
  sptd.Cdb[0] = 0x12;
  sptd.Cdb[4] = kLength;
  label = "Inquiry";
}

CSPTDReserve::CSPTDReserve() {
  sptd.CdbLength = 6;
  sptd.Cdb[0] = 0x16;
  label = "Reserve";
}

CSPTDRelease::CSPTDRelease() {
  sptd.CdbLength = 6;
  sptd.Cdb[0] = 0x17;
  label = "Release";
}

CSPTDCtlReadWrite::CSPTDCtlReadWrite(bool read, const CToken& token, void* buffer, std::uint32_t length)
    : CScsiPTD(length, buffer) {
  sptd.CdbLength = 10;
  sptd.DataIn = read ? 1 : 0;
  sptd.Cdb[0] = read ? 0xE5 : 0xE7;
  sptd.Cdb[1] = token.head.SubCode();
  WriteBe16(sptd.Cdb + 7, static_cast<std::uint16_t>(read ? token.dataLength : token.head.Length()));
  label = read ? "Ctl IN" : "Ctl OUT";
}

CSPTDCmdReadWrite::CSPTDCmdReadWrite(int direction, const CToken& token, std::uint32_t align)
    : CScsiPTD(token.dataLength, token.data) {
  const bool read = direction != 0;
  sptd.CdbLength = 10;
  sptd.DataIn = read ? 1 : 0;
  sptd.Cdb[0] = read ? 0xEC : 0xEE;
  WriteBe16(sptd.Cdb + 7,
            static_cast<std::uint16_t>(RoundToAlign(read ? token.dataLength : token.head.Length(), align)));
  label = read ? "Cmd Read" : "Cmd Write";
}

CSPTDCmdReadWriteExt::CSPTDCmdReadWriteExt(int direction, std::uint16_t value, const CToken& token,
                                           std::uint32_t align)
    : CScsiPTD(token.dataLength, token.data) {
  const bool read = direction != 0;
  sptd.CdbLength = 10;
  sptd.DataIn = read ? 1 : 0;
  sptd.Cdb[0] = read ? 0xED : 0xEF;
  WriteBe16(sptd.Cdb + 3, value);
  WriteBe16(sptd.Cdb + 7,
            static_cast<std::uint16_t>(RoundToAlign(read ? token.dataLength : token.head.Length(), align)));
  label = read ? "CmdEx Read" : "CmdEx Write";
}

CSPTDBdtReadWrite::CSPTDBdtReadWrite(const CToken& token, std::uint32_t align)
    : CScsiPTD(token.dataLength, token.data) {
  sptd.CdbLength = 10;
  sptd.DataIn = 1;
  sptd.Cdb[0] = 0xE8;
  sptd.Cdb[2] = static_cast<std::uint8_t>(StreamFlag(token.head.TokenType(), 0) * 16 + 2);
  WriteBe32(sptd.Cdb + 5, RoundToAlign(token.dataLength, align));
  label = "Bdt Read";
}

bool CSPTDBdtReadWrite::SetBuffer(std::uint32_t length, void* data) {
  CScsiPTD::SetBuffer(length, data);
  WriteBe32(sptd.Cdb + 5, length);
  return true;
}

CSPTDBdtReadWriteExt::CSPTDBdtReadWriteExt(int direction, const CToken& token, std::uint32_t offset,
                                           std::uint32_t align, bool flagA, bool flagB)
    : CScsiPTD(token.dataLength, token.data) {
  const bool read = direction != 0;
  sptd.CdbLength = 16;
  sptd.DataIn = read ? 1 : 0;
  sptd.Cdb[0] = read ? 0xE9 : 0xEB;
  sptd.Cdb[2] = static_cast<std::uint8_t>(StreamFlag(token.head.TokenType(), read ? 1 : 0) * 16 +
                                          (flagA ? 2 : 0) + (flagB ? 1 : 0));
  WriteBe32(sptd.Cdb + 5, RoundToAlign(token.dataLength, align));
  WriteBe32(sptd.Cdb + 12, offset);
  label = read ? "BdtExt Read" : "BdtExt Write";
}

bool CSPTDBdtReadWriteExt::SetBuffer(std::uint32_t length, void* data) {
  CScsiPTD::SetBuffer(length, data);
  WriteBe32(sptd.Cdb + 5, length);
  return true;
}

int CSPTDBdtReadWriteExt::SetBuffer(std::uint32_t length, void* data, std::uint32_t offset) {
  SetBuffer(length, data);
  WriteBe32(sptd.Cdb + 12, offset);
  return 1;
}

// ---- results ----

void SptdLogData::Set(const CScsiPTD& command) {
  record = static_cast<const ScsiPassThroughDirectWithBuffer&>(command);
  status = command.statusWord;
  request = command.GetLength();
  sense = static_cast<std::uint32_t>(command.sptd.ScsiStatus) << 24 |
          static_cast<std::uint32_t>(command.SenseKey()) << 16 |
          static_cast<std::uint32_t>(command.Asc()) << 8 | command.Ascq();
  read = (status == 0 && sense == 0) ? command.transferredLength : 0;
}

void CToken::SetScsiStatus(const CScsiPTD& command) { head.SetStatus(ScsiStatusWord(command)); }

void CToken::SetFromScsiResult(const CScsiPTD& command) {
  head.SetLength(command.transferredLength);
  head.SetValidLen(command.transferredLength);
  const std::uint8_t code = command.OperationCode();
  if ((code == 0xE8 || code == 0xE9) && command.transferredLength > 11 && command.GetBuffer() != nullptr)
    head.SetSubCode(static_cast<const std::uint8_t*>(command.GetBuffer())[11]);
  else if (code == 0xE5)
    head.SetSubCode(command.sptd.Cdb[1]);
  head.SetDataSize(command.GetLength());
  SetScsiStatus(command);
}

}  // namespace v3link
