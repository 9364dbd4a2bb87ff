// A download plan's scene: its names and paths through the naming rule, prefixes, save ranges
// against the recorded range, frames to save per block, and its state texts.

#include <gtest/gtest.h>

#include <fstream>

#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/shell/StateTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

SceneParam NamedScene() {
  SceneParam scene;
  scene.sceneName = "CamA";
  scene.cameraNumber = 3;
  scene.segment = 2;
  scene.segmentCount = 4;
  scene.automatic = 1;
  scene.SetSaveFolder("out/dl/");
  return scene;
}

TEST(SceneParam, NamesAndPaths) {
  SceneParam scene = NamedScene();
  EXPECT_EQ(scene.targetFolder, "out/dl");
  EXPECT_EQ(scene.GetFolderName(), "dl");
  scene.MakeDownloadPath(5, "P", 4, true, true);
  EXPECT_EQ(scene.GetFileName(), "P_CamA-C03-M002-N004-A.pkv");
  EXPECT_EQ(scene.GetFilePath(), "out/dl/P_CamA-C03-M002-N004-A.pkv");
  EXPECT_EQ(scene.convType.type, 5);
  // The kept name is the base of the next one.
  EXPECT_EQ(scene.GetBaseName("Q", false), "Q_P_CamA-C03-M002");
  EXPECT_EQ(scene.SetNamePrefix("R"), 1);
  EXPECT_EQ(scene.GetFileName(), "R_CamA-C03-M002-N004-A.pkv");
  EXPECT_EQ(scene.GetFilePath(), "out/dl/R_CamA-C03-M002-N004-A.pkv");
  EXPECT_EQ(scene.SetNamePrefix(""), 0);
  EXPECT_EQ(scene.RemoveNamePrefix("R"), 1);
  EXPECT_EQ(scene.GetFilePath(), "out/dl/CamA-C03-M002-N004-A.pkv");

  scene.MakeDownloadPath(3, "", 7, true, true);  // an image sequence lives in its own folder
  EXPECT_EQ(scene.GetFilePath(), "out/dl/CamA-C03-M002-N007-A/CamA-C03-M002-N007-A");
  EXPECT_EQ(scene.GetFirstImagePath(".jpg"), "out/dl/CamA-C03-M002-N007-A/CamA-C03-M002-N007-A_00000000.jpg");

  SceneParam unchecked = NamedScene();
  unchecked.checked = 0;
  unchecked.MakeDownloadPath(5, "P", 4, true, true);
  EXPECT_EQ(unchecked.GetFileName(), "");

  SceneParam fixedType = NamedScene();
  fixedType.canConvert = false;
  fixedType.MakeDownloadPath(1, "", 1, true, true);
  EXPECT_EQ(fixedType.GetFileName(), "CamA-C03-M002-N001-A.avi");
  EXPECT_EQ(fixedType.convType.type, 5);
}

TEST(SceneParam, NextNameFromTheFolder) {
  testing::TempFolder folder;
  SceneParam scene;
  scene.sceneName = "CamA";
  scene.SetSaveFolder(folder.path());
  std::ofstream(folder.path() + "CamA-N007.pkv") << "x";
  scene.convType.type = 5;
  scene.AssignNextFileName("");
  EXPECT_EQ(scene.GetFileName(), "CamA-N008.pkv");
}

TEST(SceneParam, SaveRangeAgainstTheRecording) {
  struct Case {
    double start, end;
    double savedStart, savedEnd;
    int startMark, endMark;
  };
  const Case cases[] = {
      {2.0, 5.0, 2.0, 5.0, 0, 0},
      {-3.0, 5.0, 0.0, 5.0, 1, 0},      // before the recording: narrowed and marked
      {2.0, 12.0, 2.0, 10.0, 0, 1},
      {12.0, 15.0, 10.0, 10.0, 0, 0},   // wholly after: the recorded end, no mark
      {-9.0, -5.0, 0.0, 0.0, 0, 0},     // wholly before: the recorded start
      {kOpenStartTime, 4.0, kOpenStartTime, 4.0, 0, 0},  // the unset start stays unset
      {1.0, kOpenEndTime, 1.0, kOpenEndTime, 0, 0},
  };
  for (const Case& c : cases) {
    SceneParam scene;
    scene.AddRecordedRange({0.0, 10.0});
    scene.SetSaveRange(true, c.start, c.end);
    EXPECT_DOUBLE_EQ(scene.saveRange.start, c.savedStart) << c.start << " " << c.end;
    EXPECT_DOUBLE_EQ(scene.saveRange.end, c.savedEnd) << c.start << " " << c.end;
    EXPECT_EQ(scene.startMark, c.startMark) << c.start << " " << c.end;
    EXPECT_EQ(scene.endMark, c.endMark) << c.start << " " << c.end;
    EXPECT_EQ(scene.saveRangeSet, 1);
    EXPECT_EQ(scene.startUnset, c.start == kOpenStartTime ? 1 : 0);
  }
}

TEST(SceneParam, RangesWidenAndReset) {
  SceneParam scene;
  scene.AddRecordedRange({1.0, 2.0});
  scene.AddRecordedRange({-1.0, 1.5});
  EXPECT_DOUBLE_EQ(scene.recordedRange.start, -1.0);
  EXPECT_DOUBLE_EQ(scene.recordedRange.end, 2.0);
  TimeRange second;
  EXPECT_TRUE(scene.GetRecordedRange(1, second));
  EXPECT_DOUBLE_EQ(second.start, -1.0);
  EXPECT_FALSE(scene.GetRecordedRange(2, second));
  EXPECT_FALSE(scene.GetRecordedRange(-1, second));
  scene.SetSaveFrames(10, 20);
  scene.SetSaveFrames(5, 8);
  EXPECT_EQ(scene.saveFrames.start, 5);
  EXPECT_EQ(scene.saveFrames.end, 20);
  scene.AddSaveRange({1.0, 2.0});
  scene.ResetSaveRange();
  EXPECT_TRUE(scene.saveRanges.empty());
  EXPECT_EQ(scene.saveFrames.end, -1);
  EXPECT_DOUBLE_EQ(scene.saveRange.end, 2.0);  // the range itself is kept
}

TEST(SceneParam, TimeRangeIntersection) {
  const struct {
    TimeRange a, b;
    bool met;
    TimeRange after;
  } cases[] = {
      {{1.0, 5.0}, {3.0, 8.0}, true, {3.0, 5.0}},
      {{1.0, 2.0}, {3.0, 8.0}, false, {1.0, 2.0}},   // apart
      {{1.0, 3.0}, {3.0, 8.0}, true, {3.0, 3.0}},    // touching
      {{5.0, 1.0}, {0.0, 8.0}, false, {5.0, 1.0}},   // invalid
      {{0.0, 8.0}, {0.0, -1.0}, false, {0.0, 8.0}},  // the unset range is valid but meets nothing
  };
  for (const auto& c : cases) {
    TimeRange r = c.a;
    EXPECT_EQ(r.Intersect(c.b), c.met) << c.a.start << ".." << c.a.end << " and " << c.b.start << ".." << c.b.end;
    EXPECT_DOUBLE_EQ(r.start, c.after.start);
    EXPECT_DOUBLE_EQ(r.end, c.after.end);
  }
}

TEST(SceneParam, FramesToSave) {
  SceneParam scene;
  scene.blocks.kind = SBILIST::kMultiTrigger;
  SBIITEM first, second;
  first.blockNo = 1;
  first.recStart = 0;
  first.recEnd = 99;
  second.blockNo = 2;
  second.recStart = 0;
  second.recEnd = 49;
  scene.blocks.blocks = {first, second};
  scene.blocks.declaredCount = 2;
  scene.saveFrames = FrameRange{10, 59};
  EXPECT_EQ(scene.CountSaveFrames(100, 0), 50 + 40);
  EXPECT_EQ(scene.CountSaveFrames(100, 50), (29 - 5 + 1) + (24 - 5 + 1));  // half the rate
  EXPECT_EQ(scene.CountSaveFrames(100, 200), 90);                          // a higher rate counts as the same
  scene.blocks.kind = SBILIST::kSingle;  // only the first block counts
  EXPECT_EQ(scene.CountSaveFrames(100, 0), 50);
  scene.saveFrames = FrameRange{kOpenStartFrame, kOpenEndFrame};
  EXPECT_EQ(scene.CountSaveFrames(100, 0), 100);
}

TEST(SceneParam, StateTexts) {
  InitSaveStateTexts();
  InitSaveStateTexts();  // a second fill does not grow the table
  ASSERT_EQ(SaveStateTexts(), (std::vector<std::string>{"Unsaved", "Saving", "Saved", "Failed", "Save Cancel"}));
  SceneParam scene;
  scene.status = kSceneCancelled;
  EXPECT_EQ(scene.GetStatusText(), "Save Cancel");
  scene.status = 9;
  EXPECT_EQ(scene.GetStatusText(), "");
  const std::pair<int, std::string> progress[] = {{100, "Saved"}, {0, "Unsaved"}, {-1, "Interrupt"}, {-2, "Error"}, {42, "42 %"}};
  for (const auto& [value, text] : progress) {
    scene.progress = value;
    EXPECT_EQ(scene.GetProgressText(), text) << value;
  }
}

}  // namespace
}  // namespace pelmora
