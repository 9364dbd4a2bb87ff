// The JD document's live switches, the live burst, the camera position by recording kind and
// the packed play rate, against a scripted V3 control. Live images are the control bar's
// signals of the live rendezvous (1021), sent here from a timer while the document waits.

#include <QTimer>

#include <functional>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "platform/window/MessageBox.h"

namespace jd_test {
namespace {

using pelmora::FramePos;
namespace jdid = pelmora::jdid;

constexpr int kStream = 1021;
constexpr int kDisplay = 1080;

class LiveTest : public JdFixture {
 protected:
  LiveTest() {
    options.liveOnDelayMs = 300;
    options.liveOffDelayMs = 0;
    pelmora::ZeloLiveHosts hosts;
    hosts.options = [this] { return options; };
    hosts.setLiveIgnore = [this](bool on) {
      ignoreLog.push_back(std::string(on ? "on@" : "off@") + std::to_string(camera->sets.size()));
    };
    pelmora::CurrentZeloLiveHosts() = hosts;
    camera->numbers[jdid::kMemoryEmpty] = 0;
  }
  ~LiveTest() override { pelmora::CurrentZeloLiveHosts() = pelmora::ZeloLiveHosts{}; }

  // Sends `count` live images of node 1 shortly after the wait began.
  void DeliverLiveImages(int count) {
    for (int i = 0; i < count; ++i)
      QTimer::singleShot(20 + 20 * i, [this] { ctl->Signal(1, kStream, 0); });
  }

  // Runs `call` while node 1 streams a live image every 20 ms, as a camera does once its display
  // is on. (Images timed from before the call can all fall inside the display switch on a loaded
  // machine, where the rendezvous keeps one arrival; a wait for two would then run out.)
  int WhileStreaming(const std::function<int()>& call) {
    QTimer stream;
    stream.setInterval(20);
    QObject::connect(&stream, &QTimer::timeout, [this] { ctl->Signal(1, kStream, 0); });
    stream.start();
    return call();
  }

  pelmora::ZeloLiveOptions options;
  std::vector<std::string> ignoreLog;
};

TEST_F(LiveTest, TheStreamSwitchesOnlyInTheLiveModesAndWhenItDiffers) {
  doc.SetCameraMode(8);  // SAVE
  camera->numbers[kStream] = 1;
  EXPECT_EQ(doc.SetLiveImage(false), 1);
  EXPECT_TRUE(camera->sets.empty());
  doc.SetCameraMode(5);  // VIEW
  EXPECT_EQ(doc.SetLiveImage(true), 1) << "already on";
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(doc.SetLiveImage(false), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1021=0"}));
  options.liveView = false;
  EXPECT_EQ(doc.SetLiveImage(true), 1) << "the live view option is off";
  EXPECT_EQ(camera->sets.size(), 1u);
}

TEST_F(LiveTest, TheLiveDisplayWaitsForItsImagesUnderTheBarsIgnoreFlag) {
  // The waits the images end get five seconds (a loaded machine may hold the timer past the
  // fixture's 300 ms); the one waited out keeps 300 ms.
  options.liveOnDelayMs = 5000;
  doc.SetCameraMode(5);
  camera->numbers[kStream] = 1;
  EXPECT_EQ(WhileStreaming([&] { return doc.SetLive(true, 1, 2); }), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1080=1"}));
  EXPECT_EQ(ignoreLog, (std::vector<std::string>{"on@0", "off@1"}));
  EXPECT_EQ(doc.SetLive(true, 1, 2), 1) << "already on: nothing sent";
  EXPECT_EQ(camera->sets.size(), 1u);
  EXPECT_EQ(doc.SetLive(false, 1, 1), 1);
  // No images come: the wait ends with 0 after LIVEONDELAY.
  options.liveOnDelayMs = 300;
  EXPECT_EQ(doc.SetLive(true, 1, 1), 0);
  // Refusals: the stream is off, or R_CAMSEL_ENB 0 while arming.
  camera->numbers[kDisplay] = 0;
  camera->numbers[kStream] = 0;
  EXPECT_EQ(doc.SetLive(true, 0, 1), 0);
  camera->numbers[kStream] = 1;
  options.rCamSelEnb = 0;
  doc.SetCameraMode(6);
  const size_t sent = camera->sets.size();
  EXPECT_EQ(doc.SetLive(true, 0, 1), 0);
  EXPECT_EQ(camera->sets.size(), sent);
}

// A live switch that gets no image ends the awaited live event: with 0 after a switch-off, with
// the controller's failure code after a switch the camera refused (also when the display was to
// start at a position).
TEST_F(LiveTest, ASwitchWithoutImagesEndsItsLiveWaitWithTheControllersCode) {
  doc.SetCameraMode(5);
  camera->numbers[kStream] = 1;
  camera->refused = {kDisplay};
  EXPECT_EQ(doc.SetLive(true, 1, 1), 0);
  EXPECT_EQ(ctl->AwaitedEventCompletion(1, kStream), 103);
  camera->refused.clear();
  options.liveOnDelayMs = 5000;  // ended by the image, as above
  EXPECT_EQ(WhileStreaming([&] { return doc.SetLive(true, 1, 1); }), 1);
  options.liveOnDelayMs = 300;
  EXPECT_EQ(doc.SetLive(false, 1, 1), 1);
  EXPECT_EQ(ctl->AwaitedEventCompletion(1, kStream), 0);
  camera->refused = {kDisplay};
  doc.SetCameraMode(3);
  EXPECT_EQ(doc.StartLiveAt(FramePos{0, 12}, 1), 0);
  EXPECT_EQ(ctl->AwaitedEventCompletion(1, kStream), 103);
}

TEST_F(LiveTest, ABurstShowsTheFrameAndSwitchesTheDisplayOffAgain) {
  // The images come 20 and 40 ms after the wait begins; a loaded machine may hold the test's
  // thread longer than the fixture's 300 ms (the wait ends as soon as they are there).
  options.liveOnDelayMs = 5000;
  doc.SetCameraMode(3);
  camera->numbers[kStream] = 1;
  camera->texts[jdid::kDeviceType] = "jdp5";
  doc.m_nRecordingKind = 1;
  int refreshed = 0;
  pelmora::CurrentZeloLiveHosts().refreshCameraEntry = [&](pelmora::CZeloDoc&) { ++refreshed; };
  // KELV_LIVE_EVENT_COUNT 2 for a p5 model.
  EXPECT_EQ(WhileStreaming([&] { return doc.ShowFrameAt(FramePos{0, 25}); }), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1080=1", "3004=25", "1080=0"}));
  EXPECT_EQ(doc.m_previewPos, (FramePos{0, 25}));
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{0, 25}));
  EXPECT_EQ(refreshed, 1);
  // The same position again while not playing: nothing to fetch.
  camera->sets.clear();
  EXPECT_EQ(doc.StartLiveAt(FramePos{0, 25}, 1), 1);
  EXPECT_TRUE(camera->sets.empty());
  // One image is not enough for a p5 model; it is for a ring-pixel model (after the display
  // left on by the failed burst is switched off first).
  options.liveOnDelayMs = 300;  // waited out
  DeliverLiveImages(1);
  EXPECT_EQ(doc.ShowFrameAt(FramePos{0, 26}), 0);
  options.liveOnDelayMs = 5000;
  camera->texts[jdid::kDeviceType] = "jdr6";
  camera->sets.clear();
  EXPECT_EQ(WhileStreaming([&] { return doc.ShowFrameAt(FramePos{0, 27}); }), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1080=0", "1080=1", "3004=27", "1080=0"}));
}

TEST_F(LiveTest, ABurstThatCannotSwitchTheDisplayOffSaysSo) {
  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDOK);
  doc.SetCameraMode(3);
  camera->numbers[kStream] = 1;
  camera->numbers[kDisplay] = 1;
  camera->refused = {kDisplay};
  EXPECT_EQ(doc.ShowFrameAt(FramePos{0, 3}), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Sync Live Start Faild.");
  // Not READY, or no recording: no burst.
  camera->refused.clear();
  doc.SetCameraMode(5);
  EXPECT_EQ(doc.LiveBurst(FramePos{0, 3}), 0);
  doc.SetCameraMode(3);
  camera->numbers[jdid::kMemoryEmpty] = 1;
  EXPECT_EQ(doc.LiveBurst(FramePos{0, 3}), 0);
}

TEST_F(LiveTest, PositionsFollowTheRecordingKind) {
  camera->numbers[3004] = 40;
  camera->numbers[jdid::kCurrentBlock] = -1;
  doc.m_nRecordingKind = 2;
  EXPECT_EQ(doc.GetCurrentCameraPos(), (FramePos{0, 40})) << "a negative block reads as 0";
  camera->numbers[jdid::kCurrentBlock] = 3;
  EXPECT_EQ(doc.GetCurrentCameraPos(), (FramePos{3, 40}));
  doc.m_nRecordingKind = 1;
  camera->numbers[3018] = -100;
  camera->numbers[3019] = 900;
  EXPECT_EQ(doc.GetFirstPos(), (FramePos{0, -100}));
  EXPECT_EQ(doc.GetLastPos(), (FramePos{0, 900}));

  // Without blocks only the frame goes to the camera, and only when it differs.
  EXPECT_EQ(doc.SetCurrentPos(FramePos{0, 40}), 1);
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(doc.SetCurrentPos(FramePos{0, 41}), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"3004=41"}));
  // With blocks a refused block selection ends the move.
  doc.m_nRecordingKind = 2;
  camera->refused = {jdid::kCurrentBlock};
  EXPECT_EQ(doc.SetCameraPos(FramePos{5, 7}), 0);
  EXPECT_EQ(camera->sets.back(), "3044=5");
  camera->refused.clear();
  EXPECT_EQ(doc.SetCameraPos(FramePos{5, 7}), 1);
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{5, 7}));
}

TEST_F(LiveTest, PlayRatesArePackedInSixteenBitHalves) {
  EXPECT_EQ(doc.SetPlayRateText("1/3"), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1030=" + std::to_string((1 << 16) | 3)}));
  EXPECT_EQ(doc.SetPlayRateText("1/3"), 1) << "equal: nothing sent";
  EXPECT_EQ(camera->sets.size(), 1u);
  EXPECT_EQ(doc.SetPlayRateText("30"), 1);
  EXPECT_EQ(camera->sets.back(), "1030=" + std::to_string((30 << 16) | 1));
  for (const char* bad : {"", "x/2", "0/1", "1/0", "70000/1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(doc.SetPlayRateText(bad), 0);
  }
  EXPECT_EQ(camera->sets.size(), 2u);
}

TEST_F(LiveTest, LiveDecimationAcceptsOneTwoAndFour) {
  camera->texts[1065] = "0 0 1280 1024 2 0";
  EXPECT_EQ(doc.SetLiveDecimation("1/3"), 0);
  EXPECT_EQ(doc.SetLiveDecimation("1/2x"), 0);
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(doc.SetLiveDecimation("1/2"), 1) << "equal: nothing sent";
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(doc.SetLiveDecimation("1/4"), 1);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"1065=0 0 1280 1024 4 0"}));
  EXPECT_EQ(doc.LiveDivisor(), 4);
  doc.SetReticleScaleX(10);
  EXPECT_EQ(doc.m_reticleScaleX, 40) << "stored in full-frame units";
  EXPECT_EQ(doc.GetReticleScaleX(), 10);
  doc.SetFrameBitmap(std::make_unique<platform::gdi::Bitmap>(platform::gdi::Dib(320, 256, 24)));
  int w = 0, h = 0;
  doc.GetPointImageSize(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  EXPECT_EQ(doc.GetLiveDecimationText(), "1/4");
  Disconnect();
  EXPECT_EQ(doc.GetLiveDecimationText(), "---");
}

}  // namespace
}  // namespace jd_test
