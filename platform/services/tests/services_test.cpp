#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/services/RunTool.h"
#include "platform/services/tests/FakeSystemctl.h"

namespace platform::services {
namespace {

TEST(ServiceName, OnlyPlainUnitNamesPass) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"sshd", true},
      {"getty@tty1.service", true},
      {"a:b_c.d-e", true},
      {std::string(256, 'x'), true},
      {std::string(257, 'x'), false},
      {"", false},
      {"-H", false},
      {"--host=x", false},
      {"a b", false},
      {"a/b", false},
      {"a;reboot", false},
      {"na\xC3\xAFve", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidServiceName(c.name), c.valid) << c.name;
}

TEST(ServiceControl, StatesAndStopsAgainstTheFakeTool) {
  services_test::FakeSystemctl fake;
  fake.Service("running.service", "active");
  fake.Service("idle.service", "inactive");
  fake.Service("starting.service", "activating");
  EXPECT_EQ(IsServiceRunning("running.service"), 1);
  EXPECT_EQ(IsServiceRunning("idle.service"), 0);
  EXPECT_EQ(IsServiceRunning("starting.service"), 0);
  EXPECT_EQ(IsServiceRunning("unknown.service"), -1);
  EXPECT_EQ(IsServiceRunning("-H"), -1);

  int sleeps = 0;
  const auto fast = [&](std::chrono::milliseconds d) {
    EXPECT_EQ(d, kStopPollInterval);
    ++sleeps;
  };
  // Stopped at the first query: no wait.
  EXPECT_EQ(StopService("running.service", fast), 0);
  EXPECT_EQ(sleeps, 0);
  EXPECT_EQ(IsServiceRunning("running.service"), 0);

  // Stops after two queries that still see it stopping.
  fake.Service("slow.service", "active");
  fake.Write("slow.service.delay", "2");
  EXPECT_EQ(StopService("slow.service", fast), 0);
  EXPECT_EQ(sleeps, 2);

  // Never stops: ten queries and ten waits, then failure.
  sleeps = 0;
  fake.Service("stuck.service", "active");
  fake.Write("stuck.service.never", "");
  EXPECT_EQ(StopService("stuck.service", fast), -1);
  EXPECT_EQ(sleeps, kStopPolls);

  // Refused request (no right), unknown service and refused name: failure, no polling.
  sleeps = 0;
  fake.Service("guarded.service", "active");
  fake.Write("guarded.service.refuse", "");
  EXPECT_EQ(StopService("guarded.service", fast), -1);
  EXPECT_EQ(StopService("unknown.service", fast), -1);
  EXPECT_EQ(StopService("x;reboot", fast), -1);
  EXPECT_EQ(sleeps, 0);

  const std::string calls = fake.Calls();
  EXPECT_NE(calls.find("show --property=LoadState --property=ActiveState -- running.service\n"),
            std::string::npos);
  EXPECT_NE(calls.find("stop --no-block -- running.service\n"), std::string::npos);
  EXPECT_EQ(calls.find("reboot"), std::string::npos);
}

TEST(ServiceControl, MissingToolIsAFailure) {
  ::setenv("TORMAVEX_SYSTEMCTL", "/nonexistent/systemctl", 1);
  EXPECT_EQ(IsServiceRunning("sshd"), -1);
  EXPECT_EQ(StopService("sshd", [](std::chrono::milliseconds) {}), -1);
  ::setenv("TORMAVEX_SYSTEMCTL", "relative/systemctl", 1);
  EXPECT_EQ(SystemctlPath(), "");
  ::unsetenv("TORMAVEX_SYSTEMCTL");
}

TEST(RunTool, CollectsOutputStatusAndKillsAHangingTool) {
  const ToolResult ok = RunTool("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_TRUE(ok.started);
  EXPECT_EQ(ok.exitStatus, 3);
  EXPECT_EQ(ok.output, "out\n");
  EXPECT_EQ(ok.errors, "err\n");
  EXPECT_FALSE(ok.succeeded());

  const ToolResult hang = RunTool("/bin/sh", {"-c", "exec sleep 30"}, std::chrono::milliseconds(200));
  EXPECT_TRUE(hang.timedOut);
  EXPECT_FALSE(hang.succeeded());

  // A tool that closes its output and goes on running is killed at the end of the wait too.
  const auto before = std::chrono::steady_clock::now();
  const ToolResult quiet = RunTool("/bin/sh", {"-c", "exec >&- 2>&-; exec sleep 30"}, std::chrono::milliseconds(200));
  EXPECT_TRUE(quiet.timedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));

  EXPECT_FALSE(RunTool("sh", {"-c", "true"}).started);  // only absolute paths
}

}  // namespace
}  // namespace platform::services
