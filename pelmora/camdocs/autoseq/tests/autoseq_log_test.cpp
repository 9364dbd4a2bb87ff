// The automatic-sequence log: file name and folder, line formats and step codes, the write
// gate, appending across opens; leaves a sample log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelmora/camdocs/autoseq/AutoSeqLog.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

std::string AutoSeqTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "tvx-autoseq-XXXXXX").string();
  EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
  return pattern;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct AutoSeqLogTest : ::testing::Test {
  void SetUp() override { root = AutoSeqTempFolder(); }
  void TearDown() override { fs::remove_all(root); }
  AutoSeqLogHooks Hooks() {
    AutoSeqLogHooks h;
    h.oneShotRunning = [this] { return oneShot; };
    h.mainFrameExists = [this] { return mainFrame; };
    h.barAutoSequence = [this] { return barFlag; };
    h.now = [] { ulvo::LocalTime t; t.year = 2026; t.month = 12; t.day = 18; t.hour = 3; t.minute = 4; t.second = 5; return t; };
    return h;
  }
  std::string root;
  bool oneShot = false, mainFrame = true, barFlag = true;
};

TEST_F(AutoSeqLogTest, OpenNamesTheFileByTimeUnderTheDataRootAndCreatesMissingFolders) {
  AutoSeqLog log(Hooks());
  EXPECT_EQ(log.Open(root + "/missing"), 0);  // no data root: nothing made
  EXPECT_FALSE(fs::exists(root + "/missing"));
  ASSERT_EQ(log.Open(root + "/"), 1);  // a trailing '/' gets no second one
  EXPECT_EQ(log.Path(), root + "/AutoSeqLog/20261218030405.Log");
  EXPECT_TRUE(fs::is_regular_file(log.Path()));
  EXPECT_EQ(CreateFolderPath(root + "/a/b/c"), 1);
  EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
  EXPECT_EQ(CreateFolderPath(""), 0);
}

TEST_F(AutoSeqLogTest, LinesCarryTheirFormatsAndCodes) {
  AutoSeqLog log(Hooks());
  ASSERT_EQ(log.Open(root), 1);
  log.WriteStartCount(3, 10);
  struct Step { int type; bool ok; const char* line; };
  const Step steps[] = {
      {3, true, "All View [8]"},  {3, false, "All View Error  [14]"}, {4, true, "All Arm [9]"},
      {4, false, "All Arm Error  [15]"}, {5, false, "RecEnd Waiting...  [11]"},
      {6, true, "Trigger Input Waiting...  [10]"}, {7, true, "Save Start [10]"},
      {7, false, "Save Start Error  [16]"}, {8, false, "Save End [11]"},
  };
  for (const Step& s : steps) log.WriteStep(s.type, s.ok);
  log.WriteStep(2, true);  // outside 3..8: nothing
  log.WriteStep(9, true);
  log.WriteModeChanged("jdr5", "1", "3", "Cam A", "WAIT");
  log.WriteModeChanged("jdr5", "1", "3", "Cam A", "PLAY");
  log.WriteCameraMessage("qv5 ", "7", "Cam B", "Memory full");
  log.WriteEnd();
  std::string expected = "20261218030405 : AutoSeq Start Count 3 / 10 [1]\n";
  for (const Step& s : steps) expected += std::string("20261218030405 : ") + s.line + "\n";
  expected += "20261218030405 : jdr5 1 3 Cam A ModeChanged WAIT[7]\n";
  expected += "20261218030405 : jdr5 1 3 Cam A ModeChanged PLAY[0]\n";
  expected += "20261218030405 : qv5  7 Cam B Auto Sequence Memory full\n";
  expected += "20261218030405 : AutoSeq End [2]\n";
  EXPECT_EQ(ReadAll(log.Path()), expected);
}

TEST_F(AutoSeqLogTest, HeaderBlockListsEveryCameraBeforeTheMainFrameExists) {
  mainFrame = false;
  barFlag = false;  // the header is written at start-up, before the gate looks at the bar
  AutoSeqLog log(Hooks());
  ASSERT_EQ(log.Open(root), 1);
  log.WriteHeader({{"Cam A", "192.168.0.10", "1", "jdr5", "6091", "", "", "JD"},
                   {"Cam B", "192.168.0.11", "2", "qv5 "}});
  const std::string expected =
      "Pelmora Auto Record/Download Started. \n\nDate : 2026:12:18:03:04:05\n\n"
      "[camera1]\n Name:Cam A\n IP Address:192.168.0.10\n ID:1\n Device Type:jdr5\n Port No:6091 Cam Type:JD\n\n\n"
      "[camera2]\n Name:Cam B\n IP Address:192.168.0.11\n ID:2\n Device Type:qv5 \n Port No: Cam Type:\n\n\n"
      "-------------------------------------\n";
  EXPECT_EQ(ReadAll(log.Path()), expected);
}

TEST_F(AutoSeqLogTest, GateDropsLinesInOneShotModeAndAfterTheBarStopped) {
  AutoSeqLog log(Hooks());
  ASSERT_EQ(log.Open(root), 1);
  oneShot = true;
  log.WriteEnd();
  oneShot = false;
  barFlag = false;
  log.WriteEnd();
  EXPECT_EQ(ReadAll(log.Path()), "");
  barFlag = true;
  log.WriteEnd();
  EXPECT_EQ(ReadAll(log.Path()), "20261218030405 : AutoSeq End [2]\n");
}

TEST_F(AutoSeqLogTest, SecondRunInTheSameSecondAppends) {
  {
    AutoSeqLog first(Hooks());
    ASSERT_EQ(first.Open(root), 1);
    first.WriteStartCount(1, 2);
    first.Close();
  }
  AutoSeqLog second(Hooks());
  ASSERT_EQ(second.Open(root), 1);
  second.WriteStartCount(2, 2);
  EXPECT_EQ(ReadAll(second.Path()),
            "20261218030405 : AutoSeq Start Count 1 / 2 [1]\n20261218030405 : AutoSeq Start Count 2 / 2 [1]\n");
}

TEST_F(AutoSeqLogTest, SampleRunLog) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "no test-output folder";
  AutoSeqLog log(Hooks());
  ASSERT_EQ(log.Open(root), 1);
  mainFrame = false;
  log.WriteHeader({{"Cam A", "192.168.0.10", "1", "jdr5", "6091", "", "", "JD"}});
  mainFrame = true;
  log.WriteStartCount(1, 1);
  log.WriteStep(3, true);
  log.WriteModeChanged("jdr5", "1", "1", "Cam A", "VIEW");
  log.WriteStep(4, true);
  log.WriteStep(6, true);
  log.WriteStep(5, true);
  log.WriteStep(7, true);
  log.WriteStep(8, true);
  log.WriteEnd();
  fs::create_directories(out);
  fs::copy_file(log.Path(), fs::path(out) / "autoseq-run.Log", fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace pelmora

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/camdocs/autoseq/AutoSeqService.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {
namespace {

TEST(AutoSeqService, ApplicationOpensTheLogWritesItsCameraListAndClosesIt) {
  const std::string root = AutoSeqTempFolder();
  RegisterAutoSequence();
  const std::shared_ptr<IAutoSequence> seq = shellServices().autoSequence;
  ASSERT_NE(seq, nullptr);
  CAutoConnectParam list;
  CConnectParam camera;
  camera.SetItem(0, "Cam A");
  camera.SetItem(3, "jdr5");
  list.entries.push_back(camera);
  ASSERT_TRUE(seq->OpenLog(root));
  seq->WriteCameraList(list);
  AutoSeqLogLine("a line before the main frame exists");
  seq->CloseLog();
  const std::string text = ReadAll(ProgramAutoSeqLog().Path());
  EXPECT_NE(text.find("[camera1]\n Name:Cam A\n IP Address:\n ID:\n Device Type:jdr5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("a line before the main frame exists\n"), std::string::npos);
  shellServices().autoSequence.reset();
  fs::remove_all(root);
}

// The control bar's hosts as the program fills them: while the bar runs one-shot control its
// lines stay out of the automatic-sequence log, and they are written again once it ends.
TEST(AutoSeqService, TheBarsOneShotControlKeepsItsLinesOutOfTheLog) {
  const std::string root = AutoSeqTempFolder();
  ShellServices& services = shellServices();
  const auto savedHosts = services.extendCameraBarHosts;
  const auto savedCreated = services.mainFrameCreated;
  RegisterMainFrameCameraHooks();
  RegisterAutoSequence();
  ZeloBarHosts hosts;
  services.extendCameraBarHosts(hosts);
  services.extendCameraBarHosts = savedHosts;
  services.mainFrameCreated = savedCreated;
  ASSERT_TRUE(hosts.setOneShotRunning && hosts.isOneShotRunning && hosts.autoSeqLog);
  ASSERT_TRUE(services.autoSequence->OpenLog(root));
  hosts.autoSeqLog("before one-shot control");
  hosts.setOneShotRunning(true);
  EXPECT_TRUE(hosts.isOneShotRunning());
  hosts.autoSeqLog("during one-shot control");
  hosts.setOneShotRunning(false);
  hosts.autoSeqLog("after one-shot control");
  services.autoSequence->CloseLog();
  const std::string text = ReadAll(ProgramAutoSeqLog().Path());
  EXPECT_EQ(text, "before one-shot control\nafter one-shot control\n");
  services.autoSequence.reset();
  fs::remove_all(root);
}

}  // namespace
}  // namespace pelmora
