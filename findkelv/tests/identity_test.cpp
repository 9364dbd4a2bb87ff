// Identification of an extended entry against a camera's configuration record, the head count
// from the head status, the record as received (counts past the payload), and the order in
// which addresses are probed.

#include <gtest/gtest.h>

#include <cstring>

#include "findkelv/DeviceIdentity.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "v3link/CtlRecords.h"

namespace findkelv::testing {
namespace {

// A configuration record as a camera sends it.
std::vector<uint8_t> Record(const char (&type)[5], uint16_t serial, uint8_t headSts, uint32_t dlps = 0) {
  std::vector<uint8_t> bytes(v3link::kCcpHeadSize + v3link::kCcpEntrySize * dlps, 0);
  std::memcpy(bytes.data(), "CCP ", 4);
  std::memcpy(bytes.data() + 36, type, 4);
  bytes[48] = static_cast<uint8_t>(serial >> 8);
  bytes[49] = static_cast<uint8_t>(serial);
  bytes[50] = headSts;
  bytes[91] = static_cast<uint8_t>(dlps);
  return bytes;
}

TEST(DeviceIdentity, HeadCountFromTheHeadStatus) {
  for (auto [sts, count] : std::vector<std::pair<uint8_t, int16_t>>{
           {0x27, 3}, {0x05, 1}, {0x2D, 1}, {0x20, 0}, {0x00, 1}, {0xFF, 4}, {0x8F, 4}, {0x43, 2}}) {
    EXPECT_EQ(HeadCountOf(sts), count) << int(sts);
  }
}

TEST(DeviceIdentity, MatchesTypeAndSerialNumber) {
  struct Case {
    const char* type;
    const char* serial;
    int16_t status;
    int16_t heads;
  };
  // The camera reports "JD3" with a NUL, serial 4660 and three heads.
  const std::vector<Case> cases = {
      {"JD3", "4660", kStatusFound, 3},
      {"", "4660", kStatusFound, 3},         // an empty type matches any camera
      {"JD3\0", " 4660x", kStatusFound, 3},  // the serial text is read as a number
      {"JD", "4660", kStatusFound, 3},
      {"JD4", "4660", kStatusOtherCamera, 77},
      {"JD3AB", "4660", kStatusOtherCamera, 77},
      {"JD3", "4661", kStatusOtherCamera, 77},
      {"JD3", "70196", kStatusOtherCamera, 77},  // 4660 + 65536: 16 bits never match it
  };
  const std::vector<uint8_t> bytes = Record({'J', 'D', '3', '\0', '\0'}, 4660, 0x27);
  for (const Case& c : cases) {
    std::string type = c.type, serial = c.serial, address = "10.0.0.1";
    FindDeviceEx record{type.data(), serial.data(), address.data(), -1, 77};
    EXPECT_EQ(IdentifyFromPayload(record, bytes.data(), bytes.size()), c.status) << c.type << "/" << c.serial;
    EXPECT_EQ(record.status, c.status);
    EXPECT_EQ(record.headCount, c.heads) << c.type << "/" << c.serial;
  }
  std::string type = "JD3", serial = "70000";
  FindDeviceEx record{type.data(), serial.data(), nullptr, -1, 0};
  const std::vector<uint8_t> any = Record({'J', 'D', '3', '\0', '\0'}, static_cast<uint16_t>(70000), 0x05);
  EXPECT_EQ(IdentifyFromPayload(record, any.data(), any.size()), kStatusOtherCamera);
}

TEST(DeviceIdentity, ARecordThatDoesNotFitItsPayloadGives13) {
  std::string type = "JD3", serial = "1";
  FindDeviceEx record{type.data(), serial.data(), nullptr, -1, 5};
  std::vector<uint8_t> fits = Record({'J', 'D', '3', '\0', '\0'}, 1, 0, 2);
  EXPECT_EQ(IdentifyFromPayload(record, fits.data(), fits.size()), kStatusFound);
  // Two link entries announced, one carried.
  EXPECT_EQ(IdentifyFromPayload(record, fits.data(), fits.size() - v3link::kCcpEntrySize), kStatusBadConfig);
  std::vector<uint8_t> huge = Record({'J', 'D', '3', '\0', '\0'}, 1, 0);
  huge[88] = 0xFF;  // a link count near 2^32
  EXPECT_EQ(IdentifyFromPayload(record, huge.data(), huge.size()), kStatusBadConfig);
  std::vector<uint8_t> untagged = Record({'J', 'D', '3', '\0', '\0'}, 1, 0);
  untagged[0] = 'X';
  EXPECT_EQ(IdentifyFromPayload(record, untagged.data(), untagged.size()), kStatusBadConfig);
  EXPECT_EQ(IdentifyFromPayload(record, untagged.data(), 95), kStatusBadConfig);
  EXPECT_EQ(record.headCount, 1);
}

struct NoOwner : CFindOwner {
  void Fire_EndedFind() override {}
  void Fire_FoundDevice(int32_t) override {}
};

TEST(DeviceIdentity, AddressesAreProbedInByteOrderOncePerText) {
  NoOwner owner;
  ScriptedDlg dlg(owner, 0);
  Table table(std::vector<std::string>{"10.0.0.9", "10.0.0.10", "10.0.0.9", "010.0.0.10"});
  dlg.LoadTable(table.Simple());
  std::vector<std::pair<std::string, size_t>> order;
  for (const auto& entry : dlg.BuildAddressMap()) order.push_back(entry);
  EXPECT_EQ(order, (std::vector<std::pair<std::string, size_t>>{{"10.0.0.10", 1}, {"10.0.0.9", 0}}));
}

}  // namespace
}  // namespace findkelv::testing
