// The loader and the command layer: the library comes from the controller's registered folder
// (never from elsewhere), a missing function fails only when called, and the camera commands
// against the stand-in: settle delays, transfer-mode switching, frame offsets and block reads.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "telgar/TelgarSettings.h"
#include "telgar/client/V4Remote.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace telgar::client {
namespace {

using telgar::testing::TelgarTestEnv;
constexpr uint32_t kSettleMs = 40;

TEST(TelgarLoader, LoadsFromTheRegisteredFolderAndFailsOnlyWhenAFunctionIsMissing) {
  TelgarTestEnv::Get();
  // The real library lies in the build's folder; the registration names the stub's.
  TelgarTestEnv::RegisterController(std::string(TVX_TELGAR_STUB_DIR) + "/voka_ctrl.so");
  TelgarDll dll;
  EXPECT_EQ(dll.LibraryPath(), std::string(TVX_TELGAR_STUB_DIR) + "/Telgar.so");
  dll.Startup();
  EXPECT_FALSE(dll.UsesOwnEngine());
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(dll.RequestCommand(1001, 0, 0, &data, &len), 4242);
  dll.SetDstIpAddrText("10.1.2.3");
  EXPECT_EQ(dll.GetDstIpAddrText(), "10.1.2.3");
  int port = 0;
  try {
    dll.GetDstPort(&port);
    FAIL() << "a missing function was called";
  } catch (const TelgarException& e) {
    EXPECT_EQ(e.kind, TelgarException::kNotBound);
    EXPECT_EQ(e.osError, 0);
    EXPECT_EQ(e.message, "no load tlgctr.dll function!");
  }
  dll.Cleanup();
}

TEST(TelgarLoader, LoadsNothingButByAbsolutePath) {
  TelgarTestEnv::Get();
  // Without a registration the folder of the module the loader is linked into (here the test
  // program's, which holds no Telgar.so) is the only place looked at.
  TelgarTestEnv::RegisterController("");
  for (const char* registered : {"", "relative/voka_ctrl.so", "voka_ctrl.so"}) {
    TelgarTestEnv::RegisterController(registered);
    try {
      TelgarDll dll;
      FAIL() << "loaded " << dll.LibraryPath() << " for '" << registered << "'";
    } catch (const TelgarException& e) {
      EXPECT_EQ(e.kind, TelgarException::kLoadFailed) << registered;
      EXPECT_EQ(e.message, "Telgar.dll load failed!");
    }
  }
}

class CommandLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    TelgarTestEnv::Get();
    ASSERT_TRUE(cam.Start());
    TelgarTestEnv::RegisterController(std::string(TVX_TELGAR_DIR) + "/voka_ctrl.so");
    TelgarTestEnv::SetText(kSettingsKey, "DstIpAddr", cam.Address());
    TelgarTestEnv::SetDword(kSettingsKey, "ResponseTimeout", 300);
    TelgarTestEnv::SetDword(CV4Remote::kRegistryKey, "VokaCmdDelay", kSettleMs);
    remote = std::make_unique<CV4Remote>();
  }

  // The requests the camera saw, as "R330" / "W330=2".
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    for (const auto& r : cam.Requests()) {
      char text[32];
      if (r.dir == 'W')
        std::snprintf(text, sizeof text, "W%X=%u", r.code, r.value);
      else
        std::snprintf(text, sizeof text, "R%X", r.code);
      out.push_back(text);
    }
    return out;
  }

  vokacam::VokaCamera cam;
  std::unique_ptr<CV4Remote> remote;
};

TEST_F(CommandLayer, UsesAnEngineOfItsOwnAndTheRegistrySettleDelay) {
  EXPECT_TRUE(remote->UsesOwnEngine());
  EXPECT_EQ(remote->SettleDelayMs(), kSettleMs);
  EXPECT_EQ(remote->GetDstIpAddrText(), cam.Address());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(remote->SetCameraMode(1), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSettleMs));
  EXPECT_EQ(cam.Register(vokacam::Codes::kCameraMode), 1u);
  int port = 0;
  EXPECT_EQ(remote->GetDstPort(&port), 0);
  EXPECT_EQ(port, 63000);

  // A failed settle write still settles.
  cam.faults().nakAll = true;
  const auto again = std::chrono::steady_clock::now();
  EXPECT_EQ(remote->SetRecMode(), -1000);
  EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(kSettleMs));
}

TEST_F(CommandLayer, TransferModeSwitchesThroughZero) {
  cam.SetRegister(vokacam::Codes::kTransferMode, 1);
  EXPECT_EQ(remote->SelectTransferMode(2), 0);
  const auto requests = cam.Requests();
  ASSERT_EQ(Seen(), (std::vector<std::string>{"R330", "W330=0", "W330=2"}));
  EXPECT_GE(requests[2].atMs - requests[1].atMs, kSettleMs);  // the delay between the writes

  struct Case {
    uint32_t current;
    int wanted;
    std::vector<std::string> seen;
  } cases[] = {{3, 0, {"R330", "W330=0"}},
               {3, 3, {"R330"}},
               {0, 4, {"R330", "W330=4"}},
               {2, 4, {"R330", "W330=0", "W330=4"}}};
  for (const Case& c : cases) {
    cam.SetRegister(vokacam::Codes::kTransferMode, c.current);
    cam.ClearRequests();
    remote->SetTransferMode(c.wanted);
    EXPECT_EQ(Seen(), c.seen) << c.current << " to " << c.wanted;
  }
  // Selecting reports a failed write (also for mode 4).
  cam.SetRegister(vokacam::Codes::kTransferMode, 0);
  cam.faults().nakCommand = vokacam::Codes::kTransferMode;
  cam.faults().nakCode = -50;
  EXPECT_EQ(remote->SelectTransferMode(4), -50);
  cam.faults().Clear();

  // The display output pauses a running transfer mode.
  cam.SetRegister(vokacam::Codes::kTransferMode, 3);
  cam.ClearRequests();
  EXPECT_EQ(remote->SetDisplayOutput(true), 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"R330", "R330", "W330=0", "WF032=1", "R330", "W330=3"}));
}

TEST_F(CommandLayer, FrameNumbersCarryTheOffset) {
  EXPECT_EQ(remote->SetPlayPosition(5), 0);
  EXPECT_EQ(cam.Register(vokacam::Codes::kPlayPosition), 17u);
  int16_t position = 0;
  EXPECT_EQ(remote->GetPlayPosition(&position), 0);
  EXPECT_EQ(position, 5);
  EXPECT_EQ(remote->SetFrameRange(0, 99), 0);
  int first = -1, last = -1;
  EXPECT_EQ(remote->GetFrameRange(&first, &last), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 99);
  EXPECT_EQ(remote->SetTriggerPosition(3), 0);
  EXPECT_EQ(cam.Register(0xF028), 15u);

  cam.faults().nakAll = true;
  position = 0;
  EXPECT_NE(remote->GetPlayPosition(&position), 0);
  EXPECT_EQ(position, -12);
  EXPECT_NE(remote->GetFrameRange(&first, &last), 0);
  EXPECT_EQ(first, -12);
  EXPECT_EQ(last, -12);
  EXPECT_FALSE(remote->IsBusy());
  cam.faults().Clear();
  EXPECT_FALSE(remote->IsBusy());
  // The camera is busy while a balance runs.
  cam.model().switches().balanceMs = 5000;
  ASSERT_EQ(remote->RunWhiteBalance(), 0);
  EXPECT_TRUE(remote->IsBusy());
}

TEST_F(CommandLayer, BlockReadsTakeWholeBlocksOnly) {
  std::vector<uint8_t> frame(CV4Remote::kFrameRecordBytes, 0xEE);
  ASSERT_EQ(remote->ReadRawFrame(2, frame.data()), 0);
  EXPECT_EQ(frame[vokacam::kFrameOffset], 14);  // frame 2 went out as 14
  EXPECT_EQ(frame[vokacam::kWidthOffset] | frame[vokacam::kWidthOffset + 1] << 8, 360);

  struct Read {
    const char* what;
    int (CV4Remote::*read)(uint8_t*);
    uint32_t size;
  } reads[] = {{"live", &CV4Remote::ReadLiveImage, CV4Remote::kImageBytes},
               {"cin", &CV4Remote::ReadCinData, CV4Remote::kCinBytes},
               {"set", &CV4Remote::ReadSetData, CV4Remote::kSetBytes},
               {"def", &CV4Remote::ReadDefData, CV4Remote::kDefBytes}};
  for (const Read& r : reads) {
    std::vector<uint8_t> block(r.size + 8, 0xEE);
    ASSERT_EQ((remote.get()->*r.read)(block.data()), 0) << r.what;
    EXPECT_EQ(block[r.size], 0xEE) << r.what;  // nothing past the block
  }

  // A short answer fails and leaves the destination as it was.
  cam.faults().shortBlock = 1000;
  std::fill(frame.begin(), frame.end(), 0xEE);
  EXPECT_EQ(remote->ReadRawFrame(0, frame.data()), CV4Remote::kShortAnswer);
  EXPECT_EQ(remote->ReadBlackFrame(0, frame.data()), CV4Remote::kShortAnswer);
  std::vector<uint8_t> image(CV4Remote::kImageBytes, 0xEE);
  EXPECT_EQ(remote->ReadFrameImage(0, image.data()), CV4Remote::kShortAnswer);
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint8_t b) { return b == 0xEE; }));
}

}  // namespace
}  // namespace telgar::client
