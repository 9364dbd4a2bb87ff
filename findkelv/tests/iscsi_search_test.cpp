// The iSCSI search: the echo sweep, the portals registered through the stand-in of the iSCSI
// tool (recording its calls), the scan of the SCSI ports attached in process, the check of the
// camera's network links, and the removal of exactly the portals the search registered, also
// when the tool is missing or fails and when the search is stopped.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "findkelv/FindIScsiListDlg.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "findkelv/tests/ScsiTestKit.h"

namespace findkelv::testing {
namespace {

using platform::scsi::ScsiPortAttachment;
using Targets = std::map<uint8_t, std::shared_ptr<platform::scsi::ScsiTarget>>;

std::string ReadIScsiTestFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> IScsiTestLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class IScsiSearchTest : public ScsiSearchTest {
 protected:
  void SetUp() override {
    ScsiSearchTest::SetUp();
    state_ = folder_ + "/iscsi-state";
    std::ofstream(folder_ + "/initiatorname.iscsi") << "InitiatorName=iqn.1993-08.org.debian:01:workstation\n";
    ::setenv("TORMAVEX_ISCSI_INITIATOR_FILE", (folder_ + "/initiatorname.iscsi").c_str(), 1);
    ::setenv("TORMAVEX_ISCSIADM", V3CAM_ISCSIADM, 1);
    ::setenv("V3CAM_ISCSI_STATE", state_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TORMAVEX_ISCSIADM");
    ::unsetenv("V3CAM_ISCSI_STATE");
    ::unsetenv("TORMAVEX_ISCSI_INITIATOR_FILE");
    ScsiSearchTest::TearDown();
  }
  void WriteState(const std::string& text) { std::ofstream(state_) << text; }
  std::string State() const { return ReadIScsiTestFile(state_); }
  std::vector<std::string> Calls() const { return IScsiTestLines(ReadIScsiTestFile(state_ + ".calls")); }

  std::string state_;
};

size_t CountCalls(const std::vector<std::string>& calls, const std::string& part) {
  size_t n = 0;
  for (const std::string& call : calls) n += call.find(part) != std::string::npos;
  return n;
}

TEST_F(IScsiSearchTest, ASimpleTableAsksOnlyForAnAnswer) {
  ScriptedEcho echo;
  echo.hops = {{"10.4.0.1", 1}};
  RecordingOwner owner;
  CFindIScsiListDlg dlg(owner, echo);
  dlg.retries = 1;
  Table table(std::vector<std::string>{"10.4.0.1", "10.4.0.2", "10.4.0.2", "010.4.0.1"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  const FindDevice* r = table.Simple();
  EXPECT_EQ(r[0].status, 1);
  EXPECT_EQ(r[1].status, 0);
  EXPECT_EQ(r[2].status, -1);  // an unanswered address's other entries stay undecided
  EXPECT_EQ(r[3].status, 1);
  EXPECT_STREQ(r[3].address, "10.4.0.1");
  ASSERT_EQ(echo.requests.size(), 3u);
  EXPECT_EQ(echo.requests[0].address, "10.4.0.1");
  EXPECT_EQ(echo.requests[2].hopLimit, std::optional<uint8_t>(2));
  EXPECT_EQ(owner.events, (std::vector<std::string>{"ended"}));
  EXPECT_TRUE(Calls().empty());  // no portal for a simple table
}

TEST_F(IScsiSearchTest, RegistersOnlyNewPortalsAndRemovesThemAfterTheScan) {
  WriteState(
      "portal 10.4.1.1 iqn.2020-01.jp.tormavex:cam1\n"
      "portal 10.4.1.2 iqn.2020-01.jp.tormavex:cam2\n"
      "discovered 10.4.1.2\n"
      "session 1 10.4.1.2 iqn.2020-01.jp.tormavex:cam2\n");
  auto camera = std::make_shared<ScriptedScsiCamera>("00A3", ConfigurationReply("jdt4", 163, 0x27, {0x0A040101}));
  std::string stateDuringScan;
  camera->onInquiry = [&] { stateDuringScan = State(); };
  auto elsewhere = std::make_shared<ScriptedScsiCamera>("00C8", ConfigurationReply("jdt4", 200, 0x01, {0x0A090909}));
  auto noDigits = std::make_shared<ScriptedScsiCamera>("zz!?", ConfigurationReply("jdt4", 0, 0x01));
  ScsiPortAttachment port(Targets{{0, camera}, {1, elsewhere}, {2, noDigits}});

  ScriptedEcho echo;
  echo.hops = {{"10.4.1.1", 1}, {"10.4.1.2", 1}};
  RecordingOwner owner;
  CFindIScsiListDlg dlg(owner, echo);
  dlg.retries = 0;
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "163", "10.4.1.1"},
                                                    {"jdt4", "200", "10.4.1.2"},
                                                    {"jdt4", "300", "10.4.1.3"},
                                                    {"jdt4", "", "10.4.1.1"},
                                                    {"jdt4", "300", "10.4.1.3"}});
  dlg.LoadTableEx(table.Extended());
  dlg.Run();

  const FindDeviceEx* r = table.Extended();
  EXPECT_EQ(r[0].status, kStatusFound);
  EXPECT_EQ(r[0].headCount, 3);
  EXPECT_EQ(r[1].status, kStatusOtherCamera);  // its network link carries another address
  EXPECT_EQ(r[2].status, kStatusNoCamera);
  EXPECT_EQ(r[3].status, kStatusNoCamera);     // no hexadecimal digit reads as -1 here
  EXPECT_EQ(r[4].status, kStatusUndecided);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "found:1", "ended"}));

  // The new portal was there during the scan and only it was registered and removed; the
  // portal known before and the address that never answered were left alone.
  EXPECT_NE(stateDuringScan.find("10.4.1.1 iqn.2020-01.jp.tormavex:cam1"), std::string::npos);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(CountCalls(calls, "--login"), 1u);
  EXPECT_EQ(CountCalls(calls, "-p 10.4.1.1:3260 --login"), 1u);
  EXPECT_EQ(CountCalls(calls, "-o delete"), 1u);
  EXPECT_EQ(CountCalls(calls, "-m discoverydb -t sendtargets -p 10.4.1.1:3260 -o delete"), 1u);
  EXPECT_EQ(CountCalls(calls, "-u"), 1u);
  EXPECT_EQ(CountCalls(calls, "10.4.1.2"), 0u);
  EXPECT_EQ(CountCalls(calls, "10.4.1.3"), 0u);
  EXPECT_EQ(State(),
            "portal 10.4.1.1 iqn.2020-01.jp.tormavex:cam1\n"
            "portal 10.4.1.2 iqn.2020-01.jp.tormavex:cam2\n"
            "discovered 10.4.1.2\n"
            "session 1 10.4.1.2 iqn.2020-01.jp.tormavex:cam2\n");
  EXPECT_TRUE(dlg.AddedPortals().empty());
}

TEST_F(IScsiSearchTest, AMissingOrFailingToolLeavesNoPortalBehind) {
  const std::string portal = "portal 10.4.2.1 iqn.2020-01.jp.tormavex:cam1\n";
  for (const std::string mode : {"missing", "discovery", "node", "login", "session"}) {
    SCOPED_TRACE(mode);
    if (mode == "missing") {
      ::setenv("TORMAVEX_ISCSIADM", "/nonexistent/iscsiadm", 1);
      WriteState(portal);
    } else {
      ::setenv("TORMAVEX_ISCSIADM", V3CAM_ISCSIADM, 1);
      WriteState(portal + "fail " + mode + "\n");
    }
    // The camera is reachable as a SCSI device all the same.
    auto camera = std::make_shared<ScriptedScsiCamera>("00A3", ConfigurationReply("jdt4", 163, 0x05, {0x0A040201}));
    ScsiPortAttachment port(Targets{{0, camera}});
    ScriptedEcho echo;
    echo.hops = {{"10.4.2.1", 1}};
    RecordingOwner owner;
    CFindIScsiListDlg dlg(owner, echo);
    Table table(std::vector<std::vector<std::string>>{{"jdt4", "163", "10.4.2.1"}});
    dlg.LoadTableEx(table.Extended());
    dlg.Run();
    EXPECT_EQ(table.Extended()[0].status, kStatusFound);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "ended"}));
    for (const std::string& line : IScsiTestLines(State())) {
      EXPECT_FALSE(line.starts_with("discovered ")) << line;
      EXPECT_FALSE(line.starts_with("session ")) << line;
    }
  }
}

TEST_F(IScsiSearchTest, AStopDuringTheScanStillRemovesThePortals) {
  WriteState("portal 10.4.3.1 iqn.2020-01.jp.tormavex:cam1\n");
  auto first = std::make_shared<ScriptedScsiCamera>("0001", ConfigurationReply("jdt4", 1, 0x01, {0x0A040301}));
  auto second = std::make_shared<ScriptedScsiCamera>("0002", ConfigurationReply("jdt4", 2, 0x01, {0x0A040301}));
  ScsiPortAttachment port(Targets{{0, first}, {1, second}});
  ScriptedEcho echo;
  echo.hops = {{"10.4.3.1", 1}};
  RecordingOwner owner;
  CFindIScsiListDlg dlg(owner, echo);
  owner.onFound = [&](int32_t) { dlg.Abort(); };
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "1", "10.4.3.1"}, {"jdt4", "2", "10.4.3.1"}});
  dlg.LoadTableEx(table.Extended());
  dlg.Run();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0"}));
  EXPECT_EQ(second->inquiries.load(), 0);
  EXPECT_EQ(table.Extended()[1].status, kStatusNoCamera);  // pending since the sweep
  EXPECT_EQ(State(), "portal 10.4.3.1 iqn.2020-01.jp.tormavex:cam1\n");
  EXPECT_EQ(CountCalls(Calls(), "-o delete"), 1u);
}

}  // namespace
}  // namespace findkelv::testing
