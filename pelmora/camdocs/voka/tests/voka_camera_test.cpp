// The VOKA Eye document against the camera stand-in through the controller server and the
// VOKA Eye controller, the test thread playing the user-interface thread: connection and
// state, a setting written and read back and a refused one, the white-balance gain file beside
// the registered controller, loop play, a save of a frame range
// into a recorded file the reader opens (sample voka-download.pkv), and live blocks of the
// camera in VIEW shown as the document's frame (sample voka-live.bmp).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/camctl/VokaifManage.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/tests/VokaStandInFixture.h"
#include "platform/window/MessageTarget.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/Utility/MessagePump.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using namespace platform::window;
using namespace std::chrono_literals;

using VokaStandIn = voka_test::VokaStandInFixture;

TEST_F(VokaStandIn, ConnectSettingsLoopPlayAndSave) {
  camera.model().SetMemoryHoldsRecording(true);
  std::vector<int> icons;
  CurrentV4DocHosts().setViewArmIcon = [&](int icon) { icons.push_back(icon); };
  Connect();
  EXPECT_FALSE(icons.empty());
  EXPECT_EQ(icons.back(), CV4Doc::kIconViewArmReady);
  EXPECT_FALSE(doc.IsRecordingEmpty());
  EXPECT_EQ(doc.GetDepthText(), "10bit");

  // A setting written and read back; one the camera refuses answers 0.
  EXPECT_EQ(doc.SetRecMessageText("voka test"), 1);
  EXPECT_EQ(doc.GetRecMessageText(), "voka test");
  EXPECT_EQ(doc.SetGainText("NO-SUCH-GAIN"), 0);
  EXPECT_EQ(doc.SetGammaText("ON"), 1);

  // The white-balance gain file beside the registered controller, named by the camera's MAC.
  const std::string gains =
      voka_ctrl::testing::VokaifEnv::Get().module + "/voka_" + doc.GetMacAddressCode(true) + ".ini";
  fs::remove(gains);
  EXPECT_FALSE(doc.IsWhiteBalanceInitialized());
  {
    std::ofstream out(gains);
    for (const char* section : {"REC", "PLAY"}) {
      out << "[" << section << "]\n";
      for (const char* key : {"WB3100_RGAIN", "WB3100_GGAIN", "WB3100_BGAIN", "WB5000_RGAIN", "WB5000_GGAIN",
                              "WB5000_BGAIN", "WB9000_RGAIN", "WB9000_GGAIN", "WB9000_BGAIN"})
        out << key << "=" << (std::string(section) == "REC" ? 64 : 65) << "\n";
    }
  }
  EXPECT_TRUE(doc.IsWhiteBalanceInitialized());
  fs::remove(gains);

  // Play is the camera's loop play.
  EXPECT_EQ(doc.PlayAndWait(), 1);
  EXPECT_TRUE(PumpUntil([&] { return doc.IsStateLoop(); })) << doc.m_strState;
  EXPECT_EQ(doc.StopAndWait(), 1);
  EXPECT_TRUE(PumpUntil([&] { return doc.IsStateReady(); })) << doc.m_strState;

  // A save of a frame range: the range goes to the camera first, then the recorded file.
  const std::string folder = telgar::testing::TelgarTestEnv::Get().Folder("voka-doc-save");
  const std::string path = folder + "/voka-download.pkv";
  fs::remove(path);
  const FramePos first = doc.GetFirstPos();
  EXPECT_EQ(doc.SaveFrameRange(path, first, FramePos{0, first.frame + 2}), 1);
  EXPECT_TRUE(PumpUntil([&] { return saveEnds > 0 && doc.IsStateReady(); }));
  EXPECT_EQ(doc.GetSaveStartPos().frame, first.frame);
  EXPECT_EQ(doc.GetSaveEndPos().frame, first.frame + 2);
  ASSERT_TRUE(fs::exists(path));
  {
    jd_pkvd_fc::JdIPKVD reader(path, true);
    EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
  }
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, std::string(out) + "/voka-download.pkv", fs::copy_options::overwrite_existing);
  }
}

// The stop of a save under way: the camera refuses the READY mode, so the document ends the
// save with Stop and waits for the camera to be READY again; the file is cut short, and the
// camera's one end of the save comes. A camera that does not save is left alone.
TEST_F(VokaStandIn, ReadyAndWaitEndsASaveUnderWayAndLeavesAnIdleCameraAlone) {
  camera.model().SetMemoryHoldsRecording(true);
  Connect();
  EXPECT_EQ(doc.ReadyAndWait(), 0);
  EXPECT_TRUE(doc.IsStateReady()) << doc.m_strState;

  const std::string folder = telgar::testing::TelgarTestEnv::Get().Folder("voka-doc-stop");
  const std::string path = folder + "/voka-stopped.pkv";
  fs::remove(path);
  camera.faults().delayMs = 20;  // a long save
  camera.ClearRequests();
  const auto served = [&] {
    const auto requests = camera.Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const vokacam::Request& r) { return r.code == vokacam::Codes::kRawFrame; });
  };
  ASSERT_EQ(doc.SaveFrameRange(path, doc.GetFirstPos(), doc.GetLastPos()), 1);
  ASSERT_TRUE(PumpUntil([&] { return doc.m_strState == "SAVE" && served() > 2; })) << doc.m_strState;
  const auto since = std::chrono::steady_clock::now();
  EXPECT_EQ(doc.ReadyAndWait(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - since, 5s);
  EXPECT_TRUE(PumpUntil([&] { return saveEnds == 1 && doc.IsStateReady(); })) << doc.m_strState;
  const auto stoppedAt = served();
  EXPECT_LT(stoppedAt, doc.GetLastPos().frame - doc.GetFirstPos().frame);
  camera.faults().delayMs = 0;
  // Nothing more is read once the save has ended.
  std::this_thread::sleep_for(200ms);
  owner.dispatchPending();
  EXPECT_EQ(served(), stoppedAt);
  EXPECT_EQ(saveEnds, 1);
}

// The stop of a save that ended by itself just before the stop reached the camera (the
// document, its events not handed over yet, still reads SAVE): the camera answers the Stop as in
// READY, and the wait ends at once with nothing stopped and no failure told. With a silent
// camera the wait ends with the command time-out, its failure told, and nothing reads stopped.
TEST_F(VokaStandIn, ReadyAndWaitEndsAtOnceAfterASaveEndedByItselfAndInTimeWithASilentCamera) {
  camera.model().SetMemoryHoldsRecording(true);
  Connect();
  // The stops' waits only: a save's start takes longer with the camera's answers held back.
  constexpr auto kCommandTimeout = 600ms;
  const auto stopWithin = [&](int& result) {
    doc.SetCommandTimeout(static_cast<int>(kCommandTimeout.count()));
    const auto since = std::chrono::steady_clock::now();
    result = doc.ReadyAndWait();
    const auto took = std::chrono::steady_clock::now() - since;
    doc.SetCommandTimeout(static_cast<int>(kDefaultCommandTimeoutMs));
    return took;
  };
  const std::string folder = telgar::testing::TelgarTestEnv::Get().Folder("voka-doc-stop-late");
  const std::string whole = folder + "/voka-whole.pkv";
  fs::remove(whole);
  camera.faults().delayMs = 20;  // the document sees the save under way
  const FramePos first = doc.GetFirstPos();
  ASSERT_EQ(doc.SaveFrameRange(whole, first, FramePos{0, first.frame + 2}), 1);
  ASSERT_TRUE(PumpUntil([&] { return doc.m_strState == "SAVE"; })) << doc.m_strState;
  // The save ends while no event is handed over.
  const auto end = std::chrono::steady_clock::now() + voka_test::kVokaStandInWait;
  while (ctl->GetText(1, 1502) != "READY" && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(ctl->GetText(1, 1502), "READY");
  ASSERT_EQ(doc.m_strState, "SAVE");
  int stopped = -1;
  EXPECT_LT(stopWithin(stopped), kCommandTimeout / 2);
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(waitErrors.empty()) << waitErrors.front();
  EXPECT_TRUE(PumpUntil([&] { return saveEnds == 1 && doc.IsStateReady(); })) << doc.m_strState;
  EXPECT_TRUE(fs::exists(whole));

  const std::string held = folder + "/voka-held.pkv";
  fs::remove(held);
  camera.ClearRequests();
  ASSERT_EQ(doc.SaveFrameRange(held, doc.GetFirstPos(), doc.GetLastPos()), 1);
  ASSERT_TRUE(PumpUntil([&] { return doc.m_strState == "SAVE" && !camera.Requests().empty(); })) << doc.m_strState;
  camera.faults().silent = true;
  EXPECT_LT(stopWithin(stopped), kCommandTimeout + 1s);
  EXPECT_EQ(stopped, 0);
  ASSERT_EQ(waitErrors.size(), 1u);
  EXPECT_NE(waitErrors[0].find("5006"), std::string::npos) << waitErrors[0];
  // The camera answers again: the save has failed on its own, and its end reports it.
  camera.faults().Clear();
  EXPECT_TRUE(PumpUntil([&] { return saveEnds == 2 && doc.IsStateReady(); })) << doc.m_strState;
  EXPECT_FALSE(fs::exists(held));
}

TEST_F(VokaStandIn, LiveBlocksInViewBecomeTheFrame) {
  Connect();
  EXPECT_EQ(doc.ViewAndWait(), 1);
  ASSERT_TRUE(PumpUntil([&] { return doc.IsStateView(); })) << doc.m_strState;
  EXPECT_EQ(doc.SetLive(true), 1);
  ASSERT_TRUE(PumpUntil([&] { return liveImages > 0; }));
  platform::gdi::HBITMAP frame = doc.GetFrameBitmap();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width(), 360);
  EXPECT_EQ(frame->height(), 412);
  // The picture is the camera's: its number in the head, its pixels from (number, x, y).
  const std::vector<uint8_t>& block = doc.LiveBlock();
  const uint32_t number = block[28] | block[29] << 8 | block[30] << 16 | static_cast<uint32_t>(block[31]) << 24;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{359, 0}, std::pair{17, 205}, std::pair{359, 411}}) {
    const auto rgb = vokacam::CameraModel::ImagePixel(number, x, y, 360, 412);
    EXPECT_EQ(frame->dib().pixel(x, y), platform::gdi::RGB(rgb[0], rgb[1], rgb[2]))
        << x << "," << y;
  }
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    EXPECT_TRUE(doc.SaveBitmapFile(std::string(out) + "/voka-live.bmp", frame));
  }
  EXPECT_EQ(doc.SetLive(false), 1);
  EXPECT_EQ(doc.StopAndWait(), 1);
}

}  // namespace
}  // namespace pelmora
