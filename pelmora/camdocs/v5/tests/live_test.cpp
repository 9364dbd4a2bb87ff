// The QV document's live images: switching them, waiting for the live image of an exact
// recorded position, the position change shown through it, the live-image geometry and the
// label box.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <list>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/LiveGeometry.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using camdocs_test::ScriptedV5Ctl;
using Sets = std::vector<std::pair<int, std::string>>;

// The live information of a recorded frame shown live.
std::string RecordedFrameInfo(int block, int frame) {
  return "1," + std::to_string(block) + "," + std::to_string(frame) +
         ",00:00:01,640,480,0,0,65536,65536,-1,-1,x,READY,1";
}

class LiveDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";
    ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
    hosts.options = [this] { return options; };
    options.liveTimeoutMs = 300;
    // The camera shows the frame of its current position (P_CURFN "block frame").
    cam().onLiveStart = [this] {
      int block = 0, frame = 0;
      std::sscanf(cam().values[3001].c_str(), "%d %d", &block, &frame);
      doc.OnLiveInformation(RecordedFrameInfo(block, frame + frameOffset));
    };
    cam().sets.clear();
  }
  void TearDown() override { CurrentZeloV5DocHosts() = ZeloV5DocHosts{}; }
  // The camera shows each position it is sent at once, while the position is still being sent.
  void ShowPositionsAtOnce() {
    cam().afterSet = [this](int id, const std::string& text) {
      int block = 0, frame = 0;
      if (id == 3001 && std::sscanf(text.c_str(), "%d %d", &block, &frame) == 2)
        doc.OnLiveInformation(RecordedFrameInfo(block, frame));
    };
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  ZeloV5DocOptions options;
  int frameOffset = 0;
  platform::window::MessageBoxScript boxes;
};

TEST_F(LiveDoc, SensorLiveIsSwitchedOnlyWhenItDiffersAndTheOptionAllows) {
  options.liveDisplay = false;
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(cam().liveStarts, 0);
  options.liveDisplay = true;
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(cam().liveStarts, 1);
  EXPECT_EQ(doc.SetLiveImage(true), 1);  // already on
  EXPECT_EQ(cam().liveStarts, 1);
  cam().values[1502] = "SAVE";  // no live image in this state: nothing to do
  EXPECT_EQ(doc.SetLiveImage(false), 1);
  EXPECT_TRUE(cam().live);
  cam().values[1502] = "READY";
  EXPECT_EQ(doc.SetLiveImage(false), 1);
  EXPECT_FALSE(cam().live);
}

TEST_F(LiveDoc, LiveAtPositionWaitsForThatExactFrame) {
  EXPECT_EQ(doc.LiveAtPosition({2, 40}, true), 1);
  EXPECT_EQ(cam().sets, (Sets{{3001, "2 40"}}));
  EXPECT_EQ(doc.GetLivePosition(), (FramePos{2, 40}));
  // Shown already: the live image is only asserted again, nothing is sent.
  cam().sets.clear();
  EXPECT_EQ(doc.LiveAtPosition({2, 40}, true), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(cam().liveStarts, 2);
  // The camera shows another frame: the wait ends after the live time-out with 0, and the
  // document keeps its position.
  const FramePos before = doc.GetCurrentPos();
  frameOffset = 1;
  EXPECT_EQ(doc.LiveAtPosition({3, 7}, true), 0);
  EXPECT_EQ(doc.GetLivePosition(), (FramePos{3, 8}));
  EXPECT_EQ(doc.GetCurrentPos(), before);
  options.liveDisplay = false;
  EXPECT_EQ(doc.LiveAtPosition({3, 7}, true), 0);
  // A refused start ends the wait noted for that frame: the next one for it is a new wait.
  options.liveDisplay = true;
  doc.m_strLiveInfo.clear();  // no recorded frame on show
  cam().refuseLive = true;
  EXPECT_EQ(doc.LiveAtPosition({4, 9}, true), 0);
  EXPECT_EQ(doc.GetCurrentPos(), before);
  EXPECT_TRUE(ctl.RegisterFrameWait(1, 4, 9, options.liveTimeoutMs));
}

// A camera whose recorded-frame live image runs shows a new position at once, while the
// position is still being sent: that picture is the frame asked for, not one to wait for in vain.
TEST_F(LiveDoc, AFrameShownWhileThePositionIsSentIsSeen) {
  cam().onLiveStart = nullptr;
  ShowPositionsAtOnce();
  EXPECT_EQ(doc.LiveAtPosition({2, 40}, true), 1);
  EXPECT_EQ(doc.GetLivePosition(), (FramePos{2, 40}));
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{2, 40}));
}

// A camera of several heads streams every head's pictures once one head's recorded-frame live
// image runs, and refuses another head's start meanwhile: while this head's runs, the frame it
// moves to is still awaited and seen, and a frame on show stays shown.
TEST_F(LiveDoc, ARefusedStartWhileTheRecordedLiveRunsStillShowsTheFrame) {
  ASSERT_EQ(doc.LiveAtPosition({2, 40}, true), 1);
  cam().refuseLive = true;
  ShowPositionsAtOnce();
  EXPECT_EQ(doc.LiveAtPosition({2, 41}, true), 1);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{2, 41}));
  EXPECT_EQ(doc.LiveAtPosition({2, 41}, true), 1);
  // The pictures stop: the wait runs out and the document stays where it was.
  cam().afterSet = nullptr;
  EXPECT_EQ(doc.LiveAtPosition({2, 42}, true), 0);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{2, 41}));
}

// A recorded frame counts as shown only when the camera's live image shows it; the camera is
// moved to it either way.
TEST_F(LiveDoc, ARecordedFrameIsShownOnlyWhenItsPictureCame) {
  doc.SetStateText("READY");
  const std::function<void()> shows = cam().onLiveStart;
  const struct {
    const char* camera;
    std::function<void()> onLiveStart;
    int shown;
  } cases[] = {
      {"shows the frame", shows, 1},
      {"shows the frame after it", [&] { frameOffset = 1; shows(); }, 0},
      {"sends no picture", nullptr, 0},
  };
  int frame = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.camera);
    frameOffset = 0;
    cam().onLiveStart = c.onLiveStart;
    cam().sets.clear();
    frame += 5;  // never the frame the live image showed last
    EXPECT_EQ(doc.ShowRecordedFrame({1, frame}), c.shown);
    ASSERT_FALSE(cam().sets.empty());
    EXPECT_EQ(cam().sets.front(), (std::pair<int, std::string>{3001, "1 " + std::to_string(frame)}));
  }
}

TEST_F(LiveDoc, TheMainFrameMarksEveryRecordedFrameLiveStartWhileItIsWritten) {
  bool running = false;
  std::vector<bool> marks, duringWrite;
  CurrentZeloV5DocHosts().liveStartRunning = [&](bool on) {
    running = on;
    marks.push_back(on);
  };
  const auto shows = cam().onLiveStart;
  cam().onLiveStart = [&] {
    duringWrite.push_back(running);
    shows();
  };
  EXPECT_EQ(doc.LiveAtPosition({2, 40}, true), 1);
  EXPECT_EQ(doc.SetPkvdLive(false, false), 1);
  EXPECT_EQ(doc.SetPkvdLive(true, true), 1);
  EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_EQ(duringWrite, (std::vector<bool>{true, true}));
  EXPECT_FALSE(running);
}

TEST_F(LiveDoc, PositionChangeShowsTheLiveFrameAndPostsANewerRequest) {
  std::vector<std::pair<int, int>> posted;
  CurrentZeloV5DocHosts().postMainWindow = [&](platform::window::UINT m,
                                               platform::window::WPARAM w,
                                               platform::window::LPARAM l) {
    if (m == CZeloV5Doc::kMsgPositionRequest) posted.emplace_back(static_cast<int>(w), static_cast<int>(l));
  };
  EXPECT_EQ(doc.SetCurrentPos({1, 5}), 1);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{1, 5}));
  EXPECT_TRUE(cam().live);  // kept on while live display is on
  // A request that arrives while the first one waits runs after it.
  bool nested = false;
  cam().onLiveStart = [&] {
    if (!nested) {
      nested = true;
      EXPECT_EQ(doc.SetCurrentPos({1, 9}), 0);
    }
    doc.OnLiveInformation(RecordedFrameInfo(1, 6));
  };
  EXPECT_EQ(doc.SetCurrentPos({1, 6}), 1);
  EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{1, 9}}));
  // Without live display the position only goes to the camera.
  options.liveDisplay = false;
  cam().sets.clear();
  EXPECT_EQ(doc.ShowPositionLive({1, 3}, false), 1);
  EXPECT_EQ(cam().sets, (Sets{{3001, "1 3"}}));
  // Not ready: nothing is shown through the camera.
  cam().values[1502] = "VIEW";
  EXPECT_EQ(doc.ShowPositionLive({1, 2}, true), 0);
}

TEST_F(LiveDoc, ADocumentShowingNoImageSwitchesNoLiveImageOn) {
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(cam().liveStarts, 1);
  doc.SetViewDisplay(false);
  doc.SetSecondDisplay(false);
  EXPECT_FALSE(doc.CanShowLive());
  // Switching off still reaches the camera; switching on is left undone without failing.
  EXPECT_EQ(doc.SetLiveImage(false), 1);
  EXPECT_FALSE(cam().live);
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(doc.SetPkvdLive(true, true, 1), 1);
  EXPECT_EQ(cam().liveStarts, 1);
  EXPECT_FALSE(cam().live);
  const FramePos before = doc.GetCurrentPos();
  EXPECT_EQ(doc.ShowPositionInBar({1, 4}), 0);
  EXPECT_EQ(doc.GetCurrentPos(), before);
  options.recordedFrameLive = false;  // refused before anything else
  EXPECT_EQ(doc.SetPkvdLive(true, true, 1), 0);
  options.recordedFrameLive = true;

  // Either flag shows the image. While the document's own view shows none, a position change
  // switches the recorded frame's live image off again once the frame was shown.
  doc.SetSecondDisplay(true);
  EXPECT_TRUE(doc.CanShowLive());
  EXPECT_EQ(doc.ShowPositionInBar({1, 4}), 1);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{1, 4}));
  EXPECT_EQ(doc.SetCurrentPos({1, 5}), 1);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{1, 5}));
  EXPECT_FALSE(cam().live);
  // A frame that never comes stays a failure although switching the live image off went
  // through: the document shows the frame the camera does show, not the one asked for.
  frameOffset = 1;
  EXPECT_EQ(doc.SetCurrentPos({1, 7}), 0);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{1, 8}));
  EXPECT_FALSE(cam().live);
  EXPECT_EQ(doc.ShowPositionLiveOnce({1, 9}), 0);
}

// Black balance running on the camera (G_BB "BUSY") keeps both live images off until it ends.
TEST_F(LiveDoc, NoLiveImageIsSwitchedOnWhileBlackBalanceRuns) {
  cam().values[1090] = "BUSY";
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(doc.SetPkvdLive(true, true, 1), 1);
  EXPECT_EQ(cam().liveStarts, 0);
  EXPECT_FALSE(cam().live);
  cam().values[1090] = "VALID";
  EXPECT_EQ(doc.SetLiveImage(true), 1);
  EXPECT_EQ(cam().liveStarts, 1);
}

TEST_F(LiveDoc, APositionShownOnceLeavesTheLiveImageOffAndRefreshesTheBar) {
  std::vector<FramePos> slider;
  int activeRefreshes = 0;
  std::vector<CZeloV5Doc*> refreshed;
  ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  hosts.showSliderPosition = [&](const FramePos& pos) { slider.push_back(pos); };
  hosts.refreshActiveCameraEntry = [&] { ++activeRefreshes; };
  hosts.refreshCameraEntry = [&](CZeloV5Doc& d) { refreshed.push_back(&d); };
  EXPECT_EQ(doc.SetCurrentPos({1, 5}), 1);
  EXPECT_EQ(slider, (std::vector<FramePos>{{1, 5}}));
  EXPECT_EQ(activeRefreshes, 1);
  EXPECT_TRUE(cam().live);

  // While it runs neither the bar's position nor a second one-time showing is taken.
  std::vector<int> during;
  const auto shows = cam().onLiveStart;
  cam().onLiveStart = [&] {
    during.push_back(doc.ShowPositionInBar({9, 9}));
    during.push_back(doc.ShowPositionLiveOnce({9, 9}));
    shows();
  };
  EXPECT_EQ(doc.ShowPositionLiveOnce({2, 40}), 1);
  EXPECT_EQ(doc.GetLivePosition(), (FramePos{2, 40}));
  EXPECT_FALSE(cam().live);
  EXPECT_EQ(during, (std::vector<int>{0, 0}));
  EXPECT_EQ(refreshed, (std::vector<CZeloV5Doc*>{&doc}));
  EXPECT_EQ(slider.size(), 1u);
  // A frame that never comes stays a failure though the live image goes off again.
  cam().onLiveStart = shows;
  frameOffset = 1;
  EXPECT_EQ(doc.ShowPositionLiveOnce({2, 50}), 0);
  EXPECT_FALSE(cam().live);
  frameOffset = 0;
  refreshed.clear();
  cam().connected = false;
  EXPECT_EQ(doc.ShowPositionLiveOnce({2, 41}), 0);
  EXPECT_TRUE(refreshed.empty());
}

TEST_F(LiveDoc, WaitLiveFramesGivesUpOnAMissedFrame) {
  EXPECT_FALSE(doc.WaitLiveFrames(100, 1));
  EXPECT_EQ(doc.m_bIdle, 1);
  // A refused start of the recorded-frame live image ends the wait it had noted: a later wait
  // for live images still waits and misses.
  cam().refuseLive = true;
  EXPECT_EQ(doc.SetPkvdLive(true, true, 1), 0);
  EXPECT_FALSE(doc.WaitLiveFrames(100, 1));
  cam().refuseLive = false;
  cam().values[1058] = "PAL";
  doc.m_strLiveInfo = "1,0,0,x,1280,1024,0,0,30720,30720,-1,-1";
  EXPECT_FALSE(doc.WaitLiveScale(300));  // no live image arrives
}

// The auto-exposure area dialog, as the camera windows' factory makes it.
class FakeAeAreaDialog : public IAeAreaDialog {
 public:
  explicit FakeAeAreaDialog(std::vector<std::string>& log) : log_(log) {}
  ~FakeAeAreaDialog() override { log_.push_back("deleted"); }
  void Show() override { log_.push_back("show"); }
  void Hide() override { log_.push_back("hide"); }
  void Reload() override { log_.push_back("reload"); }
  void SetValue(int value) override { log_.push_back("value " + std::to_string(value)); }
  bool HasWindow() const override { return window; }
  void DestroyWindow() override {
    window = false;
    log_.push_back("destroy");
  }
  bool window = true;

 private:
  std::vector<std::string>& log_;
};

TEST_F(LiveDoc, AeAreaDialogIsMadeOnceAndGoesWithTheDocument) {
  std::vector<std::string> log;
  int made = 0;
  CurrentZeloV5DocHosts().createAeAreaDialog = [&](CZeloV5Doc&) {
    ++made;
    return std::unique_ptr<IAeAreaDialog>(std::make_unique<FakeAeAreaDialog>(log));
  };
  {
    CZeloV5Doc own;
    own.HideAEAreaDialog();  // nothing to hide yet
    own.ShowAEAreaDialog();
    EXPECT_EQ(own.m_bAeAreaDlgShown, 1);
    own.HideAEAreaDialog();
    own.ShowAEAreaDialog();
    own.SetAEAreaDialogValue(3);
    own.UpdateAEAreaDialog();
    EXPECT_EQ(made, 1);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"show", "hide", "show", "value 3", "reload", "destroy",
                                           "deleted"}));
}

TEST(LiveGeometry, SensorFrameAndPhotoAreaInTheLiveImage) {
  // A 640 x 480 frame centred in a 1280 x 1024 sensor at half scale.
  const LiveFrameGeometry live =
      ReadLiveFrameGeometry("1,0,0,t,1280,1024,0,0,32768,32768,-1,-1");
  PixelRect r;
  ASSERT_TRUE(SensorFrameRect(live, 640, 480, 640, 512, {}, r));
  EXPECT_EQ(r, (PixelRect{160, 136, 479, 375}));
  ASSERT_TRUE(SensorFrameRect(live, 640, 480, 640, 512, {180, false, false}, r));
  EXPECT_EQ(r, (PixelRect{160, 136, 479, 375}));
  ASSERT_TRUE(SensorFrameRect(live, 640, 480, 640, 512, {0, true, false}, r));
  EXPECT_EQ(r, (PixelRect{160, 136, 479, 375}));
  for (const char* text : {"", "1,0,0,t,1280", "1,0,0,t,1280,1024,-1,0,32768,32768",
                           "1,0,0,t,1280,1024,0,0,0,32768"})
    EXPECT_FALSE(SensorFrameRect(ReadLiveFrameGeometry(text), 640, 480, 640, 512, {}, r)) << text;

  // Without a centre mark the origin is the frame centre: a 100 x 50 area there at scale 1.
  const LiveFrameGeometry full = ReadLiveFrameGeometry("1,0,0,t,640,480,0,0,65536,65536,-1,-1");
  ASSERT_TRUE(PhotoAreaRect(full, "0 0 100 50", 640, 480, {}, false, r));
  EXPECT_EQ(r, (PixelRect{320, 190, 419, 239}));
  ASSERT_TRUE(PhotoAreaRect(full, "10 20 100 50", 640, 480, {}, false, r));
  EXPECT_EQ(r, (PixelRect{330, 170, 429, 219}));
  EXPECT_FALSE(PhotoAreaRect(full, "0 0 100", 640, 480, {}, false, r));
  EXPECT_FALSE(PhotoAreaRect(full, "0 0 0 50", 640, 480, {}, false, r));
  FramePos pos;
  EXPECT_FALSE(ReadLivePosition("1", pos));
  EXPECT_TRUE(ReadLivePosition(RecordedFrameInfo(3, 77), pos));
  EXPECT_EQ(pos, (FramePos{3, 77}));
}

TEST(MeasurePoints, GoToThePointListOfTheCurrentFrame) {
  platform::window::MessageBoxScript boxes;
  CZeloV5Doc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  int selected = -1;
  std::list<CPointData> points;
  // No measurement runs: no point list takes the point.
  doc.AddMeasurePoint(10, 20, 0x00302010);
  EXPECT_FALSE(doc.GetMeasurePoints(selected, points));
  EXPECT_TRUE(points.empty());

  const FramePos at{0, 0};
  ASSERT_TRUE(doc.StartMeasurement(&at));
  doc.SetOriginX(5.0);
  doc.SetOriginY(6.0);
  doc.AddMeasurePoint(10, 20, 0x00302010);
  points.push_back(CPointData());  // what the list held before is not kept
  ASSERT_TRUE(doc.GetMeasurePoints(selected, points));
  const auto placed = std::find_if(points.begin(), points.end(), [](const CPointData& p) {
    return p.GetStatus() == CPointData::kValid;
  });
  ASSERT_NE(placed, points.end());
  EXPECT_EQ(std::count_if(points.begin(), points.end(),
                          [](const CPointData& p) { return p.GetStatus() == CPointData::kValid; }),
            1);
  EXPECT_EQ(placed, points.begin());  // the first row: none was selected
  EXPECT_EQ(placed->GetX(), 10.0);
  EXPECT_EQ(placed->GetY(), 20.0);
  EXPECT_EQ(placed->GetX0(), 5.0);
  EXPECT_EQ(placed->GetY0(), 6.0);
  int red = -1, green = -1, blue = -1;
  placed->GetColor(red, green, blue);
  EXPECT_EQ(red, 0x10);
  EXPECT_EQ(green, 0x20);
  EXPECT_EQ(blue, 0x30);
}

TEST(LabelBox, NarrowedToTheRoomThereIs) {
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  CZeloV5Doc doc;
  doc.m_strVideoMag = "x2";
  platform::gdi::DC dc(image);
  const PixelRect box = doc.DrawLabelBox(dc, 0, 0, 20, 40);
  EXPECT_EQ(box, (PixelRect{0, 0, 21, 30}));
  EXPECT_EQ(doc.DrawLabelBox(dc, 0, 35, 90, 90), (PixelRect{0, 35, 64, 65}));
  dc.Flush();
  EXPECT_EQ(image.pixel(20, 2) & 0xFFFFFF, 0x000000u);  // the box's background
  EXPECT_EQ(image.pixel(21, 2) & 0xFFFFFF, 0xFFFFFFu);  // beyond it
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    image.save(QString::fromStdString(std::string(out) + "/label-box.png"));
  }
}

}  // namespace
}  // namespace pelmora
