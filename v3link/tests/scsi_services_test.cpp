// The transports' services: the camera's identity in INQUIRY data, the hidden-process runner, the
// initiator state queries and the iSCSI control's session records against a stand-in initiator
// tool (a script written here).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "v3link/IscsiControl.h"
#include "v3link/ScsiInquiry.h"
#include "v3link/SystemServices.h"
#include "v3link/WmiService.h"

namespace v3link {
namespace {

namespace fs = std::filesystem;

TEST(ScsiInquiry, IdentityFromTheBytesThatCame) {
  std::uint8_t data[96] = {};
  std::memcpy(data + 45, "jdt4", 4);
  std::memcpy(data + 49, "04D2", 4);
  struct Case {
    std::size_t received;
    const char* type;
    unsigned long serial;
    bool match;
  } cases[] = {
      {96, "jdt4", 0x4D2, true},
      {96, "jdt", 0x4D2, false},    // the expected text is shorter: a different device
      {96, "jdt4x", 0x4D2, false},  // longer
      {96, "jdt4", 1234 + 1, false},
      {50, "jdt4", 0, true},        // 50 bytes: the serial text is the one byte 49 ("0")
      {45, "", 0, true},            // nothing of either
  };
  for (const Case& c : cases)
    EXPECT_EQ(InquiryMatches(data, c.received, c.type, c.serial), c.match) << c.received << " " << c.type;
  EXPECT_EQ(ReadInquiryIdentity(data, 50, 4).serialText, "0");
  EXPECT_EQ(ReadInquiryIdentity(data, 47, 4).deviceText, "jd");
  EXPECT_EQ(ReadInquiryIdentity(nullptr, 96, 4).deviceText, "");
}

TEST(HiddenProcess, ExitStatusBoundedWaitAndOutput) {
  EXPECT_TRUE(IsNt6OrLater());
  std::string output = "old";
  EXPECT_EQ(run_hidden_process("/bin/sh", {"-c", "echo hello; exit 3"}, output), 3);
  EXPECT_EQ(output, "hello\n");
  EXPECT_EQ(run_hidden_process("/nonexistent/tool", {}, output), -1);
  EXPECT_FALSE(RunHiddenProcess("/nonexistent/tool", {}));
  EXPECT_TRUE(RunHiddenProcess("/bin/sh", {"-c", "exit 3"}));  // started and ended: its status is not told
  EXPECT_EQ(output, "");
  // Each item is one argument: nothing is interpreted by a shell.
  EXPECT_EQ(run_hidden_process("/bin/echo", {"a; exit 4", "$(id)"}, output), 0);
  EXPECT_EQ(output, "a; exit 4 $(id)\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_hidden_process("/bin/sleep", {"30"}, output, std::chrono::milliseconds(200)), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

class IscsiControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tvx-iscsictl-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "initiatorname.iscsi") << "InitiatorName=iqn.1993-08.org.debian:01:ws\n";
    program = dir / "iscsiadm";
    std::ofstream(program) << "#!/bin/sh\n"
                              "echo \"$*\" >> \"" << (dir / "calls").string() << "\"\n"
                              "case \"$2\" in\n"
                              "  node) [ -e \"" << (dir / "failnode").string() << "\" ] && exit 1\n"
                              "        echo '10.0.0.12:3260,1 iqn.2020-01.jp.tormavex:cam12'\n"
                              "        echo '10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1';;\n"
                              "  session) id=8; [ -e \"" << (dir / "renumbered").string() << "\" ] && id=9\n"
                              "           echo 'tcp: [7] 10.0.0.12:3260,1 iqn.2020-01.jp.tormavex:cam12 (non-flash)'\n"
                              "           echo \"tcp: [$id] 10.0.0.1:3260,1 iqn.2020-01.JP.TORMAVEX:CAM1 (non-flash)\";;\n"
                              "  discoverydb) [ -e \"" << (dir / "faildelete").string() << "\" ] && exit 1;;\n"
                              "esac\n"
                              "exit 0\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Calls() {
    std::ifstream in(dir / "calls");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, program;
};

TEST(WMIQueryResult, AlwaysHoldsTheDotRow) {
  WMIQueryResult result;
  EXPECT_EQ(result.GetKeys(), std::vector<std::string>{"."});
  MapString row;
  row["A"] = "1";
  result.SetRow("k2", row);
  result.SetRow("k1", row);
  row.clear();
  row["B"] = "2";
  result.SetRow("k2", row);  // replaces the properties of k2
  EXPECT_EQ(result.GetKeys(), (std::vector<std::string>{".", "k1", "k2"}));
  EXPECT_EQ(result.GetRow("k2"), row);
  EXPECT_TRUE(result.GetRow("absent").empty());  // the "." row
  result.Clear();
  EXPECT_EQ(result.GetKeys(), std::vector<std::string>{"."});
}

TEST_F(IscsiControlTest, StateQueriesGiveTheAskedProperties) {
  const std::string file = (dir / "initiatorname.iscsi").string();
  WMIService service(program.string(), file);
  WMIQueryResult result;
  result.SetRow("stale", MapString());
  EXPECT_FALSE(service.Query("SELECT * FROM MSiSCSIInitiator_TargetClass", {"TargetName"}, result));
  EXPECT_EQ(result.GetKeys().size(), 1u);  // cleared even when the query fails
  EXPECT_FALSE(service.Connect("\\\\.\\root\\CIMV2"));
  ASSERT_TRUE(service.Connect(WMIService::kNamespace));
  EXPECT_FALSE(service.Query("SELECT * FROM Win32_Process", {}, result));
  EXPECT_FALSE(service.Query("SELECT * FROM MSiSCSIInitiator_TargetClass WHERE 1", {}, result));

  ASSERT_TRUE(service.Query("select * from msiscsiinitiator_targetclass", {"TargetName", "Nothing"}, result));
  EXPECT_EQ(result.GetKeys(), (std::vector<std::string>{".", "10.0.0.12:3260 iqn.2020-01.jp.tormavex:cam12",
                                                        "10.0.0.1:3260 iqn.2020-01.jp.tormavex:cam1"}));
  const MapString& target = result.GetRow("10.0.0.1:3260 iqn.2020-01.jp.tormavex:cam1");
  EXPECT_EQ(target.size(), 1u);  // only what was asked and exists
  EXPECT_EQ(target.at("TargetName"), "iqn.2020-01.jp.tormavex:cam1");

  ASSERT_TRUE(service.Query("SELECT * FROM MSiSCSIInitiator_SessionClass", {"TargetPortal", "SessionId"}, result));
  MapString session;
  session["TargetPortal"] = "10.0.0.1:3260";
  session["SessionId"] = "8";
  EXPECT_EQ(result.GetRow("8"), session);

  ASSERT_TRUE(service.Query("SELECT * FROM MSiSCSIInitiator_InitiatorClass", {"InitiatorName"}, result));
  EXPECT_EQ(result.GetRow("iqn.1993-08.org.debian:01:ws").at("InitiatorName"), "iqn.1993-08.org.debian:01:ws");

  // A listing that cannot be made fails the query; a dropped connection fails every query.
  WMIService absent((dir / "absent").string(), file);
  ASSERT_TRUE(absent.Connect(WMIService::kNamespace));
  EXPECT_FALSE(absent.Query("SELECT * FROM MSiSCSIInitiator_SessionClass", {"SessionId"}, result));
  service.Disconnect();
  EXPECT_FALSE(service.Query("SELECT * FROM MSiSCSIInitiator_InitiatorClass", {"InitiatorName"}, result));
}

TEST_F(IscsiControlTest, RecordsTheSessionOfTheExactPortal) {
  CiSCSIControl control(program.string(), (dir / "initiatorname.iscsi").string());
  EXPECT_EQ(control.GetInitiatorName(), "iqn.1993-08.org.debian:01:ws");
  ASSERT_TRUE(control.LoginTarget("10.0.0.1")) << control.LastFailure();
  std::string address = "x", target = "x", session = "x";
  ASSERT_TRUE(control.FindSession("10.0.0.1", address, target, session));
  EXPECT_EQ(target, "iqn.2020-01.jp.tormavex:cam1");  // not the target of 10.0.0.12
  EXPECT_EQ(session, "8");                             // names compared without case
  // A second log-in keeps the first record, although the tool now lists another session.
  std::ofstream(dir / "renumbered") << "";
  EXPECT_TRUE(control.LoginTarget("10.0.0.1"));
  ASSERT_TRUE(control.FindSession("10.0.0.1", address, target, session));
  EXPECT_EQ(session, "8");
  EXPECT_EQ(control.Sessions().size(), 1u);
  ASSERT_TRUE(control.LogoutTarget("10.0.0.1"));
  EXPECT_FALSE(control.FindSession("10.0.0.1", address, target, session));
  EXPECT_EQ(control.LastFailure(), CiSCSIControl::kNoRecord);
  EXPECT_EQ(target, "iqn.2020-01.jp.tormavex:cam1");  // outputs left as they were
  // Without a record the portal is still removed.
  EXPECT_TRUE(control.LogoutTarget("10.0.0.5"));
  EXPECT_NE(Calls().find("-m session -r 8 -u\n-m discoverydb -t sendtargets -p 10.0.0.1:3260 -o delete\n"
                         "-m discoverydb -t sendtargets -p 10.0.0.5:3260 -o delete\n"),
            std::string::npos);
}

TEST_F(IscsiControlTest, FailuresLeaveTheirText) {
  CiSCSIControl noInitiator(program.string(), (dir / "none").string());
  EXPECT_FALSE(noInitiator.LoginTarget("10.0.0.1"));
  EXPECT_EQ(noInitiator.LastFailure(), CiSCSIControl::kNoInitiator);
  EXPECT_FALSE(noInitiator.LogoutTarget("10.0.0.1"));
  EXPECT_EQ(Calls(), "");  // nothing was run
  CiSCSIControl control(program.string(), (dir / "initiatorname.iscsi").string());
  EXPECT_FALSE(control.LoginTarget("10.0.0.99"));  // discovered, but no target of that portal
  EXPECT_EQ(control.LastFailure(), CiSCSIControl::kNoTarget);
  std::ofstream(dir / "failnode") << "";
  EXPECT_FALSE(control.LoginTarget("10.0.0.1"));  // the target listing cannot be made
  EXPECT_EQ(control.LastFailure(), CiSCSIControl::kQueryFailed);
  fs::remove(dir / "failnode");
  EXPECT_FALSE(control.LoginTarget("10.0.0.1; rm -rf /"));
  EXPECT_EQ(control.LastFailure(), CiSCSIControl::kAddPortalFailed);
  // A log-out whose portal cannot be removed still ends the session: its record goes, and a
  // later log-out does not try the ended session again.
  ASSERT_TRUE(control.LoginTarget("10.0.0.1")) << control.LastFailure();
  std::ofstream(dir / "faildelete") << "";
  EXPECT_FALSE(control.LogoutTarget("10.0.0.1"));
  EXPECT_EQ(control.LastFailure(), CiSCSIControl::kRemovePortalFailed);
  std::string address, target, session;
  EXPECT_FALSE(control.FindSession("10.0.0.1", address, target, session));
  EXPECT_FALSE(control.LogoutTarget("10.0.0.1"));
  const std::string calls = Calls();
  EXPECT_EQ(calls.find("-m session -r 8 -u"), calls.rfind("-m session -r 8 -u"));
  fs::remove(dir / "faildelete");
  CiSCSIControl absent((dir / "absent").string(), (dir / "initiatorname.iscsi").string());
  EXPECT_FALSE(absent.LoginTarget("10.0.0.1"));
  EXPECT_EQ(absent.LastFailure(), CiSCSIControl::kAddPortalFailed);
}

}  // namespace
}  // namespace v3link
