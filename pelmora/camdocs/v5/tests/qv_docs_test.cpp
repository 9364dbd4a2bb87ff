// The DA-8, DE-5 and QV-2 documents against a scripted camera: the DA-8's W-frame texts and
// writes, the trigger record switch and frame clamp, the frame-size rules by depth and the
// shortest exposure; the DE-5's custom frame-size fallback, frame-size steps and the EST mode
// shared with the other head of the same camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/Qv5Doc.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/camparam/FrameSizeTable.h"

namespace pelmora {
namespace {

using Sets = std::vector<std::pair<int, std::string>>;

// A DA-8 whose recording frame count, depth and exposure range the test chooses.
class TestQv8Doc : public CQV8Doc {
 public:
  int32_t GetRecFrameCount() override { return frames; }
  std::string GetDepthText() override { return depth; }
  bool GetExposureRange(int64_t& shortestNs, int64_t& longestNs) override {
    shortestNs = shortest;
    longestNs = 1000000;
    return shortest > 0;
  }
  int32_t frames = 100;
  std::string depth = "10";
  int64_t shortest = 0;
};

class Qv8Doc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  camdocs_test::ScriptedV5Ctl ctl;
  TestQv8Doc doc;
};

TEST_F(Qv8Doc, WFrameSelectAndTimeTexts) {
  cam().values[CQV8Doc::kWFrameSel] = "1";
  EXPECT_EQ(doc.GetWFrameSelText(), "1st");
  EXPECT_EQ(doc.SetWFrameSel("1st"), 1);  // equal: nothing sent
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetWFrameSel("2nd"), 1);
  ASSERT_EQ(cam().sets.size(), 1u);
  EXPECT_EQ(cam().sets[0], (std::pair<int, std::string>{CQV8Doc::kWFrameSel, "2"}));
  EXPECT_EQ(doc.SetWFrameSel("3rd"), 0);
  const std::pair<const char*, const char*> times[] = {
      {"0", "NORMAL"}, {"14", "200ns"}, {"35", "500ns"}, {"70", "1us"}, {"20", "---"}};
  for (const auto& [value, text] : times) {
    cam().values[CQV8Doc::kWFrameTime] = value;
    EXPECT_EQ(doc.GetWFrameTimeText(), text) << value;
  }
  cam().connected = false;
  EXPECT_EQ(doc.GetWFrameSelText(), "---");
  EXPECT_EQ(doc.SetWFrameSel("2nd"), 0);
}

TEST_F(Qv8Doc, TrecSwitchGoesThroughTheFramesMachineOnly) {
  cam().values[CQV8Doc::kTrecSwitch] = "OFF";
  std::vector<std::string> sent;
  EXPECT_EQ(doc.SetTrecSwitch("ON"), 0);  // no frame
  doc.m_sendTrecSwitch = [&](const std::string& value) {
    sent.push_back(value);
    return 1;
  };
  EXPECT_EQ(doc.SetTrecSwitch("on"), 0);  // only the upper-case texts
  EXPECT_EQ(doc.SetTrecSwitch("OFF"), 1);  // equal: not sent
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(doc.SetTrecSwitch(" ON "), 1);
  EXPECT_EQ(sent, (std::vector<std::string>{"ON"}));
  EXPECT_TRUE(cam().sets.empty());  // never written directly
}

TEST_F(Qv8Doc, TrecFramesAreClampedToTheFreeFrames) {
  cam().values[CQV8Doc::kTrigValueEx] = "0";
  EXPECT_EQ(doc.ClampTrecFrames(1), 2);
  EXPECT_EQ(doc.ClampTrecFrames(150), 100);
  EXPECT_EQ(doc.ClampTrecFrames(50), 50);
  cam().values[CQV8Doc::kTrigValueEx] = "30";
  EXPECT_EQ(doc.ClampTrecFrames(150), 70);
  cam().values[CQV8Doc::kTrigValueEx] = "-1";
  EXPECT_EQ(doc.GetFreeTrigFrames(), 100);
  cam().values[CQV8Doc::kTrecRate] = "2000 150";
  std::string rate, frames;
  EXPECT_EQ(doc.GetTrecRatePair(rate, frames), 1);
  EXPECT_EQ(rate, "2000");
  EXPECT_EQ(frames, "100");
  cam().values[CQV8Doc::kTrecRate] = "2000";
  EXPECT_EQ(doc.GetTrecRatePair(rate, frames), 0);
}

TEST_F(Qv8Doc, FrameSizeTotalByDepth) {
  std::string message;
  doc.depth = "10";
  EXPECT_FALSE(doc.CheckFrameSizeTotal(1000, 100, message));
  EXPECT_NE(message.find("512"), std::string::npos) << message;
  message.clear();
  EXPECT_TRUE(doc.CheckFrameSizeTotal(1024, 100, message));
  doc.depth = "8";
  EXPECT_TRUE(doc.CheckFrameSizeTotal(1000, 128, message));
  doc.depth = "16";
  message.clear();
  EXPECT_FALSE(doc.CheckFrameSizeTotal(1024, 1024, message));
  EXPECT_TRUE(message.empty());
}

// With frame straddling on, both tables are straddling tables at the camera's depth; the strict
// one decides by the straddling rate rule of the sensor, the plain one by the table's straddling
// limits (100 fps and more, at least 640 x 480), so each takes a frame the other refuses.
TEST_F(Qv8Doc, TheStrictFrameSizeTableDecidesByTheStraddlingRateRule) {
  cam().values[CQV8Doc::kWFrame] = "ON";
  const std::unique_ptr<CIFSZDataManeger> strict = doc.GetFszManager(1);
  const std::unique_ptr<CIFSZDataManeger> plain = doc.GetFszManager(0);
  for (CIFSZDataManeger* table : {strict.get(), plain.get()}) {
    ASSERT_NE(dynamic_cast<CIFSZDataManager4PIV*>(table), nullptr);
    EXPECT_EQ(table->GetDepth(), 10);
    table->AddOrUpdate(CIFSZData("1 20000 20000 1024x1024 0 1024 1024 0"), false);
  }
  const struct {
    int32_t rate;
    const char* size;
    bool strict, plain;
  } cases[] = {
      {100, "512x512", true, false},      // smaller than a straddling frame
      {20000, "1024x1024", false, true},  // faster than the sensor straddles at that size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " " + c.size);
    EXPECT_EQ(strict->IsRateUsable(c.rate, c.size), c.strict);
    EXPECT_EQ(strict->IsSizeUsable(c.rate, c.size), c.strict);
    EXPECT_EQ(plain->IsRateUsable(c.rate, c.size) && plain->IsSizeUsable(c.rate, c.size), c.plain);
  }
}

TEST_F(Qv8Doc, MinExposureRoundsToTenthsWithAFloor) {
  doc.shortest = 149;
  EXPECT_DOUBLE_EQ(doc.GetMinExposureMicros(), 0.3);
  doc.shortest = 2049;
  EXPECT_DOUBLE_EQ(doc.GetMinExposureMicros(), 2.0);
  EXPECT_EQ(CQV8Doc::ShutterRateOf("20k"), 20000u);
  EXPECT_EQ(CQV8Doc::ShutterRateOf("CUSTOM"), 0u);
  EXPECT_EQ(CQV8Doc::ShutterRateOf("500"), 500u);
}

// A DA-8 at a rate and size of the test's choosing, normal readout, internal clock; the
// shutter choices are the camera's list.
class ExposureQv8Doc : public CQV8Doc {
 public:
  std::string GetRecRateText() override { return rate; }
  std::string GetFrameSizeText() override { return "1024x1024"; }
  std::string GetEstModeText() override { return "OFF"; }
  bool IsWFrameEffective() override { return false; }
  std::string rate = "50";
};

TEST(Qv8DocExposure, ShutterListWithLongChoicesCapsTheRangeAtTenMilliseconds) {
  camdocs_test::ScriptedV5Ctl ctl;
  ExposureQv8Doc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.m_nNode = 1;
  doc.BindController(nullptr, &ctl);
  auto& cam = *ctl.camera;
  cam.values[1502] = "READY";
  cam.values[2509] = "0";
  cam.values[2510] = "TRUE";
  cam.values[2033] = "-1 1000000 0";  // no custom shutter
  struct Row {
    const char* list;
    bool capped;
    std::vector<std::string> kept;
  };
  // At 50 frames per second the model allows close to 20 ms. A choice of 10 ms or longer in
  // the list (50: 20 ms, 100: 10 ms) limits the range to 10 ms, which drops the 20 ms one.
  const Row rows[] = {
      {"OPEN 50 100 1000 20k", true, {"OPEN", "100", "1000", "20k"}},
      {"OPEN 200 1000 20k", false, {"OPEN", "200", "1000", "20k"}},
  };
  for (const Row& r : rows) {
    cam.values[1027] = r.list;
    int64_t shortest = 0, longest = 0;
    ASSERT_TRUE(doc.GetExposureRange(shortest, longest)) << r.list;
    EXPECT_EQ(shortest, 500) << r.list;
    if (r.capped) EXPECT_EQ(longest, 10000000) << r.list;
    else EXPECT_GT(longest, 10000000) << r.list;
    std::vector<std::string> kept;
    EXPECT_EQ(doc.GetShutterChoices(kept), 1);
    EXPECT_EQ(kept, r.kept) << r.list;
  }
}

TEST(Qv2Doc, FrameSizeSteps) {
  CQV2Doc doc;
  int h = 0, v = 0;
  doc.GetFrameSizeStep(h, v);
  EXPECT_EQ(std::make_pair(h, v), std::make_pair(64, 4));
  doc.GetFrameSizeMultiple(h, v);
  EXPECT_EQ(std::make_pair(h, v), std::make_pair(64, 8));
}

// A DE-5 head with its connection type, identity and frame-size list chosen by the test.
class TestQv5Doc : public CQV5Doc {
 public:
  bool IsQvOnLinkType2() override { return link == 2; }
  bool IsQvOnLinkType3() override { return link == 3; }
  bool IsQvOnLinkType4() override { return link == 4; }
  std::string GetModelCodeText() override { return model; }
  std::string GetCidText() override { return cid; }
  std::string GetFrameSizeListText() override { return sizes; }
  int link = 2;
  std::string model = "DE5";
  std::string cid = "12";
  std::string sizes = "2000 x 640x480,1000 x 1280x1024";
};

class Qv5Doc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    ctl.camera->values[1502] = "READY";
  }
  void TearDown() override { CurrentZeloV5DocHosts() = ZeloV5DocHosts{}; }
  camdocs_test::ScriptedV5Ctl ctl;
  TestQv5Doc doc;
};

TEST_F(Qv5Doc, EmptyCustomFrameSizeFallsBackToTheList) {
  int32_t rate = -1, width = -1, height = -1;
  ctl.camera->values[2054] = "";
  EXPECT_FALSE(doc.GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 2000);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  ctl.camera->values[2054] = "3000 1 512x256 0 0 0 0";
  EXPECT_TRUE(doc.GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 3000);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 256);
}

TEST_F(Qv5Doc, FrameSizeStepsAndSplitDisplayByConnectionType) {
  struct Row {
    int link;
    int h, v;
    bool split;
  };
  for (const Row& r : {Row{2, 32, 16, true}, Row{3, 4, 16, true}, Row{4, 64, 32, true}, Row{1, 4, 16, false}}) {
    doc.link = r.link;
    int h = 0, v = 0;
    doc.GetFrameSizeStep(h, v);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(r.h, r.v)) << r.link;
    EXPECT_EQ(doc.IsSplitDisplayCamera(), r.split) << r.link;
  }
  EXPECT_EQ(doc.GetDocumentKind(), 5);
  EXPECT_EQ(doc.GetContextMenuIndex(), 5) << "the \"DE-5Camera\" sub-menu";
}

TEST_F(Qv5Doc, EstModeIsCopiedToTheOtherHeadOfTheSameCamera) {
  TestQv5Doc otherHead;
  otherHead.m_nNode = 2;
  TestQv5Doc otherCamera;
  otherCamera.m_nNode = 3;
  otherCamera.cid = "13";
  std::vector<std::pair<CZeloV5Doc*, platform::window::WPARAM>> refreshed;
  ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  hosts.cameraDocuments = [&](std::vector<CDevCtlDoc*>& out) { out = {&doc, &otherHead, &otherCamera}; };
  hosts.sendFrameMessage = [&](CZeloV5Doc& target, platform::window::UINT message,
                               platform::window::WPARAM wParam, platform::window::LPARAM) {
    EXPECT_EQ(message, platform::window::WM_APP + 4);
    refreshed.emplace_back(&target, wParam);
  };
  doc.RememberEstMode("EST2");
  EXPECT_EQ(doc.m_strLastEstMode, "EST2");
  EXPECT_EQ(otherHead.m_strLastEstMode, "EST2");
  EXPECT_NE(otherCamera.m_strLastEstMode, "EST2");
  ASSERT_EQ(refreshed.size(), 1u);
  EXPECT_EQ(refreshed[0].first, &otherHead);
  EXPECT_EQ(refreshed[0].second, 2u);
}

}  // namespace
}  // namespace pelmora
