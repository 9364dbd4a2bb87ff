#include "common/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "common/tests/logs_test_util.h"

namespace {

using logs_test::ReadFile;
using logs_test::TempDir;
using logs_test::WriteFile;
namespace fs = std::filesystem;

TEST(DebugLog, InitRefusesEmptyNamesAndLimitsBelowOne) {
  pelmora::SdbgLog log;
  EXPECT_FALSE(log.IsReady());
  EXPECT_FALSE(log.Init("", "usrmisc.log", 100, 5));
  EXPECT_FALSE(log.Init("/tmp", "", 100, 5));
  EXPECT_FALSE(log.Init("/tmp", "usrmisc.log", 0, 5));
  EXPECT_FALSE(log.Init("/tmp", "usrmisc.log", 100, 0));
  EXPECT_FALSE(log.IsReady());
  EXPECT_TRUE(log.Init("/tmp", "usrmisc.log", 100, 5));
  EXPECT_EQ(log.FullPath(), "/tmp/usrmisc.log");
}

TEST(DebugLog, LimitsComeFromTheSettingsFile) {
  struct Case {
    const char* ini;  // null: no settings file
    uint32_t maxSize;
    int32_t backups;
  };
  const Case cases[] = {
      {nullptr, 50000, 5},
      {"[LOG]\nLOGMAX=1200\nBACKUPNUM=3\n", 1200, 3},
      {"[LOG]\nLOGMAX=0\nBACKUPNUM=0\n", 50000, 5},
      {"[LOG]\nLOGMAX=-7\nBACKUPNUM=-1\n", 50000, 5},
      {"[LOG]\nLOGMAX=lots\nBACKUPNUM=\n", 50000, 5},
      {"[OTHER]\nLOGMAX=10\n", 50000, 5},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.ini) WriteFile(dir / "usrmisc.ini", c.ini);
    pelmora::SdbgLog log;
    ASSERT_TRUE(log.InitFromIni(dir.path(), "usrmisc.log", "usrmisc.ini"));
    EXPECT_EQ(log.MaxSize(), c.maxSize) << (c.ini ? c.ini : "(none)");
    EXPECT_EQ(log.BackupCount(), c.backups) << (c.ini ? c.ini : "(none)");
    EXPECT_EQ(log.FullPath(), dir / "usrmisc.log");
  }
}

TEST(DebugLog, LinesCarryDateTimeAndProgramName) {
  TempDir dir;
  pelmora::SdbgLog log;
  log.Write("dropped while not ready");
  ASSERT_TRUE(log.Init(dir.path(), "usrmisc.log", 50000, 5));
  log.SetPrefix("Pelmora");
  log.Write("hello");
  log.ReportError("datetime", 120, 0x30001);
  log.ReportError(nullptr, 1, 2);
  const std::regex lines(
      R"(\d{2}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Pelmora hello\n)"
      R"(\d{2}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Pelmora datetime line:120, code:0x00030001\n)");
  const std::string text = ReadFile(dir / "usrmisc.log");
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST(DebugLog, RotatesOnceTheLimitIsReached) {
  TempDir dir;
  pelmora::SdbgLog log;
  ASSERT_TRUE(log.Init(dir.path(), "usrmisc.log", 40, 5));
  log.SetPrefix("P");
  WriteFile(dir / "usrmisc.log", std::string(39, 'a'));
  log.Write("below");  // 39 bytes: no rotation
  EXPECT_FALSE(fs::exists(dir / "usrmisc0.log"));

  WriteFile(dir / "usrmisc.log", std::string(40, 'b'));
  log.Write("at limit");  // exactly the limit: rotated before the line
  EXPECT_EQ(ReadFile(dir / "usrmisc0.log"), std::string(40, 'b'));
  EXPECT_NE(ReadFile(dir / "usrmisc.log").find("P at limit\n"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "usrmisc.log").size(), 29u);  // "MM/DD/YY hh:mm:ss P at limit\n"
}

TEST(DebugLog, KeepsAtMostBackupCountBackupsOldestFirst) {
  TempDir dir;
  pelmora::SdbgLog log;
  ASSERT_TRUE(log.Init(dir.path(), "usrmisc.log", 1, 5));
  for (int i = 0; i < 5; ++i) WriteFile(dir / ("usrmisc" + std::to_string(i) + ".log"), "old" + std::to_string(i));
  WriteFile(dir / "usrmisc.log", "current");
  log.Write("next");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ReadFile(dir / ("usrmisc" + std::to_string(i) + ".log")), "old" + std::to_string(i + 1));
  }
  EXPECT_EQ(ReadFile(dir / "usrmisc4.log"), "current");
  EXPECT_FALSE(fs::exists(dir / "usrmisc5.log"));
}

TEST(DebugLog, ANameWithoutDotIsTheWholeBase) {
  TempDir dir;
  pelmora::SdbgLog log;
  ASSERT_TRUE(log.Init(dir.path(), "trace", 1, 2));
  WriteFile(dir / "trace", "first");
  log.Write("a");
  WriteFile(dir / "trace", "second");
  log.Write("b");
  WriteFile(dir / "trace", "third");
  log.Write("c");
  EXPECT_EQ(ReadFile(dir / "trace0.log"), "second");
  EXPECT_EQ(ReadFile(dir / "trace1.log"), "third");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"trace", "trace0.log", "trace1.log"}));
}

}  // namespace
