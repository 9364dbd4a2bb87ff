// The simulated boards as the acquisition add-in meets them: the board file decides what
// exists, the inputs carry their known sines, the trigger input follows digital output line 0,
// stepped time delivers one buffer per turn of the event loop, and each fault switch fails the
// call it names.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/daq/Daq.h"
#include "platform/window/WindowTarget.h"

namespace platform::daq {
namespace {

namespace win = platform::window;

class SimBoards : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("daqsim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "boards.ini").string();
    std::ofstream(file_) << "[BOARDS]\nCount=3\n[BOARD_0]\nName=B34\nProduct=DT9834-16-0-16-OEM\n"
                            "[BOARD_1]\nName=B36\nProduct=DT9836-12-2-OEM\n[BOARD_2]\nName=NoProduct\n";
    SetBoardFile(file_);
    SetSteppedTime(true);
    SetFaults(kFaultNone);
  }
  void TearDown() override {
    SetBoardFile({});
    SetSteppedTime(false);
    SetFaults(kFaultNone);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(SimBoards, BoardFileDecidesWhatExists) {
  std::vector<BoardEntry> boards = EnumBoards();
  ASSERT_EQ(boards.size(), 2u) << "a board without product is not listed";
  EXPECT_EQ(boards[0].name, "B34");
  std::string driver, product;
  ASSERT_EQ(GetBoardInfo("B36", driver, product), kOk);
  EXPECT_EQ(product, "DT9836-12-2-OEM");
  EXPECT_EQ(GetBoardInfo("nope", driver, product), kErrNoBoard);

  SetBoardFile((dir_ / "missing.ini").string());
  EXPECT_TRUE(EnumBoards().empty());
  SetBoardFile(file_);
  SetFaults(kFaultNoBoards);
  EXPECT_TRUE(EnumBoards().empty());
}

TEST_F(SimBoards, SignalsAreQuantisedSines) {
  // Channel 3 (40 Hz) spans its whole range: +10 V at a quarter period clamps to the top code.
  EXPECT_EQ(SignalCode(3, 25, 4000, 10), 65535);
  EXPECT_EQ(SignalCode(0, 0, 1000, 10), 32768);
  for (int c : {0, 1, 5}) {
    for (std::uint64_t s : {1u, 7u, 333u}) {
      const double expected = 10.0 * (c % 4 + 1) / 4.0 * std::sin(2 * M_PI * 10 * (c + 1) * s / 1000.0);
      EXPECT_NEAR(CodeVolts(SignalCode(c, s, 1000, 10), 10), expected, 20.0 / 65536) << c << " " << s;
    }
  }
}

TEST_F(SimBoards, SteppedBuffersCarryChannelsAndTheLoopedBackTrigger) {
  HDEV dev = nullptr;
  ASSERT_EQ(InitBoard("B34", dev), kOk);
  HDEV again = nullptr;
  EXPECT_NE(InitBoard("B34", again), kOk) << "a board opens once";
  HDASS ai = nullptr, dout = nullptr;
  ASSERT_EQ(GetDASS(dev, kSubsystemAnalogIn, 0, ai), kOk);
  ASSERT_EQ(GetDASS(dev, kSubsystemDigitalOut, 0, dout), kOk);
  ASSERT_EQ(SetDataFlow(dout, kDataFlowSingleValue), kOk);
  ASSERT_EQ(SetScanFrequency(ai, 100), kOk);
  ASSERT_EQ(SetChannelListSize(ai, 2), kOk);
  ASSERT_EQ(SetChannelListEntry(ai, 0, 16), kOk);  // the trigger input
  ASSERT_EQ(SetChannelListEntry(ai, 1, 2), kOk);
  ASSERT_EQ(SetGainListEntry(ai, 1, 2), kOk);
  int messages = 0;
  win::WindowTarget target([&](win::UINT m, win::WPARAM, win::LPARAM lp) -> win::LRESULT {
    EXPECT_EQ(lp, 77);
    if (m == kMsgBufferDone) ++messages;
    return 0;
  });
  ASSERT_EQ(SetWndHandle(ai, target.ref(), 77), kOk);
  for (int i = 0; i < 2; ++i) {
    HBUF b = nullptr;
    ASSERT_EQ(CallocBuffer(200, 2, b), kOk);
    ASSERT_EQ(PutBuffer(ai, b), kOk);
  }
  ASSERT_EQ(PutSingleValue(dout, 255, 0, 1.0), kOk);
  ASSERT_EQ(Start(ai), kOk);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_GE(messages, 1);
  HBUF b = nullptr;
  ASSERT_EQ(GetBuffer(ai, b), kOk);
  ASSERT_NE(b, nullptr);
  std::uint32_t valid = 0;
  void* data = nullptr;
  ASSERT_EQ(GetValidSamples(b, valid), kOk);
  ASSERT_EQ(GetBufferPtr(b, data), kOk);
  EXPECT_EQ(valid, 200u);
  const auto* s = static_cast<const std::uint16_t*>(data);
  for (int scan = 0; scan < 100; ++scan) {
    EXPECT_EQ(s[2 * scan], 255);
    EXPECT_EQ(s[2 * scan + 1], SignalCode(2, static_cast<std::uint64_t>(scan), 100, 5.0));
  }
  ASSERT_EQ(PutSingleValue(dout, 0, 0, 1.0), kOk);
  EXPECT_EQ(DoutChangeScan("B34"), 200) << "two buffers of 100 scans were generated before the write";
  ASSERT_EQ(FreeBuffer(b), kOk);
  ASSERT_EQ(Abort(ai), kOk);
  ASSERT_EQ(TerminateBoard(dev), kOk);
  EXPECT_EQ(LiveBuffers(), 0) << "releasing the subsystem frees what it still queued";
}

TEST_F(SimBoards, FaultSwitches) {
  SetFaults(kFaultOpenRefused);
  HDEV dev = nullptr;
  EXPECT_EQ(InitBoard("B36", dev), kErrOpenRefused);
  SetFaults(kFaultStartFails);
  ASSERT_EQ(InitBoard("B36", dev), kOk);
  HDASS ai = nullptr;
  ASSERT_EQ(GetDASS(dev, kSubsystemAnalogIn, 0, ai), kOk);
  EXPECT_EQ(Start(ai), kErrStartFailed);
  SetFaults(kFaultSilent);
  int flow = 0;
  EXPECT_EQ(GetDataFlow(ai, flow), kErrNotResponding);
  EXPECT_EQ(Config(ai), kErrNotResponding);
  SetFaults(kFaultNone);
  EXPECT_EQ(SetRange(ai, -5, 5), kOk);
  EXPECT_EQ(SetRange(ai, -3, 3), kErrBadValue);
  EXPECT_EQ(SetGainListEntry(ai, 0, 2), kErrNotSupported) << "one range per board";
  ASSERT_EQ(TerminateBoard(dev), kOk);
  EXPECT_EQ(Config(ai), kErrBadHandle) << "handles of a closed board are refused";
}

}  // namespace
}  // namespace platform::daq
