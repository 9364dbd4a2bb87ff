// The host's slot sequence on simulated boards in stepped time: the block of volts around the
// trigger equals the boards' known signals, the sample numbers follow the camera timing, and
// the paths without a trigger, with noise suppression, with a ring that did not wrap and with
// each board fault end as they should, without hanging.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>
#include <thread>

#include "addin/common/FixedText.h"
#include "addin/common/LittleEndian.h"
#include "addin/common/WaveBlockFields.h"
#include "addin/common/WaveLayout.h"
#include "addin/wave_acq/Trace.h"
#include "addin/wave_acq/tests/QuillonFixture.h"
#include "addin/wave_fio/VwfWriter.h"
#include "addin/wave_fio/WioTable.h"

namespace quillon::test {
namespace {

using namespace addin;
namespace daq = platform::daq;
namespace hdr = addin::block_header;

constexpr const char* kBoard34 = "DT9834(00)";
constexpr const char* kBoard36 = "DT9836(00)";

// Two channels: 0 at +/-10 V, 5 at +/-5 V, 1000 Hz, trigger timing as the cameras, falling edge.
constexpr const char* kTwoChannels =
    "[ADDEV]\nFREQ_SAMPLE=1000\nTRIG_TYPE=5\nTRIG_EDGE=1\nUSE_CHANNELS=2\nDEV_NAME=DT9834(00)\n"
    "[ADCH_0]\nCH_NO=0\nCH_VRANGE=0\nCH_NAME=Pressure\nCH_UNIT_NAME=V\n"
    "[ADCH_1]\nCH_NO=5\nCH_VRANGE=1\n";

struct Block {
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* Header() const { return bytes.data() + kBlockHeaderOffset; }
  std::int32_t S32(std::size_t o) const { return LoadS32(Header() + o); }
  std::uint32_t U32(std::size_t o) const { return LoadU32(Header() + o); }
  double Sample(std::size_t row, std::size_t c, std::size_t channels) const {
    return LoadF64(bytes.data() + BlockBytesWithoutSamples(channels) + 8 * (row * channels + c));
  }
};

class Acquisition : public QuillonTest {
 protected:
  // 3, 5, 7, 6, 9, 15 for one board.
  AcqDevice StartUp(const char* board, const std::string& settings) {
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Slot<AcqIntFn>(kAcqGetDeviceTypeCount)(), 2);
    EXPECT_EQ(Slot<AcqSetSettingsPathFn>(kAcqSetSettingsPath)(folder_.c_str()), 1);
    EXPECT_STREQ(Slot<AcqGetDeviceTypeNameFn>(kAcqGetDeviceTypeName)(0), kBoard34);
    EXPECT_STREQ(Slot<AcqGetDeviceTypeNameFn>(kAcqGetDeviceTypeName)(1), kBoard36);
    EXPECT_EQ(Slot<AcqGetDeviceTypeNameFn>(kAcqGetDeviceTypeName)(2), nullptr);
    AcqDevice d = Open(board);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(Open(board), nullptr) << "a board opens once";
    EXPECT_EQ(DevPath(kAcqLoadDeviceSettings, d, Write(std::string(board) + ".ini", settings)), 1);
    return d;
  }
  Block ReadBlock(AcqDevice d) {
    Block b;
    const int size = Dev(kAcqGetBlockSize, d);
    if (size <= 0) return b;
    b.bytes.assign(static_cast<std::size_t>(size), 0);
    EXPECT_EQ(Slot<AcqReadBlockFn>(kAcqReadBlock)(d, b.bytes.data()), 1);
    return b;
  }
};

TEST_F(Acquisition, HostSequenceGivesTheKnownSignalsAroundTheTrigger) {
  AcqDevice d = StartUp(kBoard34, kTwoChannels);
  // One camera: 1000 frames at 2000 fps in CENTER mode: 0.251 s before, 0.249 s after.
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  Turns(3);  // three one-second buffers: the 500-scan ring has wrapped
  ASSERT_EQ(Dev(kAcqWriteOutputLine, d), 1);
  const std::int64_t triggerScan = daq::DoutChangeScan(kBoard34);
  ASSERT_GT(triggerScan, 500);
  Turns(2);  // the cameras record
  const auto t0 = std::chrono::steady_clock::now();
  Notify(d, kAcqEventRecordingEnded);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "stepped time needs no waiting";

  const Block b = ReadBlock(d);
  ASSERT_EQ(b.bytes.size(), 128u + 160 * 2 + 8 * 2 * 500);
  EXPECT_EQ(LoadU16(b.bytes.data()), 32);
  EXPECT_EQ(LoadU32(b.bytes.data() + 4), b.bytes.size());
  EXPECT_EQ(LoadU16(b.bytes.data() + 8), 1);
  EXPECT_EQ(LoadU16(b.bytes.data() + 10), 11);
  EXPECT_EQ(b.Header()[hdr::kTriggerDetected], 1);
  EXPECT_EQ(b.U32(hdr::kChannels), 2u);
  EXPECT_EQ(b.U32(hdr::kHeld), 500u);
  EXPECT_EQ(b.U32(hdr::kAcquired), 500u);
  // The trigger scan and the 249 after it, and the 250 scans before it.
  EXPECT_EQ(b.S32(hdr::kFirstHeld), -250);
  EXPECT_EQ(b.S32(hdr::kLastHeld), 249);
  EXPECT_EQ(b.S32(hdr::kFirstAcquired), -250);
  EXPECT_FLOAT_EQ(LoadF32(b.Header() + hdr::kHeldSpan), 0.5f);
  EXPECT_EQ(ReadFixedText(b.Header() + hdr::kDeviceName, 16), kBoard34);
  const std::uint8_t* rec1 = b.bytes.data() + kChannelRecordsOffset + 160;
  EXPECT_EQ(LoadU32(rec1 + 4), 5u);
  EXPECT_EQ(ReadFixedText(b.bytes.data() + kChannelRecordsOffset + 48, 32), "Pressure");
  EXPECT_EQ(ReadFixedText(rec1 + 48, 32), "5") << "a channel without name is named by its number";

  const double step10 = 20.0 / 65536;
  int checked = 0;
  for (std::size_t row = 0; row < 500; ++row) {
    const std::uint64_t scan = static_cast<std::uint64_t>(triggerScan - 250 + static_cast<std::int64_t>(row));
    ASSERT_NEAR(b.Sample(row, 0, 2), daq::CodeVolts(daq::SignalCode(0, scan, 1000, 10), 10), step10) << row;
    ASSERT_NEAR(b.Sample(row, 1, 2), daq::CodeVolts(daq::SignalCode(5, scan, 1000, 5), 5), step10 / 2) << row;
    ++checked;
  }
  EXPECT_EQ(checked, 500);

  EXPECT_EQ(Dev(kAcqCollect, d), 1);
  EXPECT_EQ(Dev(kAcqCheckDevice, d), 1);

  // The block as a VWF file, read back through the wave-file add-in's reader.
  const std::string vwf = OutputFolder() + "/acquired.vwf";
  const void* blocks[] = {b.bytes.data()};
  WaveWriteRequest set{1, blocks, 0, nullptr};
  ASSERT_EQ(fiowvwf::WriteWaveSet(vwf, &set, std::nullopt), 1);
  fiowvwf::State().core = HostCore(qcore::Table());
  fiowvwf::State().files = std::make_unique<fiowvwf::OpenFileSet>();
  WioHandle h = fiowvwf::WioOpen(vwf.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(fiowvwf::WioGetBlockCount(h), 1);
  const int size = fiowvwf::WioGetBlockDataSize(h, 0);
  ASSERT_EQ(size, static_cast<int>(b.bytes.size()));
  std::vector<std::uint8_t> back(static_cast<std::size_t>(size));
  ASSERT_EQ(fiowvwf::WioReadBlockData(h, 0, back.data()), 1);
  EXPECT_EQ(std::memcmp(back.data() + kChannelRecordsOffset, b.bytes.data() + kChannelRecordsOffset,
                        back.size() - kChannelRecordsOffset),
            0);
  WaveBlockFields fields({back.data(), back.size()});
  ASSERT_TRUE(fields.IsValid());
  EXPECT_EQ(fields.FirstSample(), -250);
  EXPECT_EQ(fields.SampleCount(), 500);
  EXPECT_EQ(fiowvwf::WioClose(h), 1);
  fiowvwf::State().files.reset();

  EXPECT_EQ(Slot<AcqDeviceFn>(kAcqCloseDevice)(d), 1);
  EXPECT_EQ(Slot<AcqDeviceFn>(kAcqCloseDevice)(d), 0);
  EXPECT_EQ(Slot<AcqIntFn>(kAcqReleaseManager)(), 1);
  EXPECT_EQ(daq::LiveBuffers(), 0);
}

TEST_F(Acquisition, NoTriggerEndsAtTheLastScan) {
  AcqDevice d = StartUp(kBoard36, kTwoChannels);
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  Turns(2);
  Notify(d, kAcqEventRecordingEnded);
  const Block b = ReadBlock(d);
  ASSERT_FALSE(b.bytes.empty());
  EXPECT_EQ(b.Header()[hdr::kTriggerDetected], 0);
  EXPECT_EQ(b.U32(hdr::kHeld), 500u);
  EXPECT_EQ(b.S32(hdr::kLastHeld), 0) << "the last scan stands in for the trigger";
  EXPECT_EQ(b.S32(hdr::kFirstHeld), -499);
}

TEST_F(Acquisition, TriggerBeforeTheRingFillsStartsTheBlockAtItsFirstScan) {
  AcqDevice d = StartUp(kBoard36, kTwoChannels);
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  ASSERT_EQ(Dev(kAcqWriteOutputLine, d), 1);  // before the first buffer: trigger at scan 0
  Turns(2);
  Notify(d, kAcqEventRecordingEnded);
  const Block b = ReadBlock(d);
  ASSERT_FALSE(b.bytes.empty());
  EXPECT_EQ(b.Header()[hdr::kTriggerDetected], 1);
  EXPECT_EQ(b.U32(hdr::kHeld), 250u);
  EXPECT_EQ(b.S32(hdr::kFirstHeld), 0);
  EXPECT_EQ(b.S32(hdr::kLastHeld), 249);
  // The DT9836 samples the trigger input last and one range for the board (+/-10 V: channel 0's).
  EXPECT_NEAR(b.Sample(7, 1, 2), daq::CodeVolts(daq::SignalCode(5, 7, 1000, 10), 10), 20.0 / 65536);
}

TEST_F(Acquisition, RealTimeClock) {
  daq::SetSteppedTime(false);
  AcqDevice d = StartUp(kBoard36, kTwoChannels);
  Cameras({Camera(100, 1000, 1)});  // 0.051 s before, 0.049 s after: a ring of 100 scans
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  const auto until = [](std::chrono::milliseconds ms) {
    const auto end = std::chrono::steady_clock::now() + ms;
    while (std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  until(std::chrono::milliseconds(300));
  ASSERT_EQ(Dev(kAcqWriteOutputLine, d), 1);
  const std::int64_t triggerScan = daq::DoutChangeScan(kBoard36);
  EXPECT_GT(triggerScan, 100);
  // Buffers hold one second: the first one, with the trigger and the scans after it, arrives
  // a second after the start.
  until(std::chrono::milliseconds(1200));
  Notify(d, kAcqEventRecordingEnded);
  const Block b = ReadBlock(d);
  ASSERT_EQ(b.U32(hdr::kHeld), 100u);
  EXPECT_EQ(b.Header()[hdr::kTriggerDetected], 1);
  // trunc(1000 x 0.049) after the trigger scan: 48 or 49 by the rounding of 49 / 1000.
  const std::int32_t first = b.S32(hdr::kFirstHeld);
  EXPECT_TRUE(first == -51 || first == -50) << first;
  EXPECT_EQ(b.S32(hdr::kLastHeld), first + 99);
  for (std::size_t row = 0; row < 100; ++row) {
    const auto scan = static_cast<std::uint64_t>(triggerScan + first + static_cast<std::int64_t>(row));
    ASSERT_NEAR(b.Sample(row, 0, 2), daq::CodeVolts(daq::SignalCode(0, scan, 1000, 10), 10), 20.0 / 65536) << row;
  }
}

TEST_F(Acquisition, CameraTimesAndTheirRefusals) {
  struct Case {
    std::vector<CameraTimingEntry> cameras;
    int declared;
    bool ownTime;  // the device samples its own 0.5 s with the trigger at the start
    int prepared;
    double before, after;
  };
  const Case cases[] = {
      {{Camera(1000, 2000, 1)}, 1, false, 1, 0.251, 0.249},
      {{Camera(1000, 2000, 1, 0, 1)}, 1, false, 1, 0.2505, 0.2495},
      {{Camera(101, 100, 0)}, 1, false, 1, 0.06, 0.95},
      {{Camera(1000, 2000, 1), Camera(100, 100, 2)}, 2, false, 1, 0.96, 0.249},
      {{Camera(1000, 2000, 1)}, 2, false, 0, 0, 0},  // two declared, one given
      {{}, 0, false, 0, 0, 0},                       // nothing to follow
      {{Camera(1000, 0, 1)}, 1, false, 0, 0, 0},     // no frame rate
      // A device with its own sampling time needs no camera timing, but a complete table.
      {{}, 0, true, 1, 0.001, 0.499},
      {{Camera(1000, 0, 1)}, 1, true, 1, 0.001, 0.499},
      {{Camera(1000, 2000, 1)}, 1, true, 1, 0.001, 0.499},
      {{Camera(1000, 2000, 1)}, 2, true, 0, 0, 0},
  };
  AcqDevice d = StartUp(kBoard34, kTwoChannels);
  auto* own = dynamic_cast<Dt98Dev*>(State().current->Find(d));
  ASSERT_NE(own, nullptr);
  for (const Case& c : cases) {
    own->Settings().SetU16(hdr::kTriggerType, c.ownTime ? 0 : 5);
    own->Period() = PeriodSettings{0, c.ownTime ? 0.5f : 0.0f, 0};
    Slot<AcqResetCameraTableFn>(kAcqResetCameraTable)(c.declared);
    for (std::size_t i = 0; i < c.cameras.size(); ++i) {
      Slot<AcqSetCameraEntryFn>(kAcqSetCameraEntry)(static_cast<int>(i), &c.cameras[i]);
    }
    ASSERT_EQ(Dev(kAcqPrepare, d), c.prepared) << c.declared << " " << c.ownTime << " " << c.before;
    if (c.prepared == 0) continue;
    auto* dev = dynamic_cast<Dt98Dev*>(State().current->Find(d));
    ASSERT_NE(dev, nullptr);
    EXPECT_NEAR(dev->Before(), c.before, 1e-9);
    EXPECT_NEAR(dev->After(), c.after, 1e-9);
    Dev(kAcqCollect, d);
  }
}

TEST_F(Acquisition, LiveMonitorGivesTheDeviceBackItsSettings) {
  AcqDevice d = StartUp(kBoard34, kTwoChannels);
  auto* dev = dynamic_cast<Dt98Dev*>(State().current->Find(d));
  ASSERT_NE(dev, nullptr);
  dev->Period() = PeriodSettings{0, 0.5f, 0};
  struct NoMonitor : DtAcqMon {
    void OnBufferDone(Dt98Dev*) override {}
  } monitor;
  // The dialog monitors one channel at 2000 Hz, then is cancelled.
  SettingsRecord shown = dev->Settings();
  shown.SetU32(hdr::kFrequency, 2000);
  ChannelMap one;
  one[3] = dev->Channels().begin()->second;
  ASSERT_EQ(dev->MonStart(shown, one, &monitor), 1);
  EXPECT_EQ(dev->SamplingFrequency(), 2000u);
  EXPECT_EQ(dev->Board()->GetChannelListSize(), 2);
  EXPECT_EQ(dev->MonAbort(), 1);
  EXPECT_EQ(dev->SamplingFrequency(), 1000u);
  EXPECT_EQ(dev->Channels().size(), 2u);
  EXPECT_EQ(dev->ChannelsUsed(), 2);
  EXPECT_FLOAT_EQ(dev->Period().time, 0.5f);
  EXPECT_EQ(dev->Board()->GetChannelListSize(), 3) << "the board samples the device's own channels again";
  EXPECT_EQ(dev->MonAbort(), 1) << "a second end of the monitor changes nothing";
  EXPECT_EQ(dev->SamplingFrequency(), 1000u);

  // The next recording samples the device's channels at its rate.
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  ASSERT_EQ(Dev(kAcqWriteOutputLine, d), 1);
  Turns(2);
  Notify(d, kAcqEventRecordingEnded);
  const Block b = ReadBlock(d);
  ASSERT_FALSE(b.bytes.empty());
  EXPECT_EQ(b.U32(hdr::kChannels), 2u);
  EXPECT_EQ(b.U32(hdr::kFrequency), 1000u);
  EXPECT_EQ(b.U32(hdr::kHeld), 250u);
}

TEST_F(Acquisition, TriggerActiveCountSuppressesShortPulses) {
  AcqDevice d = StartUp(kBoard34, kTwoChannels);
  auto* dev = dynamic_cast<Dt98Dev*>(State().current->Find(d));
  ASSERT_NE(dev, nullptr);
  dev->SetTriggerActiveCount(3);
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  // Scans of trigger word and two channels; edge 1: 0 is active, 255 inactive.
  auto feed = std::vector<std::uint16_t>{};
  auto scan = [&](std::uint16_t word) { feed.insert(feed.end(), {word, 100, 200}); };
  for (int i = 0; i < 10; ++i) scan(255);
  scan(0), scan(0), scan(255);  // two active scans: no trigger
  dev->OnBuffer(feed.data(), static_cast<std::int64_t>(feed.size()));
  EXPECT_FALSE(dev->TriggerDetected());
  feed.clear();
  scan(0), scan(0), scan(0);  // scans 13, 14, 15: the third triggers, the first is the trigger
  dev->OnBuffer(feed.data(), static_cast<std::int64_t>(feed.size()));
  EXPECT_TRUE(dev->TriggerDetected());
  Dev(kAcqCollect, d);
  EXPECT_EQ(dev->Settings().S32(hdr::kFirstHeld), -13);

  // The count comes from the add-in's ini file only while suppression is on.
  Write("Quillon.ini", "[DT98CFG]\nTNP_ENB=0\nTNP_ASC=4\n");
  EXPECT_EQ(dynamic_cast<Dt98DevEx*>(dev)->GetTriggerActiveCount(), 1);
  Write("Quillon.ini", "[DT98CFG]\nTNP_ENB=1\nTNP_ASC=4\n");
  EXPECT_EQ(dynamic_cast<Dt98DevEx*>(dev)->GetTriggerActiveCount(), 4);
}

TEST_F(Acquisition, FaultsEndWithoutHanging) {
  {
    daq::SetFaults(daq::kFaultNoBoards);
    EXPECT_EQ(Init(), 0);
    daq::SetFaults(daq::kFaultOpenRefused);
    EXPECT_EQ(Init(), 1) << "the enumeration of an earlier call stays";
    EXPECT_EQ(Open(kBoard34), nullptr);
    daq::SetFaults(daq::kFaultNone);
  }
  AcqDevice d = StartUp(kBoard34, kTwoChannels);
  Cameras({Camera(1000, 2000, 1)});

  daq::SetFaults(daq::kFaultStartFails);
  EXPECT_EQ(Dev(kAcqPrepare, d), 0);
  EXPECT_EQ(Dev(kAcqGetBlockSize, d), 0);

  // A queue that runs dry: the board reports the overrun and delivers nothing more.
  daq::SetFaults(daq::kFaultOverrun);
  ClearTraces();
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  auto* dev = dynamic_cast<Dt98Dev*>(State().current->Find(d));
  ASSERT_NE(dev, nullptr);
  Turns(6);
  EXPECT_EQ(dev->ObservedBuffers(), 3u);
  bool overrun = false;
  for (const std::string& line : RecentTraces()) overrun |= line == "ERR WndProc OLDA_WM_OVERRUN_ERROR\n";
  EXPECT_TRUE(overrun);
  EXPECT_EQ(Dev(kAcqCollect, d), 1);

  // A trigger near the end of the last buffer, then a board that stops answering: the wait
  // gives up after the post-trigger time and its margin and keeps what came.
  daq::SetFaults(daq::kFaultNone);
  ASSERT_EQ(Dev(kAcqPrepare, d), 1);
  std::vector<std::uint16_t> scans;
  for (int i = 0; i < 10; ++i) scans.insert(scans.end(), {255, 1, 2});
  scans.insert(scans.end(), {0, 1, 2});
  dev->OnBuffer(scans.data(), static_cast<std::int64_t>(scans.size()));
  ASSERT_TRUE(dev->TriggerDetected());
  daq::SetFaults(daq::kFaultSilent);
  const auto t0 = std::chrono::steady_clock::now();
  Notify(d, kAcqEventRecordingEnded);
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(waited, std::chrono::milliseconds(static_cast<int>(1000 * (0.249 + Dt98Dev::kEndWaitMarginSeconds))));
  EXPECT_LT(waited, std::chrono::seconds(10));
  const Block b = ReadBlock(d);
  ASSERT_FALSE(b.bytes.empty());
  EXPECT_EQ(b.Header()[hdr::kTriggerDetected], 1);
  EXPECT_EQ(b.S32(hdr::kFirstHeld), -10);
  EXPECT_EQ(b.S32(hdr::kLastHeld), 0);
  EXPECT_EQ(Dev(kAcqCheckDevice, d), 0);
  daq::SetFaults(daq::kFaultNone);
  EXPECT_EQ(Dev(kAcqCheckDevice, d), 1);

  // Slots refuse handles that are not open.
  int notOpen = 0;
  EXPECT_EQ(Dev(kAcqPrepare, &notOpen), 0);
  EXPECT_EQ(Dev(kAcqConfigureDevice, &notOpen), -1);
  EXPECT_EQ(Slot<AcqReadBlockFn>(kAcqReadBlock)(d, nullptr), 0);
}

}  // namespace
}  // namespace quillon::test
