// The settings files and the test waveforms: path check, device settings (duplicate channel
// numbers, default names, counts bounded by the sections present), the configuration set
// written and read back (its text as the dialog saves it), the add-in ini's fallbacks, and the
// timing of both test waveforms.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "addin/wave_acq/AcqSettings.h"
#include "addin/wave_acq/DevMgr.h"
#include "addin/wave_acq/TestWave.h"
#include "addin/wave_acq/tests/QuillonFixture.h"

namespace quillon::test {
namespace {

class Settings : public QuillonTest {};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Settings, PathCheck) {
  const std::string ok = Write("dev.ini", "[ADDEV]\n");
  Write("a.b.ini", "");
  struct Case {
    std::string path;
    bool accepted;
  } cases[] = {
      {ok, true},
      {folder_.string(), true},
      {(folder_ / "missing.ini").string(), false},
      {(folder_ / "a.b.ini").string(), false},   // a period in the name
      {(folder_ / "d?v.ini").string(), false},
      {(folder_ / "x\\y.ini").string(), false},
      {"ab", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAcceptedPath(c.path), c.accepted) << c.path;
}

TEST_F(Settings, DeviceSettingsFile) {
  SettingsRecord s = DefaultSettings();
  ChannelMap ch;
  EXPECT_EQ(ReadDeviceSettings((folder_ / "missing.ini").string(), s, ch), 0);

  // Two sections naming channel 3: one channel with the later values; a declared count beyond
  // the sections present reads what is there.
  const std::string dup = Write("dup.ini",
                                "[ADDEV]\nUSE_CHANNELS=9\nFREQ_SAMPLE=2000\n[ADCH_0]\nCH_NO=3\nCH_VRANGE=1\n"
                                "[ADCH_1]\nCH_NO=3\nCH_VRANGE=2\nCH_UNIT_NAME=bar\n[ADCH_2]\nCH_NO=5\n");
  SetDeviceName(s, "DT9834(00)");
  ASSERT_EQ(ReadDeviceSettings(dup, s, ch), 1);
  ASSERT_EQ(ch.size(), 2u);
  EXPECT_EQ(ch.at(3).U16(cr::kRange), 2);
  EXPECT_EQ(ch.at(3).Text(cr::kUnit, 16), "bar");
  EXPECT_EQ(ch.at(5).Text(cr::kName, 32), "5");
  EXPECT_EQ(s.U32(bh::kChannels), 2u);
  EXPECT_EQ(s.U32(bh::kFrequency), 2000u);
  EXPECT_EQ(DeviceName(s), "") << "a file without DEV_NAME leaves the name empty";
  EXPECT_EQ(s.U16(bh::kTriggerType), 5);

  // Written and read back unchanged.
  ChannelRecord r = NewChannelRecord(7);
  r.SetF32(cr::kGradient, 2.0f);
  r.SetF32(cr::kIntercept, -1.5f);
  r.SetU16(cr::kEquationType, 2);
  r.SetText(cr::kName, 32, "Force");
  ch[7] = r;
  s.SetU32(bh::kChannels, 3);
  SetDeviceName(s, "DT9836(00)");
  const std::string out = (folder_ / "out.ini").string();
  ASSERT_EQ(WriteDeviceSettings(s, ch, out), 1);
  SettingsRecord s2;
  ChannelMap ch2;
  ASSERT_EQ(ReadDeviceSettings(out, s2, ch2), 1);
  EXPECT_EQ(DeviceName(s2), "DT9836(00)");
  ASSERT_EQ(ch2.size(), 3u);
  EXPECT_EQ(ch2.at(7), ch.at(7));
}

TEST_F(Settings, ConfigurationSetRoundTripAndBoundedCounts) {
  SettingsRecord common = DefaultSettings();
  common.SetU32(bh::kFrequency, 5000);
  common.SetU16(bh::kTriggerEdge, 0);
  ChannelRecord a = NewChannelRecord(0);
  a.SetText(cr::kName, 32, "Chan 0");
  a.SetText(cr::kUnit, 16, "V");
  ChannelRecord b = NewChannelRecord(2);
  b.SetU16(cr::kRange, 1);
  std::map<std::string, ChannelMap> devices{{"DT9834(00)", {{0, a}}}, {"DT9836(00)", {{2, b}}}};
  const std::string path = OutputFolder() + "/configuration-set.ini";
  std::filesystem::remove(path);
  ASSERT_EQ(WriteConfigSet(path, common, devices), 1);
  WritePeriod(path, PeriodSettings{1, 0.5f, 250}, "AD");
  WriteTriggerNoise(path, "AD", 1, 3);
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("[AD]\nDEVICES=2\nDEV_NAME=DT9834(00),DT9836(00)\nTYPE_CLOCK=0\nFREQ_SAMPLE=5000\n"
                      "TRIG_TYPE=5\nTRIG_EDGE=0\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[DEV1_ADCH_0]\nCH_NO=2\nCH_GRADIENT=0.000000\nCH_INTERCEPT=0.000000\nPHYVAL1=0.000000\n"
                      "PHYVAL2=0.000000\nMEASVAL1=0.000000\nMEASVAL2=0.000000\nTYPE_LINEAREQU=0\nCH_VRANGE=1\n"
                      "TIME_OFFSET=0.000000\nCH_NAME=\nCH_UNIT_NAME=\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("PERIOD_TYP=1\nPERIOD_TIME=0.500000\nPERIOD_FRAMES=250\nTNP_ENB=1\nTNP_ASC=3\n"),
            std::string::npos)
      << text;

  SettingsRecord common2;
  std::map<std::string, ChannelMap> read;
  ASSERT_EQ(ReadConfigSet(path, common2, read), 1);
  EXPECT_EQ(common2.U32(bh::kFrequency), 5000u);
  EXPECT_EQ(common2.U16(bh::kTriggerEdge), 0);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at("DT9836(00)").at(2), b);
  EXPECT_EQ(read.at("DT9834(00)").at(0), a);

  // Names joined with doubled commas, DEVICES beyond the names and USE_CHANNELS beyond the
  // sections: only what the file holds.
  const std::string odd = Write("odd.ini",
                                "[AD]\nDEVICES=5\nDEV_NAME=DT9834,,DT9836\n[DEV0]\nUSE_CHANNELS=40\n"
                                "[DEV0_ADCH_0]\nCH_NO=1\n[DEV1]\nUSE_CHANNELS=0\n");
  ASSERT_EQ(ReadConfigSet(odd, common2, read), 1);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at("DT9834").size(), 1u);
  EXPECT_TRUE(read.at("DT9836").empty());
}

TEST_F(Settings, TestWaveTiming) {
  // 1000 Hz, 10 Hz wave, trigger after 250 ms: ten cycles of 50 high and 50 low scans per buffer,
  // the trigger word drops at scan 250.
  const std::string cycle = Write("cycle.ini", "[TEST_WAVE]\nWAVE_TYPE=0\nWAVE_TRIG_TIME=250\nWAVE_FREQ=10\n"
                                               "WAVE_H=60000\nWAVE_L=1000\n");
  DtCycleWave w;
  EXPECT_EQ(w.Load(1000, cycle), 1);
  SampleBlock out;
  ASSERT_EQ(w.Generate(out, 2, 0), 1);
  ASSERT_EQ(out.size(), 2000u);
  EXPECT_EQ(out[2 * 249], 65535);
  EXPECT_EQ(out[2 * 250], 0);
  for (int scan : {0, 49, 100, 149, 900}) EXPECT_EQ(out[2 * scan + 1], 60000) << scan;
  for (int scan : {50, 99, 150, 999}) EXPECT_EQ(out[2 * scan + 1], 1000) << scan;
  ASSERT_EQ(w.Generate(out, 3, 2), 1);
  EXPECT_EQ(out[2], 0) << "the trigger came once per acquisition; its word sits where asked";
  EXPECT_EQ(out[0], 60000);

  // A trigger time that the 333 us scan step passes over: the word stays 65535.
  DtCycleWave skew;
  skew.Load(3000, Write("skew.ini", "[TEST_WAVE]\nWAVE_TRIG_TIME=1\nWAVE_FREQ=10\n"));
  ASSERT_EQ(skew.Generate(out, 2, 0), 1);
  EXPECT_EQ(out[2 * 2999], 65535);

  // The burst: WAVE_T1_COUNT 2 gives three square cycles from the trigger cycle (the second,
  // triggered halfway) on, then the idle value.
  DtTrigWave burst;
  EXPECT_EQ(burst.Load(1000, Write("burst.ini", "[TEST_WAVE]\nWAVE_TYPE=1\nWAVE_TRIG_TIME=150\nWAVE_FREQ=10\n"
                                                "WAVE_H=9\nWAVE_L=1\nWAVE_T1_COUNT=2\nWAVE_T1_INIT=5\n")),
            1);
  ASSERT_EQ(burst.Generate(out, 2, 0), 1);
  EXPECT_EQ(out[2 * 149 + 1], 5) << "idle while the trigger is pending";
  EXPECT_EQ(out[2 * 150 + 1], 1);
  EXPECT_EQ(out[2 * 200 + 1], 9);
  EXPECT_EQ(out[2 * 399 + 1], 1);
  EXPECT_EQ(out[2 * 400 + 1], 5) << "three cycles, then the idle value";

  // A wave frequency at the sampling frequency: Load answers 0, the wave is still usable.
  DtCycleWave fast;
  EXPECT_EQ(fast.Load(10, Write("fast.ini", "[TEST_WAVE]\nWAVE_FREQ=10\n")), 0);
}

TEST_F(Settings, TestWaveIsAttachedFromTheAddinIni) {
  bool ok = false;
  EXPECT_EQ(MakeTestWave(IniPath(), 1000, ok), nullptr);
  EXPECT_TRUE(ok) << "off without TEST_WAVE";
  Write("Quillon.ini", "[DEBUG]\nTEST_WAVE=1\nTEST_WAVE_INI=" + (folder_ / "none.ini").string() + "\n");
  EXPECT_EQ(MakeTestWave(IniPath(), 1000, ok), nullptr);
  EXPECT_FALSE(ok) << "a missing waveform file stops the start";
  const std::string trig = Write("trig.ini", "[TEST_WAVE]\nWAVE_TYPE=1\nWAVE_FREQ=10\n");
  Write("Quillon.ini", "[DEBUG]\nTEST_WAVE=1\nTEST_WAVE_INI=" + trig + "\n");
  auto wave = MakeTestWave(IniPath(), 1000, ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(dynamic_cast<DtTrigWave*>(wave.get()), nullptr);

  // The device samples the test waveform in place of the board's signals.
  ASSERT_EQ(Init(), 1);
  addin::AcqDevice d = Open("DT9836(00)");
  ASSERT_NE(d, nullptr);
  Write("Quillon.ini", "[DEBUG]\nTEST_WAVE=1\nTEST_WAVE_INI=" +
                           Write("wave.ini", "[TEST_WAVE]\nWAVE_TRIG_TIME=300\nWAVE_FREQ=10\nWAVE_H=40000\n"
                                             "WAVE_L=30000\n") +
                           "\n");
  ASSERT_EQ(DevPath(addin::kAcqLoadDeviceSettings, d,
                    Write("dev.ini", "[ADDEV]\nFREQ_SAMPLE=1000\nUSE_CHANNELS=1\n[ADCH_0]\nCH_NO=0\n")),
            1);
  Cameras({Camera(1000, 2000, 1)});
  ASSERT_EQ(Dev(addin::kAcqPrepare, d), 1);
  Turns(2);  // one turn completes the buffer, the next delivers it
  auto* dev = dynamic_cast<Dt98DevEx*>(State().current->Find(d));
  ASSERT_NE(dev, nullptr);
  ASSERT_NE(dynamic_cast<DtAcqBrdEx*>(dev->Board())->TestWave(), nullptr);
  EXPECT_EQ(dev->ObservedBuffers(), 1u);
  Notify(d, addin::kAcqEventRecordingEnded);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(Dev(addin::kAcqGetBlockSize, d)));
  ASSERT_FALSE(block.empty());
  ASSERT_EQ(Slot<addin::AcqReadBlockFn>(addin::kAcqReadBlock)(d, block.data()), 1);
  const std::uint8_t* h = block.data() + addin::kBlockHeaderOffset;
  EXPECT_EQ(h[bh::kTriggerDetected], 1);
  EXPECT_EQ(addin::LoadS32(h + bh::kFirstHeld), -250);
  // Sample 0 is scan 300 of the wave: 30 ms into a cycle, the high half.
  const double v = addin::LoadF64(block.data() + addin::BlockBytesWithoutSamples(1) + 8 * 250);
  EXPECT_NEAR(v, platform::daq::CodeVolts(40000, 10), 1e-9);
}

int FakeDeviceDialog(Dt98Dev&, const std::string&, SettingsRecord& s, ChannelMap& ch, PeriodSettings& p) {
  s.SetU32(bh::kFrequency, 2000);
  ch[7] = NewChannelRecord(7);
  p.type = 1;
  return 1;
}

int FakeDevicesDialog(std::map<std::string, Dt98DevEx*>& devices, std::map<std::string, int>&, const std::string&,
                      const std::string&) {
  // The dialog leaves the DT9836 without channels.
  devices.at("DT9836(00)")->Channels().clear();
  return 1;
}

TEST_F(Settings, ConfigurationThroughTheTable) {
  ASSERT_EQ(Init(), 1);
  addin::AcqDevice d34 = Open("DT9834(00)");
  addin::AcqDevice d36 = Open("DT9836(00)");
  ASSERT_EQ(DevPath(addin::kAcqLoadDeviceSettings, d34,
                    Write("a.ini", "[ADDEV]\nDEV_NAME=DT9834(00)\nUSE_CHANNELS=2\n[ADCH_0]\nCH_NO=0\n[ADCH_1]\nCH_NO=3\n")),
            1);
  ASSERT_EQ(DevPath(addin::kAcqLoadDeviceSettings, d36,
                    Write("b.ini", "[ADDEV]\nDEV_NAME=DT9836(00)\nUSE_CHANNELS=1\n[ADCH_0]\nCH_NO=1\n")),
            1);
  // Without dialogs nothing is configured.
  SetConfigDialogRunner(nullptr);
  SetConfigureDialogs({});
  EXPECT_EQ(Dev(addin::kAcqConfigureDevice, d34), 2);
  addin::AcqDeviceUse entries[] = {{d34, 1}, {d36, 1}};
  EXPECT_EQ(Slot<addin::AcqConfigureFn>(addin::kAcqConfigure)(2, entries), -1);

  // One device: the dialog's result is taken over, and the DT9834 skews its channels by 2 us.
  SetConfigDialogRunner(&FakeDeviceDialog);
  ASSERT_EQ(Dev(addin::kAcqConfigureDevice, d34), 1);
  auto* dev = dynamic_cast<Dt98Dev*>(State().current->Find(d34));
  EXPECT_EQ(dev->SamplingFrequency(), 2000u);
  ASSERT_EQ(dev->Channels().size(), 3u);
  EXPECT_FLOAT_EQ(dev->Channels().at(7).F32(cr::kOffset), 4e-6f);
  EXPECT_EQ(dev->Period().type, 1);

  // Several devices: the use flags follow what the dialog leaves each device.
  ConfigureDialogs dialogs;
  dialogs.chooseModel = [](const std::vector<std::string>&, std::string&) { return false; };
  dialogs.run = &FakeDevicesDialog;
  SetConfigureDialogs(dialogs);
  EXPECT_EQ(Slot<addin::AcqConfigureFn>(addin::kAcqConfigure)(2, entries), -1) << "two names: the choice was cancelled";
  dialogs.chooseModel = nullptr;
  SetConfigureDialogs(dialogs);
  addin::AcqDeviceUse sameName[] = {{d36, 1}};
  EXPECT_EQ(Slot<addin::AcqConfigureFn>(addin::kAcqConfigure)(1, sameName), 1);
  EXPECT_EQ(sameName[0].use, 0);
  SetConfigureDialogs({});
  SetConfigDialogRunner(nullptr);
}

}  // namespace
}  // namespace quillon::test
