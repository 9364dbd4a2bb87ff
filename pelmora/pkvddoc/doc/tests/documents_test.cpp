// The recorded-file and AVI documents in the program's windows: opening generated recordings
// (one file, and one split over three files) through File Open and the shell's opening of a
// named file, the developed frame in the view, stepping and block changes across the files,
// the open limit and the open errors, and an AVI written by the suite.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/avi/AVI2.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;
using testkit::DocumentTest;
using testkit::JdBlockSpec;
using Bar = CToolBarjd;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

struct Rgb {
  int r, g, b;
};

// The colour at the middle of bar `bar` (of four) of the document's current frame.
Rgb BarColour(const CLuvexDoc& doc, int bar) {
  auto bitmap = doc.GetFrameBitmapShared();
  if (!bitmap) return {-1, -1, -1};
  const gdi::Dib& dib = bitmap->dib();
  const gdi::COLORREF c = dib.pixel(bar * dib.width() / 4 + dib.width() / 8, dib.height() / 2);
  return {gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)};
}

// The view shows the developed colour bars: a neutral grey bar, then red, green and blue.
void ExpectColourBars(const CLuvexDoc& doc) {
  const Rgb grey = BarColour(doc, 0), red = BarColour(doc, 1), green = BarColour(doc, 2), blue = BarColour(doc, 3);
  EXPECT_NEAR(grey.r, grey.g, 24);
  EXPECT_NEAR(grey.b, grey.g, 24);
  EXPECT_GT(red.r, std::max(red.g, red.b) + 30);
  EXPECT_GT(green.g, std::max(green.r, green.b) + 30);
  EXPECT_GT(blue.b, std::max(blue.r, blue.g) + 30);
}

class DocumentsTest : public DocumentTest {
 protected:
  Bar& B() const { return *dynamic_cast<Bar*>(world->frame->ToolBar()); }
  void Run(int id) const {
    EXPECT_TRUE(M().RouteCommand(id)) << "nobody took " << id;
    QApplication::processEvents();
  }
};

TEST_F(DocumentsTest, OneRecordingOpensAndShowsItsDevelopedFrame) {
  const std::string path = testkit::WriteJdRecording(File("take.pkv"), {.blocks = {{-5, 4}}});
  const int before = CPkvdDoc::GetOpenFileCount();
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsOpened());
  EXPECT_EQ(doc->GetDocType(), 7);
  EXPECT_TRUE(doc->IsJdFile());
  EXPECT_EQ(CPkvdDoc::GetOpenFileCount(), before + 1);
  EXPECT_EQ(doc->GetFirstPos(), (FramePos{0, -5}));
  EXPECT_EQ(doc->GetLastPos(), (FramePos{0, 4}));
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, -5}));
  // The frame buffer holds one 24-bit frame of 128 x 96.
  EXPECT_EQ(doc->GetFrameBufferSize(), 40 + 3 * 128 * 96);
  int w = 0, h = 0;
  ASSERT_TRUE(doc->GetImageSize(&w, &h));
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 96);
  ExpectColourBars(*doc);
  EXPECT_TRUE(boxes.calls().empty());
  Screenshot("recording-colour-bars.png");

  // Stepping moves the grey bar's level with the frame.
  const int first = BarColour(*doc, 0).g;
  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, -4}));
  EXPECT_GT(BarColour(*doc, 0).g, first);

  doc->OnCloseDocument();
  EXPECT_EQ(CPkvdDoc::GetOpenFileCount(), before);
}

TEST_F(DocumentsTest, SplitRecordingOpensOnceThroughFileOpenAndMovesThroughItsFiles) {
  const auto paths = testkit::WriteBlockSplitRecording(folder.string(), "run", {{-5, 4}, {-5, 4}, {-5, 4}});
  // File Open with the second and third file chosen opens the recording once, named after its
  // first file.
  M().runOpenFileDialog = [&](std::vector<std::string>& chosen) {
    chosen = {paths[1], paths[2]};
    return true;
  };
  M().OnFileOpen();
  QApplication::processEvents();
  std::vector<CLuvexDoc*> docs;
  M().GetDocumentsOfType(kTmplPkvd, docs);
  ASSERT_EQ(docs.size(), 1u);
  auto* doc = dynamic_cast<CPkvdDoc*>(docs[0]);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetClient()->GetFileCount(), 3);
  EXPECT_EQ(doc->GetPathName(), paths[0]);
  EXPECT_EQ(doc->GetBlockList().kind, SBILIST::kMultiTrigger);
  EXPECT_EQ(doc->GetLastPos(), (FramePos{2, 4}));
  ExpectColourBars(*doc);
  Screenshot("split-recording-first-file.png");

  // Stepping over the end of block 0 reaches the second file's block.
  B().MoveTo(FramePos{0, 4});
  QApplication::processEvents();
  const int endOfFirst = BarColour(*doc, 0).g;
  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{1, -5}));
  ExpectColourBars(*doc);
  const int startOfSecond = BarColour(*doc, 0).g;
  EXPECT_NE(startOfSecond, endOfFirst);
  Run(Bar::IDC_STEP_BACK);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 4}));
  EXPECT_EQ(BarColour(*doc, 0).g, endOfFirst);

  // A block change to the third file.
  doc->SetCurrentPos(FramePos{2, 0});
  QApplication::processEvents();
  ExpectColourBars(*doc);
  EXPECT_GT(BarColour(*doc, 0).g, startOfSecond);
  Screenshot("split-recording-third-file.png");

  // The recording is open: a member named again opens nothing more.
  EXPECT_EQ(M().OpenDocument(paths[2]), nullptr);
  docs.clear();
  M().GetDocumentsOfType(kTmplPkvd, docs);
  EXPECT_EQ(docs.size(), 1u);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DocumentsTest, SplitRecordingPlaysAcrossItsFiles) {
  const auto paths = testkit::WriteBlockSplitRecording(folder.string(), "play", {{-5, 4}, {-5, 4}, {-5, 4}});
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(paths[0]));
  ASSERT_NE(doc, nullptr);
  doc->SetPlayRateText("30");
  Run(Bar::IDC_PLAY);
  // The playback thread reads the frames through the files' server objects.
  ASSERT_TRUE(testkit::WaitFor([&] { return doc->GetCurrentPos().block >= 1; }, 60000));
  Run(Bar::IDC_STOP);
  ASSERT_TRUE(testkit::WaitFor([&] { return !doc->IsPlayActive(); }));
  ExpectColourBars(*doc);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DocumentsTest, NamedFileOpensThroughTheShellsOpener) {
  const auto paths = testkit::WriteBlockSplitRecording(folder.string(), "named", {{-5, 4}, {-5, 4}, {-5, 4}});
  // What the shell's opening of a file named on the command line calls.
  IDocumentOpener& opener = M();
  ASSERT_TRUE(opener.OpenDocumentFile(paths[2]));
  auto* doc = dynamic_cast<CPkvdDoc*>(M().ActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetClient()->GetFileCount(), 3);
  ExpectColourBars(*doc);
}

TEST_F(DocumentsTest, OpenLimitCutsTheRecordingAndThenRefuses) {
  world->options.maxOpenCount = 2;
  const std::string single = testkit::WriteJdRecording(File("single.pkv"), {});
  const auto paths = testkit::WriteBlockSplitRecording(folder.string(), "cut", {{-5, 4}, {-5, 4}});
  ASSERT_NE(M().OpenDocument(single), nullptr);
  auto* cut = dynamic_cast<CPkvdDoc*>(M().OpenDocument(paths[1]));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetClient()->GetFileCount(), 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "The number of the PKVD image which can be displayed simultaneously is 2.\nThe following files were "
            "opened. \n\n\t" + paths[1]);
  boxes.clear();
  // Two files are open now: nothing more opens, and nothing joins the open errors.
  EXPECT_EQ(M().OpenDocument(testkit::WriteJdRecording(File("third.pkv"), {})), nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The number of the PKVD image \nwhich can be displayed simultaneously is 2.");
}

TEST_F(DocumentsTest, CorruptFileTellsWhyItDidNotOpen) {
  const std::string path = File("broken.pkv");
  std::ofstream(path, std::ios::binary) << std::string(1000, 'x');
  EXPECT_EQ(M().OpenDocument(path), nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  const std::string text = boxes.calls()[0].text;
  // The server's code and text, and what they mean for the user.
  EXPECT_EQ(text, "Could not open file in Method B(B1).\n" + path + ", FcErrNo:006, PKVD tag not found\n" +
                      PkvdText(kIdsNotRecordedFile));
  SaveBoxPicture(text, "corrupt-file-open-error.png");
  std::vector<CLuvexDoc*> docs;
  M().GetDocumentsOfType(kTmplPkvd, docs);
  EXPECT_TRUE(docs.empty());
}

TEST_F(DocumentsTest, ChecksumErrorOpensOnTheSecondAttemptWithTheCheckOff) {
  const std::string path = testkit::WriteJdRecording(File("crc.pkv"), {});
  // One byte of the general section changed: its checksum no longer matches.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const size_t at = bytes.find("CmnH");  // the first section's record: the general section
  ASSERT_NE(at, std::string::npos);
  file.seekp(static_cast<std::streamoff>(at + 200));
  file.put('\x5A');
  file.close();
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The CRC error detected in the PKVD file. : " + path + "\n");
  ExpectColourBars(*doc);
}

TEST_F(DocumentsTest, BlocksWithoutTriggerTimesSwitchTheCounterToFrames) {
  world->options.option.frameDisp = 1;
  const std::string path = testkit::WriteJdRecording(File("notime.pkv"), {.stamps = false});
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "Trigger time is Illegal.\n\ntherefore, the frame counter display is made a frame. ");
  EXPECT_EQ(doc->GetFrameDisplayMode(), 0);
  EXPECT_EQ(world->options.option.frameDisp, 0);
  ExpectColourBars(*doc);
}

TEST_F(DocumentsTest, CustomSuperimposeSwitchesReachTheApplicationAndTheNextRecording) {
  auto* first = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File("one.pkv"), {})));
  ASSERT_NE(first, nullptr);
  CSpiParam custom;
  custom.SetValue(2, 0);
  custom.SetValue(8, 0);
  first->SetCustomSuperimpose(custom);
  EXPECT_EQ(first->GetCustomSuperimpose(), custom);
  EXPECT_EQ(world->options.conversion.spi, custom);
  auto* second = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File("two.pkv"), {})));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetCustomSuperimpose(), custom);

  // The display settings hand a recording shown with the custom items the application's set.
  CSpiParam changed;
  changed.SetValue(4, 0);
  world->options.conversion.spi = changed;
  world->options.conversion.siType = 2;
  first->TakeDisplaySettings(1);
  EXPECT_EQ(first->GetCustomSuperimpose(), custom) << "not shown with the custom items";
  world->options.conversion.siType = 3;
  first->TakeDisplaySettings(1);
  EXPECT_EQ(first->GetCustomSuperimpose(), changed);
  EXPECT_EQ(first->SuperimposeSettings().customEventSwitch, 0);
  world->options.conversion.spi = CSpiParam();
  world->options.conversion.siType = 0;
}

TEST_F(DocumentsTest, PositionsRangesTriggerFramesAndTimeAccuracy) {
  const auto paths = testkit::WriteBlockSplitRecording(folder.string(), "pos", {{-5, 4}, {-3, 6}, {-5, 4}});
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(paths[0]));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstFrame(), -5);
  EXPECT_EQ(doc->GetLastFrame(), 4);  // the end of the current block (0)
  EXPECT_EQ(doc->PosFromFrameNumber(5), (FramePos{1, 8}));
  EXPECT_EQ(doc->PosFromFrameNumber(99), (FramePos{0, 0}));
  // Ranges: block 1's start moves, the document's start and end are the blocks' extremes.
  doc->SetBlockRangeStart({1, 0});
  doc->SetBlockRangeEnd({2, 2});
  EXPECT_EQ(doc->GetStartPos(), (FramePos{0, -5}));
  EXPECT_EQ(doc->GetEndPos(), (FramePos{2, 2}));
  EXPECT_EQ(doc->GetBlockList().FindBlock(1)->dlStart, 0);
  // A trigger frame read selects the block and puts the current block back.
  doc->SetCurrentPos({2, 1});
  int32_t trigger = -1;
  EXPECT_EQ(doc->GetBlockTriggerFrame(1, trigger), 1);
  EXPECT_EQ(doc->GetClient()->GetCurrentBlock(), 0);  // the first file's block is its own
  // Conversion ranges: only block 1 in the run.
  ConvFnoAllBlock run;
  ConvFnoBlock one;
  one.blockNumber = 1;
  ConvFnoParam frames;
  frames.sourceOffset = -2;
  one.AddParam(frames, true);
  for (int32_t f = -2; f <= 3; ++f) {
    ConvFno fno;
    fno.sourceFrame = f;
    fno.outputNumber = fno.index = f + 2;
    one.AddFno(fno);
  }
  run.Add(one);
  FramePos start;
  EXPECT_EQ(doc->ApplyConversionRanges(run, start, nullptr), 1);
  EXPECT_EQ(start, (FramePos{1, -2}));
  EXPECT_EQ(doc->GetRangeEnd(), (FramePos{1, 3}));
  // Time accuracy: JD recordings take 0 or 1 only.
  int accuracy = -1;
  EXPECT_TRUE(doc->GetTimeAccuracy(accuracy));
  EXPECT_FALSE(doc->SetTimeAccuracy(2));
  EXPECT_TRUE(doc->SetTimeAccuracy(0));
  EXPECT_TRUE(doc->GetTimeAccuracy(accuracy));
  EXPECT_EQ(accuracy, 0);
  EXPECT_FALSE(doc->HasTimeStamps());
}

// An AVI of colour bars written by the suite's AVI2 writer, with the information text.
std::string WriteBarsAvi(const std::string& path, int frames) {
  const int w = 64, h = 48;
  ulvo::AVI2 avi(path, ulvo::kOpenWrite);
  platform::vfw::AVISTREAMINFO info;
  info.fccType = platform::vfw::streamtypeVIDEO;
  info.dwScale = 1;
  info.dwRate = 30;
  info.rcFrame = {0, 0, w, h};
  static const char kText[] =
      "; File Information ------------------------\nFile Type : AVI\nFrame_Rate: 250\nType: JDR5\nRec Trigger Mode: START\n"
      "Video codec : uncompressed\n";
  ulvo::CreateParams p;
  p.streamInfo = &info;
  p.extraChunkId = platform::vfw::kFccTxts;
  p.extraData = kText;
  p.extraSize = sizeof kText;
  if (avi.Create(p) != 1) return {};
  for (int n = 0; n < frames; ++n) {
    std::vector<uint8_t> bits(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* px = bits.data() + (static_cast<size_t>(y) * w + x) * 3;  // blue, green, red
        const int bar = x * 4 / w;
        const uint8_t grey = static_cast<uint8_t>(60 + 30 * n);
        px[0] = bar == 3 ? 220 : bar == 0 ? grey : 30;
        px[1] = bar == 2 ? 220 : bar == 0 ? grey : 30;
        px[2] = bar == 1 ? 220 : bar == 0 ? grey : 30;
      }
    if (avi.AddFrame(bits.data(), static_cast<uint32_t>(bits.size())) != 1) return {};
  }
  return avi.Close() == 1 ? path : std::string();
}

TEST_F(DocumentsTest, AviWrittenBySuiteOpensAsAviDocument) {
  const std::string path = WriteBarsAvi(File("bars.avi"), 4);
  ASSERT_FALSE(path.empty());
  auto* doc = dynamic_cast<CAviDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetDocType(), 8);
  EXPECT_EQ(doc->GetTypeText(), "JDR5");
  EXPECT_EQ(doc->GetFrameRate(), 250);
  EXPECT_EQ(doc->recordMode, "START");
  EXPECT_EQ(doc->GetLastPos(), (FramePos{0, 3}));
  ExpectColourBars(*doc);
  const int first = BarColour(*doc, 0).g;
  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 1}));
  EXPECT_EQ(BarColour(*doc, 0).g, first + 30);
  Screenshot("avi-document.png");
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora
