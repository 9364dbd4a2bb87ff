// A recording downloaded with the waveform recorded beside it, as a new user downloads it: the
// recorded file that the download opens shows its waveform pane at once, holding the waveform
// file saved beside it (it took closing and opening the recording again).
#include "pelmora/appcmds/tests/AcquisitionRoad.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/WaveLink.h"

namespace pelmora::road {
namespace {

using namespace std::chrono_literals;

TEST(DownloadWaveformRoad, TheDownloadedRecordingOpensWithItsWaveformPane) {
  WaveformCameraRoad road(FreshFolder("DownloadWaveformRoad"));
  ASSERT_NO_FATAL_FAILURE(road.Connect());
  ASSERT_NO_FATAL_FAILURE(road.ChooseInputs());
  ASSERT_NO_FATAL_FAILURE(road.Record());
  ASSERT_NO_FATAL_FAILURE(road.Download("withwave"));
  CLuvexDoc* recording = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* doc : Manager().AllDocuments())
      if (doc->GetPathName() == road.Saved().string()) recording = doc;
    return recording != nullptr;
  }, 20s)) << "the download opened no recording; " << BoxTexts(road.Boxes().calls());
  QApplication::processEvents();
  ASSERT_TRUE(recording->HasWaveLink()) << "the recording opened without its waveform";
  std::string name;
  recording->GetWaveName(name);
  EXPECT_EQ(name, road.Wave().string());
  CLuvexChildFrame* frame = recording->GetViewFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsGraphShown());
  ASSERT_NE(frame->WavePane(), nullptr);
  EXPECT_TRUE(frame->WavePane()->Widget()->isVisible());
  Screenshot(Frame(), "download_waveform_road.png");
  EXPECT_TRUE(road.Boxes().calls().empty()) << BoxTexts(road.Boxes().calls());
}

}  // namespace
}  // namespace pelmora::road
