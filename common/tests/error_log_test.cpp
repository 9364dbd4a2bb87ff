#include "common/ErrorLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "common/tests/logs_test_util.h"

namespace {

using logs_test::ReadFile;
using logs_test::TempDir;

TEST(ErrorLog, WritesTimeStampedEntriesAfterOpen) {
  TempDir dir;
  pelmora::CPelmoraErrLog log;
  EXPECT_FALSE(log.Write("before open\n"));
  EXPECT_FALSE(std::filesystem::exists(dir / "PelmoraError.log"));

  log.Open(dir.path());  // no trailing separator: one is added
  ASSERT_TRUE(log.IsOpen());
  EXPECT_TRUE(log.Write(pelmora::CPelmoraErrLog::AppEntry("Error", "Disk full")));
  EXPECT_TRUE(log.Write("no line end"));
  const std::string text = ReadFile(dir / "PelmoraError.log");
  const std::regex entry(
      R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},Error, Pelmora, Disk full\n)"
      R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},no line end)");
  EXPECT_TRUE(std::regex_match(text, entry)) << text;

  // A second log appends to the same file.
  pelmora::CPelmoraErrLog again;
  again.Open(dir.path() + "/");
  EXPECT_TRUE(again.Write("x\n"));
  EXPECT_EQ(ReadFile(dir / "PelmoraError.log").substr(0, text.size()), text);
}

TEST(ErrorLog, AFolderThatCannotBeOpenedFailsEveryWrite) {
  TempDir dir;
  pelmora::CPelmoraErrLog log;
  log.Open(dir / "missing");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Write("lost\n"));
}

TEST(ErrorLog, EntriesOfSeveralThreadsStayWhole) {
  TempDir dir;
  pelmora::CPelmoraErrLog log;
  log.Open(dir.path());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 50; ++i) log.Write("thread " + std::to_string(t) + " entry\n");
    });
  }
  for (auto& th : threads) th.join();
  std::istringstream lines(ReadFile(dir / "PelmoraError.log"));
  const std::regex entry(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},thread \d entry)");
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(std::regex_match(line, entry)) << line;
  }
  EXPECT_EQ(count, 200);
}

}  // namespace
