// The settings file, the camera table's place, the network check by connection type, the text
// and path helpers, the camera entries' rules and the file operations.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "difalo/core/CameraEntry.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/FileOps.h"
#include "difalo/tests/DifaloTestEnv.h"
#include "ulvolib/Utility/IniFile.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ReadFileText;
using testing::WriteFileText;

constexpr const char* kQuorvelKey = "SOFTWARE\\vey\\Quorvel";

TEST(DifaloSettings, ReadAndWrittenBack) {
  const std::string ini = DifaloTestEnv::Get().Folder("settings") + "/Difalo.ini";
  WriteFileText(ini,
                "[DOWNLOAD]\nPKVDSIZE=64\nDOWNLOAD_COUNT=3\nDOWNLOAD_FILE=/tmp/d/x.pkv\n"
                "[LOG]\nLOG_SAVE_FOLDER=/tmp/logs\n[OPTION]\nCONNECT_TYPE=0\nREGCHK_WARNENB=0\n[REC]\nTIMER=0\n");
  {
    CDifaloApp app(ini);
    ASSERT_TRUE(app.LoadSettings());
    EXPECT_EQ(app.pkvdSize, 64);
    EXPECT_EQ(app.downloadCount, 3);
    EXPECT_EQ(app.downloadFile, "/tmp/d/x.pkv");
    EXPECT_EQ(app.logSaveFolder, "/tmp/logs");
    EXPECT_EQ(app.connectType, 0);
    EXPECT_EQ(app.regchkWarnEnb, 0);
    EXPECT_EQ(app.recordTimerMs, 10000);  // TIMER 0 keeps the ten seconds
    EXPECT_EQ(CDifaloApp::Current(), &app);
    app.recordTimerMs = 25000;
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  const ulvo::RIniFile file(ini);
  EXPECT_EQ(file.GetInt("OPTION", "ITEM_REGCHK_WARNENB", -1), 0);
  EXPECT_EQ(file.GetInt("OPTION", "REGCHK_WARNENB", -1), 0);  // never written by the program
  EXPECT_EQ(file.GetInt("REC", "TIMER", -1), 25);
  CDifaloApp again(ini);
  again.LoadSettings();
  EXPECT_EQ(again.recordTimerMs, 25000);
  EXPECT_EQ(again.regchkWarnEnb, 0);
  // A TIMER whose milliseconds do not fit keeps the count-down as it was.
  WriteFileText(ini, "[REC]\nTIMER=3000000\n");
  again.LoadSettings();
  EXPECT_EQ(again.recordTimerMs, 25000);

  // A missing file: the built-in defaults.
  CDifaloApp fresh(DifaloTestEnv::Get().Folder("settings") + "/none.ini");
  fresh.LoadSettings();
  EXPECT_EQ(fresh.connectType, 1);
  EXPECT_EQ(fresh.regchkWarnEnb, 1);
  EXPECT_EQ(fresh.recordTimerMs, 10000);
  EXPECT_EQ(fresh.pkvdSize, 0);
}

TEST(DifaloSettings, CameraTableThroughTheInstallFolder) {
  const std::string install = DifaloTestEnv::Get().Folder("install");
  const std::string elsewhere = DifaloTestEnv::Get().Folder("elsewhere");
  DifaloTestEnv::SetText(kQuorvelKey, "INSTALLDIR", install);  // without its trailing '/'
  CDifaloApp app(DifaloTestEnv::Get().Folder("settings") + "/table.ini");
  EXPECT_EQ(app.FindCameraTablePath(), "");

  // A link whose target is gone is skipped; the next name's link counts.
  std::filesystem::create_symlink(elsewhere + "/gone.tbl", install + "/TORMAVEX.tbl.lnk");
  WriteFileText(elsewhere + "/jd.tbl", "a,1.2.3.4,jdt4,1\n");
  std::filesystem::create_symlink(elsewhere + "/jd.tbl", install + "/TORMAVEXjd.tbl.lnk");
  EXPECT_EQ(app.FindCameraTablePath(), elsewhere + "/jd.tbl");
  // A plain table file comes before the links of later names.
  WriteFileText(install + "/TORMAVEXjd.tbl", "\n");
  EXPECT_EQ(app.FindCameraTablePath(), install + "/TORMAVEXjd.tbl");
  WriteFileText(install + "/TORMAVEX.tbl", "\n");
  EXPECT_EQ(app.FindCameraTablePath(), install + "/TORMAVEX.tbl");
  DifaloTestEnv::DeleteValue(kQuorvelKey, "INSTALLDIR");
}

TEST(DifaloSettings, NetworkCheckByConnectionType) {
  CDifaloApp app(DifaloTestEnv::Get().Folder("settings") + "/check.ini");
  ::setenv("TORMAVEX_CFGCHK_FAIL", "all", 1);
  for (int type : {0, 1, 2}) {
    app.connectType = type;
    EXPECT_FALSE(app.CheckNetworkSettings(nullptr)) << type;
  }
  app.connectType = 3;  // no check applies
  EXPECT_TRUE(app.CheckNetworkSettings(nullptr));
  ::unsetenv("TORMAVEX_CFGCHK_FAIL");
  app.connectType = 1;
  EXPECT_TRUE(app.CheckNetworkSettings(nullptr));
}

TEST(DifaloSettings, SplitTextAndPaths) {
  struct Case {
    const char* text;
    bool trim;
    std::vector<std::string> pieces;
  };
  for (const Case& c : {Case{"2/ 5 /x", true, {"2", "5", "x"}}, Case{"//a//b/", false, {"a", "b"}},
                        Case{" a / ", false, {" a ", " "}}, Case{"", true, {}}, Case{" / ", true, {}}}) {
    std::vector<std::string> list{"old"};
    EXPECT_EQ(SplitText(c.text, '/', list, c.trim), !c.pieces.empty()) << c.text;
    EXPECT_EQ(list, c.pieces) << c.text;
  }
  EXPECT_EQ(AppendBackslash("/tmp"), "/tmp/");
  EXPECT_EQ(AppendBackslash("/tmp/"), "/tmp/");
  EXPECT_EQ(AppendBackslash("/"), "//");
  EXPECT_FALSE(EndsWithBackslash("a/"));
  EXPECT_TRUE(EndsWithBackslash("/a/"));
  EXPECT_EQ(GetProgramFolder().back(), '/');
}

TEST(DifaloEntries, ModeNamesIconsAndNicknames) {
  EXPECT_EQ(ModeName(3), "READY");
  EXPECT_EQ(ModeName(21), "REC");
  EXPECT_EQ(ModeName(1), "Detached");
  EXPECT_EQ(ModeName(23), "UNKNOWN");
  EXPECT_EQ(ModeName(-5), "UNKNOWN");
  EXPECT_EQ(ModeName(-1), "UNKNOWN");

  CCameraEntry jd("cam", "1.2.3.4", "jdt4", "1");
  EXPECT_EQ(GetCameraIcon(jd), 1);
  jd.SetFound(true);
  EXPECT_EQ(GetCameraIcon(jd), 0);
  jd.SetUnit(2);
  EXPECT_EQ(GetCameraIcon(jd), 2);
  EXPECT_EQ(SelectListIcon(jd), 2);
  jd.SetFound(false);
  EXPECT_EQ(GetCameraIcon(jd), 3);
  EXPECT_EQ(SelectListIcon(jd), 3);
  EXPECT_EQ(CameraText(jd), "cam CAMERA 2 ");
  EXPECT_EQ(jd.GetLineText(), "cam,1.2.3.4,jdt4,1,2");
  jd.SetUnit(5);
  EXPECT_EQ(jd.UnitText(), "");
  EXPECT_EQ(GetCameraIcon(CCameraEntry("q", "1.2.3.4", "qv5 ", "1")), -1);

  for (const char* bad : {"com3", "Cam.1", "", "a,b", "LPT9", "clock$", "a/b", "nul"})
    EXPECT_FALSE(IsValidNickname(bad)) << bad;
  EXPECT_TRUE(IsValidNickname("CAM_1"));

  std::vector<pelmora::CTormavexJdtblParam> table = {
      CCameraEntry("u", "1", "jdp5", "1"), CCameraEntry("a", "2", "jdt4", "2"), CCameraEntry("q", "3", "qv5 ", "3"),
      CCameraEntry("z", "4", "jdzr5", "4"), CCameraEntry("b", "5", "jd6", "5")};
  std::string order;
  for (const CCameraEntry& e : OrderJdEntries(table)) order += e.name;
  EXPECT_EQ(order, "abuz");
}

TEST(DifaloFiles, FoldersNodeFileAndFreeSpace) {
  const std::string root = DifaloTestEnv::Get().Folder("files");
  EXPECT_TRUE(CreateFolderPath(root + "/a/b/c"));
  struct stat st {};
  EXPECT_EQ(::stat((root + "/a/b/c").c_str(), &st), 0);
  EXPECT_TRUE(CreateFolderPath(root + "/a/b/c"));  // nothing to create
  WriteFileText(root + "/file", "x");
  EXPECT_FALSE(CreateFolderPath(root + "/file/sub"));
  EXPECT_TRUE(CreateFolderPath(""));
  // A relative path is created from the working folder, its first name included.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  EXPECT_TRUE(CreateFolderPath("rel/log"));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(::stat((root + "/rel/log").c_str(), &st), 0);

  uint64_t free = 0;
  EXPECT_TRUE(GetDiskFree(root, free));
  EXPECT_GT(free, 0u);
  EXPECT_FALSE(GetDiskFree(root + "/none", free));

  CameraList cameras = {CCameraEntry("A", "10.0.0.1", "jdt4", "1"), CCameraEntry("Q", "10.0.0.2", "qv5 ", "2"),
                        CCameraEntry("U", "10.0.0.3", "jdp5", "3")};
  cameras[2].SetUnit(1);
  int lines = 0;
  const std::string text = NodeFileText(cameras, lines);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(text, "A,jdt4,1,10.0.0.1\nU,jdp5,3,10.0.0.3,1\n");
  const std::string node = root + "/nodes.txt";
  WriteFileText(node, "old\n");
  std::string error;
  ASSERT_TRUE(ReplaceFileText(node, text, error)) << error;
  EXPECT_EQ(ReadFileText(node), text);
  EXPECT_FALSE(ReplaceFileText(root + "/none/nodes.txt", text, error));
  EXPECT_FALSE(error.empty());
  // Nothing of the temporary file is left beside the node file.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(root)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace difalo
