// Node logs: file names, line framing and tick prefixes; the command log's FIFO with a reader
// that never reads (the writer never waits), with no reader, and with a reader that comes back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "zelov56/Util/Logs.h"
#include "ulvolib/Utility/UserFolders.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ZeloLogs, FileLogsNameTheirFileAndEndEveryLineOnce) {
  const std::string folder = testing::ZeloTestEnv::Get().Folder("filelog");
  ulvoLogWFile ifLog("IfNode", ulvoLogWFile::kNoNumber, "log");
  ifLog.WriteLine("dropped: not open yet");
  ASSERT_TRUE(ifLog.Open(folder));  // no trailing '/': one is added
  EXPECT_EQ(ifLog.Path(), folder + "/IfNode.log");
  ifLog.WriteLine("Z6C:Connect(wk1, 1)\n");
  ifLog.WriteLine("second");
  ifLog.Write("third");
  ifLog.Close();
  const std::string text = ReadAll(folder + "/IfNode.log");
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find(" : Z6C:Connect(wk1, 1)\n"), std::string::npos);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  EXPECT_NE(text.find(" : second\n"), std::string::npos);
  EXPECT_EQ(text.back(), 'd');  // Write adds no line end

  ulvoLogWFile numbered("Act", 3, "txt");
  ASSERT_TRUE(numbered.Open(folder + "/"));
  EXPECT_EQ(numbered.Path(), folder + "/Act3.txt");
}

TEST(ZeloLogs, CommandPipeNeverHoldsUpTheWriter) {
  testing::ZeloTestEnv::Get();
  CLogWFilePipe log("CmdNode", "Cmd", 7, ulvoLogWFile::kNoNumber, "log");
  const std::string pipe = COutPipeStream::PipePath("Cmd", 7);
  ASSERT_FALSE(pipe.empty());
  EXPECT_EQ(pipe.substr(pipe.rfind('/') + 1), "logoutCmd7");

  // No reader: lines are dropped at once.
  log.WriteLine("nobody listens");

  // A reader that never reads: the pipe fills, then lines are dropped; the writer goes on.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string line(200, 'x');
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5000; ++i) log.WriteLine(line);  // about 1 MB, far beyond the pipe
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

  // The reader gets the first lines in the pipe's framing, then goes away.
  char buffer[64] = {};
  ASSERT_GT(::read(reader, buffer, 40), 0);
  EXPECT_EQ(std::string(buffer, 7), "   7 : ");
  ::close(reader);
  log.WriteLine("after the reader left");  // noticed, dropped

  // A new reader is served again.
  const int again = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(again, 0);
  log.WriteLine("hello again\n");
  char text[128] = {};
  const ssize_t n = ::read(again, text, sizeof text - 1);
  ASSERT_GT(n, 0);
  const std::string got(text, static_cast<size_t>(n));
  EXPECT_NE(got.find("hello again\n\n"), std::string::npos);  // the text's own line end, then the pipe's
  ::close(again);
}

TEST(ZeloLogs, NamesThatComeFromOutsideBecomeSafeFileNames) {
  EXPECT_EQ(ulvo::SafeFileNameComponent("wk1_1"), "wk1_1");
  EXPECT_EQ(ulvo::SafeFileNameComponent("../../etc"), ".._.._etc");
  EXPECT_EQ(ulvo::SafeFileNameComponent(".."), "_");
  EXPECT_EQ(ulvo::SafeFileNameComponent(""), "_");
  EXPECT_EQ(ulvo::SafeFileNameComponent(std::string("a\nb\\c:d", 7)), "a_b_c_d");
}

}  // namespace
}  // namespace zelov56
