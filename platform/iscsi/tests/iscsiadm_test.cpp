// The initiator operations against a stand-in iscsiadm (a small script written by the test) that
// records its arguments and answers as its mode file says: the documented argument lists, exit
// statuses, a hanging program and a missing one.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/iscsi/Iscsiadm.h"

namespace platform::iscsi {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FakeIscsiadm : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tvx-iscsiadm-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    program = dir / "iscsiadm";
    // Writes its arguments, one per line, then a blank line; the mode file's first word picks
    // the answer.
    std::ofstream(program) << "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" << (dir / "calls").string() << "\"\n"
                              "echo >> \"" << (dir / "calls").string() << "\"\n"
                              "mode=$(cat \"" << (dir / "mode").string() << "\" 2>/dev/null)\n"
                              "case \"$mode\" in\n"
                              "  fail) echo 'iscsiadm: failed' >&2; exit 15;;\n"
                              "  hang) exec sleep 30;;\n"
                              "  empty) exit 21;;\n"
                              "esac\n"
                              "case \"$2\" in\n"
                              "  discovery|node) echo '10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1';;\n"
                              "  session) echo 'tcp: [5] 10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1 (non-flash)';;\n"
                              "esac\n"
                              "exit 0\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Mode(const std::string& mode) { std::ofstream(dir / "mode") << mode; }
  std::string Calls() { return ReadAll(dir / "calls"); }

  fs::path dir, program;
};

TEST_F(FakeIscsiadm, OperationsRunTheDocumentedArgumentLists) {
  Iscsiadm tool(program.string());
  std::vector<DiscoveredTarget> targets;
  std::vector<Session> sessions;
  EXPECT_TRUE(tool.Discover("10.0.0.1", targets).ok());
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "iqn.2020-01.jp.tormavex:cam1");
  EXPECT_TRUE(tool.ListTargets(targets).ok());
  EXPECT_EQ(targets.size(), 1u);
  EXPECT_TRUE(tool.Login("iqn.2020-01.jp.tormavex:cam1", "10.0.0.1").ok());
  EXPECT_TRUE(tool.ListSessions(sessions).ok());
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].id, "5");
  EXPECT_TRUE(tool.Logout("5").ok());
  EXPECT_TRUE(tool.DeletePortal("10.0.0.1").ok());
  EXPECT_EQ(Calls(),
            "-m\ndiscovery\n-t\nsendtargets\n-p\n10.0.0.1:3260\n\n"
            "-m\nnode\n\n"
            "-m\nnode\n-T\niqn.2020-01.jp.tormavex:cam1\n-p\n10.0.0.1:3260\n--login\n\n"
            "-m\nsession\n\n"
            "-m\nsession\n-r\n5\n-u\n\n"
            "-m\ndiscoverydb\n-t\nsendtargets\n-p\n10.0.0.1:3260\n-o\ndelete\n\n");
}

TEST_F(FakeIscsiadm, ItemsAreCheckedBeforeAnyRun) {
  Iscsiadm tool(program.string());
  std::vector<DiscoveredTarget> targets;
  EXPECT_EQ(tool.Discover("10.0.0.1 -o delete", targets).error, RunError::kInvalidItem);
  EXPECT_EQ(tool.Login("iqn.2020-01.jp.tormavex:cam1 --logout", "10.0.0.1").error, RunError::kInvalidItem);
  EXPECT_EQ(tool.Login("iqn.2020-01.jp.tormavex:cam1", "host.example").error, RunError::kInvalidItem);
  EXPECT_EQ(tool.Logout("5;reboot").error, RunError::kInvalidItem);
  EXPECT_EQ(tool.DeletePortal("").error, RunError::kInvalidItem);
  EXPECT_EQ(Calls(), "");
}

TEST_F(FakeIscsiadm, FailuresAreReported) {
  std::vector<DiscoveredTarget> targets;
  std::vector<Session> sessions;
  Mode("fail");
  {
    Iscsiadm tool(program.string());
    const RunResult result = tool.Login("iqn.2020-01.jp.tormavex:cam1", "10.0.0.1");
    EXPECT_EQ(result.error, RunError::kExitStatus);
    EXPECT_EQ(result.exitStatus, 15);
    EXPECT_EQ(Describe(result), "iscsiadm ended with status 15");
    EXPECT_FALSE(tool.ListSessions(sessions).ok());
  }
  Mode("empty");  // 21: nothing found is an empty listing, but a failed run elsewhere
  {
    Iscsiadm tool(program.string());
    EXPECT_TRUE(tool.ListSessions(sessions).ok());
    EXPECT_TRUE(sessions.empty());
    EXPECT_TRUE(tool.ListTargets(targets).ok());
    EXPECT_FALSE(tool.Discover("10.0.0.1", targets).ok());
  }
  Mode("hang");
  {
    Iscsiadm tool(program.string(), std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tool.Logout("5").error, RunError::kTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  EXPECT_EQ(Iscsiadm((dir / "absent").string()).Logout("5").error, RunError::kNotStarted);
  EXPECT_EQ(Iscsiadm("").Logout("5").error, RunError::kNoProgram);
  EXPECT_EQ(Iscsiadm("relative/iscsiadm").Logout("5").error, RunError::kNoProgram);
}

TEST_F(FakeIscsiadm, ProgramAndInitiatorFileFromTheEnvironment) {
  ::setenv("TORMAVEX_ISCSIADM", program.c_str(), 1);
  EXPECT_EQ(IscsiadmPath(), program.string());
  ::setenv("TORMAVEX_ISCSIADM", "iscsiadm", 1);  // a relative path is refused
  EXPECT_EQ(IscsiadmPath(), "");
  ::unsetenv("TORMAVEX_ISCSIADM");
  const fs::path names = dir / "initiatorname.iscsi";
  std::ofstream(names) << "## generated\nInitiatorName=iqn.1993-08.org.debian:01:host\n";
  ::setenv("TORMAVEX_ISCSI_INITIATOR_FILE", names.c_str(), 1);
  EXPECT_EQ(ReadInitiatorName(), "iqn.1993-08.org.debian:01:host");
  ::unsetenv("TORMAVEX_ISCSI_INITIATOR_FILE");
  EXPECT_EQ(ReadInitiatorName((dir / "none").string()), "");
}

}  // namespace
}  // namespace platform::iscsi
