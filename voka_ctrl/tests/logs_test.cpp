// The controller's logs: file names and line formats, the registry switches and folder rules,
// the time-stamped folder shared under "LogType", and the FIFO copy of every line, which never
// holds up the writer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/registry/registry.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/shared/testing/WaitUntil.h"
#include "ulvolib/Utility/UserFolders.h"
#include "voka_ctrl/VokaLog.h"

namespace voka_ctrl {
namespace {

using telgar::testing::TelgarTestEnv;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VokaLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = TelgarTestEnv::Get().Folder("logs-" + test);
    TelgarTestEnv::SetText(kZeloRegistryKey, "ActLogPath", root);
    TelgarTestEnv::SetDword(kZeloRegistryKey, "LogType", 0);
    for (const char* name : {"EnableAxIfLog", "EnableErrLog", "EnableActLog", "EnableCmndLog"})
      TelgarTestEnv::SetDword(kZeloRegistryKey, name, 1);
    ResetLogTimeFolder();
  }
  std::string root;
};

TEST_F(VokaLogs, FileNamesAndLineFormats) {
  CVokaIfLog ifLog("cam1");
  CVokaErrLog errLog("cam1");
  CVokaActLog actLog("cam1");
  CVokaCmdLog cmdLog("cam1");
  EXPECT_EQ(ifLog.DefaultFolder(), root + "/voka_cam1");
  for (CVokaLog* log : {static_cast<CVokaLog*>(&ifLog), static_cast<CVokaLog*>(&errLog),
                        static_cast<CVokaLog*>(&actLog), static_cast<CVokaLog*>(&cmdLog)})
    EXPECT_TRUE(log->Open(""));
  EXPECT_EQ(ifLog.Path(), root + "/voka_cam1/IfNode.log");
  EXPECT_EQ(errLog.Path(), root + "/voka_cam1/Error.log");
  EXPECT_EQ(actLog.Path(), root + "/voka_cam1/ActLog.log");
  EXPECT_EQ(cmdLog.Path(), root + "/voka_cam1/CmdNode.log");

  ifLog.WriteLine("Connect(cam1)\n");  // a text's own line end is not doubled
  ifLog.Write("partial");
  errLog.ErrorLine(ulvo::ulvoException("VokaHndl.cpp", 123, 5, -300, "VokaRemoteError"));
  CVokaMsg view(1001);
  view.argument = 2;
  actLog.ActionLine("VIEW", view);
  CVokaParam slot{17, "1/2000"};
  actLog.ActionLine("READY", CVokaMsg(1005, &slot));
  ifLog.Close();
  errLog.Close();
  actLog.Close();

  const std::string iface = ReadAll(ifLog.Path());
  EXPECT_TRUE(std::regex_match(iface, std::regex("-?\\d+ : Connect\\(cam1\\)\n-?\\d+ : partial"))) << iface;
  const std::string error = ReadAll(errLog.Path());
  EXPECT_TRUE(std::regex_match(error, std::regex("-?\\d+ : ER 5 : VokaRemoteError : osER -300 : VokaHndl.cpp : 123\n")))
      << error;
  const std::string action = ReadAll(actLog.Path());
  EXPECT_TRUE(std::regex_match(
      action, std::regex("-?\\d+ State: VIEW : msg:  : node: 2 : msg_id: 1001 : params:NON\n"
                         "-?\\d+ State: READY : msg:  : node: 0 : msg_id: 1005 : params: : id:17 : args: 1/2000\n")))
      << action;

  // Reopening empties the file.
  ASSERT_TRUE(ifLog.Open(""));
  ifLog.Close();
  EXPECT_EQ(ReadAll(ifLog.Path()), "");
}

TEST_F(VokaLogs, SwitchOffWritesNoFileButStillFeedsThePipe) {
  TelgarTestEnv::SetDword(kZeloRegistryKey, "EnableActLog", 0);
  CVokaActLog actLog("quiet");
  const std::string pipe = actLog.Pipe().Writer().Path();
  EXPECT_EQ(fs::path(pipe).filename(), "logoutAct0");
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(actLog.Enabled());
  EXPECT_TRUE(actLog.Open(""));
  EXPECT_TRUE(fs::is_directory(root + "/voka_quiet"));  // the folders are made all the same
  EXPECT_FALSE(fs::exists(root + "/voka_quiet/ActLog.log"));
  actLog.WriteLine("still piped\n");
  char buffer[128] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer - 1);
  ::close(reader);
  ASSERT_GT(n, 0);
  const std::string got(buffer, static_cast<size_t>(n));
  EXPECT_TRUE(std::regex_match(got, std::regex(" *0 : -?\\d+ : still piped\n\n"))) << got;

  // A missing switch is off too.
  TelgarTestEnv::DeleteValue(kZeloRegistryKey, "EnableErrLog");
  CVokaErrLog errLog("quiet");
  EXPECT_FALSE(errLog.Enabled());
}

TEST_F(VokaLogs, FolderRules) {
  CVokaCmdLog log("../../escape");  // the node text from the client is one folder name
  EXPECT_EQ(fs::path(log.DefaultFolder()).parent_path(), fs::path(root));
  EXPECT_EQ(fs::path(log.DefaultFolder()).filename(), ulvo::SafeFileNameComponent("voka_../../escape"));

  CVokaIfLog ifLog("n1");
  const std::string chosen = TelgarTestEnv::Get().Folder("chosen");
  for (const std::string& folder : {std::string(""), std::string("   "), std::string("/ab")}) {
    ASSERT_TRUE(ifLog.Open(folder));
    EXPECT_EQ(ifLog.Folder(), root + "/voka_n1") << "'" << folder << "'";
  }
  ASSERT_TRUE(ifLog.Open("  " + chosen + "/  "));
  EXPECT_EQ(ifLog.Folder(), chosen + "/voka_n1");
  EXPECT_EQ(ifLog.Path(), chosen + "/voka_n1/IfNode.log");
  EXPECT_TRUE(ifLog.IsOpen());

  // A folder value that is blank or too short: the per-user log folder.
  for (const char* value : {"", "   ", "/x"}) {
    TelgarTestEnv::SetText(kZeloRegistryKey, "ActLogPath", value);
    CVokaIfLog fallback("n2");
    EXPECT_EQ(fallback.DefaultFolder(), ulvo::UserLogFolder() + "voka_n2") << "'" << value << "'";
  }
  TelgarTestEnv::DeleteValue(kZeloRegistryKey, "ActLogPath");
  CVokaIfLog missing("n3");
  EXPECT_EQ(missing.DefaultFolder(), ulvo::UserLogFolder() + "voka_n3");
}

TEST_F(VokaLogs, LogTypeSharesOneTimeStampedFolderUntilTheNextConnect) {
  CVokaIfLog plain("t");
  EXPECT_EQ(plain.DefaultFolder(), root + "/voka_t");  // LogType 0: no dated level
  TelgarTestEnv::SetDword(kZeloRegistryKey, "LogType", 1);
  CVokaIfLog first("t");
  // The clock shows another second: a folder stamped now would be another one.
  const std::time_t stamped = std::time(nullptr);
  ASSERT_TRUE(standin::testing::WaitUntil([&] { return std::time(nullptr) > stamped; }, std::chrono::seconds(3)));
  CVokaCmdLog second("t");
  const std::string dated = fs::path(first.DefaultFolder()).parent_path().filename();
  EXPECT_TRUE(std::regex_match(dated, std::regex("\\d{8} \\d{6}"))) << first.DefaultFolder();
  EXPECT_EQ(first.DefaultFolder(), second.DefaultFolder());
  EXPECT_EQ(LogTimeFolder(), "/" + dated);
  ASSERT_TRUE(second.Open(""));
  EXPECT_TRUE(second.IsOpen());
  ResetLogTimeFolder();  // a Connect
  CVokaCmdLog third("t");
  EXPECT_NE(third.DefaultFolder(), first.DefaultFolder());
}

TEST_F(VokaLogs, AFifoReaderThatNeverReadsDoesNotStallTheWriter) {
  CVokaCmdLog log("busy");
  ASSERT_TRUE(log.Open(""));
  const int reader = ::open(log.Pipe().Writer().Path().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string line(300, 'x');
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 4000; ++i) log.WriteLine(line);  // over a megabyte, far beyond the pipe
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  ::close(reader);
  log.Close();
  const std::string text = ReadAll(log.Path());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4000);  // every line reached the file
}

TEST_F(VokaLogs, AMissingRegistryKeyFailsTheLog) {
  platform::registry::deleteKeyTree(platform::registry::Root::LocalMachine, kZeloRegistryKey);
  EXPECT_THROW(CVokaIfLog("gone"), ulvo::RegError);
}

}  // namespace
}  // namespace voka_ctrl
