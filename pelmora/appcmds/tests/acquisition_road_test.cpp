// Waveforms recorded with a camera, as a new user records them in the whole program: a VOKA Eye
// from its stand-in is connected through File > Open Camera, the camera list's "A/D config"
// chooses the DT9834 of the simulated boards and two of its inputs, VIEW, ARM and the trigger
// record, the recording's end hands the sampled inputs to the camera's window, Camera >
// Download... saves the recording with its waveform file beside it, and that file opened through
// File > Open holds the two inputs' sines.
#include <cmath>

#include "pelmora/appcmds/tests/AcquisitionRoad.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveDoc.h"

namespace pelmora::road {
namespace {

using namespace std::chrono_literals;

constexpr int kFileOpen = 57601;

TEST(AcquisitionRoad, WaveformsRecordedWithTheCameraAreShownSavedBesideTheRecordingAndReadBack) {
  WaveformCameraRoad road(FreshFolder("AcquisitionRoad"));
  auto& boxes = road.Boxes();
  ASSERT_NO_FATAL_FAILURE(road.Connect());
  ASSERT_NO_FATAL_FAILURE(road.ChooseInputs());
  ASSERT_NO_FATAL_FAILURE(road.Record());
  Screenshot(Frame(), "acquisition_road_recorded.png");

  // Camera > Download...: the recording saved, its waveform file beside it.
  ASSERT_NO_FATAL_FAILURE(road.Download("adcam"));
  const fs::path wave = road.Wave();
  KeepSample(wave, "acquisition_road.vwf");

  // File > Open of the waveform file: a waveform window whose block holds the two inputs.
  Manager().runOpenFileDialog = [wave](std::vector<std::string>& chosen) {
    chosen = {wave.string()};
    return true;
  };
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kFileOpen));
  CMWaveDoc* read = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (read = dynamic_cast<CMWaveDoc*>(Manager().ActiveDocument())) != nullptr; }, 20s));
  Manager().runOpenFileDialog = nullptr;
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->Data(), nullptr);
  ASSERT_EQ(read->Data()->GetBlockCount(), 1);
  const WaveBlockAccessor block = read->Data()->Block(0);
  EXPECT_EQ(block.DeviceName(), "DT9834(00)");
  EXPECT_EQ(block.SamplingRate(), 1000);
  ASSERT_EQ(block.ChannelCount(), 2);
  ASSERT_GT(block.SampleCount(), 100);
  // Input c carries a sine of (c + 1) / 4 of the 10 V range.
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(block.ChannelNumber(c), c);
    double peak = 0;
    for (std::int64_t n = block.FirstSample(); n <= block.LastSample(); ++n) {
      double v = 0;
      if (block.Sample(c, n, v)) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(peak, 2.5 * (c + 1), 0.05) << "input " << c;
  }
  Screenshot(Frame(), "acquisition_road_waveform.png");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes.calls());
}

}  // namespace
}  // namespace pelmora::road
