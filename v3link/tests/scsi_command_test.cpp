// The SCSI pass-through commands: byte-exact command blocks, transfer lengths rounded to the
// token alignment, the retry rule and the packed codes, a frame filled from a finished command,
// the log record, and the device handle over a port attached in process.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/scsi/ScsiTargetRegistry.h"
#include "ulvolib/Utility/ulvoException.h"
#include "v3link/ScsiCommand.h"
#include "v3link/ScsiDeviceCtrl.h"

namespace v3link {
namespace {

std::vector<int> Cdb(const CScsiPTD& command) {
  return std::vector<int>(command.sptd.Cdb, command.sptd.Cdb + command.sptd.CdbLength);
}

CToken Frame(std::uint8_t type, std::uint8_t subCode, std::uint32_t length, std::uint8_t* buffer,
             std::uint32_t capacity) {
  CToken token;
  token.head = CTokenHead(CScsiTokenDevCtrl(type, length - kTokenHeadSize), subCode);
  token.data = buffer;
  token.dataLength = capacity;
  return token;
}

TEST(ScsiCommandBlocks, StandardCommands) {
  const CScsiPTD blank;
  EXPECT_EQ(blank.sptd.Cdb[0], 0xFF);
  EXPECT_EQ(blank.label, "Invalid Command");
  EXPECT_EQ(blank.statusWord, -2);

  const CSPTDInquiry inquiry;
  EXPECT_EQ(Cdb(inquiry), (std::vector<int>{0x12, 0, 0, 0, 0x60, 0}));
  EXPECT_EQ(inquiry.sptd.DataIn, 1);
  EXPECT_EQ(inquiry.sptd.DataTransferLength, 96u);
  EXPECT_EQ(inquiry.sptd.SenseInfoLength, 32);
  EXPECT_EQ(inquiry.sptd.SenseInfoOffset, 48u);
  EXPECT_EQ(inquiry.sptd.TimeOutValue, 600u);
  EXPECT_EQ(inquiry.ownership, CScsiCommand::kOwned);
  EXPECT_EQ(inquiry.label, "Inquiry");

  const CSPTDReserve reserve;
  const CSPTDRelease release;
  EXPECT_EQ(Cdb(reserve), (std::vector<int>{0x16, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Cdb(release), (std::vector<int>{0x17, 0, 0, 0, 0, 0}));
  EXPECT_EQ(reserve.sptd.DataBuffer, nullptr);
  EXPECT_EQ(release.sptd.DataTransferLength, 0u);
}

TEST(ScsiCommandBlocks, TokenCommands) {
  std::uint8_t buffer[2048];
  struct Case {
    const char* what;
    CScsiPTD* command;
    std::vector<int> cdb;
    int dataIn;
    const char* label;
  };
  const CToken write123 = Frame(0, 0, 0x123, buffer, 0x123 - 32);
  CSPTDCmdReadWrite write512(0, write123, 512);
  CSPTDCmdReadWrite write1(0, write123, 1);
  CSPTDCmdReadWrite read64(1, Frame(0, 0, 32, buffer, 1000), 64);
  CSPTDCmdReadWriteExt writeEx(0, 0xFFFF, Frame(0, 0, 100, buffer, 68), 64);
  CSPTDCmdReadWriteExt readEx(1, 0x1234, Frame(0, 0, 32, buffer, 1024), 512);
  CSPTDBdtReadWriteExt bdtExt(1, Frame(5, 0, 32, buffer, 1000), 4096, 512, true, false);
  CSPTDBdtReadWriteExt bdtExtWrite(0, Frame(3, 0, 32, buffer, 1000), 0, 512, false, true);
  CSPTDBdtReadWrite bdtLive(Frame(5, 0, 32, buffer, 1000), 512);
  CSPTDBdtReadWrite bdtPkvd(Frame(3, 0, 32, buffer, 0x10000), 512);
  std::uint8_t record[0x1A0] = {};
  CSPTDCtlReadWrite ctlOut(false, Frame(6, 3, 0x1A0, buffer, 384), record, 0x1A0);
  CSPTDCtlReadWrite ctlIn(true, Frame(7, 2, 32, buffer, 1024), record, 1024);
  const Case cases[] = {
      {"Cmd Write, align 512", &write512, {0xEE, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0}, 0, "Cmd Write"},
      {"Cmd Write, align 1", &write1, {0xEE, 0, 0, 0, 0, 0, 0, 0x01, 0x23, 0}, 0, "Cmd Write"},
      {"Cmd Read", &read64, {0xEC, 0, 0, 0, 0, 0, 0, 0x04, 0x00, 0}, 1, "Cmd Read"},
      {"CmdEx Write", &writeEx, {0xEF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 128, 0}, 0, "CmdEx Write"},
      {"CmdEx Read", &readEx, {0xED, 0, 0, 0x12, 0x34, 0, 0, 0x04, 0x00, 0}, 1, "CmdEx Read"},
      {"BdtExt Read", &bdtExt,
       {0xE9, 0, 0x12, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0x10, 0}, 1, "BdtExt Read"},
      {"BdtExt Write", &bdtExtWrite,
       {0xEB, 0, 0x01, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "BdtExt Write"},
      {"Bdt Read, live", &bdtLive, {0xE8, 0, 0x12, 0, 0, 0, 0, 0x04, 0x00, 0}, 1, "Bdt Read"},
      {"Bdt Read, recorded", &bdtPkvd, {0xE8, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0}, 1, "Bdt Read"},
      {"Ctl OUT", &ctlOut, {0xE7, 0x03, 0, 0, 0, 0, 0, 0x01, 0xA0, 0}, 0, "Ctl OUT"},
      {"Ctl IN", &ctlIn, {0xE5, 0x02, 0, 0, 0, 0, 0, 0x04, 0x00, 0}, 1, "Ctl IN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cdb(*c.command), c.cdb);
    EXPECT_EQ(c.command->sptd.DataIn, c.dataIn);
    EXPECT_EQ(c.command->label, c.label);
    EXPECT_EQ(c.command->ownership, CScsiCommand::kBorrowed);
  }
  EXPECT_EQ(ctlOut.sptd.DataTransferLength, 0x1A0u);
  EXPECT_EQ(ctlOut.GetDataBuffer(), record);
  // The bulk commands take a replacement buffer with its length.
  bdtLive.SetBuffer(0x2000, buffer);
  EXPECT_EQ(Cdb(bdtLive), (std::vector<int>{0xE8, 0, 0x12, 0, 0, 0, 0, 0x20, 0x00, 0}));
  EXPECT_EQ(bdtExt.SetBuffer(512, buffer, 0x01020304), 1);
  EXPECT_EQ(bdtExt.sptd.Cdb[12], 1);
  EXPECT_EQ(bdtExt.sptd.Cdb[15], 4);
  EXPECT_EQ(bdtExt.sptd.DataTransferLength, 512u);
  EXPECT_THROW(CSPTDCmdReadWrite(0, write123, 0), ulvo::ulvoException);
}

TEST(ScsiCommandBlocks, ResizeWritesTheLengthField) {
  CSPTDInquiry inquiry;
  inquiry.Resize(36);
  EXPECT_EQ(inquiry.sptd.Cdb[4], 36);
  EXPECT_EQ(inquiry.sptd.DataTransferLength, 36u);
  CScsiPTD ten;
  ten.sptd.CdbLength = 10;
  ten.blockSize = 512;
  ten.Resize(4096);
  EXPECT_EQ(ten.sptd.Cdb[7], 0);
  EXPECT_EQ(ten.sptd.Cdb[8], 8);
  CScsiPTD placed;
  placed.sptd.CdbLength = 16;
  placed.lengthFieldPosition = 10;
  placed.lengthFieldWidth = 4;
  placed.Resize(0x10203);
  EXPECT_EQ((std::vector<int>(placed.sptd.Cdb + 10, placed.sptd.Cdb + 14)), (std::vector<int>{0, 1, 2, 3}));
  CScsiPTD odd;
  odd.sptd.CdbLength = 10;
  odd.lengthFieldPosition = 7;
  odd.lengthFieldWidth = 3;  // no such width: nothing written
  odd.Resize(300);
  EXPECT_EQ(odd.sptd.Cdb[7], 0);
  EXPECT_EQ(odd.sptd.Cdb[8], 0);
}

// A finished command with the given status and sense bytes.
void Finish(CScsiPTD& command, std::uint8_t status, std::vector<std::uint8_t> sense) {
  command.sptd.ScsiStatus = status;
  std::memset(command.sense, 0, sizeof command.sense);
  if (!sense.empty()) std::memcpy(command.sense, sense.data(), sense.size());
  command.sptd.SenseInfoLength = static_cast<std::uint8_t>(sense.size());
}

std::vector<std::uint8_t> Sense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, std::size_t count = 18) {
  std::vector<std::uint8_t> s(count, 0);
  s[0] = 0x70;
  if (count > 2) s[2] = key;
  if (count > 12) s[12] = asc;
  if (count > 13) s[13] = ascq;
  return s;
}

TEST(ScsiResults, RetryRuleAndCodes) {
  struct Case {
    const char* what;
    std::uint8_t status;
    std::vector<std::uint8_t> sense;
    bool recoverable;
    std::uint32_t packed;
    std::uint32_t word;
  } cases[] = {
      {"good", 0, {}, false, 0, 0},
      {"unit attention", 2, Sense(6, 0x29, 0x01), true, 0x01290602, 0x02062901},
      {"vendor E4", 2, Sense(9, 0xE4, 0), true, 0x00E40902, 0x0209E400},
      {"vendor E5", 2, Sense(9, 0xE5, 7), true, 0x07E50902, 0x0209E507},
      {"vendor E6", 2, Sense(9, 0xE6, 0), false, 0x00E60902, 0x0209E600},
      {"short sense", 2, Sense(6, 0x29, 0, 8), false, 2, 0x02060000},
      {"conflict, no sense", 0x18, {}, false, 0x18, 0x18000000},
      {"check condition, no sense", 2, {}, false, 2, 0x02000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSPTDReserve command;
    Finish(command, c.status, c.sense);
    EXPECT_EQ(IsRecoverable(command), c.recoverable);
    EXPECT_EQ(PackedErrorCode(command), c.packed);
    EXPECT_EQ(ScsiStatusWord(command), c.word);
  }
}

TEST(ScsiResults, FrameAndLogRecordFromAFinishedCommand) {
  std::vector<std::uint8_t> data(0x2000, 0);
  data[11] = 0x42;
  CToken token = Frame(5, 0, 32, data.data(), 0x2000);
  CSPTDBdtReadWrite bdt(token, 512);
  Finish(bdt, 0, {});
  bdt.transferredLength = 0x2000;
  bdt.statusWord = 0;
  token.SetFromScsiResult(bdt);
  EXPECT_EQ(token.head.Length(), 0x2000u);
  EXPECT_EQ(token.head.ValidLen(), 0x2000u);
  EXPECT_EQ(token.head.SubCode(), 0x42);
  EXPECT_EQ(token.head.DataSize(), 0x2000u);
  EXPECT_EQ(token.head.Status(), 0u);
  const std::uint8_t* bytes = token.head.Bytes();
  EXPECT_EQ((std::vector<int>(bytes, bytes + 4)), (std::vector<int>{0, 0, 0x20, 0}));

  SptdLogData entry;
  entry.Set(bdt);
  EXPECT_EQ(entry.status, 0);
  EXPECT_EQ(entry.read, 0x2000u);
  EXPECT_EQ(entry.request, 0x2000u);
  EXPECT_EQ(entry.sense, 0u);
  EXPECT_EQ(entry.record.sptd.Cdb[0], 0xE8);

  Finish(bdt, 2, Sense(6, 0x29, 0));
  entry.Set(bdt);
  EXPECT_EQ(entry.sense, 0x02062900u);
  EXPECT_EQ(entry.read, 0u);

  std::uint8_t in[1024] = {};
  CToken request = Frame(7, 4, 32, in, 1024);
  CSPTDCtlReadWrite ctlIn(true, request, in, 1024);
  Finish(ctlIn, 0, {});
  ctlIn.transferredLength = 36;
  request.SetFromScsiResult(ctlIn);
  EXPECT_EQ(request.head.SubCode(), 4);
  EXPECT_EQ(request.head.Length(), 36u);
}

// A target that answers INQUIRY with 96 bytes and records the target id asked.
class InquiryTarget : public platform::scsi::ScsiTarget {
 public:
  int Execute(platform::scsi::ScsiRequest& request) override {
    ++calls;
    if (request.cdb[0] != 0x12) {
      request.status = 2;
      request.sense[2] = 5;
      request.senseLength = 18;
      return 0;
    }
    std::memset(request.data, 'x', request.transferLength);
    request.transferred = request.transferLength;
    return 0;
  }
  int calls = 0;
};

TEST(ScsiDevice, OpensExecutesOnTheTargetAndCloses) {
  ::setenv("TORMAVEX_SYSFS_ROOT", "/nonexistent-sysfs", 1);
  auto target = std::make_shared<InquiryTarget>();
  platform::scsi::ScsiPortAttachment refused({}, EACCES);
  platform::scsi::ScsiPortAttachment camera({{3, target}});
  CScsiDraloCtrl device;
  CSPTDInquiry inquiry;
  EXPECT_EQ(device.Execute(inquiry), EBADF);  // not open
  EXPECT_EQ(device.Open(CScsiFileIO(refused.Port())), kScsiErrorAccessDenied);
  EXPECT_FALSE(device.IsOpen());
  ASSERT_EQ(device.Open(CScsiFileIO(camera.Port())), 0);
  EXPECT_EQ(device.Execute(inquiry), ENODEV);  // target id 0 is empty
  device.useTarget = 1;
  device.targetId = 3;
  ASSERT_EQ(device.Execute(inquiry), 0);
  EXPECT_EQ(inquiry.sptd.TargetId, 3);
  EXPECT_EQ(inquiry.transferredLength, 96u);
  EXPECT_EQ(inquiry.statusWord, 0);
  EXPECT_EQ(static_cast<std::uint8_t*>(inquiry.GetBuffer())[95], 'x');
  // An open device stays as it is: a second open opens nothing (not even a refused port).
  EXPECT_EQ(device.Open(CScsiFileIO(refused.Port())), 0);
  EXPECT_TRUE(device.IsOpen());
  // A command that does not reach the device leaves its results as they were.
  device.targetId = 0;
  EXPECT_EQ(device.Execute(inquiry), ENODEV);
  EXPECT_EQ(inquiry.transferredLength, 96u);
  EXPECT_EQ(inquiry.sptd.DataTransferLength, 96u);
  device.targetId = 3;
  CSPTDReserve reserve;
  ASSERT_EQ(device.Execute(reserve), 0);
  EXPECT_EQ(reserve.sptd.ScsiStatus, 2);
  EXPECT_EQ(reserve.SenseKey(), 5);
  EXPECT_EQ(device.Close(), 0);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.DeviceName(2), "Tormavex2");
  device.portMode = 1;
  EXPECT_EQ(device.DeviceName(2), "SCSI2:");
  ::unsetenv("TORMAVEX_SYSFS_ROOT");
}

}  // namespace
}  // namespace v3link
