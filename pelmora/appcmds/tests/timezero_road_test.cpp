// T=0 on a recording whose waveform file lies beside it: the program links the waveform when the
// recording opens, and the T=0 setting and reset move the waveform's zero with the frames.
#include <cmath>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/WaveformSample.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

CTimeZeroSetting& TimeZero() {
  return dynamic_cast<CApplicationCommands*>(Manager().ApplicationCommands())->TimeZero();
}

TEST(TimeZeroRoad, TimeZeroMovesTheLinkedWaveformsZeroAndResetTakesItBack) {
  platform::window::MessageBoxScript boxes;
  const fs::path folder = FreshFolder("timezero_road");
  constexpr int kWaveRate = 1000;  // the sample's rate
  ASSERT_TRUE(WriteWaveformSample((folder / "rec.vwf").string()));
  const std::string path = testkit::WriteJdRecording((folder / "rec.pkv").string(), {.blocks = {{-5, 4}}});
  auto* doc = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitFor([doc] { return doc->GetWaveLink() != nullptr; }, std::chrono::seconds(10)))
      << "the waveform beside the recording is linked";
  auto* link = dynamic_cast<CWaveLink*>(doc->GetWaveLink());
  ASSERT_NE(link, nullptr);
  const auto block = [link] { return link->Data()->Block(0); };
  const int32_t firstSample = block().FirstSample();
  const int32_t recordedZero = block().TimeZeroOffset();
  ASSERT_TRUE(WaitFor([doc] { return Manager().ActiveDocument() == doc; }, std::chrono::seconds(10)));

  // Frame 3 of the recording becomes T=0: the waveform's zero moves to that frame's time.
  doc->SetCurrentPos({0, 3});
  TimeZeroRequest set;
  set.kind = kTimeZeroSetting;
  set.scope = kScopeCurrentBlock;
  ASSERT_TRUE(TimeZero().ApplyTimeZero(set));
  const int rate = doc->GetFrameRate();
  ASSERT_GT(rate, 0);
  ASSERT_LE(doc->GetEstMode(), 0) << "a recording on its own clock: the zero moves by time";
  const int32_t moved = static_cast<int32_t>(std::lround(-3.0 * kWaveRate / rate));
  ASSERT_NE(moved, 0) << "rate " << rate << ": three frames span samples of the waveform";
  EXPECT_EQ(block().TimeZeroOffset(), moved);
  EXPECT_EQ(block().FirstSample(), firstSample + moved - recordedZero);

  // Reset: the recording's numbering goes back and the waveform's zero to sample 0.
  TimeZeroRequest reset;
  reset.kind = kTimeZeroReset;
  reset.scope = kScopeResetCurrentBlock;
  ASSERT_TRUE(TimeZero().ApplyTimeZero(reset));
  EXPECT_EQ(block().TimeZeroOffset(), 0);
  EXPECT_EQ(block().FirstSample(), firstSample - recordedZero);
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  Manager().OnCloseAll();
  QApplication::processEvents();
}

}  // namespace
}  // namespace pelmora::road
