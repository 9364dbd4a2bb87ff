// The configuration exchange against the V3 camera stand-in on its own loopback address and
// the real control port: the request's bytes, identification of every entry of the address,
// a refused connection, and a record whose counts run past its payload.

#include <gtest/gtest.h>

#include "findkelv/ConfigExchange.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "testpeers/v3cam/V3Camera.h"

namespace findkelv::testing {
namespace {

struct NoOwner : CFindOwner {
  void Fire_EndedFind() override {}
  void Fire_FoundDevice(int32_t) override {}
};

TEST(ConfigExchange, RequestsTheConfigurationRecord) {
  const std::array<uint8_t, 32> expected = {0, 0, 0, 32, 'T', 'k', 'n', 'H', 32, 7, 0, 2, 0, 0, 4, 0,
                                            0, 0, 0, 0,  0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 32};
  EXPECT_EQ(ConfigurationRequest(), expected);
}

TEST(ConfigExchange, AcceptsOnlyAWholeSoundReplyOfTheConfigurationSelector) {
  auto frame = [](uint32_t total, uint8_t type, uint8_t selector, size_t carried) {
    std::vector<uint8_t> f(32 + carried, 0xAB);
    const uint8_t head[32] = {uint8_t(total >> 24), uint8_t(total >> 16), uint8_t(total >> 8), uint8_t(total),
                              'T', 'k', 'n', 'H', 32, type, 0, selector, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32};
    std::copy(std::begin(head), std::end(head), f.begin());
    return f;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ConfigReply reply;
    size_t payload;
  };
  const std::vector<Case> cases = {
      {"whole", frame(32 + 100, 7, 2, 100), ConfigReply::kValid, 100},
      {"no payload", frame(32, 7, 2, 0), ConfigReply::kValid, 0},
      {"short", frame(32 + 100, 7, 2, 99), ConfigReply::kInvalid, 0},
      {"other selector", frame(32 + 10, 7, 3, 10), ConfigReply::kInvalid, 0},
      {"bad type", frame(32 + 10, 9, 2, 10), ConfigReply::kInvalid, 0},
      {"larger than the buffer", frame(32 + 1025, 7, 2, 1025), ConfigReply::kInvalid, 0},
      {"length below its head", frame(16, 7, 2, 0), ConfigReply::kInvalid, 0},
      {"half a head", std::vector<uint8_t>(31, 0), ConfigReply::kInvalid, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> payload{1};
    EXPECT_EQ(ParseConfigurationReply(c.bytes.data(), c.bytes.size(), payload), c.reply) << c.name;
    EXPECT_EQ(payload.size(), c.payload) << c.name;
  }
}

TEST(ConfigExchange, IdentifiesEveryEntryOfTheAddress) {
  v3cam::Options options;
  options.address = 0x7F370001;  // 127.55.0.1
  options.deviceType = "jdt4";
  options.serial = 1234;
  options.headStatus = 0x27;
  v3cam::V3Camera camera(options);
  ASSERT_TRUE(camera.Start());

  NoOwner owner;
  ScriptedDlg dlg(owner, 0);
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "1234", "127.55.0.1"},
                                                    {"jdt4", "1235", "127.55.0.1"},
                                                    {"jdt", "1234", "127.55.0.1"},
                                                    {"jdt4", "1234", "127.55.0.2"}});
  dlg.LoadTableEx(table.Extended());
  CheckAddress(dlg, "127.55.0.1");
  CheckAddress(dlg, "127.55.0.2");  // nobody listens: nothing written
  FindDeviceEx* r = table.Extended();
  EXPECT_EQ(r[0].status, kStatusFound);
  EXPECT_EQ(r[0].headCount, 3);
  EXPECT_EQ(r[1].status, kStatusOtherCamera);
  EXPECT_EQ(r[1].headCount, 99);
  EXPECT_EQ(r[2].status, kStatusFound);
  EXPECT_EQ(r[3].status, kStatusUndecided);
  EXPECT_EQ(camera.controlRequests[2].load(), 1);

  camera.faults.badRecordCounts = true;
  dlg.LoadTableEx(table.Extended());
  CheckAddress(dlg, "127.55.0.1");
  EXPECT_EQ(r[0].status, kStatusBadConfig);
  EXPECT_EQ(r[1].status, kStatusBadConfig);
}

}  // namespace
}  // namespace findkelv::testing
