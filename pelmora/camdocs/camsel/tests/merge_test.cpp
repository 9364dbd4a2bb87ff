// The found-camera merge: names of found QV and WK cameras, the registered table's working
// order, the JD search through a discovery stand-in, and the VOKA Eye echo probe.
#include <gtest/gtest.h>

#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/camsel/tests/CamSelFakes.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace pelmora::camsel_test {
namespace {

std::vector<std::string> Names(const CTormavexJdTbl& t) {
  std::vector<std::string> names;
  for (const auto& e : t.entries) names.push_back(e.name);
  return names;
}

std::string LastSearch() {
  platform::registry::Key key;
  std::string text;
  if (platform::registry::createKey(platform::registry::Root::CurrentUser, "Software\\Tormavex\\Tests\\CamSelFakeFindKelv",
                                  key) == 0)
    key.getString("Last", text);
  return text;
}

TEST(CamSelMerge, FoundQvAndWkCamerasTakeTheirRegisteredNames) {
  // Registered codes are trimmed, as the table file is read.
  const CTormavexJdTbl registered = Table({Entry("headB", "B1S4", "0.0.0.0", "7"), Entry("bodyA", "qv8", "0.0.0.0", "30"),
                                           Entry("first", "qv1", "0.0.0.0", "5"), Entry("second", "qv1", "0.0.0.0", "5")});
  const CTormavexJdTbl noHead = Table({Entry("bodyA", "qv8", "0.0.0.0", "30")});
  struct Case {
    const char* what;
    CZeloV5Device found;
    const CTormavexJdTbl& table;
    std::string name;
  };
  const Case cases[] = {
      {"unregistered: code and padded ID", FoundQv("qv8 ", 12, "10.0.0.5"), registered, "qv8 0012"},
      {"head found by its head model and ID", FoundQv("qv8 ", 30, "10.0.0.6", 2, 4, 7), registered, "headB"},
      {"head without a head entry: by camera ID and code", FoundQv("qv8 ", 30, "10.0.0.6", 2, 4, 7), noHead, "bodyA"},
      {"same CID and type twice: the first", FoundQv("qv1 ", 5, "10.0.0.7"), registered, "first"},
      {"composed names hold no file-name separators", FoundQv("q.v:", 3, "10.0.0.8"), registered, "q_v_0003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTormavexJdTbl merged;
    CCameraSelect::MergeV5Devices({c.found}, c.table, merged);
    ASSERT_EQ(merged.entries.size(), 1u);
    EXPECT_EQ(merged.entries[0].name, c.name);
    EXPECT_EQ(merged.entries[0].reachable, 1);
  }
  // A WK record goes through the same merge; an error word makes it "not found"; the head's
  // values are kept.
  CZeloV6Device wk("wk1 ", 9, "10.0.0.9", 0xFFFF, 0, 0, 1, -1);
  wk.status = 3;
  CTormavexJdTbl merged;
  CCameraSelect::MergeV6Devices({wk}, registered, merged);
  CCameraSelect::MergeV5Devices({FoundQv("qv8 ", 30, "10.0.0.6", 2, 4, 7)}, registered, merged);
  ASSERT_EQ(merged.entries.size(), 2u);
  EXPECT_EQ(merged.entries[0].name, "wk1 0009");
  EXPECT_EQ(merged.entries[0].reachable, 0);
  EXPECT_EQ(merged.entries[1].camNo, 2);
  EXPECT_EQ(merged.entries[1].camNoText, "2");
  EXPECT_EQ(merged.entries[1].headKind, 4);
  EXPECT_EQ(merged.entries[1].id, "7");
}

TEST(CamSelMerge, RegisteredTableIsOrderedByKindAndOtherTypesLeaveIt) {
  CTormavexJdTbl t = Table({Entry("zr", "jdr5", "1.1.1.1", "1"), Entry("t3", "jd3", "1.1.1.2", "2"),
                            Entry("unit", "jdu5", "1.1.1.3", "3"), Entry("eye", "voka", "1.1.1.4", "0"),
                            Entry("other", "xx12", "1.1.1.5", "5"), Entry("qv", "qv1 ", "0.0.0.0", "6"),
                            Entry("head", "P1V1", "0.0.0.0", "7"), Entry("t4", "jdt4", "1.1.1.6", "8")});
  CCameraSelect::SortRegisteredTable(t);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"eye", "qv", "head", "t3", "t4", "zr", "unit"}));
}

class CamSelSearch : public ::testing::Test {
 protected:
  void TearDown() override { RegisterFakeDiscovery(false); }
  CamSelSettings settings;
  platform::window::MessageBoxScript boxes;
};

TEST_F(CamSelSearch, DiscoveryStandInDecidesFoundMismatchAndSilent) {
  RegisterFakeDiscovery(true);
  settings.connectJdType = 2;
  CCameraSelect dialog(nullptr, settings);
  ASSERT_TRUE(dialog.HasDiscovery());
  const CTormavexJdTbl registered =
      Table({Entry("unit", "jdu5", "127.0.0.1", "11"), Entry("twin", "jdu5", "127.0.0.1", "11"),
             Entry("other", "jdr5", "127.0.0.2", "12"), Entry("silent", "jd3", "10.255.255.1", "13"),
             Entry("qv", "qv1 ", "0.0.0.0", "14"), Entry("padded", "jdr5", "127.000.000.001", "15")});
  CTormavexJdTbl merged;
  dialog.FindJdCameras(registered, merged);
  ASSERT_EQ(merged.entries.size(), 5u);
  // Identical registered cameras both appear, under the first one's name; a camera whose
  // address the server rewrote keeps its registered name.
  EXPECT_EQ(Names(merged), (std::vector<std::string>{"unit", "unit", "other", "silent", "padded"}));
  EXPECT_EQ(merged.entries[0].reachable, 1);
  EXPECT_EQ(merged.entries[0].camNo, 2);
  EXPECT_EQ(merged.entries[2].reachable, 0);
  EXPECT_EQ(merged.entries[3].reachable, 0);
  EXPECT_EQ(merged.entries[4].reachable, 1);
  EXPECT_EQ(merged.entries[4].ipAddress, "127.0.0.1");
  // The server's own time-out and retries were written back; the connection type is the
  // option's; every record started as "not found".
  EXPECT_EQ(LastSearch(), "300,3,2,-1;-1;-1;-1;-1;");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CamSelSearch, WithoutDiscoveryJdCamerasAreNotFoundAndWithoutJdNoSearchRuns) {
  RegisterFakeDiscovery(false);
  {
    CCameraSelect dialog(nullptr, settings);
    EXPECT_FALSE(dialog.HasDiscovery());
    ASSERT_EQ(boxes.calls().size(), 1u);  // the creation failure is told
    CTormavexJdTbl merged;
    dialog.FindJdCameras(Table({Entry("unit", "jdu5", "127.0.0.1", "11")}), merged);
    ASSERT_EQ(merged.entries.size(), 1u);
    EXPECT_EQ(merged.entries[0].reachable, 0);
  }
  RegisterFakeDiscovery(true);
  platform::registry::Key key;
  if (platform::registry::createKey(platform::registry::Root::CurrentUser, "Software\\Tormavex\\Tests\\CamSelFakeFindKelv",
                                  key) == 0)
    key.setString("Last", "none");
  CCameraSelect dialog(nullptr, settings);
  CTormavexJdTbl merged;
  dialog.FindJdCameras(Table({Entry("qv", "qv1 ", "0.0.0.0", "14"), Entry("eye", "voka", "127.0.0.1", "0")}), merged);
  EXPECT_TRUE(merged.entries.empty());
  const std::string last = LastSearch();
  EXPECT_TRUE(last.empty() || last == "none") << last;
}

TEST_F(CamSelSearch, VokaEyeProbeCountsOnlyTheProbedHostsEcho) {
  RegisterFakeDiscovery(false);
  CCameraSelect dialog(nullptr, settings);
  auto world = std::make_shared<EchoWorld>();
  world->hosts["10.1.0.1"] = {4, ""};             // answers the fourth request
  world->hosts["10.1.0.2"] = {0, ""};             // never answers
  world->hosts["10.1.0.3"] = {1, "10.1.0.99"};   // a reply from another address
  bool openFails = false;
  dialog.makeIcmp = [&] { return std::make_unique<CIcmp>(std::make_unique<FakeEchoTransport>(world, openFails)); };
  const CTormavexJdTbl registered =
      Table({Entry("late", "voka", "10.1.0.1", "0"), Entry("qv", "qv1 ", "0.0.0.0", "1"),
             Entry("mute", "voka", "10.1.0.2", "0"), Entry("spoof", "voka", "10.1.0.3", "0")});
  CTormavexJdTbl merged;
  dialog.PingVokaCameras(registered, merged);
  ASSERT_EQ(Names(merged), (std::vector<std::string>{"late", "mute", "spoof"}));
  EXPECT_EQ(merged.entries[0].reachable, 1);
  EXPECT_EQ(merged.entries[1].reachable, 0);
  EXPECT_EQ(merged.entries[2].reachable, 0);
  EXPECT_EQ(world->requests["10.1.0.1"], 4);
  EXPECT_EQ(world->requests["10.1.0.2"], 4);

  // A socket that cannot be opened finds nothing.
  openFails = true;
  world->hosts["10.1.0.1"] = {1, ""};
  CTormavexJdTbl again;
  dialog.PingVokaCameras(Table({Entry("late", "voka", "10.1.0.1", "0")}), again);
  ASSERT_EQ(again.entries.size(), 1u);
  EXPECT_EQ(again.entries[0].reachable, 0);
}

}  // namespace
}  // namespace pelmora::camsel_test
