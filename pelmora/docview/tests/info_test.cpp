// A document's file names, title, information text and its file, event marks, block shifts and
// time-zero offsets.
#include <gtest/gtest.h>

#include <QApplication>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testkit::SyntheticDoc;

// A recording's information lines: QV-family type (block times in microseconds), block mode
// given by the trigger and block count.
std::vector<std::string> Lines(std::initializer_list<std::string> extra) {
  std::vector<std::string> lines{"Recording Information", "Type: QV5", "Recording Mode: NORMAL"};
  lines.insert(lines.end(), extra);
  return lines;
}

class InfoTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::FreshTestFolder("info");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  platform::window::MessageBoxScript boxes_;
};

TEST_F(InfoTest, FileNamePartsAndTitle) {
  const struct {
    const char* path;
    bool derive;
    const char* base;
    const char* info;
  } cases[] = {
      {"/d/a_.pkv", false, "a_", "a_pkv.txt"},
      {"/d/rec.pkv", false, "rec", "rec_pkv.txt"},
      {"/d/seq/img0042.bmp", true, "img", "img_bmp.txt"},
      {"/d/noext", false, "noext", "noext.txt"},
  };
  for (const auto& c : cases) {
    SyntheticDoc doc;
    EXPECT_EQ(doc.SetFileName(c.path, c.derive), 1) << c.path;
    EXPECT_EQ(doc.baseName, c.base) << c.path;
    EXPECT_EQ(doc.GetInfoFileName(), c.info) << c.path;
  }
  SyntheticDoc doc;
  EXPECT_EQ(doc.SetFileName("/d/.pkv", false), 0) << "no file title";

  // Rotation from the information text: only the right angles turn the picture.
  for (const auto& [text, angle] : {std::pair{"45", 0}, {"90", 90}, {"270", 270}, {"x", 0}}) {
    doc.ApplyInformationLines(Lines({std::string("CONVERT_ANGLE=") + text}));
    EXPECT_EQ(doc.rotationAngle, angle) << text;
  }
  doc.SetFileName("/d/rec.pkv", false);
  doc.ApplyInformationLines(Lines({"CONVERT_ANGLE=90", "TB_REVERS=1", "LR_REVERS=1"}));
  doc.UpdateTitle();
  const std::string title = doc.GetTitle();
  EXPECT_EQ(title.substr(title.size() - 6), "+ , 90") << title;
}

TEST_F(InfoTest, InformationTextValues) {
  SyntheticDoc doc;
  doc.infoLines = {"File Information", "Frame Rate: 1000"};
  std::string text;
  doc.AppendInformationText(text);
  EXPECT_EQ(text, "\nFile Information\nFrame Rate: 1000\n\n");

  const struct {
    const char* value;
    int code;
  } est[] = {{"ON", 1}, {"OFF", 0}, {"EST1", 2}, {"EST2", 3}, {"", -2}, {"est2", -2}};
  for (const auto& e : est) {
    doc.infoLines = {std::string("ESTMode: ") + e.value};
    EXPECT_EQ(doc.GetEstModeFromInfo(), e.code) << e.value;
  }
}

TEST_F(InfoTest, BlockRangesFromTheInformationLines) {
  // Three trigger blocks with range values for blocks 0 and 2 only.
  SyntheticDoc multi;
  multi.ApplyInformationLines(Lines({"Blocks : 3",
                                     "BlockInfo: 3/0 240115103000 000 000 0..99/1 240115103001 000 000 0..99/"
                                     "2 240115103002 000 000 0..99",
                                     "Conversion Range : 10 -> 20", "Conversion Range3 : 30 -> 40"}));
  ASSERT_EQ(multi.GetBlockList().GetCount(), 3);
  EXPECT_EQ(multi.GetBlockList().kind, SBILIST::kMultiTrigger);
  const SBIITEM& b1 = multi.GetBlockList().GetBlock(1);
  EXPECT_EQ(b1.recStart, 0);
  EXPECT_EQ(b1.recEnd, -1);
  EXPECT_EQ(b1.dlStartSet + b1.dlEndSet, 0);
  EXPECT_EQ(multi.GetBlockList().GetBlock(2).recStart, 30);
  EXPECT_EQ(multi.GetBlockList().firstRangeBlock, 0);
  EXPECT_EQ(multi.GetBlockList().lastRangeBlock, 2);

  // A burst recording takes its blocks' ranges from the conversion block information.
  SyntheticDoc burst;
  burst.ApplyInformationLines(Lines({"TriggerSelect: BURST", "Blocks : 2",
                                     "BlockInfo: 2/0 240115103000 000 000 0..99/1 240115103001 000 000 0..99",
                                     "Conversion Range : 0 -> 99", "ConversionBlockInfo : 2/0 10..20/1 30..40"}));
  ASSERT_EQ(burst.GetBlockList().GetCount(), 2);
  EXPECT_EQ(burst.GetBlockList().kind, SBILIST::kBurst);
  const SBIITEM& first = burst.GetBlockList().GetBlock(0);
  const SBIITEM& second = burst.GetBlockList().GetBlock(1);
  EXPECT_EQ(std::make_pair(first.recStart, first.recEnd), std::make_pair(10, 20));
  EXPECT_EQ(std::make_pair(first.dlStart, first.dlEnd), std::make_pair(10, 20));
  EXPECT_EQ(std::make_pair(second.recStart, second.recEnd), std::make_pair(30, 40));
}

TEST_F(InfoTest, EventMarksAndShifts) {
  SyntheticDoc doc;
  doc.MakeFrames(600);
  // Events and trigger-relative frames together; the first is dropped when it is the range start.
  doc.ApplyInformationLines(
      Lines({"Blocks : 1", "EventFrameList: 100 300", "TriggerFrameList: 0 200", "Conversion Range : 0 -> 500"}));
  EXPECT_EQ(doc.GetEventMarksText(), "100 200 300 ");
  EXPECT_EQ(doc.GetSourceEventMarksText(), "100 200 300 ");
  doc.ApplyInformationLines(
      Lines({"Blocks : 1", "EventFrameList: 100 300", "TriggerFrameList: 100", "Conversion Range : 100 -> 500"}));
  EXPECT_EQ(doc.GetEventMarksText(), "300 ") << "100, the range start, is no event";

  EXPECT_TRUE(doc.SetEventFramesText("5 12"));
  EXPECT_EQ(doc.GetEventFramesText(), " 0 5 12");
  // Only blanks separate the frames: a tab belongs to its word, whose leading number counts; a
  // number beyond 32 bits is held at the largest frame.
  EXPECT_TRUE(doc.SetEventFramesText(" 5\t9  12 4294967301 "));
  EXPECT_EQ(doc.GetEventMarksText(), "5 12 2147483647 ");
  EXPECT_EQ(doc.GetSourceEventMarksText(), "5 12 2147483647 ");
  doc.ApplyInformationLines(Lines({"Blocks : 1", "EventFrameList: 100\t150 300", "TriggerFrameList: 0",
                                   "Conversion Range : 0 -> 500"}));
  EXPECT_EQ(doc.GetEventMarksText(), "100 300 ");
  for (const char* blank : {"", "   "}) {
    EXPECT_FALSE(doc.SetEventFramesText(blank));
    EXPECT_EQ(doc.GetEventMarksText(), "");
    EXPECT_EQ(doc.GetSourceEventMarksText(), "");
  }
  // A shift by 0 in a single block drops an event at frame 0 but keeps it as a source.
  doc.SetEventFramesText("0 7");
  doc.ShiftEventMarks(doc.GetBlockList(), 0);
  EXPECT_EQ(doc.GetEventMarksText(), "7 ");
  EXPECT_EQ(doc.GetSourceEventMarksText().rfind("0 7 ", 0), 0u);
  // Marks a damaged file puts near the ends of the frame numbers are held there when shifted.
  doc.SetEventFramesText("-2147483000 2147483000");
  doc.ShiftEventMarks(doc.GetBlockList(), 1000);
  EXPECT_EQ(doc.GetEventMarksText(), "-2147482000 2147483647 ");
  doc.ShiftEventMarks(doc.GetBlockList(), -2147483647);
  EXPECT_EQ(doc.GetEventMarksText(), "-2147483648 ");

  EXPECT_EQ(doc.AddBlockShift(2, 5, false), 5);
  EXPECT_EQ(doc.AddBlockShift(2, 5, false), 10);
  EXPECT_EQ(doc.AddBlockShift(2, 5, true), 5);

  doc.infoLines = {"File Information", "File T0 2 : 0"};
  doc.AddBlockShift(1, -120, true);
  doc.WriteOffsetsToInfo();
  EXPECT_EQ(doc.infoLines[1], "File T0 2 : 120");
}

TEST(MarkedPositionTest, PlaybackPassingAMarkOnTheWayAcrossBlocks) {
  const std::set<FramePos> marks{{1, 10}, {2, 0}, {2, 50}};
  struct Case {
    FramePos from, to;
    bool hit;
  } cases[] = {
      {{1, 0}, {1, 9}, false},    // short of the mark
      {{1, 0}, {1, 10}, true},    // onto it
      {{1, 10}, {1, 20}, false},  // from it: already shown
      {{1, 20}, {2, 0}, true},    // into the next block
      {{1, 20}, {1, 30}, false},
      {{2, 60}, {2, 50}, true},   // backwards onto it
      {{2, 50}, {2, 40}, false},  // backwards from it
      {{2, 40}, {1, 5}, true},    // backwards over a block start
      {{2, 50}, {2, 50}, true},   // standing on a mark
      {{2, 51}, {2, 51}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMarkedPositionInBlocks(marks, c.to, c.from), c.hit)
        << c.from.block << ":" << c.from.frame << " -> " << c.to.block << ":" << c.to.frame;
  }
  EXPECT_FALSE(IsMarkedPositionInBlocks({}, {1, 10}, {1, 0}));
}

TEST_F(InfoTest, InformationFileRoundTrips) {
  const std::string path = (dir_ / "rec.pkv").string();
  std::ofstream(path) << "frames=600\n";
  SyntheticDoc a;
  ASSERT_TRUE(a.OnOpenDocument(path));
  a.ApplyInformationLines(Lines({"Blocks : 1", "TriggerSelect: START", "ESTMode: EST2", "EventFrameList: 100 300",
                                 "Conversion Range : 0 -> 500", "File Information", "File Type: PKV",
                                 "File T0 : 0", "CONVERT_ANGLE=180"}));
  a.AddBlockShift(0, -25, true);
  a.UpdateEventMarks();
  a.RebuildInfoText();
  ASSERT_EQ(a.WriteInfoFile(), 1);
  ASSERT_TRUE(fs::exists(dir_ / "rec_pkv.txt"));

  SyntheticDoc b;
  ASSERT_TRUE(b.OnOpenDocument(path));
  std::vector<std::string> lines;
  ASSERT_TRUE(b.ReadInfoFile(lines));
  b.ApplyInformationLines(lines);
  b.RebuildInfoText();
  EXPECT_EQ(b.infoText, a.infoText);
  EXPECT_EQ(b.GetEstModeFromInfo(), 3);
  EXPECT_EQ(b.rotationAngle, 180);
  EXPECT_EQ(b.GetEventMarksText(), "75 275 ");
  EXPECT_EQ(b.GetEventMarksText(), a.GetEventMarksText());
  EXPECT_EQ(b.GetBlockList().GetBlock(0).recStart, -25) << "the shift applies once";
  EXPECT_NE(b.infoText.find("File T0 : 25\n"), std::string::npos) << b.infoText;
  EXPECT_NE(b.infoText.find("Conversion Range : 0 -> 500\n"), std::string::npos) << b.infoText;

  // A sample for ordinary text tools.
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(dir_ / "rec_pkv.txt", fs::path(out) / "rec_pkv.txt", fs::copy_options::overwrite_existing);
  }

  // A file too large to be an information file is not read; an unwritable place is reported.
  std::ofstream(dir_ / "rec_pkv.txt", std::ios::trunc) << std::string(5u << 20, 'x');
  EXPECT_FALSE(b.ReadInfoFile(lines));
  b.SetFileName((dir_ / "missing" / "rec.pkv").string(), false);
  EXPECT_EQ(b.WriteInfoFile(), 0);
  EXPECT_EQ(boxes_.calls().size(), 1u);
}

}  // namespace
}  // namespace pelmora
