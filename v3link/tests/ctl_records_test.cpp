// The configuration record: parsing, the bytes written back, the fields, the dump text and the
// records refused.
#include "v3link/CtlRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace v3link {
namespace {

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}
void PutText(std::vector<std::uint8_t>& b, std::size_t at, const char* text) {
  std::memcpy(b.data() + at, text, std::strlen(text));
}

// A camera's record: one link, a command pair and a live pair; reserved bytes hold a pattern
// so that a record written back unchanged shows it.
std::vector<std::uint8_t> CameraRecord() {
  std::vector<std::uint8_t> b(96 + 3 * 32, 0);
  PutText(b, 0, "CCP ");
  Put(b, 4, {0x01, 0x02, 0x00, 0xC0});  // Format Ver 1.2, Length 192
  PutText(b, 8, "TORMAVEX");
  PutText(b, 16, "JD-T4 CAMERA    ");
  PutText(b, 32, "0107");
  PutText(b, 36, "jdt4");
  PutText(b, 40, "JDT4-V3 ");
  Put(b, 48, {0x04, 0xD2, 0x11, 0x00, 0xAB, 0xCD, 0x00, 0x01});  // S/N 1234, heads, status 1
  for (std::size_t i = 56; i < 88; ++i) b[i] = static_cast<std::uint8_t>(i);
  Put(b, 88, {0, 0, 0, 1, 2, 4, 0x02, 0x00});  // 1 DLP, 2 TKP, 4 tokens, protocol 2.0
  Put(b, 96, {1, 0, 0x02, 0x00, 0x5E, 0x00, 0x00, 0x07, 127, 0, 0, 2});
  PutText(b, 96 + 16, "1.20");
  for (std::size_t i = 96 + 20; i < 128; ++i) b[i] = 0xE0;
  Put(b, 128, {3, 'R', 0, 1, 0, 0, 4, 0, 0, 30, 4, 4, 0x1B, 0x59, 0x1B, 0x5A,  // ports 7001/2
               0, 0, 4, 0, 0, 16, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  Put(b, 160, {5, 'R', 0, 1, 0, 1, 0, 0, 0, 30, 2, 8, 0x1B, 0x5D, 0x1B, 0x5E,  // ports 7005/6
               0, 0, 0x20, 0, 0, 0});
  return b;
}

TEST(CtlCpp, ParsesAndWritesTheSameBytesBack) {
  const std::vector<std::uint8_t> bytes = CameraRecord();
  const CCtlCpp record(bytes.data(), bytes.size());
  ASSERT_EQ(record.dlps.size(), 1u);
  ASSERT_EQ(record.tkps.size(), 2u);
  EXPECT_EQ(record.DeviceType(), "jdt4");
  EXPECT_EQ(record.ProductSerial(), 1234);
  EXPECT_EQ(record.Length(), 192);
  EXPECT_EQ(record.NumToken(), 4);
  EXPECT_EQ(record.CamHeadSts(), 0x11);
  EXPECT_EQ(record.dlps[0].IpAddress(), 0x7F000002u);
  const CCtlTkp* command = record.FindTkp(kTkpCommand);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->Port0(), 7001);
  EXPECT_EQ(command->Port1(), 7002);
  EXPECT_EQ(command->MaxTokenSize(), 1024u);
  EXPECT_EQ(command->NumPackets(), 16);
  EXPECT_EQ(record.FindTkp(kTkpPkvd), nullptr);

  std::vector<std::uint8_t> out(1024, 0xEE);
  ASSERT_EQ(record.Serialize(out.data(), out.size()), bytes.size());
  out.resize(bytes.size());
  EXPECT_EQ(out, bytes);
  std::uint8_t small[100];
  EXPECT_THROW(record.Serialize(small, sizeof small), CCtlCpp::XLength);
}

TEST(CtlCpp, DumpText) {
  const std::vector<std::uint8_t> bytes = CameraRecord();
  std::ostringstream dump;
  CCtlCpp(bytes.data(), bytes.size()).Dump(dump);
  EXPECT_EQ(dump.str(),
            "# CCP \n"
            "  Tag\t\t= 20504343\n"
            "  Format Ver\t= 102\n"
            "  Length\t= 192\n"
            "  Vendor ID\t= TORMAVEX\n"
            "  Product ID\t= JD-T4 CAMERA    \n"
            "  Product Rev\t= 0107\n"
            "  Device Type\t= jdt4\n"
            "  ProductType\t= JDT4-V3 \n"
            "  CamHeadSts\t= 1\n"
            "  CTLP Status\t= 1\n"
            "  Product S/N\t= 4d2\n"
            "  Protocol Ver\t= 200\n"
            "  Num of Token\t= 4\n"
            "  Num of DLP\t= 1\n"
            "  Num of TKP\t= 2\n"
            "# DLP 0\n"
            "    DlpType\t= 1\n"
            "    ULA\t\t= 02:00:5e:00:00:07\n"
            "    IP-Address\t= 7f000002\n"
            "    FirmwareVer\t= 1.20\n"
            "# TKP 0\n"
            "    Type\t= 3\n"
            "    Version\t= 1\n"
            "    Status\t= R\n"
            "    NumToken\t= 4\n"
            "    Timeout\t= 30\n"
            "    MaxTokenSize= 1024\n"
            "    TokenAlign\t= 4\n"
            "    Port0\t= 7001\n"
            "    Port1\t= 7002\n"
            "    DATAP .Packet Size\t= 1024\n"
            "    DATAP .NumPackets\t= 16\n"
            "# TKP 1\n"
            "    Type\t= 5\n"
            "    Version\t= 1\n"
            "    Status\t= R\n"
            "    NumToken\t= 2\n"
            "    Timeout\t= 30\n"
            "    MaxTokenSize= 65536\n"
            "    TokenAlign\t= 8\n"
            "    Port0\t= 7005\n"
            "    Port1\t= 7006\n"
            "    BDP-YC .Packet Size\t= 8192\n");
}

TEST(CtlCpp, BuiltRecordsAndTheirCounts) {
  CCtlCpp record;
  record.AddDlp(CCtlDlp());
  EXPECT_EQ(std::vector<std::uint8_t>(record.head + 88, record.head + 92),
            (std::vector<std::uint8_t>{0, 0, 0, 1}));

  // No link entry and two connection entries: 160 bytes, the entries at 96 and 128.
  CCtlCpp pairs;
  CCtlTkp a, b;
  a.bytes[0] = kTkpCommand;
  b.bytes[0] = kTkpLive;
  pairs.AddTkp(a);
  pairs.AddTkp(b);
  EXPECT_EQ(pairs.NumTkp(), 2);
  std::uint8_t out[160];
  ASSERT_EQ(pairs.Serialize(out, sizeof out), 160u);
  EXPECT_EQ(out[96], kTkpCommand);
  EXPECT_EQ(out[128], kTkpLive);

  // A bare head reads back as a record without entries and is written back unchanged.
  std::vector<std::uint8_t> bare = CameraRecord();
  bare.resize(96);
  Put(bare, 6, {0, 96});
  Put(bare, 88, {0, 0, 0, 0, 0});
  const CCtlCpp head(bare.data(), bare.size());
  EXPECT_TRUE(head.dlps.empty() && head.tkps.empty());
  std::uint8_t again[96];
  ASSERT_EQ(head.Serialize(again, sizeof again), 96u);
  EXPECT_EQ(std::vector<std::uint8_t>(again, again + 96), bare);
}

TEST(CtlCpp, RefusesRecordsThatDoNotFitWhatArrived) {
  std::vector<std::uint8_t> bytes = CameraRecord();
  std::vector<std::uint8_t> badTag = bytes;
  badTag[3] = 0;  // "CCP" and a zero byte
  EXPECT_THROW(CCtlCpp(badTag.data(), badTag.size()), CCtlCpp::XTag);

  std::vector<std::uint8_t> manyLinks = bytes;
  manyLinks.resize(200);
  Put(manyLinks, 88, {0, 0, 0, 100});  // 100 links claimed in a 200-byte reply
  EXPECT_THROW(CCtlCpp(manyLinks.data(), manyLinks.size()), CCtlCpp::XLength);

  std::vector<std::uint8_t> hugeCount = bytes;
  Put(hugeCount, 88, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_THROW(CCtlCpp(hugeCount.data(), hugeCount.size()), CCtlCpp::XLength);

  std::vector<std::uint8_t> longLength = bytes;
  Put(longLength, 6, {0x00, 0xC1});  // one byte more than arrived
  EXPECT_THROW(CCtlCpp(longLength.data(), longLength.size()), CCtlCpp::XLength);

  EXPECT_THROW(CCtlCpp(bytes.data(), bytes.size() - 1), CCtlCpp::XLength);  // a TKP cut short
  EXPECT_THROW(CCtlCpp(bytes.data(), 95), CCtlCpp::XLength);
}

}  // namespace
}  // namespace v3link
