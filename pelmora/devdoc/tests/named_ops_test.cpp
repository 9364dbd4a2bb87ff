// The document's named operations that do more than hand over to one interface operation:
// the VOKA Eye test, the custom frame write, the composite drawing and the save-type test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

class NamedDoc : public testing::FakeCamDoc {
 public:
  std::string deviceType = "---";
  int customSizeAnswer = 1;
  bool customMode = false;
  int modeAnswer = 1;
  std::vector<std::string> writes;

  std::string GetDeviceTypeText() override { return deviceType; }
  int SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) override {
    writes.push_back("size " + std::to_string(rate) + " " + std::to_string(width) + "x" +
                     std::to_string(height));
    return customSizeAnswer;
  }
  bool IsCustomFrameSizeMode() override { return customMode; }
  int SetCustomFrameSizeMode(bool on) override {
    writes.push_back(on ? "mode on" : "mode off");
    return modeAnswer;
  }
};

TEST(DevCtlDocNamed, VokaCameraByDeviceType) {
  const struct {
    const char* type;
    bool voka;
  } cases[] = {{"voka", true}, {"VOKA-EYE", true}, {"xVoKa2", true}, {"qv8", false},
               {"vok", false}, {"---", false}, {"", false}};
  for (const auto& c : cases) {
    NamedDoc doc;
    doc.deviceType = c.type;
    EXPECT_EQ(doc.IsVokaCamera(), c.voka) << c.type;
  }
}

TEST(DevCtlDocNamed, CustomFrameSwitchesOnOnlyWhenAskedAndNeeded) {
  {  // asked, off: the size, then the switch; the switch's answer is the result
    NamedDoc doc;
    doc.modeAnswer = 0;
    EXPECT_FALSE(doc.SetCustomFrame(500, 640, 480, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 500 640x480", "mode on"}));
  }
  {  // asked, already on: no second write
    NamedDoc doc;
    doc.customMode = true;
    EXPECT_TRUE(doc.SetCustomFrame(500, 640, 480, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 500 640x480"}));
  }
  {  // not asked
    NamedDoc doc;
    EXPECT_TRUE(doc.SetCustomFrame(60, 320, 240, false));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 60 320x240"}));
  }
  {  // the size refused: nothing switched
    NamedDoc doc;
    doc.customSizeAnswer = 0;
    EXPECT_FALSE(doc.SetCustomFrame(60, 320, 240, true));
    EXPECT_EQ(doc.writes, (std::vector<std::string>{"size 60 320x240"}));
  }
}

// A white composite of 2 x 1 pixels drawn over a black 4 x 4 frame: fitted to the width it
// covers the top two rows, fitted to the height the whole frame (its width clipped).
TEST(DevCtlDocNamed, CompositeFitsWidthOrHeight) {
  for (int fit : {0, 1}) {
    gdi::Bitmap target(gdi::Dib(4, 4, 24));
    gdi::Bitmap composite(gdi::Dib(2, 1, 24));
    composite.dib().setPixel(0, 0, 0xFFFFFF);
    composite.dib().setPixel(1, 0, 0xFFFFFF);
    CDevCtlDoc::DrawComposite(target, composite, fit);
    const int covered = fit == 1 ? 4 : 2;
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(target.dib().pixel(3, y), y < covered ? 0xFFFFFFu : 0u) << "fit " << fit << " row " << y;
  }
  gdi::Bitmap target(gdi::Dib(4, 4, 24));
  gdi::Bitmap empty(gdi::Dib{});
  CDevCtlDoc::DrawComposite(target, empty, 0);  // nothing to draw
  EXPECT_EQ(target.dib().pixel(0, 0), 0u);
}

TEST(DevCtlDocNamed, CameraHeadsOfQvHeadsAndJdUnitModels) {
  const struct {
    const char* type;
    int headKind;
    bool heads;
  } cases[] = {{"qv5", 2, true},  {"QV8", 4, true},     {"qv5", 1, false}, {"qv5", 5, false},
               {"jdu5", 5, true}, {"jhq5 ", 5, true},   {"jd6 ", 5, false}, {"wk1", 3, false},
               {"voka", 2, false}};
  for (const auto& c : cases) {
    NamedDoc doc;
    doc.m_tableEntry.devType = c.type;
    doc.m_tableEntry.headKind = c.headKind;
    EXPECT_EQ(doc.HasCameraHeads(), c.heads) << c.type << " " << c.headKind;
  }
}

TEST(DevCtlDocNamed, GateUnitIsTheTimeUnitShown) {
  NamedDoc doc;
  for (const auto& [unit, text] : {std::pair{0, "ns"}, {1, "us"}, {2, "ms"}, {3, ""}}) {
    doc.SetIIGateUnit(unit);
    EXPECT_EQ(doc.GetTimeUnitText(), text) << unit;
  }
}

TEST(DevCtlDocNamed, SeveralSaveTypesMeansMoreThanOne) {
  NamedDoc doc;
  doc.m_fileFilters.clear();
  EXPECT_FALSE(doc.HasSeveralSaveTypes());
  doc.m_fileFilters.push_back({});
  EXPECT_FALSE(doc.HasSeveralSaveTypes());
  doc.m_fileFilters.push_back({});
  EXPECT_TRUE(doc.HasSeveralSaveTypes());
}

// A camera whose parameters are texts by id; every write is recorded.
class ParamDoc : public testing::FakeCamDoc {
 public:
  std::map<int, std::string> params;
  std::vector<std::string> sent;

  std::string GetParamText(int id) override { return params[id]; }
  int SetParamText(int id, const std::string& text) override {
    sent.push_back(std::to_string(id) + "=" + text);
    return 1;
  }
};

TEST(DevCtlDocNamed, CameraIdIsTheReportedModelOnlineAndTheTableEntryOffline) {
  NamedDoc doc;
  doc.m_tableEntry.devType = "jdu5";
  doc.m_tableEntry.cid = "CID-7";
  doc.deviceType = "  JDU5 ";
  doc.SetConnected(false);
  EXPECT_EQ(doc.GetCameraIdText(), "jdu5");
  doc.SetConnected(true);
  EXPECT_EQ(doc.GetCameraIdText(), "JDU5");
  EXPECT_EQ(doc.GetTableKeyText(), doc.GetCidText());
}

class TriggerDoc : public testing::FakeCamDoc {
 public:
  std::string input, polarity1, polarity2;
  std::string GetTrigIfTypeText() override { return input; }
  std::string GetTrigIfPolarity1Text() override { return polarity1; }
  std::string GetTrigIfPolarity2Text() override { return polarity2; }
};

TEST(DevCtlDocNamed, TriggerInterfaceTextIsTheSettingsTextForm) {
  struct Case {
    const char* input;
    const char* polarity1;
    const char* polarity2;
    const char* text;
  };
  const Case cases[] = {
      {"TRIG1", "POSI", "NEGA", "TRIG1 POSI NEGA"},
      {"BOTH", "NEGA", "NEGA", "BOTH NEGA NEGA"},
      {"---", "---", "---", ""},  // offline placeholders
      {"TRIG3", "POSI", "NEGA", ""},
      {"TRIG2", "POSI", "", ""},
  };
  for (const Case& c : cases) {
    TriggerDoc doc;
    doc.input = c.input;
    doc.polarity1 = c.polarity1;
    doc.polarity2 = c.polarity2;
    EXPECT_EQ(doc.GetTrigIFParamText(), c.text) << c.input << " " << c.polarity1 << " " << c.polarity2;
  }
}

TEST(DevCtlDocNamed, PlayWhiteBalanceIsSentAgainOnlyWithRecordedData) {
  ParamDoc doc;
  doc.SetConnected(true);
  doc.params[CDevCtlDoc::kParamPlayWhiteBalance] = "5600K";
  doc.SetMemoryEmpty(true);
  EXPECT_EQ(doc.ResendPlayWhiteBalance(), 0);
  EXPECT_TRUE(doc.sent.empty());
  doc.SetMemoryEmpty(false);
  EXPECT_EQ(doc.ResendPlayWhiteBalance(), 1);
  EXPECT_EQ(doc.sent, std::vector<std::string>{"3026=5600K"});
}

TEST(DevCtlDocNamed, BlockTriggerTimeIsThatBlocksTime) {
  testing::FakeCamDoc doc;
  doc.blockList.blocks.resize(2);
  doc.blockList.blocks[0].t0Time = AbsTime("26/12/18 01:02:03 4 5 600", 0, 2, 1);
  doc.blockList.blocks[1].t0Time = AbsTime("26/12/18 01:09:03 4 5 600", 0, 2, 1);
  doc.SetConnected(false);
  EXPECT_EQ(doc.GetBlockTriggerTimeText(1), "---");
  doc.SetConnected(true);
  doc.SetMemoryEmpty(true);
  EXPECT_EQ(doc.GetBlockTriggerTimeText(1), "**/**/** **:**:**.******");
  doc.SetMemoryEmpty(false);
  EXPECT_EQ(doc.GetBlockTriggerTimeText(1), "26/12/18 01:09:03.004005600");
  EXPECT_EQ(doc.GetBlockTriggerTimeText(0), "26/12/18 01:02:03.004005600");
  EXPECT_EQ(doc.GetBlockTriggerTimeText(2), "");
}

// A document that keeps the download ranges sent to its camera.
class RangeDoc : public testing::FakeCamDoc {
 public:
  std::vector<std::pair<FramePos, FramePos>> ranges;
  std::vector<size_t> eventsAtSend;  // how many host events had happened at each send
  testing::RecordingHosts* hosts = nullptr;
  int answer = 1;
  int SetCameraDownloadRange(const FramePos& begin, const FramePos& end) override {
    ranges.emplace_back(begin, end);
    if (hosts) eventsAtSend.push_back(hosts->events.size());
    return answer;
  }
  int GetRecordRateNumber() override { return 50; }
};

SceneParam TwoBlockScene(double start, double end) {
  SceneParam scene;
  scene.sceneName = "Gate A";
  scene.recordRate = 100;
  SBIITEM first, second, unrecorded;
  first.blockNo = 1, first.recStart = 0, first.recEnd = 999;
  second.blockNo = 2, second.recStart = 0, second.recEnd = 499;
  unrecorded.blockNo = 3, unrecorded.recStart = 0, unrecorded.recEnd = -1;
  scene.blocks.kind = SBILIST::kMultiTrigger;
  scene.blocks.blocks = {first, second, unrecorded};
  scene.saveRange.start = start;
  scene.saveRange.end = end;
  return scene;
}

TEST(DevCtlDocNamed, CameraRangeFromTheScenesSaveRange) {
  testing::RecordingHosts hosts;
  RangeDoc doc;
  doc.hosts = &hosts;
  doc.SetConnected(false);
  EXPECT_EQ(doc.SetCameraRangeFromScene(TwoBlockScene(0.5, 2.0), true), 0);
  EXPECT_TRUE(doc.ranges.empty());
  EXPECT_TRUE(hosts.events.empty());

  doc.SetConnected(true);
  // From the first to the last recorded block, at the scene's own rate; the open ends are the
  // extreme frames; the camera's answer is the result.
  EXPECT_EQ(doc.SetCameraRangeFromScene(TwoBlockScene(0.5, 2.0), false), 1);
  EXPECT_TRUE(hosts.events.empty());
  doc.answer = 0;
  EXPECT_EQ(doc.SetCameraRangeFromScene(TwoBlockScene(kRangeOpenStart, kRangeOpenEnd), false), 0);
  doc.answer = 1;
  // In the automatic loop's one-shot control the range is zero.
  hosts.oneShotLoop = true;
  EXPECT_EQ(doc.SetCameraRangeFromScene(TwoBlockScene(0.5, 2.0), false), 1);
  EXPECT_EQ(doc.ranges, (std::vector<std::pair<FramePos, FramePos>>{
                            {{1, 50}, {2, 200}}, {{1, INT32_MIN}, {2, INT32_MAX}}, {{1, 0}, {2, 0}}}));

  // With the show flag the state message stands while the range is sent.
  hosts.oneShotLoop = false;
  EXPECT_EQ(doc.SetCameraRangeFromScene(TwoBlockScene(0.5, 2.0), true), 1);
  ASSERT_EQ(hosts.events.size(), 2u);
  EXPECT_EQ(hosts.events[0].rfind("show:", 0), 0u);
  EXPECT_NE(hosts.events[0].find("Gate A"), std::string::npos);
  EXPECT_EQ(hosts.events[1], "close");
  EXPECT_EQ(doc.eventsAtSend.back(), 1u);
}

TEST(DevCtlDocNamed, DownloadConversionStartsFromTheApplicationsDefaults) {
  testing::RecordingHosts hosts;
  hosts.conversionDefaults.outputKind = 11;
  hosts.conversionDefaults.typeRecord.quality = 4200;
  hosts.conversionDefaults.siItems[0] = 1;
  testing::FakeCamDoc doc;
  doc.m_fcParams.aviQuality = 1;
  doc.m_fcParams.cutSwitch = 1;  // a cut-out left from an earlier download
  doc.SetDownloadConversion(FCTypeParam());
  doc.ResetDownloadConversion();
  EXPECT_FALSE(doc.IsDownloadConversionSet());
  EXPECT_EQ(doc.m_fcParams.aviQuality, 4200);
  EXPECT_EQ(doc.m_fcParams.fileType, FileTypeCodeOfKind(11));
  EXPECT_EQ(doc.m_fcParams.siItems[0], 1);
  EXPECT_EQ(doc.m_fcParams.cutSwitch, 0);

  FCTypeParam type;
  type.type = 1;
  type.quality = 9000;
  type.softwareMjpeg = 1;
  type.secondAviFormat = 0;
  doc.SetDownloadConversion(type);
  EXPECT_TRUE(doc.IsDownloadConversionSet());
  EXPECT_EQ(doc.m_fcParams.fileType, FileTypeCodeOfKind(1));
  EXPECT_EQ(doc.m_fcParams.aviQuality, 9000);
  EXPECT_EQ(doc.m_fcParams.aviFourcc, 0x47504A4Du);  // "MJPG"
  EXPECT_EQ(doc.m_fcParams.aviVersion, 1);
  EXPECT_EQ(doc.m_fcParams.siItems[0], 1);  // the superimposition stays the defaults'
}

TEST(DevCtlDocNamed, TheBaseHasNoFormattedTriggerTime) {
  testing::FakeCamDoc doc;
  EXPECT_EQ(doc.GetTriggerTimeFormatted(2), "---");
}

}  // namespace
}  // namespace pelmora
