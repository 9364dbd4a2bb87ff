// T=0 on a recording whose waveform file lies beside it: the program links the waveform when the
// recording opens, and the T=0 setting and reset renumber the recording and move the waveform's
// zero with its frames; the T=0 windows are opened from the menu and their buttons clicked.
#include <cmath>

#include <QPushButton>

#include "common/ui/DialogControls.h"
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

// Opens a recording of frames -5 to 4 (with or without the copy of its play section that lets
// its frames be renumbered) with a waveform file beside it, linked and active.
void OpenLinkedRecording(const fs::path& folder, bool originalPlay, CPkvdDoc*& doc, CWaveLink*& link) {
  ASSERT_TRUE(WriteWaveformSample((folder / "rec.vwf").string()));
  const std::string path = testkit::WriteJdRecording((folder / "rec.pkv").string(),
                                                     {.blocks = {{-5, 4}}, .originalPlay = originalPlay});
  doc = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  CPkvdDoc* opened = doc;
  ASSERT_TRUE(WaitFor([opened] { return opened->GetWaveLink() != nullptr; }, std::chrono::seconds(10)))
      << "the waveform beside the recording is linked";
  link = dynamic_cast<CWaveLink*>(doc->GetWaveLink());
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(WaitFor([opened] { return Manager().ActiveDocument() == opened; }, std::chrono::seconds(10)));
}

// Opens the T=0 window of a command through its menu item, clicks the window's current-block
// button as a user does and closes the window again through the menu item.
void ClickCurrentBlockButton(int command, int kind) {
  ASSERT_TRUE(ClickMenuItemOnceEnabled(command));
  ASSERT_TRUE(WaitFor([kind] { return TimeZero().IsWindowShown(kind); }, std::chrono::seconds(10)));
  auto* button = Control<QPushButton>(TimeZero().Window(kind)->Widget(), 1532);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(command));
  EXPECT_TRUE(WaitFor([kind] { return !TimeZero().IsWindowShown(kind); }, std::chrono::seconds(10)));
}

TEST(TimeZeroRoad, TimeZeroMovesTheLinkedWaveformsZeroAndResetTakesItBack) {
  platform::window::MessageBoxScript boxes;
  const fs::path folder = FreshFolder("timezero_road");
  constexpr int kWaveRate = 1000;  // the sample's rate
  CPkvdDoc* doc = nullptr;
  CWaveLink* link = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenLinkedRecording(folder, true, doc, link));
  const auto block = [link] { return link->Data()->Block(0); };
  const int32_t firstSample = block().FirstSample();
  const int32_t recordedZero = block().TimeZeroOffset();

  // Frame 3 of the recording becomes T=0: the waveform's zero moves to that frame's time.
  doc->SetCurrentPos({0, 3});
  ASSERT_NO_FATAL_FAILURE(ClickCurrentBlockButton(CTimeZeroSetting::kCommandSetting, kTimeZeroSetting));
  const int rate = doc->GetFrameRate();
  ASSERT_GT(rate, 0);
  ASSERT_LE(doc->GetEstMode(), 0) << "a recording on its own clock: the zero moves by time";
  const int32_t moved = static_cast<int32_t>(std::lround(-3.0 * kWaveRate / rate));
  ASSERT_NE(moved, 0) << "rate " << rate << ": three frames span samples of the waveform";
  EXPECT_EQ(block().TimeZeroOffset(), moved);
  EXPECT_EQ(block().FirstSample(), firstSample + moved - recordedZero);
  // The recording takes the new numbering: its trigger frame moves, the frame shown is frame 0
  // now and the block runs from -8 to 1.
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), -3);
  EXPECT_EQ(doc->GetCurrentPos().frame, 0);
  ASSERT_NE(doc->GetBlockList().FindBlock(0), nullptr);
  EXPECT_EQ(doc->GetBlockList().FindBlock(0)->recStart, -8);

  // Reset: the recording's numbering goes back and the waveform's zero to sample 0.
  ASSERT_NO_FATAL_FAILURE(ClickCurrentBlockButton(CTimeZeroSetting::kCommandReset, kTimeZeroReset));
  EXPECT_EQ(block().TimeZeroOffset(), 0);
  EXPECT_EQ(block().FirstSample(), firstSample - recordedZero);
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 0);
  EXPECT_EQ(doc->GetBlockList().FindBlock(0)->recStart, -5);
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  Manager().OnCloseAll();
  QApplication::processEvents();
}

// A recording of the old format keeps no copy of its play section as recorded, so its frames
// cannot be renumbered: T=0 refuses it, and its waveform keeps its zero.
TEST(TimeZeroRoad, TimeZeroRefusesARecordingOfTheOldFormatAndLeavesItsWaveform) {
  platform::window::MessageBoxScript boxes;
  const fs::path folder = FreshFolder("timezero_road_old");
  CPkvdDoc* doc = nullptr;
  CWaveLink* link = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenLinkedRecording(folder, false, doc, link));
  const int32_t recordedZero = link->Data()->Block(0).TimeZeroOffset();

  doc->SetCurrentPos({0, 3});
  ASSERT_NO_FATAL_FAILURE(ClickCurrentBlockButton(CTimeZeroSetting::kCommandSetting, kTimeZeroSetting));
  ASSERT_EQ(boxes.calls().size(), 1u) << "the refusal is told";
  EXPECT_EQ(link->Data()->Block(0).TimeZeroOffset(), recordedZero);
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 0);
  EXPECT_EQ(doc->GetCurrentPos().frame, 3);
  Manager().OnCloseAll();
  QApplication::processEvents();
}

// The T=0 window's All Files button goes through every open recording: it enables when a second
// recording opens while the window is shown, and greys again when that one closes.
TEST(TimeZeroRoad, TheAllFilesButtonFollowsTheRecordingsOpenedAndClosed) {
  platform::window::MessageBoxScript boxes;
  const fs::path folder = FreshFolder("timezero_road_all_files");
  const std::string first = testkit::WriteJdRecording((folder / "a.pkv").string(), {.originalPlay = true});
  const std::string second = testkit::WriteJdRecording((folder / "b.pkv").string(), {.originalPlay = true});
  auto* a = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(first));
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(WaitFor([a] { return Manager().ActiveDocument() == a; }, std::chrono::seconds(10)));
  TimeZero().ToggleTimeZeroWindow(kTimeZeroSetting);
  ASSERT_TRUE(TimeZero().IsWindowShown(kTimeZeroSetting));
  QWidget* window = TimeZero().Window(kTimeZeroSetting)->Widget();
  constexpr int kAllFiles = 1534;
  EXPECT_FALSE(IsControlEnabled(window, kAllFiles)) << "one recording";

  auto* b = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(second));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(WaitFor([window] { return IsControlEnabled(window, kAllFiles); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([b] { return Manager().ActiveDocument() == b; }, std::chrono::seconds(10)));
  constexpr int kFileClose = 57602;
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kFileClose));
  EXPECT_TRUE(WaitFor([window] { return !IsControlEnabled(window, kAllFiles); }, std::chrono::seconds(10)));

  TimeZero().ToggleTimeZeroWindow(kTimeZeroSetting);
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  Manager().OnCloseAll();
  QApplication::processEvents();
}

}  // namespace
}  // namespace pelmora::road
