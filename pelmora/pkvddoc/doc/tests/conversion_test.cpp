// What the recorded-file document does beyond showing frames: conversions through the writers,
// trigger frames written back with the recording opened again, a change of the conversion
// class, the exchange with parameter files, and the superimposed texts of its frames.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <iterator>

#include "common/superimpose/testing/ColourArea.h"
#include "pelmora/appimages/SuperimposeImage.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/writers/ConvertingHost.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files of the folder whose names start with the prefix.
int CountFiles(const fs::path& folder, const std::string& prefix) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

class ConversionTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The parameter files of a re-open go to the user's temporary folder: the test's own.
    temp = folder / "tmp";
    fs::create_directories(temp);
    const char* old = std::getenv("TMPDIR");
    oldTemp = old ? old : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override {
    if (oldTemp.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", oldTemp.c_str(), 1);
    DocumentTest::TearDown();
  }
  CPkvdDoc* Open(const testkit::JdRecordingSpec& spec, const std::string& name = "take.pkv") {
    const std::string path = testkit::WriteJdRecording(File(name), spec);
    auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
    EXPECT_NE(doc, nullptr);
    return doc;
  }
  static std::string OutputFolder() {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    return out ? out : "";
  }

  fs::path temp;
  std::string oldTemp;
};

TEST_F(ConversionTest, ConversionWritesItsOutputThroughTheWriterOfTheExtension) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  // The extension is taken in lower case.
  doc->conversion.outputPath = File("out.AVI");
  EXPECT_EQ(doc->StartConversion(1), 1);
  const std::string avi = ReadAll(File("out.AVI"));
  ASSERT_GT(avi.size(), 12u);
  EXPECT_EQ(avi.substr(0, 4), "RIFF");
  EXPECT_EQ(avi.substr(8, 4), "AVI ");
  EXPECT_EQ(doc->conversionDone, 0);

  doc->conversion.outputPath = File("still.bmp");
  EXPECT_EQ(doc->StartConversion(1), 1);
  int bitmaps = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") {
      ++bitmaps;
      EXPECT_EQ(ReadAll(entry.path().string()).substr(0, 2), "BM");
    }
  EXPECT_EQ(bitmaps, 10);
  EXPECT_TRUE(boxes.calls().empty());
  if (!OutputFolder().empty()) {
    fs::create_directories(OutputFolder());
    fs::copy_file(File("out.AVI"), OutputFolder() + "/document-conversion.avi", fs::copy_options::overwrite_existing);
  }
}

TEST_F(ConversionTest, UnknownOutputTypeIsRefusedWithItsExtension) {
  CPkvdDoc* doc = Open({});
  ASSERT_NE(doc, nullptr);
  doc->conversion.outputPath = File("out.xyz");
  EXPECT_EQ(doc->StartConversion(1), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "not support conversiontype xyz");
  EXPECT_FALSE(fs::exists(File("out.xyz")));
}

TEST_F(ConversionTest, TriggerFrameChangeOpensTheRecordingAgainWithTheNewTimeZero) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}, .originalPlay = true});
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->CanChangeTriggerFrames(), 1);
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 0);
  // Settings of the document and the server survive the re-open.
  doc->SetRotation(180);
  doc->GetClient()->SetChroma(150);
  doc->SetCurrentPos({0, 2});

  // Relative: the frame given is the new trigger frame, the shift of the block's frame numbers
  // from the recording as the camera stored it.
  EXPECT_EQ(doc->SetT0Frame(0, 3, true), 3);
  EXPECT_TRUE(doc->IsOpened());
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 3);
  // The frames are numbered from the new time zero: stored frame -3 is now frame 0.
  EXPECT_EQ(doc->GetFirstPos(), (FramePos{0, -2}));
  EXPECT_EQ(doc->GetLastPos(), (FramePos{0, 7}));
  EXPECT_EQ(doc->GetEffectiveRotation(), 180);
  EXPECT_EQ(doc->GetClient()->GetChroma(), 150);
  // Not relative: added to the block's trigger frame.
  EXPECT_EQ(doc->SetT0Frame(0, 2, false), 7);
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 5);
  EXPECT_EQ(doc->GetFirstPos(), (FramePos{0, 0}));

  // A position outside the block's range shows the block's first frame.
  EXPECT_EQ(doc->ApplyTriggerFrames({{0, 0}}, {0, 40}, false), 1);
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 0);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, -5}));

  // The recording on disk keeps the change: a new document sees it.
  EXPECT_EQ(doc->SetT0Frame(0, 1, true), 1);
  const std::string path = doc->GetPathName();
  M().ClosePkvdDocs();
  auto* again = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetTriggerFrameOfBlock(0), 1);
  // The settings' temporary files are gone.
  EXPECT_EQ(CountFiles(temp, "fcv_temp"), 0);
  EXPECT_TRUE(boxes.calls().empty());
}

// The grey bar's level of the document's current frame: it tells the frames of a block apart.
int GreyOfCurrentFrame(const CPkvdDoc& doc) {
  auto bitmap = doc.GetFrameBitmapShared();
  if (!bitmap) return -1;
  const platform::gdi::Dib& dib = bitmap->dib();
  return platform::gdi::GetGValue(dib.pixel(dib.width() / 8, dib.height() / 2));
}

// The time-zero commands reach the document through its base: the frame the user stands on
// becomes frame 0 (or carries the number given) in the recording itself.
TEST_F(ConversionTest, TimeZeroCommandsRenumberTheRecordingAroundTheChosenFrame) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}, .originalPlay = true});
  ASSERT_NE(doc, nullptr);
  CLuvexDoc* base = doc;
  std::map<int32_t, int> grey;  // by the frame numbers as recorded
  for (int32_t f = -5; f <= 4; ++f) {
    doc->SetCurrentPos({0, f});
    grey[f] = GreyOfCurrentFrame(*doc);
  }
  ASSERT_NE(grey[3], grey[0]);

  struct Step {
    const char* what;
    std::function<void()> run;
    int32_t first, last;  // the block's frames afterwards
    int32_t shown;        // the current frame afterwards, numbered as then
    int32_t recorded;     // the same frame numbered as recorded
  };
  const std::vector<Step> steps = {
      // T=0 at recorded frame 3: the shift is 0 - 3.
      {"set on the current block", [&] { doc->SetCurrentPos({0, 3}); base->AddBlockShift(0, -3, false); }, -8, 1, 0, 3},
      // Standing on recorded frame 1 (now -2), T=0 for all blocks.
      {"set on all blocks", [&] { doc->SetCurrentPos({0, -2}); base->ApplyRelativeOffsets(0, 2); }, -6, 3, 0, 1},
      // A frame number given for the current frame: recorded frame -4 (now -5) becomes 100.
      {"frame number", [&] { doc->SetCurrentPos({0, -5}); base->AddBlockShift(0, 105, false); }, 99, 108, 100, -4},
      {"reset the current block", [&] { base->SetBlockShiftFromOffset(0); }, -5, 4, -5, -5},
      {"reset all blocks", [&] {
         base->AddBlockShift(0, -3, false);
         base->SetAllBlockShiftsFromOffsets();
       }, -5, 4, -5, -5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    ASSERT_TRUE(doc->IsOpened());
    EXPECT_EQ(doc->GetFirstPos(), (FramePos{0, step.first}));
    EXPECT_EQ(doc->GetLastPos(), (FramePos{0, step.last}));
    EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, step.shown}));
    EXPECT_EQ(GreyOfCurrentFrame(*doc), grey[step.recorded]);
  }
  EXPECT_EQ(doc->GetTriggerFrameOfBlock(0), 0);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(ConversionTest, RecordingWhoseTriggerFramesAreFixedIsLeftAlone) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->CanChangeTriggerFrames(), 0);
  const std::string before = ReadAll(doc->GetPathName());
  EXPECT_EQ(doc->ApplyTriggerFrames({{0, 3}}, {0, 0}, false), 0);
  EXPECT_EQ(doc->SetT0Frame(0, 3, true), 3);
  EXPECT_EQ(ReadAll(doc->GetPathName()), before);
  EXPECT_EQ(doc->GetFirstPos(), (FramePos{0, -5}));
  EXPECT_EQ(CountFiles(temp, "fcv_temp"), 0);
}

TEST_F(ConversionTest, ConversionClassChangeReopensOnlyForKnownClasses) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  doc->SetCurrentPos({0, 1});
  for (int cls : {0, 9}) EXPECT_EQ(doc->ChangeConversionClass(cls), 0) << cls;
  EXPECT_EQ(doc->GetConversionClass(), 2);
  EXPECT_EQ(doc->ChangeConversionClass(3), 1);
  EXPECT_TRUE(doc->IsOpened());
  EXPECT_EQ(doc->GetConversionClass(), 3);
  EXPECT_EQ(doc->GetClient()->GetConversionClass(), 3);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 1}));
  EXPECT_EQ(CountFiles(temp, "fcv_temp"), 0);

  // The main frame's method change reaches the recording through the document base.
  CLuvexDoc* base = doc;
  std::string failure = "stale";
  EXPECT_TRUE(base->SetConversionClass(5, failure));
  EXPECT_TRUE(failure.empty());
  EXPECT_EQ(doc->GetConversionClass(), 5);
  EXPECT_EQ(doc->GetClient()->GetConversionClass(), 5);
  EXPECT_FALSE(base->SetConversionClass(9, failure));
  EXPECT_EQ(doc->GetConversionClass(), 5);
}

TEST_F(ConversionTest, SettingsFileCarriesTheDocumentAndServerSettingsBack) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  doc->SetRotation(90);
  doc->SetFlips(true, false);
  const int rotation = doc->GetEffectiveRotation();
  doc->GetClient()->SetBrightness(-512);
  doc->GetClient()->SetContrast(300);
  doc->conversion.quality = 5000;
  const std::string path = File("settings.fcv");
  ASSERT_EQ(doc->SaveConversionSettings(path, false), 1);
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("BRIGHTNESS=-50"), std::string::npos) << text;
  EXPECT_NE(text.find("CONVERT_ANGLE=90"), std::string::npos) << text;

  // Everything back to plain, then the file applied.
  doc->SetRotation(0);
  doc->SetFlips(false, false);
  doc->GetClient()->SetBrightness(0);
  doc->GetClient()->SetContrast(100);
  doc->conversion.quality = 7500;
  CConvParam param;
  ASSERT_TRUE(param.Read(path));
  FramePos out;
  doc->ApplyParamToDocument(out, doc->GetCurrentPos(), param);
  ASSERT_EQ(doc->ApplyParamToServer(out, param, false), 1);
  EXPECT_EQ(doc->GetEffectiveRotation(), rotation);
  EXPECT_NE(doc->flipTopBottom, 0);
  EXPECT_EQ(doc->conversion.quality, 5000);
  EXPECT_EQ(doc->GetClient()->GetBrightness(), -512);
  EXPECT_EQ(doc->GetClient()->GetContrast(), 300);
}

// A file whose range runs from a frame of one block to a frame of a later one (BEGIN_FRAMEn and
// END_FRAMEm) sets the document's start and end positions and moves to the begin; an end
// outside its block, or a plain range file of another kind, leaves them.
TEST_F(ConversionTest, ARangeFromOneBlockToALaterOneBecomesTheStartAndEnd) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}, {0, 9}, {10, 19}}});
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->blockList.kind, SBILIST::kMultiTrigger);
  const FramePos start = doc->GetStartPos(), end = doc->GetEndPos();
  struct Case {
    const char* keys;
    bool applied;
  } cases[] = {
      {"BEGIN_FRAME1=99\nEND_FRAME3=15\n", false},  // the begin lies outside block 0
      {"BEGIN_FRAME1=-3\nEND_FRAME3=25\n", false},  // the end lies outside block 2
      {"BEGIN_FRAME1=-3\nEND_FRAME3=15\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string path = File("span.fcv");
    std::ofstream(path) << "[CONV_PARAM]\n" << c.keys;
    CConvParam param;
    ASSERT_TRUE(param.Read(path));
    ASSERT_EQ(param.rangeKind, CConvParam::kFrameSpan);
    FramePos out;
    doc->ApplyParamToDocument(out, FramePos{1, 5}, param);
    if (!c.applied) {
      EXPECT_EQ(doc->GetStartPos(), start);
      EXPECT_EQ(doc->GetEndPos(), end);
      EXPECT_EQ(out, (FramePos{1, 5}));  // the given position, relative to its block (first 0)
      continue;
    }
    EXPECT_EQ(doc->GetStartPos(), (FramePos{0, -3}));
    EXPECT_EQ(doc->GetEndPos(), (FramePos{2, 15}));
    EXPECT_EQ(out, (FramePos{0, 2}));  // the begin, relative to block 0's first frame -5
  }
}

// A job of per-block ranges over a multi-block recording converts the job's range in every
// block (a range that misses a block converts nothing of it); a job of one range runs from its
// begin in the first block to its end in the last. Whatever a job converts, the recording keeps
// its own block ranges.
TEST_F(ConversionTest, AJobOfPerBlockRangesConvertsTheRangeOfEveryBlock) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}, {-3, 6}}});
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->blockList.kind, SBILIST::kMultiTrigger);
  const SBILIST kept = doc->blockList;
  PkvdJobDocument source(*doc);
  struct Case {
    const char* name;
    int32_t rangeMode, begin, end;
    int frames;
  };
  for (const Case& c : {Case{"each", 1, -2, 2, 5 + 5}, {"late", 1, 5, 6, 0 + 2}, {"open", 1, kRangeFromFirst, 0, 6 + 4},
                        {"span", 0, -2, 2, 7 + 6}}) {
    FCParam job(&source, 1, FcJobSettings{});
    job.type.type = 3;  // a BMP sequence
    job.SetOutputFolder((folder / "out").string());
    job.SetSaveName(c.name);
    job.rangeMode = c.rangeMode;
    job.SetRangeBeginFrame(c.begin);
    job.SetRangeEndFrame(c.end);
    ConvertingHost host;
    ASSERT_EQ(source.ConvertJob(job, host), 1) << c.name;
    EXPECT_EQ(CountFiles(folder / "out" / c.name, c.name + std::string("_0")), c.frames) << c.name;
    ASSERT_EQ(doc->blockList.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(doc->blockList.blocks[i].dlStart, kept.blocks[i].dlStart) << c.name << i;
      EXPECT_EQ(doc->blockList.blocks[i].dlEnd, kept.blocks[i].dlEnd) << c.name << i;
    }
  }
  // A job of the recording's own range converts every frame of both blocks.
  FCParam whole(&source, 1, FcJobSettings{});
  whole.type.type = 3;
  whole.SetOutputFolder((folder / "out").string());
  whole.SetSaveName("whole");
  ConvertingHost host;
  ASSERT_EQ(source.ConvertJob(whole, host), 1);
  EXPECT_EQ(CountFiles(folder / "out" / "whole", "whole_0"), 10 + 10);
}

// A multi-block recording's event marks are its blocks' starts and trigger frames as the
// recording reads them; another list leaves the marks as they are. The state codes tell an
// open, idle recording from a playing one.
TEST_F(ConversionTest, TriggerMarksOfAMultiBlockRecordingAndItsStateCodes) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}, {0, 9}, {10, 19}}, .originalPlay = true});
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->blockList.kind, SBILIST::kMultiTrigger);
  doc->SetT0Frame(1, 3, false);
  const int32_t trigger1 = doc->GetTriggerFrameOfBlock(1);
  ASSERT_NE(trigger1, 0);
  const SBILIST blocks = doc->blockList;
  ASSERT_TRUE(doc->CollectTriggerMarks(blocks));
  std::set<FramePos> marks;
  doc->CopyEventMarksTo(marks);
  std::set<FramePos> expected;
  for (const SBIITEM& b : blocks.blocks) {
    expected.insert({b.blockNo, 0});
    // A later block's first frame (frame 0 when the block holds it).
    if (b.blockNo != blocks.blocks.front().blockNo)
      expected.insert({b.blockNo, std::max(b.recStart, std::min(b.recEnd, 0))});
    if (const int32_t t = doc->GetTriggerFrameOfBlock(b.blockNo); t != 0) expected.insert({b.blockNo, t});
  }
  EXPECT_TRUE(expected.count({1, trigger1}));
  EXPECT_EQ(marks, expected);

  SBILIST single = blocks;
  single.kind = SBILIST::kSingle;
  EXPECT_FALSE(doc->CollectTriggerMarks(single));
  std::set<FramePos> after;
  doc->CopyEventMarksTo(after);
  EXPECT_EQ(after, marks);

  // The information's block list carries the conversion range the document keeps for a block;
  // the output's list is the server's blocks.
  doc->SetBlockRangeStart({1, blocks.blocks[1].recStart + 2});
  SBILIST fromInfo;
  doc->BuildBlockListFromInfo(fromInfo);
  ASSERT_EQ(fromInfo.GetCount(), 3);
  ASSERT_NE(fromInfo.FindBlock(1), nullptr);
  EXPECT_EQ(fromInfo.FindBlock(1)->GetStartFrame(), blocks.blocks[1].recStart + 2);
  EXPECT_EQ(fromInfo.FindBlock(2)->GetStartFrame(), blocks.blocks[2].recStart);
  SBILIST output;
  ASSERT_TRUE(doc->BuildOutputBlockList(output));
  EXPECT_EQ(output.kind, SBILIST::kMultiTrigger);
  ASSERT_EQ(output.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(output.blocks[i].recStart, blocks.blocks[i].recStart) << i;
    EXPECT_EQ(output.blocks[i].recEnd, blocks.blocks[i].recEnd) << i;
  }

  std::vector<int32_t> codes{7};
  doc->GetStateCodes(codes);
  EXPECT_TRUE(codes.empty());
  doc->playing.store(1);
  doc->GetStateCodes(codes);
  EXPECT_EQ(codes, std::vector<int32_t>{3});
  doc->playing.store(0);
}

// A file's cut-out (mode, size, offsets) becomes the document's cut-out rectangle, and, while
// the display shows the layout, the rectangle the server develops: the cut-out one in cut-out
// mode, else the whole frame; a cut-out larger than the image takes the whole frame.
TEST_F(ConversionTest, ACutOutFromAFileIsTheRectangleTheServerDevelops) {
  CPkvdDoc* doc = Open({});  // 128 x 96
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->LayoutOnDisplay());
  struct Case {
    const char* keys;
    CutOutRect rect;
    int32_t width, height;  // of what the server develops
  } cases[] = {
      {"CUT_SEL=2\nCRECT_W=64\nCRECT_H=48\nCRECT_X=16\nCRECT_Y=8\n", {16, 8, 79, 55}, 64, 48},
      {"CUT_SEL=0\nCRECT_W=64\nCRECT_H=48\nCRECT_X=16\nCRECT_Y=8\n", {16, 8, 79, 55}, 128, 96},
      {"CUT_SEL=2\nCRECT_W=32\nCRECT_H=16\nCRECT_X=4\nCRECT_Y=12\n", {4, 12, 35, 27}, 32, 16},
      {"CUT_SEL=1\nCRECT_W=640\nCRECT_H=480\nCRECT_X=-256\nCRECT_Y=-192\n", {0, 0, 127, 95}, 128, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string path = File("cut.fcv");
    std::ofstream(path) << "[CONV_PARAM]\n" << c.keys;
    CConvParam param;
    ASSERT_TRUE(param.Read(path));
    FramePos out;
    doc->ApplyParamToDocument(out, doc->GetCurrentPos(), param);
    EXPECT_EQ(doc->Geometry().rect, c.rect);
    EXPECT_EQ(doc->GetClient()->GetBitmapSize(), c.width * c.height * 3 + 40);
  }
}

TEST(PkvdDocTextsTest, BrightnessPercentAndFrameNumberTexts) {
  const struct {
    int16_t server, percent;
  } brightness[] = {{-512, -50}, {512, 50}, {0, 0}, {1024, 100}, {-1024, -100}, {5, 1}};
  for (const auto& c : brightness) EXPECT_EQ(BrightnessPercent(c.server), c.percent) << c.server;
  EXPECT_EQ(BrightnessFromPercent(50), 512);
  EXPECT_EQ(BrightnessFromPercent(-20), -204);

  const struct {
    const char* text;
    long number;
    const char* merged;
  } merges[] = {{"30 10 30", 20, "10 20 30"}, {"", 0, "0"}, {"  5  ", 5, "5"}, {"-3 7", -9, "-9 -3 7"}};
  for (const auto& c : merges) EXPECT_EQ(CPkvdDoc::MergeFrameNumberText(c.text, c.number), c.merged) << c.text;
}

TEST_F(ConversionTest, SuperimposePictureIsStampedInItsCornerOnShownAndConvertedFrames) {
  namespace gdi = platform::gdi;
  using picture_test::AreaOf, picture_test::ColourArea, picture_test::Stamp, picture_test::WritePlainPicture;
  const gdi::COLORREF red = gdi::RGB(255, 0, 0);  // the test recording's bars hold no pure red
  const gdi::COLORREF grey = gdi::RGB(76, 76, 76);
  ConversionSettings& options = M().Options()->conversion;
  options.spiImgSize = 3;  // the picture's own size
  options.spiImgCornorPt = 4;
  CSuperimposeImage picture(options);
  SetTheSuperimposeImage(&picture);
  auto load = [&](int width, int height) {
    const std::string path = File("logo-" + std::to_string(width) + ".bmp");
    ASSERT_TRUE(WritePlainPicture(path, width, height, red));
    picture.LoadSuperimposeImage(path, true);
  };
  load(20, 10);
  CPkvdDoc* doc = Open({});  // 128 x 96
  ASSERT_NE(doc, nullptr);
  auto shown = [&](int32_t frame) {
    doc->SetCurrentPos({0, frame == 0 ? 1 : 0});
    doc->SetCurrentPos({0, frame});
    return doc->GetFrameBitmapShared()->dib();
  };

  // The switch off draws nothing; on, the picture lands in its corner at the margin.
  const gdi::Dib plain = shown(3);
  EXPECT_EQ(AreaOf(plain, red), ColourArea{});
  options.spiImgSet = 1;
  const struct {
    int corner;
    ColourArea stamp;
  } corners[] = {{1, Stamp(4, 4, 20, 10)}, {2, Stamp(4, 96 - 4 - 10, 20, 10)},
                 {3, Stamp(128 - 4 - 20, 4, 20, 10)}, {4, Stamp(128 - 4 - 20, 96 - 4 - 10, 20, 10)}};
  for (const auto& c : corners) {
    options.spiImgPosition = c.corner;
    EXPECT_EQ(AreaOf(shown(3), red), c.stamp) << "corner " << c.corner;
  }
  Screenshot("recording-superimpose-picture.png");
  options.spiImgSet = 0;
  const gdi::Dib off = shown(3);
  EXPECT_TRUE(std::equal(off.bits(), off.bits() + off.sizeImage(), plain.bits(), plain.bits() + plain.sizeImage()));
  options.spiImgSet = 1;

  // The writers get it too: a BMP conversion carries it on every frame, and 8-bit output
  // takes the grey picture.
  doc->conversion.outputPath = File("still.bmp");
  ASSERT_EQ(doc->StartConversion(1), 1);
  int bitmaps = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".bmp" || entry.path().filename().string().rfind("still", 0) != 0) continue;
    ++bitmaps;
    gdi::Dib written;
    ASSERT_EQ(gdi::readBmpFile(entry.path().string(), written), gdi::BmpStatus::Ok);
    EXPECT_EQ(AreaOf(written, red), Stamp(104, 82, 20, 10)) << entry.path();
    if (bitmaps == 1 && !OutputFolder().empty()) {
      fs::create_directories(OutputFolder());
      fs::copy_file(entry.path(), OutputFolder() + "/conversion-superimpose-picture.bmp",
                    fs::copy_options::overwrite_existing);
    }
  }
  EXPECT_EQ(bitmaps, 10);
  doc->PrepareOutputGeometry();
  doc->PrepareOutputSuperimpose(8);
  uint8_t header[40] = {};
  const uint8_t* bits = nullptr;
  doc->GetClient()->SetCurrentFrame(0, 2);
  ASSERT_EQ(doc->ReadFrameBits(0, 2, header, &bits), 128 * 96 * 3);
  gdi::Dib output(128, 96, 24);
  for (int y = 0; y < 96; ++y) std::memcpy(output.scanLine(y), bits + (95 - y) * 128 * 3, 128 * 3);
  EXPECT_EQ(AreaOf(output, grey), Stamp(104, 82, 20, 10));
  EXPECT_EQ(AreaOf(output, red), ColourArea{});
  doc->PrepareOutputSuperimpose(24);

  // A picture wider than the frame is not drawn.
  load(129, 10);
  EXPECT_EQ(AreaOf(shown(3), red), ColourArea{});
  SetTheSuperimposeImage(nullptr);
}

TEST_F(ConversionTest, EachDisplaySwitchAloneDrawsOnTheFrame) {
  // With no superimpose type, the comment display, the superimpose picture, the IRIG-lock and
  // event-2 display or the event-mark display each has the frame drawn on: the event lamp's
  // black cell stands in the top-right corner. With all of them off nothing is drawn.
  namespace gdi = platform::gdi;
  const gdi::COLORREF black = gdi::RGB(0, 0, 0);  // the test recording's bars hold no pure black
  AppOptions& o = *M().Options();
  CPkvdDoc* doc = Open({});  // 128 x 96
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetSuperimposeType(), 0);
  const struct {
    const char* name;
    std::function<void(int)> set;
  } switches[] = {{"comment", [doc](int on) { doc->SetCommentDisplay(on); }},
                  {"picture", [&o](int on) { o.conversion.spiImgSet = on; }},
                  {"irig", [&o](int on) { o.zelo.irigLockEvent2 = on; }},
                  {"event marks", [&o](int on) { o.program.dspEvtMk = on; }}};
  auto lamp = [&](int32_t frame) {
    doc->SetCurrentPos({0, frame});
    return picture_test::AreaOf(doc->GetFrameBitmapShared()->dib(), black);
  };
  EXPECT_EQ(lamp(1), picture_test::ColourArea{});
  int32_t frame = 2;
  for (const auto& s : switches) {
    s.set(1);
    EXPECT_EQ(lamp(frame++), picture_test::Stamp(128 - 16, 0, 16, 16)) << s.name;
    s.set(0);
    EXPECT_EQ(lamp(frame++), picture_test::ColourArea{}) << s.name;
  }
}

TEST_F(ConversionTest, EightBitOutputDrawsTheItemsBlackOnWhite) {
  namespace gdi = platform::gdi;
  const gdi::COLORREF valueColour = gdi::RGB(128, 255, 255);  // the values' light cyan
  CPkvdDoc* doc = Open({});
  ASSERT_NE(doc, nullptr);
  doc->SetSuperimposeType(2);
  doc->PrepareOutputGeometry();
  auto output = [&](int bits, int32_t frame) {
    doc->PrepareOutputSuperimpose(bits);
    uint8_t header[40] = {};
    const uint8_t* data = nullptr;
    doc->GetClient()->SetCurrentFrame(0, frame);
    gdi::Dib picture(128, 96, 24);
    if (doc->ReadFrameBits(0, frame, header, &data) != 128 * 96 * 3 || !data) return picture;
    for (int y = 0; y < 96; ++y) std::memcpy(picture.scanLine(y), data + (95 - y) * 128 * 3, 128 * 3);
    return picture;
  };
  EXPECT_GT(picture_test::AreaOf(output(24, 1), valueColour).count, 0);
  EXPECT_EQ(picture_test::AreaOf(output(8, 2), valueColour), picture_test::ColourArea{});
  EXPECT_GT(picture_test::AreaOf(output(8, 3), gdi::RGB(255, 255, 255)).count, 0);
  doc->PrepareOutputSuperimpose(24);
}

TEST_F(ConversionTest, SuperimposedFrameCounterAndTimesFollowThePosition) {
  CPkvdDoc* doc = Open({.width = 320, .height = 240, .blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  doc->SetSuperimposeType(2);
  doc->SetCurrentPos({0, 3});
  QApplication::processEvents();
  const PkvdSuperimposeTexts& t = doc->SuperimposeTexts();
  EXPECT_EQ(t.frameValue, "+00000003") << t.frameLabel;
  EXPECT_FALSE(t.triggerTime.empty());
  EXPECT_FALSE(t.frameRate.empty());
  doc->SetCurrentPos({0, -5});
  EXPECT_EQ(doc->SuperimposeTexts().frameValue, "-00000005");
  Screenshot("recording-superimposed.png");

  // The information text of the recording.
  const std::string info = doc->GetInfoText();
  for (const char* line : {"Frame_Size: 320x240", "Frames: 10", "BlockInfo:1/0 240305060708 009 000 -5..4"})
    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
  if (!OutputFolder().empty()) {
    std::ofstream(OutputFolder() + "/recording-information.txt", std::ios::binary) << info;
  }
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(ConversionTest, ApplicationParametersApplyToEveryOpenedRecording) {
  CConvParam params;
  params.brightness = 25;
  params.contrast = 300;
  params.quality = 4000;
  CPkvdDoc::ApplicationConvParam() = &params;
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  CPkvdDoc::ApplicationConvParam() = nullptr;
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetClient()->GetBrightness(), 256);
  EXPECT_EQ(doc->GetClient()->GetContrast(), 300);
  EXPECT_EQ(doc->conversion.quality, 4000);
  EXPECT_EQ(M().Options()->conversion.quality, 4000);
  // Without them a recording opens with its own settings.
  CPkvdDoc* plain = Open({.blocks = {{-5, 4}}}, "plain.pkv");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetClient()->GetBrightness(), 0);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(ConversionTest, FrameTimeOptionsKeepTheRangeAndPosition) {
  CPkvdDoc* doc = Open({.blocks = {{-5, 4}}});
  ASSERT_NE(doc, nullptr);
  doc->SetStartPos({0, -3});
  doc->SetEndPos({0, 2});
  doc->SetCurrentPos({0, 1});
  M().Options()->option.frameTime = 1;
  doc->ApplyFrameTimeOptions();
  EXPECT_EQ(doc->GetStartPos(), (FramePos{0, -3}));
  EXPECT_EQ(doc->GetEndPos(), (FramePos{0, 2}));
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 1}));
  EXPECT_TRUE(doc->GetBlockList().HasBlocks());
  EXPECT_NE(doc->GetInfoText().find("Frames: 10"), std::string::npos);
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora
