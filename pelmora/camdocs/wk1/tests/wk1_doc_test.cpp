// The WK-1 document on a scripted V6 camera: its lists, the compare-then-set writes of the WK
// parameters, the playback texts that need a readable recording, the network settings, the LUT
// data inquired per item, the video output through the V6 controller and the sensor gain in
// the camera parameter records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/camdocs/wk1/tests/ScriptedV6Ctl.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/window/MessageBox.h"

namespace wk1_test {
namespace {

using pelmora::CWK1Doc;
namespace id = pelmora::wk1id;

class Wk1Document : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.m_tableEntry.devType = "wk1 ";
    doc.BindController(nullptr, &ctl);
    cam().values[3501] = "0";  // a recording in memory
  }
  ScriptedV6Manage& cam() { return *ctl.camera; }

  ScriptedV6Ctl ctl;
  CWK1Doc doc;
  platform::window::MessageBoxScript boxes;
};

TEST_F(Wk1Document, ListsOfAConnectedCameraAndOfOneThatIsNot) {
  EXPECT_EQ(doc.GetDocType(), 5);
  cam().values[2053] = "OFF";    // recording dynamic range
  cam().values[2064] = "NORMAL";  // recording luminance
  std::vector<std::string> modes;
  ASSERT_EQ(doc.GetRecModeChoices(modes), 1);
  ASSERT_EQ(modes.size(), 14u);
  EXPECT_EQ(modes.back(), "DUAL");
  std::vector<std::string> dres;
  ASSERT_EQ(doc.GetDynamicRangeChoices(dres), 1);
  EXPECT_EQ(dres, (std::vector<std::string>{"OFF", "LOW", "MID", "HIGH", "MORE", "CUSTOM"}));
  std::vector<std::string> luminance;
  ASSERT_EQ(doc.GetLutSelectChoices(luminance), 1);
  EXPECT_EQ(luminance, (std::vector<std::string>{"NORMAL", "LINEAR", "CUSTOM", "TABLE"}));
  int x = 0, y = 0;
  doc.GetFrameSizeStep(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(64, 4));
  EXPECT_EQ(doc.GetWkInfoText(), "");
  EXPECT_EQ(doc.GetWkStatusText(), "");

  cam().connected = false;
  modes.clear();
  EXPECT_EQ(doc.GetRecModeChoices(modes), 0);
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(doc.GetWkInfoText(), "---");
  EXPECT_EQ(doc.GetRecSensorGainText(), "---");
  EXPECT_EQ(doc.SetRecSensorGainText("1"), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(Wk1Document, WritesSendOnlyAChangeAndAnswerTheCamerasResult) {
  pelmora::CDualRecParam dual;
  ASSERT_TRUE(dual.Parse("1,2,3 4 5 "));
  pelmora::CSegDivParam division;
  ASSERT_TRUE(division.Parse("2,10 20"));
  pelmora::CDispModeParam display;
  ASSERT_TRUE(display.Parse("640 480 24 60"));
  struct Row {
    int id;
    std::string text;  // what the write sends
    std::function<int(CWK1Doc&)> write;
  } rows[] = {
      {id::kRecSensorGain, "1", [](CWK1Doc& d) { return d.SetRecSensorGain("1"); }},
      {id::kRecDualRecPrimary, dual.Format(), [&](CWK1Doc& d) { return d.WriteDualRecPrimary(dual); }},
      {id::kRecDualRecSecondary, dual.Format(), [&](CWK1Doc& d) { return d.WriteDualRecSecondary(dual); }},
      {id::kRecWindowing, "ON", [](CWK1Doc& d) { return int{d.MatchRecWindowingText("ON")}; }},
      {id::kPlayOpticalBlack, "ON", [](CWK1Doc& d) { return d.SetPlayOpticalBlack("ON"); }},
      {id::kSegmentDivision, "2,10 20", [&](CWK1Doc& d) { return d.SetSegmentDivision(division); }},
      {id::kDisplayMode, display.Format(), [&](CWK1Doc& d) { return d.WriteDisplayMode(display); }},
      {id::kRecImageTrig2, "ON LOW", [](CWK1Doc& d) { return int{d.MatchRecItRuleText("ON LOW")}; }},
      {id::kRecLutData, "0 1 2", [](CWK1Doc& d) { return int{d.MatchRecLutDataText("0 1 2")}; }},
  };
  for (Row& row : rows) {
    cam().sets.clear();
    cam().values[row.id] = row.text;
    EXPECT_EQ(row.write(doc), 1) << row.id;
    EXPECT_TRUE(cam().sets.empty()) << row.id << ": an equal value sends nothing";
    cam().values[row.id] = "other";
    EXPECT_EQ(row.write(doc), 1) << row.id;
    EXPECT_EQ(cam().sets, (std::vector<std::pair<int, std::string>>{{row.id, row.text}})) << row.id;
    cam().values[row.id] = "other";
    cam().refused.insert(row.id);
    EXPECT_EQ(row.write(doc), 0) << row.id << ": a refusal is no success";
  }
}

TEST_F(Wk1Document, ReadsIntoValuesAndPlaybackTextsNeedAReadableRecording) {
  cam().values[id::kPlayDualRecSecondary] = "3,4,7 8 9 ";
  cam().values[id::kDisplayCount] = "2";
  cam().values[id::kDisplayList] = "2/0 640 480 24 60/1 800 600 24 60";
  cam().values[id::kPlayImageTrigCustom] = "DIST 5 6";
  cam().values[id::kPlayImageTrig2] = "ON HIGH";
  for (int play : {id::kPlaySensorGain, id::kPlaySensorFpn, id::kPlayObRec, id::kPlayImageTrigRule})
    cam().values[play] = "P" + std::to_string(play);
  cam().values[id::kPlayWindowing] = "OFF";

  pelmora::CDualRecParam dual;
  ASSERT_EQ(doc.ReadPlayDualRecSecondary(dual), 1);
  EXPECT_EQ(dual.value1, 3);
  EXPECT_EQ(dual.column3, (std::vector<int32_t>{9}));
  EXPECT_EQ(doc.GetDisplayEnumCount(), 2);
  std::vector<pelmora::CDispModeLstParam> list;
  ASSERT_EQ(doc.GetDisplayList(list), 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].width, 800);
  pelmora::CItCustomParam custom;
  ASSERT_EQ(doc.ReadItCustomPlay(custom), 1);
  EXPECT_EQ(custom.type, "DIST");
  pelmora::WKImgTrgParam trig;
  ASSERT_EQ(doc.GetPlayImageTrig2(trig), 1);
  EXPECT_EQ(trig.level, "HIGH");
  EXPECT_EQ(doc.GetPlaySensorGainText(), "P3090");
  EXPECT_EQ(doc.GetPlayImgTrgRuleText(), "P3094");

  // The camera reports its recording unreadable: connected, yet the playback side gives nothing.
  cam().values[3501] = "1";
  EXPECT_EQ(doc.GetPlaySensorGainCode(), "---");
  EXPECT_EQ(doc.GetPlaySensorFpnText(), "---");
  EXPECT_EQ(doc.GetPlayObRecText(), "---");
  EXPECT_EQ(doc.GetPlayImgTrgRuleText(), "---");
  EXPECT_EQ(doc.ReadItCustomPlay(custom), 0);
  EXPECT_EQ(doc.GetPlayImageTrig2(trig), 0);
  EXPECT_EQ(doc.GetPlayWindowingText(), "OFF");  // not a recording-only text
}

TEST_F(Wk1Document, NetworkSettingsAreThreeFieldsWithTwoPartsInTheSecond) {
  struct Row {
    const char* camera;
    bool ok;
  } rows[] = {
      {"00:11:22 10.0.0.5/255.0.0.0 10.0.0.1", true},
      {"  00:11:22   10.0.0.5/255.0.0.0  10.0.0.1 ", true},
      {"00:11:22 10.0.0.5/255.0.0.0", false},
      {"00:11:22 10.0.0.5/255.0.0.0 10.0.0.1 extra", false},
      {"00:11:22 10.0.0.5 10.0.0.1", false},
      {"", false},
  };
  for (const Row& row : rows) {
    cam().values[id::kNetwork] = row.camera;
    pelmora::WK1NetworkSettings got;
    got.texts[0] = "kept";
    EXPECT_EQ(doc.GetNetworkSettings(got), row.ok) << row.camera;
    if (row.ok) {
      EXPECT_EQ(got.texts, (std::array<std::string, 4>{"00:11:22", "10.0.0.5", "255.0.0.0", "10.0.0.1"}));
    } else {
      EXPECT_EQ(got.texts[0], "kept") << row.camera;
    }
  }
  EXPECT_EQ(cam().inquiries.back(), (std::pair<int, std::string>{id::kNetwork, ""}));

  // Setting: an empty third part is refused before the camera is asked.
  cam().values[id::kNetwork] = "00:11:22 10.0.0.5/255.0.0.0 10.0.0.1";
  cam().inquiries.clear();
  pelmora::WK1NetworkSettings wanted;
  wanted.texts = {"", "10.0.0.5", "", "10.0.0.1"};
  EXPECT_EQ(doc.SetNetworkSettings(wanted), 0);
  wanted.texts = {"", "10.0.0.5", "255.0.0.0", "10.0.0.1 x"};
  EXPECT_EQ(doc.SetNetworkSettings(wanted), 0);
  EXPECT_TRUE(cam().inquiries.empty());
  // Equal settings send nothing; new ones go out as two fields.
  wanted.texts = {"", "10.0.0.5", "255.0.0.0", "10.0.0.1"};
  EXPECT_EQ(doc.SetNetworkSettings(wanted), 1);
  EXPECT_TRUE(cam().sets.empty());
  wanted.texts[1] = "10.0.0.9";
  EXPECT_EQ(doc.SetNetworkSettings(wanted), 1);
  EXPECT_EQ(cam().sets, (std::vector<std::pair<int, std::string>>{{id::kNetwork, "10.0.0.9/255.0.0.0 10.0.0.1"}}));
  // A camera text of two fields cannot be compared: nothing is sent.
  cam().sets.clear();
  cam().values[id::kNetwork] = "00:11:22 10.0.0.5/255.0.0.0";
  EXPECT_EQ(doc.SetNetworkSettings(wanted), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(Wk1Document, LutDataIsInquiredPerItem) {
  cam().values[id::kRecLutData] = "12 34";
  EXPECT_EQ(doc.GetRecLutData("3"), "12 34");
  EXPECT_EQ(cam().inquiries.back(), (std::pair<int, std::string>{id::kRecLutData, "3"}));
  // A failed inquiry would leave another item's text: it gives none.
  cam().failedInquiries.insert(id::kRecLutData);
  EXPECT_EQ(doc.GetRecLutData("4"), "---");
  cam().values[3501] = "1";
  cam().inquiries.clear();
  EXPECT_EQ(doc.GetPlayLutData("3"), "---");
  EXPECT_TRUE(cam().inquiries.empty());
}

TEST_F(Wk1Document, VideoOutputGoesThroughTheV6ControllerOnly) {
  cam().values[id::kVideoSelect] = "OFF";
  EXPECT_EQ(doc.SetVideoOutput(false), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetVideoOutput(true), 1);
  EXPECT_EQ(cam().sets, (std::vector<std::pair<int, std::string>>{{id::kVideoSelect, "ON"}}));

  camdocs_test::ScriptedV5Ctl v5;
  v5.camera->values[3501] = "0";
  v5.camera->values[id::kVideoSelect] = "OFF";
  doc.BindController(nullptr, &v5);
  EXPECT_EQ(doc.SetVideoOutput(true), 0);
  EXPECT_TRUE(v5.camera->sets.empty());
}

TEST_F(Wk1Document, SensorGainTravelsInTheCameraParameterRecords) {
  pelmora::testing::RecordingHosts hosts;
  doc.m_tableEntry.name = "WK";
  doc.m_tableEntry.cid = "7";
  doc.m_tableEntry.ipAddress = "10.0.0.5";
  cam().values[id::kRecSensorGain] = "2";
  pelmora::CZeloParam record;
  doc.FillCameraRecord(record);
  EXPECT_EQ(record.sensorGain, "2");
  // The WK property set shows it too.
  EXPECT_NE(doc.GetPropertyText().find("REC SensorGain: 2"), std::string::npos) << doc.GetPropertyText();

  pelmora::CZeloParam mine = record;
  mine.sensorGain = "1";
  pelmora::CZeloParam other = mine;
  other.cid = "8";
  other.sensorGain = "0";
  pelmora::CZeloParam older = mine;  // a file without the key
  older.sensorGain.clear();
  hosts.recEntries = {other, mine, older};
  cam().sets.clear();
  EXPECT_EQ(doc.ApplyRecFileEntry("cams.prm"), 1);
  std::vector<std::pair<int, std::string>> gains;
  for (const auto& s : cam().sets)
    if (s.first == id::kRecSensorGain) gains.push_back(s);
  EXPECT_EQ(gains, (std::vector<std::pair<int, std::string>>{{id::kRecSensorGain, "1"}}));

  hosts.recFileReadable = false;
  cam().sets.clear();
  EXPECT_EQ(doc.ApplyRecFileEntry("gone.prm"), 0);
  EXPECT_TRUE(cam().sets.empty());
}

}  // namespace
}  // namespace wk1_test
