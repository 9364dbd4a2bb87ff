// Setting items: labels, the texts the base forms itself, the writes it wraps, offline writes
// checked against the item lists, and the memory-partition texts.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

namespace pelmora {
namespace {

using testing::RecordingHosts;

class ItemDoc : public testing::FakeCamDoc {
 public:
  std::vector<std::string> rates = {"500", "1000"};
  std::vector<std::string> partitions = {"16GBx1", "8GBx2", "4GBx4"};
  std::vector<std::string>* events = nullptr;
  int segmentCount = 0;

  int GetRecRateChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), rates.begin(), rates.end());
    return static_cast<int>(rates.size());
  }
  int GetMemoryPartitionChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), partitions.begin(), partitions.end());
    return static_cast<int>(partitions.size());
  }
  int SetSegmentCount(int count) override {
    segmentCount = count;
    return 1;
  }
  int SetWhiteBalanceText(const std::string& text) override {
    if (events) events->push_back("write:" + text);
    return 1;
  }
  std::vector<std::string> writes;  // "Setter(arguments)" of the writes below
  int SelectSegmentText(const std::string& text, bool withProgress) override {
    writes.push_back("SelectSegmentText(" + text + (withProgress ? ",1)" : ",0)"));
    return 1;
  }
  int GetAutoExposureLevelChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), {"LOW", "MID", "HIGH"});
    return 3;
  }
  int GetAutoExposureAreaChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), {"FULL", "CENTER"});
    return 2;
  }
  std::string aeText;  // the camera's auto-exposure setting
  std::string GetRecAutoExposureText() override { return aeText; }
  int SetAutoExposureText(const CAESettingParam& setting) override {
    writes.push_back("SetAutoExposureText(level " + setting.level + ", area " + setting.area + ")");
    aeText = setting.Format();
    return 1;
  }
  bool SupportsEstLineSelection() override { return true; }
  int SetEstSync(const std::string& text) override {
    writes.push_back("SetEstSync(" + text + ")");
    return 1;
  }
};

TEST(DevCtlDocItems, Labels) {
  ItemDoc doc;
  EXPECT_EQ(doc.GetItemLabel(2), "Frame Rate");
  EXPECT_EQ(doc.GetItemLabel(3), "Frame Rate");
  EXPECT_EQ(doc.GetItemLabel(17), "White Balance");
  EXPECT_EQ(doc.GetItemLabel(25), "");
  EXPECT_EQ(doc.GetItemLabel(200), "");
}

TEST(DevCtlDocItems, TextsTheBaseForms) {
  RecordingHosts hosts;
  ItemDoc doc;
  EXPECT_EQ(doc.GetItemText(25), "100pps");
  EXPECT_EQ(doc.GetItemText(31), "OFF");
  EXPECT_EQ(doc.GetItemText(37), "Unsaved");
  EXPECT_EQ(doc.SetItemText(37, "Saved"), 1);
  EXPECT_EQ(doc.GetItemText(37), "Saved");
  EXPECT_EQ(doc.GetItemText(48), "");  // no operation for the item
  EXPECT_EQ(doc.SetItemText(48, "x"), 0);
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetItemList(48, list), 0);
  EXPECT_EQ(doc.GetItemList(2, list), 1);
  EXPECT_EQ(list, doc.rates);
}

TEST(DevCtlDocItems, WhiteBalanceSetShowsTheMessageAroundTheWrite) {
  RecordingHosts hosts;
  ItemDoc doc;
  doc.events = &hosts.events;
  EXPECT_EQ(doc.SetItemText(8, "SET"), 1);
  EXPECT_EQ(hosts.events, (std::vector<std::string>{"show:calicurating white balanse...",
                                                    "write:SET", "close"}));
  hosts.events.clear();
  doc.SetItemText(8, "AUTO");
  EXPECT_EQ(hosts.events, std::vector<std::string>{"write:AUTO"});
}

TEST(DevCtlDocItems, WritesTheBaseWrapsPassTheirArguments) {
  RecordingHosts hosts;
  ItemDoc doc;
  EXPECT_EQ(doc.SetItemText(29, "2"), 1);  // a chosen segment changes at once, with progress
  EXPECT_EQ(doc.writes, std::vector<std::string>{"SelectSegmentText(2,1)"});
  // The synchronisation caption of high accuracy selects the clock source (the caption reads
  // "A-EST" back only with "CLK"); the others the line.
  doc.writes.clear();
  doc.SetItemText(86, "A-EST Sync(High accuracy)");
  doc.SetItemText(86, "Internal Sync");
  doc.SetItemText(86, "EST Sync");
  EXPECT_EQ(doc.writes, (std::vector<std::string>{"SetEstSync(CLK)", "SetEstSync(LINE)", "SetEstSync(LINE)"}));
}

// A connected camera whose rotation parameters take writes (those listed in `refused` fail).
class RotationDoc : public testing::FakeCamDoc {
 public:
  std::map<int, std::string> params;
  std::vector<std::string> written;
  std::set<int> refused;
  RotationDoc() {
    SetConnected(true);
    SetMemoryEmpty(false);
    SetStateText("READY");
  }
  std::string GetParamText(int id) override { return params[id]; }
  int SetParamText(int id, const std::string& text) override {
    written.push_back(std::to_string(id) + ":" + text);
    if (refused.count(id)) return 0;
    params[id] = text;
    return 1;
  }
};

TEST(DevCtlDocItems, RotationItemKeepsTheCamerasAngleWithOneFlip) {
  RecordingHosts hosts;
  RotationDoc doc;
  doc.flipTopBottom = 1;  // one flip: the image shows a quarter turn the other way round
  EXPECT_EQ(doc.SetItemText(56, "90"), 1);
  EXPECT_EQ(doc.written, (std::vector<std::string>{"2072:90 V", "3072:90 V"}));
  EXPECT_EQ(doc.m_nRotation, 270);
  EXPECT_EQ(doc.rotationAngle, 90);
  // Both flips: the camera keeps its angle of 90, the image turns back to 90.
  doc.written.clear();
  EXPECT_EQ(doc.SetItemText(57, "All"), 1);
  EXPECT_EQ(doc.written, (std::vector<std::string>{"2072:90 B", "3072:90 B"}));
  EXPECT_EQ(doc.m_nRotation, 90);
  EXPECT_EQ(doc.GetItemText(56), "90 ");  // the angle and its unit text
  // A refused recording side is not hidden by the play side's success.
  doc.refused = {2072};
  EXPECT_EQ(doc.SetItemText(56, "180"), 0);
}

TEST(DevCtlDocItems, OfflineWritesAreCheckedAgainstTheLists) {
  ItemDoc doc;
  std::string text;
  EXPECT_EQ(doc.SetItemTextOffline(2, " 1000 "), 1);
  ASSERT_TRUE(doc.m_recParam.GetItem(12, text));
  EXPECT_EQ(text, "1000");
  EXPECT_EQ(doc.SetItemTextOffline(2, "250"), 0);  // not offered: unchanged
  ASSERT_TRUE(doc.m_recParam.GetItem(12, text));
  EXPECT_EQ(text, "1000");
  EXPECT_EQ(doc.SetItemTextOffline(2, "1000 fps"), 0);
  EXPECT_EQ(doc.SetItemTextOffline(2, "1000"), 1);
  doc.rates.clear();  // no list: the item is emptied
  EXPECT_EQ(doc.SetItemTextOffline(2, "1000"), 0);
  EXPECT_FALSE(doc.m_recParam.GetItem(12, text));
  EXPECT_EQ(doc.SetItemTextOffline(13, "a comment"), 1);
  EXPECT_EQ(doc.SetItemTextOffline(18, "ON"), 0);
  EXPECT_EQ(doc.SetItemTextOffline(67, "5"), 1);
  // An auto-exposure level must be a level, an area an area.
  const struct {
    int item;
    const char* text;
    int result;
  } exposure[] = {{63, "HIGH", 1}, {63, "CENTER", 0}, {65, "CENTER", 1}, {65, "HIGH", 0}};
  for (const auto& e : exposure) {
    doc.writes.clear();
    EXPECT_EQ(doc.SetItemTextOffline(e.item, e.text), e.result) << e.item << " " << e.text;
    EXPECT_EQ(doc.writes.size(), static_cast<size_t>(e.result)) << e.item << " " << e.text;
  }
}

// The auto-exposure item shows "OFF" or the level in force, and choosing one of those switches
// auto exposure: "OFF" off (keeping the level), a level on at that level. What the item shows,
// written back, changes nothing; a camera without auto exposure (no area) is left alone.
TEST(DevCtlDocItems, AutoExposureLevelItemSwitchesAutoExposure) {
  ItemDoc doc;
  const struct {
    const char* camera;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"ON FULL LOW", "OFF", "OFF FULL LOW"},       {"OFF FULL LOW", "HIGH", "ON FULL HIGH"},
      {"ON CENTER LOW", "NORMAL", "ON CENTER NORMAL"}, {"OFF FULL LOW 5", "LOW", "ON FULL LOW 5"},
      {"OFF FULL LOW", "OFF", "OFF FULL LOW"},       {"", "HIGH", "OFF "},
  };
  for (const auto& c : cases) {
    doc.aeText = c.camera;
    EXPECT_EQ(doc.SetItemText(63, c.chosen), 1) << c.camera << " / " << c.chosen;
    EXPECT_EQ(doc.aeText, c.written) << c.camera << " / " << c.chosen;
    if (*c.camera == '\0') continue;
    EXPECT_EQ(doc.GetItemText(63), c.chosen) << c.camera;
    const std::string before = doc.aeText;
    doc.SetItemText(63, doc.GetItemText(63));
    EXPECT_EQ(doc.aeText, before);
  }
}

TEST(DevCtlDocItems, MemoryPartitionTexts) {
  RecordingHosts hosts;
  ItemDoc doc;
  const struct {
    const char* text;
    int count;
  } counts[] = {{"8GBx4", 4}, {"x2", 2}, {"8GB", -1}, {"1x2x3", 3}};
  for (const auto& c : counts) EXPECT_EQ(CDevCtlDoc::ParseCountAfterX(c.text), c.count) << c.text;
  EXPECT_EQ(doc.FindMemoryPartitionText(2), "8GBx2");
  EXPECT_EQ(doc.FindMemoryPartitionText(3), "");
  EXPECT_EQ(doc.SelectMemoryPartitionText("16GB"), 0);  // no "x"
  EXPECT_EQ(doc.SelectMemoryPartitionText("x4"), 0);    // "x" first
  EXPECT_EQ(doc.SelectMemoryPartitionText("2GBx8"), 0);  // no choice holds it
  EXPECT_EQ(doc.segmentCount, 0);
  EXPECT_EQ(doc.SelectMemoryPartitionText("4GBx4"), 1);
  EXPECT_EQ(doc.segmentCount, 4);
}

TEST(DevCtlDocItems, PlayRatesAndGridForwarders) {
  RecordingHosts hosts;
  ItemDoc doc;
  std::vector<std::string> rates;
  EXPECT_EQ(doc.GetPlayRateChoices(rates), 1);
  ASSERT_EQ(rates.size(), 24u);
  EXPECT_EQ(rates.front(), "-1920/1");
  EXPECT_EQ(rates[12], "1/1");
  EXPECT_EQ(rates.back(), "1920/1");

  std::string value;
  doc.GetGridValue(value, 37);
  EXPECT_EQ(value, "Unsaved");
  EXPECT_EQ(doc.SetGridValueOffline(2, "500"), 1);
  std::string error;
  EXPECT_EQ(doc.GetParamErrorText(34, error), 0);
  EXPECT_EQ(error, "refused");
}

TEST(DevCtlDocItems, ParamErrorWithoutABarIsNoError) {
  ItemDoc doc;
  std::string error = "old";
  EXPECT_EQ(doc.GetParamErrorText(34, error), 1);
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace pelmora
