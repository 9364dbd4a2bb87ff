// The SCSI search over ports attached in process: identification numbers read from the Inquiry
// data, extended entries identified from the configuration record, refused ports passed over,
// the number of ports scanned, bounded resends, and the V3 camera stand-in as a SCSI target.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "findkelv/FindScsiListDlg.h"
#include "findkelv/InquiryId.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "findkelv/tests/ScsiTestKit.h"
#include "testpeers/v3cam/V3Camera.h"
#include "testpeers/v3cam/scsi/ScsiCamera.h"

namespace findkelv::testing {
namespace {

using platform::scsi::ScsiPortAttachment;
using Targets = std::map<uint8_t, std::shared_ptr<platform::scsi::ScsiTarget>>;

TEST(InquiryId, ReadsTheIdentificationAsReceived) {
  struct Case {
    std::string field;  // bytes 49 to 52
    size_t received;
    std::string text;
    int32_t number;  // starting from -1
  };
  const Case cases[] = {
      {"00A3", 96, "00A3", 163},
      {" a3 ", 96, "a3", 163},
      {"0x1F", 96, "0x1F", 31},
      {"-1", 96, "-1", -1},
      {"zz!?", 96, "zz!?", -1},          // no hexadecimal digit: the starting value
      {"    ", 96, "", -1},              // blank: no identification
      {std::string("\0" "12", 3), 96, "", -1},
      {std::string("12\0" "9", 4), 96, "12", 18},
      {"00A3", 51, "00", 0},             // only the bytes that arrived
      {"00A3", 49, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " / " + std::to_string(c.received));
    uint8_t data[96] = {};
    std::memcpy(data + 49, c.field.data(), c.field.size());
    const std::string text = InquiryIdText(data, c.received);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(InquiryIdNumber(text, -1), c.number);
  }
  EXPECT_EQ(InquiryIdNumber("zz", 0), 0);
  EXPECT_EQ(DecimalTextValue(nullptr), 0);
  EXPECT_EQ(DecimalTextValue(" 163abc"), 163);
  EXPECT_EQ(DecimalTextValue("70000"), 70000);
}

TEST_F(ScsiSearchTest, IdentifiesCamerasBehindThePortsPastARefusedOne) {
  auto refusedCamera = std::make_shared<ScriptedScsiCamera>("00A3", ConfigurationReply("jdt4", 163, 0x27));
  ScsiPortAttachment refused(Targets{{0, refusedCamera}}, EACCES);
  auto matching = std::make_shared<ScriptedScsiCamera>("00A3", ConfigurationReply("jdt4", 163, 0x27));
  auto other = std::make_shared<ScriptedScsiCamera>("00A4", ConfigurationReply("jdt4", 999, 0x01));
  auto unreadable = std::make_shared<ScriptedScsiCamera>("000B");
  auto noDigits = std::make_shared<ScriptedScsiCamera>("zz!?", ConfigurationReply("jdt4", 0, 0x01));
  auto blank = std::make_shared<ScriptedScsiCamera>("    ", ConfigurationReply("jdt4", 0, 0x01));
  ScsiPortAttachment port(Targets{{0, matching}, {5, other}, {7, unreadable}, {9, noDigits}, {10, blank}});
  ASSERT_EQ(refused.Port(), 0);
  ASSERT_EQ(port.Port(), 1);

  RecordingOwner owner;
  CFindScsiListDlg dlg(owner);
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "163", "010.000.000.001"},
                                                    {"jdt4", "164", "10.0.0.2"},
                                                    {"jdt4", "11", "  host.example.org "},
                                                    {"jdt4", "", ""},
                                                    {"jdt4", "500", "10.0.0.5"}});
  dlg.LoadTableEx(table.Extended());
  dlg.Run();

  const FindDeviceEx* r = table.Extended();
  EXPECT_EQ(r[0].status, kStatusFound);
  EXPECT_EQ(r[0].headCount, 3);
  EXPECT_EQ(r[1].status, kStatusOtherCamera);
  EXPECT_EQ(r[2].status, kStatusBadConfig);  // matched, its configuration not readable
  EXPECT_EQ(r[3].status, kStatusFound);      // no hexadecimal digit reads as 0, as an empty text
  EXPECT_EQ(r[4].status, kStatusNoCamera);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "found:1", "found:2", "found:3", "ended"}));
  EXPECT_EQ(refusedCamera->inquiries.load(), 0);
  EXPECT_EQ(blank->configurationReads.load(), 0);
  // The address texts stay exactly as given.
  EXPECT_STREQ(r[0].address, "010.000.000.001");
  EXPECT_STREQ(r[2].address, "  host.example.org ");
}

TEST_F(ScsiSearchTest, ScansAsManyPortsAsMaxDevicesSays) {
  ScsiPortAttachment port0(Targets{});
  ScsiPortAttachment port1(Targets{});
  auto camera = std::make_shared<ScriptedScsiCamera>("00A3");
  ScsiPortAttachment port2(Targets{{3, camera}});
  ASSERT_EQ(port2.Port(), 2);
  for (const auto& [maxDevices, found] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}}) {
    SCOPED_TRACE(maxDevices);
    SetSetting(kMaxDevicesValue, maxDevices);
    RecordingOwner owner;
    CFindScsiListDlg dlg(owner);
    Table table(std::vector<std::string>{"163", "77"});
    dlg.LoadTable(table.Simple());
    dlg.Run();
    EXPECT_EQ(table.Simple()[0].status, found ? 1 : 0);
    EXPECT_EQ(table.Simple()[1].status, 0);
    const std::vector<std::string> expected =
        found ? std::vector<std::string>{"found:0", "ended"} : std::vector<std::string>{"ended"};
    EXPECT_EQ(owner.events, expected);
  }
}

TEST_F(ScsiSearchTest, ReadsItsSettings) {
  RecordingOwner owner;
  CFindScsiListDlg dlg(owner);
  SetSetting(kMaxDevicesValue, 5);
  SetSetting(kIscsiRegDelayValue, 7);
  EXPECT_EQ(dlg.ReadMaxDevices(), 5u);
  EXPECT_EQ(dlg.ReadIscsiRegDelay(), 7u);
  SetSetting(kMaxDevicesValue, -1);
  SetSetting(kIscsiRegDelayValue, -1);
  EXPECT_EQ(dlg.ReadMaxDevices(), 256u);  // the key without the value
  EXPECT_EQ(dlg.ReadIscsiRegDelay(), 100u);
  DeleteSettingsKey();
  EXPECT_EQ(dlg.ReadMaxDevices(), 16u);  // no key: the port driver's default
  EXPECT_EQ(dlg.ReadIscsiRegDelay(), 100u);
}

TEST_F(ScsiSearchTest, ResendsOnlyWhatAsksForItAndAtMostFiveTimes) {
  struct Case {
    uint8_t key, code, senseBytes;
    int conditions;  // -1: without end
    bool found;
    int inquiries;
  };
  const Case cases[] = {
      {6, 0x29, 18, 2, true, 3},     // unit attention
      {9, 0xE5, 18, 1, true, 2},     // the vendor codes
      {9, 0xE4, 18, 1, true, 2},
      {6, 0x29, 18, -1, false, 6},   // never clears: the first send and five more
      {9, 0xE4, 18, -1, false, 6},
      {6, 0x29, 8, 1, false, 1},     // too little sense data to tell
      {9, 0x20, 18, 1, false, 1},    // the vendor key with another code
      {5, 0x24, 18, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + "/" + std::to_string(c.code) + " x" + std::to_string(c.conditions));
    auto camera = std::make_shared<ScriptedScsiCamera>("00A3");
    camera->senseKey = c.key;
    camera->senseCode = c.code;
    camera->senseBytes = c.senseBytes;
    camera->conditions = c.conditions;
    ScsiPortAttachment port(Targets{{0, camera}});
    RecordingOwner owner;
    CFindScsiListDlg dlg(owner);
    Table table(std::vector<std::string>{"163"});
    dlg.LoadTable(table.Simple());
    dlg.Run();
    EXPECT_EQ(table.Simple()[0].status, c.found ? 1 : 0);
    EXPECT_EQ(camera->inquiries.load(), c.inquiries);
    EXPECT_EQ(owner.events.back(), "ended");
  }
}

TEST_F(ScsiSearchTest, IdentifiesTheV3CameraStandIn) {
  v3cam::Options options;
  options.address = 0x7F370201;  // 127.55.2.1
  options.deviceType = "jdt4";
  options.serial = 163;
  options.headStatus = 0x05;
  v3cam::V3Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  auto target = std::make_shared<v3cam::ScsiCamera>(camera);
  ScsiPortAttachment port(Targets{{2, target}});

  for (const bool badCounts : {false, true}) {
    SCOPED_TRACE(badCounts);
    camera.faults.badRecordCounts = badCounts;
    RecordingOwner owner;
    CFindScsiListDlg dlg(owner);
    Table table(std::vector<std::vector<std::string>>{{"jdt4", "163", "127.55.2.1"}, {"jdt4", "164", ""}});
    dlg.LoadTableEx(table.Extended());
    dlg.Run();
    EXPECT_EQ(table.Extended()[0].status, badCounts ? kStatusBadConfig : kStatusFound);
    if (!badCounts) {
      EXPECT_EQ(table.Extended()[0].headCount, 1);
    }
    EXPECT_EQ(table.Extended()[1].status, kStatusNoCamera);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "ended"}));
  }
}

}  // namespace
}  // namespace findkelv::testing
