// Connection lists, camera parameter files (.prm) and recording parameter files (.rec).

#include <gtest/gtest.h>

#include <filesystem>

#include "pelmora/settings/ConnectParam.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/ZeloParamFile.h"
#include "settings_test_util.h"
#include "ulvolib/Utility/IniFile.h"

namespace {

using namespace pelmora;

class ParamFiles : public settings_test::TempDirTest {};

TEST_F(ParamFiles, ConnectParamQuotesOnlyTheDeviceType) {
  CConnectParam p;
  for (int n = 0; n < CConnectParam::kItemCount; ++n) p.SetItem(n, "v" + std::to_string(n));
  p.SetItem(8, "ignored");
  p.SetItem(-1, "ignored");
  ASSERT_TRUE(p.Save(Path("c.ini")));
  const std::string text = ReadFile(Path("c.ini"));
  EXPECT_NE(text.find("DEV_TYPE=\"v3\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("NICKNAME=v0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CAM_TYPE=v7\n"), std::string::npos) << text;

  CConnectParam back;
  ASSERT_TRUE(back.Load(Path("c.ini")));
  EXPECT_TRUE(back.loaded);
  EXPECT_EQ(back.items, p.items);
  EXPECT_STREQ(back.GetItem(3), "v3");
  EXPECT_EQ(back.GetItem(8), nullptr);
  EXPECT_EQ(back.GetItem(-1), nullptr);

  CConnectParam missing;
  EXPECT_FALSE(missing.Load(Path("none.ini")));
  EXPECT_FALSE(missing.loaded);
  EXPECT_FALSE(missing.lastError.empty());
  EXPECT_FALSE(missing.Load(""));
  EXPECT_FALSE(missing.Save(""));
}

TEST_F(ParamFiles, AutoConnectListReplacesTheWholeFile) {
  CAutoConnectParam list;
  for (const char* name : {"A", "B", "C"}) {
    CConnectParam p;
    p.SetItem(0, name);
    list.entries.push_back(p);
  }
  ASSERT_TRUE(list.Save(Path("AutoSeq.ini")));
  const ulvo::RIniFile ini(Path("AutoSeq.ini"));
  EXPECT_EQ(ini.GetInt("CONNECT_PARAM", "COUNT", -1), 3);
  EXPECT_EQ(ini.GetSectionNames(),
            (std::vector<std::string>{"CONNECT_PARAM", "CAMERA0", "CAMERA1", "CAMERA2"}));

  list.entries.pop_back();
  ASSERT_TRUE(list.Save(Path("AutoSeq.ini")));
  EXPECT_EQ(ini.GetSectionNames(),
            (std::vector<std::string>{"CONNECT_PARAM", "CAMERA0", "CAMERA1"}));

  CAutoConnectParam back;
  EXPECT_EQ(back.listIndex, -1);
  ASSERT_TRUE(back.Load(Path("AutoSeq.ini")));
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_STREQ(back.entries[1].GetItem(0), "B");
  EXPECT_EQ(back.entries[1].section, "CAMERA1");
  // The list is not emptied first.
  ASSERT_TRUE(back.Load(Path("AutoSeq.ini")));
  EXPECT_EQ(back.entries.size(), 4u);
}

TEST_F(ParamFiles, AutoConnectListCounts) {
  const struct {
    const char* text;
    bool ok;
    std::size_t appended;
  } cases[] = {
      // A missing section is no failure: the record reads empty.
      {"[CONNECT_PARAM]\nCOUNT=2\n[CAMERA0]\nNICKNAME=A\n", true, 2},
      {"[CONNECT_PARAM]\nCOUNT=-1\n", false, 0},
      {"[CONNECT_PARAM]\n", false, 0},
      {"[CONNECT_PARAM]\nCOUNT=129\n", false, 0},
      {"[CONNECT_PARAM]\nCOUNT=2147483647\n", false, 0},
  };
  for (const auto& c : cases) {
    WriteFile(Path("l.ini"), c.text);
    CAutoConnectParam list;
    EXPECT_EQ(list.Load(Path("l.ini")), c.ok) << c.text;
    EXPECT_EQ(list.entries.size(), c.appended) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(list.lastError.empty()) << c.text;
    }
  }
  CAutoConnectParam list;
  WriteFile(Path("l.ini"), "[CONNECT_PARAM]\nCOUNT=200\n");
  EXPECT_FALSE(list.Load(Path("l.ini")));
  EXPECT_NE(list.lastError.find("COUNT 200"), std::string::npos) << list.lastError;
  EXPECT_FALSE(list.Load(Path("none.ini")));
}

TEST_F(ParamFiles, CameraParameterFileRoundTrip) {
  CZeloParamFile file;
  CZeloParam fresh;
  EXPECT_EQ(fresh.lutCustomMin, -1);
  for (int n = 0; n < 2; ++n) {
    CZeloParam p;
    p.nickname = "cam" + std::to_string(n);
    p.devType = "qv1";
    p.triggerValue = 40 + n;
    p.recMethod = "NORMAL";
    p.recBlockCount = "2";
    p.lutSel = "CUSTOM";
    p.lutCustomMin = 3;
    p.lutCustomMax = 200;
    p.lutCustomGamma = 12;
    p.sensorGain = "x2";
    p.shutterValue = "1/1000";
    file.records.push_back(p);
  }
  ASSERT_TRUE(file.Save(Path("a.prm")));
  EXPECT_EQ(file.fileName, Path("a.prm"));
  CZeloParamFile back;
  ASSERT_TRUE(back.Load(Path("a.prm")));
  ASSERT_EQ(back.records.size(), 2u);
  const CZeloParam& r = back.records[1];
  EXPECT_EQ(r.nickname, "cam1");
  EXPECT_EQ(r.triggerValue, 41);
  EXPECT_EQ(r.lutCustomMax, 200);
  EXPECT_EQ(r.sensorGain, "x2");
  EXPECT_EQ(r.shutterValue, "1/1000");
  EXPECT_EQ(r.recBlockCount, "2");
}

TEST_F(ParamFiles, CameraParameterFileOlderLayoutAndDefaults) {
  WriteFile(Path("old.prm"),
            "[PARAM]\nCAMCOUNT=3\n"
            "[REC_PARAM0]\nNICKNAME=a\nEVTFRM_ENB=TRUE\n"
            "[REC_PARAM1]\nREC_METHOD=MULTI_BLOCK\n"
            "[REC_PARAM2]\nREC_METHOD=NORMAL\n");
  CZeloParamFile file;
  ASSERT_TRUE(file.Load(Path("old.prm")));
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_EQ(file.records[0].recMethod, "EVENT");
  EXPECT_EQ(file.records[0].recBlockCount, "1");
  EXPECT_EQ(file.records[0].eventFrameEnable, "");
  EXPECT_EQ(file.records[0].lutCustomMin, 0);  // a missing key reads 0, unlike a new record
  EXPECT_EQ(file.records[1].recBlockCount, "1");
  EXPECT_EQ(file.records[2].recBlockCount, "2");

  // Saving one record over the three keeps the stale sections, but CAMCOUNT bounds the reading
  // and the old event switch is gone from the rewritten section.
  file.records.resize(1);
  ASSERT_TRUE(file.Save(Path("old.prm")));
  const ulvo::RIniFile ini(Path("old.prm"));
  EXPECT_EQ(ini.GetInt("PARAM", "CAMCOUNT", 0), 1);
  EXPECT_EQ(ini.GetString("REC_PARAM0", "EVTFRM_ENB", "<none>"), "<none>");
  EXPECT_EQ(ini.GetString("REC_PARAM0", "REC_METHOD", ""), "EVENT");
  EXPECT_EQ(ini.GetString("REC_PARAM2", "REC_METHOD", ""), "NORMAL");
  CZeloParamFile back;
  ASSERT_TRUE(back.Load(Path("old.prm")));
  EXPECT_EQ(back.records.size(), 1u);
}

TEST_F(ParamFiles, CameraParameterFileRefusesBadCounts) {
  CZeloParamFile file;
  file.records.resize(2);
  for (const char* text : {"[PARAM]\nCAMCOUNT=0\n", "[PARAM]\nCAMCOUNT=-4\n", "[OTHER]\nX=1\n",
                           "[PARAM]\nCAMCOUNT=100000\n"}) {
    WriteFile(Path("b.prm"), text);
    EXPECT_FALSE(file.Load(Path("b.prm"))) << text;
    EXPECT_EQ(file.records.size(), 2u) << text;
    EXPECT_NE(file.lastError.find("CAMCOUNT"), std::string::npos) << file.lastError;
  }
  EXPECT_FALSE(file.Load(""));
  EXPECT_FALSE(file.Save(""));
}

TEST_F(ParamFiles, PlayAndRecordingParameters) {
  CRecParam rec;
  EXPECT_EQ(rec.ItemCount(), 25);
  EXPECT_EQ(rec.Section(), "REC_PARAM");
  std::string text = "unchanged";
  EXPECT_FALSE(rec.GetItem(0, text));
  EXPECT_EQ(text, "unchanged");
  rec.SetItem(0, "nick");
  rec.SetItem(24, "LUT2");
  rec.SetItem(25, "ignored");
  ASSERT_TRUE(rec.Save(Path("r.rec")));
  EXPECT_EQ(ulvo::RIniFile(Path("r.rec")).GetString("REC_PARAM", "LUT_SEL", ""), "LUT2");
  CRecParam back;
  ASSERT_TRUE(back.Load(Path("r.rec")));
  ASSERT_TRUE(back.GetItem(24, text));
  EXPECT_EQ(text, "LUT2");
  EXPECT_FALSE(back.GetItem(25, text));
  back.Clear();
  EXPECT_FALSE(back.loaded);
  EXPECT_FALSE(back.GetItem(0, text));

  CPlayParam play;
  EXPECT_EQ(play.ItemCount(), 17);
  play.SetItem(16, "12");
  ASSERT_TRUE(play.Save(Path("p.ini")));
  EXPECT_EQ(ulvo::RIniFile(Path("p.ini")).GetString("PLAY_PARAM", "TRGOFFSET", ""), "12");
  EXPECT_FALSE(CPlayParam().Load(Path("none.ini")));
}

// A file that is there but holds no recording parameters fails with its reason and leaves the
// items already held; a name beginning with '.' is a file like any other.
TEST_F(ParamFiles, RecordingParametersThatCannotBeReadFailWithTheirReason) {
  CRecParam held;
  held.SetItem(0, "held");
  ASSERT_TRUE(held.Save(Path(".hidden.rec")));
  CRecParam rec;
  ASSERT_TRUE(rec.Load(Path(".hidden.rec"))) << rec.lastError;
  std::string text;
  ASSERT_TRUE(rec.GetItem(0, text));
  EXPECT_EQ(text, "held");

  WriteFile(Path("other.rec"), "[PLAY_PARAM]\nNICKNAME=x\n");
  WriteFile(Path("empty.rec"), "");
  std::filesystem::create_directories(Path("folder.rec"));
  const struct {
    std::string name, reason;
  } cases[] = {{"none.rec", "no such file"},
               {"other.rec", "REC_PARAM"},
               {"empty.rec", "REC_PARAM"},
               {"folder.rec", "not a file"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(rec.Load(Path(c.name))) << c.name;
    EXPECT_NE(rec.lastError.find(c.name), std::string::npos) << rec.lastError;
    EXPECT_NE(rec.lastError.find(c.reason), std::string::npos) << rec.lastError;
    ASSERT_TRUE(rec.GetItem(0, text)) << c.name;
    EXPECT_EQ(text, "held") << c.name;
    EXPECT_EQ(rec.fileName, Path(".hidden.rec"));
  }
}

// A folder standing where the file should be makes every write fail, even for root.
TEST_F(ParamFiles, SaveReportsAFailedWrite) {
  std::filesystem::create_directories(Path("blocked.ini"));
  CConnectParam connect;
  EXPECT_FALSE(connect.Save(Path("blocked.ini")));
  EXPECT_NE(connect.lastError.find("blocked.ini"), std::string::npos) << connect.lastError;
  CRecParam rec;
  EXPECT_FALSE(rec.Save(Path("blocked.ini")));
  EXPECT_FALSE(rec.lastError.empty());
  CZeloParamFile prm;
  prm.records.resize(1);
  EXPECT_FALSE(prm.Save(Path("blocked.ini")));
  EXPECT_FALSE(prm.lastError.empty());
  CAutoConnectParam list;
  list.entries.resize(1);
  EXPECT_FALSE(list.Save(Path("blocked.ini")));
  EXPECT_FALSE(list.lastError.empty());
  // A file in a folder that does not exist cannot be written either.
  EXPECT_FALSE(rec.Save(Path("no/such/folder/r.rec")));
}

}  // namespace
