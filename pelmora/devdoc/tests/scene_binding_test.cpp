// A scene bound to its camera document, the plan's look-ups by camera, and the save range
// taken per block or from frames.

#include <gtest/gtest.h>

#include "common/FrameTime.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/appimages/CompositeEntry.h"

namespace pelmora {
namespace {

class CameraDoc : public testing::FakeCamDoc {
 public:
  CameraDoc(const std::string& devType, const std::string& cid = "", int outputTypes = 1) {
    CTormavexJdtblParam entry;
    entry.devType = devType;
    entry.cid = cid;
    SetCameraEntry(CTormavexJdTblCmpst(entry));
    m_fileFilters.resize(static_cast<size_t>(outputTypes));
  }
  int rate = 500;
  int frameSize = 7;
  int segments = 4;
  int current = 2;
  std::string number = "3";
  std::string recRate = "1000fps";
  int GetRecordRateNumber() override { return rate; }
  int GetFrameSizeValue() override { return frameSize; }
  std::string GetDocumentNameText() override { return "doc text"; }
  int GetSegmentCount() override { return segments; }
  int GetCurrentSegment() override { return current; }
  std::string GetCameraNumberText() override { return number; }
  std::string GetRecRateText() override { return recRate; }
  std::string GetTypeText() const override { return "QV type"; }
};

class SceneBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrentSceneDefaults().downloadFolder = "dl/folder/";
    CurrentSceneDefaults().convType.type = 1;
  }
  void TearDown() override { CurrentSceneDefaults() = SceneDefaults{}; }
};

TEST_F(SceneBinding, SceneCopiesItsDocument) {
  CameraDoc doc("qv8", "A1", 3);
  doc.SetTitle("CamA");
  SceneParam scene(&doc, false);
  EXPECT_EQ(scene.document, &doc);
  EXPECT_EQ(scene.documentText, "doc text");
  EXPECT_EQ(scene.sceneName, "CamA");
  EXPECT_EQ(scene.cameraTypeText, "QV type");
  EXPECT_EQ(scene.recordRate, 500);
  EXPECT_EQ(scene.frameSizeValue, 7);
  EXPECT_EQ(scene.cameraNumber, 3);
  EXPECT_EQ(scene.segmentCount, 4);
  EXPECT_EQ(scene.segment, 2);
  EXPECT_EQ(scene.targetFolder, "dl/folder");
  EXPECT_EQ(scene.folderName, "folder");
  EXPECT_EQ(scene.convType.type, 1);  // the camera converts while downloading
  EXPECT_EQ(scene.saveRangeSet, 1);
  ASSERT_EQ(scene.recordedRanges.size(), 1u);
  ASSERT_EQ(scene.saveRanges.size(), 1u);
  EXPECT_EQ(scene.recordedRange.start, kOpenStartTime);
  EXPECT_EQ(scene.saveRange.end, kOpenEndTime);
  EXPECT_EQ(scene.recordedFrames.end, -1);
  EXPECT_EQ(scene.MakeFileName(5, "P", 4, true), "P_CamA-C03-M002-N004.pkv");

  // An automatic scene reads the rate text; "---" texts and no segments give 0 and 1.
  doc.number = "---";
  doc.segments = 0;
  SceneParam automatic(&doc, true);
  EXPECT_EQ(automatic.automatic, 1);
  EXPECT_EQ(automatic.recordRate, 1000);
  EXPECT_EQ(automatic.cameraNumber, 0);
  EXPECT_EQ(automatic.segmentCount, 1);
}

TEST_F(SceneBinding, ADownloadsFolderBecomesTheDefaultOnlyWhenTheOptionIsOn) {
  const struct {
    const char* path;
    bool keep;
    bool changed;
    const char* folder;
  } rows[] = {
      {"/data/runs/take_1.pkv", false, false, "dl/folder/"},
      {"/data/runs/take_1.pkv", true, true, "/data/runs"},
      {"/data/runs/seq/seq", true, true, "/data/runs/seq"},
      {"/take_1.pkv", true, true, "/"},
      {"take_1.pkv", true, false, "dl/folder/"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.path) + (r.keep ? " kept" : ""));
    CurrentSceneDefaults().downloadFolder = "dl/folder/";
    EXPECT_EQ(RememberDownloadFolder(r.path, r.keep), r.changed);
    EXPECT_EQ(CurrentSceneDefaults().downloadFolder, r.folder);
  }
  // A new scene starts in the kept folder.
  RememberDownloadFolder("/data/next/take_2.pkv", true);
  CameraDoc doc("qv8");
  EXPECT_EQ(SceneParam(&doc, false).targetFolder, "/data/next");
}

TEST_F(SceneBinding, CameraWithoutConversionAlwaysSavesTheRecordedFile) {
  CameraDoc doc("jd100", "", 1);
  SceneParam scene(&doc, false);
  EXPECT_EQ(scene.convType.type, kTypeRecordedFile);
  FCTypeParam avi;
  avi.type = 11;
  scene.SetConvType(avi);
  EXPECT_EQ(scene.convType.type, kTypeRecordedFile);
  scene.SetConvTypeCode(2);
  EXPECT_EQ(scene.convType.type, kTypeRecordedFile);

  // A null document binds nothing; the defaults still apply.
  SceneParam none(nullptr, false);
  EXPECT_EQ(none.document, nullptr);
  EXPECT_EQ(none.sceneName, "");
  EXPECT_EQ(none.convType.type, 1);
}

// The window's title follows the camera's state ("<name>] - [Color] - [ ..."); a scene is
// named after the camera all the same, so that downloads never take the title's brackets.
TEST_F(SceneBinding, SceneIsNamedAfterTheCameraWhateverItsWindowTitle) {
  CTormavexJdtblParam entry;
  entry.name = "CamA";
  entry.devType = "qv5";
  CameraDoc doc("qv5");
  doc.SetCameraEntry(CTormavexJdTblCmpst(entry));
  doc.titleSuffix = "Color";
  doc.UpdateTitle();
  EXPECT_EQ(doc.GetTitle().rfind("CamA] - [Color] - [", 0), 0u) << doc.GetTitle();
  SceneParam scene(&doc, true);
  EXPECT_EQ(scene.sceneName, "CamA");
  EXPECT_EQ(scene.MakeFileName(kTypeRecordedFile, "", 0, true), "CamA-C03-M002-A.pkv");
}

// The windows of a camera's heads are told apart by their titles: a head's title starts with
// its display name, which carries the head number.
TEST_F(SceneBinding, AHeadsWindowIsTitledWithItsHeadNumber) {
  CTormavexJdtblParam entry;
  entry.name = "qv1";
  entry.devType = "qv5";
  entry.camNoText = "2";
  CameraDoc doc("qv5");
  doc.SetCameraEntry(CTormavexJdTblCmpst(entry));
  EXPECT_EQ(doc.GetTitle(), "qv1 CAMERA 2 ");
  doc.titleSuffix = "Color";
  doc.UpdateTitle();
  EXPECT_EQ(doc.GetTitle(), "qv1 CAMERA 2 ] - [Color] - [   ,  0");
  EXPECT_EQ(SceneParam(&doc, true).sceneName, "qv1");
}

TEST_F(SceneBinding, CamerasOfAPlan) {
  CameraDoc qvA("qv8", "A1"), qvA2("qv8", "A1"), qvB("qv8", "B2"), jd1("jd100"), jd2("jh200"), voka1("voka"),
      voka2("voka2"), wk("wk2");
  struct Entry {
    CDevCtlDoc* doc;
    int id;
    int checked;
  };
  const Entry entries[] = {{&qvA, 1, 0}, {&qvB, 2, 1}, {&jd1, 10, 1}, {&voka1, 20, 1}, {&qvA, 1, 1}};
  ContDownloadParam plan("out", 1);
  for (const Entry& e : entries) {
    SceneParam scene(e.doc, false);
    scene.cameraId = e.id;
    scene.checked = e.checked;
    plan.AddScene(scene);
  }
  EXPECT_EQ(plan.FindCameraOfDocument(&qvA2), 1);  // same camera id in the table
  EXPECT_EQ(plan.FindCameraOfDocument(&qvB), 2);
  EXPECT_EQ(plan.FindCameraOfDocument(&jd2), 10);  // every JD camera is one unit
  EXPECT_EQ(plan.FindCameraOfDocument(&voka2), 20);
  EXPECT_EQ(plan.FindCameraOfDocument(&wk), -1);
  EXPECT_EQ(plan.FindCameraOfDocument(nullptr), -1);

  // Not active yet: no scene is found and nothing counts as checked.
  SceneParam* found = &plan.GetScene(0);
  EXPECT_TRUE(plan.FindCheckedSceneOfCamera(found, &qvA));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(plan.FindSceneOfDocument(&qvA), -1);
  EXPECT_EQ(plan.FindSceneOfDocumentFromOne(&qvA), 0);

  plan.CountCheckedScenesAndMark();
  EXPECT_FALSE(plan.FindCheckedSceneOfCamera(found, &qvA2));
  EXPECT_EQ(found, &plan.GetScene(4));  // the unchecked scene 0 is passed over
  EXPECT_FALSE(plan.FindCheckedSceneOfCamera(found, &wk));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(plan.FindSceneOfDocument(&qvA), 0);
  EXPECT_EQ(plan.FindSceneOfDocumentFromOne(&qvA), 1);
  EXPECT_EQ(plan.FindSceneOfDocument(&qvA2), -1);  // another document
  qvA.current = 3;                                  // another segment
  EXPECT_EQ(plan.FindSceneOfDocument(&qvA), -1);

  SceneParam unassigned(&wk, false);  // a camera the bar has given no id yet
  plan.AddScene(unassigned);
  plan.MarkCameraDone(&jd2);  // a JD camera of the plan: its unit
  EXPECT_EQ(plan.GetScene(2).done, 1);
  CameraDoc stranger("qv8", "Z9");
  plan.MarkCameraDone(&stranger);  // no scene: nothing, not the scenes without an id
  EXPECT_EQ(plan.GetScene(5).done, 0);
  plan.ClearDoneMarks();
  plan.MarkCameraDone(&qvA2);
  EXPECT_EQ(plan.GetScene(0).done, 1);
  EXPECT_EQ(plan.GetScene(4).done, 1);
  EXPECT_EQ(plan.GetScene(1).done, 0);
  std::vector<int> order;
  plan.GetPendingCameraOrder(order);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 5, 3}));

  for (int i = 0; i < plan.GetSceneCount(); ++i) plan.GetScene(i).checked = 0;
  EXPECT_TRUE(plan.FindCheckedSceneOfCamera(found, &qvB));
}

SBIITEM Block(int16_t number, int32_t top, int32_t bottom, double secondsFromFirst = 0) {
  SBIITEM item;
  item.blockNo = number;
  item.recStart = top;
  item.recEnd = bottom;
  item.offsetFromFirst = TimeOffset(1000000, static_cast<int32_t>(secondsFromFirst * 1000000), 0);
  return item;
}

SBILIST List(int kind, std::vector<SBIITEM> blocks) {
  SBILIST list;
  list.kind = kind;
  list.blocks = std::move(blocks);
  list.declaredCount = static_cast<int16_t>(list.blocks.size());
  return list;
}

TEST(SceneRanges, ClipRangeToBlocks) {
  const SBILIST multi = List(SBILIST::kMultiTrigger, {Block(1, -100, 400), Block(2, 0, 1000), Block(3, 0, 50)});
  struct Case {
    const char* what;
    FramePos start, end;
    bool global, option;
    int result;
    FramePos outStart, outEnd;
  };
  const Case cases[] = {
      {"inside two blocks", {1, 100}, {2, 500}, false, false, 1, {1, 100}, {2, 500}},
      {"start beyond its block", {1, -500}, {2, 500}, false, false, 1, {1, -100}, {2, 500}},
      {"end beyond its block", {2, 10}, {3, 90}, false, false, 1, {2, 10}, {3, 50}},
      {"unknown block", {9, 0}, {9, 10}, false, false, 0, {0, 0}, {0, -1}},
      {"misses every block", {3, 60}, {3, 70}, false, false, 0, {0, 0}, {0, -1}},
      {"frames of every block", {1, 20}, {1, 30}, true, true, 1, {1, 20}, {1, 30}},
      {"global frames need the option", {1, 20}, {1, 30}, true, false, 1, {1, 20}, {1, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePos outStart{7, 7}, outEnd{7, 7};
    EXPECT_EQ(ClipRangeToBlocks(multi, c.start, c.end, outStart, outEnd, c.global, c.option), c.result);
    EXPECT_EQ(outStart, c.outStart);
    EXPECT_EQ(outEnd, c.outEnd);
  }
  // Per block: with the option every block gets its part of the same frames.
  FrameRange part;
  EXPECT_EQ(BlockSaveSubRange(multi, 1, {1, 20}, {1, 30}, true, true, part), 11);
  EXPECT_EQ(BlockSaveSubRange(multi, 1, {1, 20}, {1, 30}, false, false, part), 0);
  EXPECT_EQ(BlockSaveSubRange(multi, 2, {1, 100}, {3, 200}, false, false, part), 51);
  EXPECT_EQ(BlockSaveSubRange(multi, 0, {1, 500}, {3, 10}, false, false, part), 0);
  EXPECT_EQ(part.start, 400);  // beside the block: its bottom, nothing saved

  // A burst list counts against the bounds of all its blocks.
  const SBILIST burst = List(SBILIST::kBurst, {Block(1, 0, 99), Block(2, 200, 299)});
  FramePos outStart, outEnd;
  EXPECT_EQ(ClipRangeToBlocks(burst, {1, 50}, {2, 400}, outStart, outEnd, false, false), 1);
  EXPECT_EQ(outStart, (FramePos{1, 50}));
  EXPECT_EQ(outEnd, (FramePos{2, 299}));
}

TEST(SceneRanges, FrameToSceneTime) {
  const SBILIST single = List(SBILIST::kSingle, {Block(1, -100, 400)});
  EXPECT_NEAR(FrameToSceneTime(single, 100, 1000, 250), 2.5, 1e-9);  // the reference rate alone
  // Burst blocks 1 s apart at 1000 fps; frames given at 500 fps are doubled.
  const SBILIST burst = List(SBILIST::kBurst, {Block(1, 0, 99, 0), Block(2, 200, 299, 1.0)});
  struct Case {
    int32_t frame;
    double seconds;
  };
  const Case cases[] = {{-5, 0.0}, {10, 0.020}, {110, 1.020}, {160, 1.021}, {75, 0.150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_NEAR(FrameToSceneTime(burst, 500, 1000, c.frame), c.seconds, 1e-9);
  }
  EXPECT_EQ(FrameToSceneTime(burst, 0, 1000, 10), 0.0);
}

TEST(SceneRanges, ConversionSourceOfAScene) {
  SceneParam scene;
  scene.recordRate = 1000;
  scene.blocks = List(SBILIST::kSingle, {Block(1, 0, 9999)});
  scene.AddRecordedRange({0.0, 9.999});
  scene.SetSaveFolder("out");
  scene.SetFileName("CamA.pkv");
  scene.SetSaveRange(true, 1.5, kOpenEndTime);
  const FcSceneSource source = scene.ConversionSource(nullptr);
  EXPECT_EQ(source.filePath, "out/CamA.pkv");
  EXPECT_EQ(source.frameRate, 1000);
  EXPECT_EQ(source.blockList.GetCount(), 1);
  EXPECT_EQ(source.beginFrame, 1500);
  EXPECT_DOUBLE_EQ(source.beginTime, 1.5);
  EXPECT_EQ(source.endTime, kOpenEndTime);  // the open end stays open for the job
}

TEST(SceneRanges, CollectiveRangeInFrames) {
  ContDownloadParam plan("out", 1);
  SceneParam scene;
  scene.recordRate = 1000;
  scene.blocks = List(SBILIST::kSingle, {Block(1, 0, 9999)});
  scene.AddRecordedRange({0.0, 9.999});
  plan.AddScene(scene);
  // Frames at a reference rate of 100: 150 is 1.5 s; the open end stays open.
  plan.SetCollectiveRange(150.7, kOpenEndTime, 100, true, false);
  EXPECT_NEAR(plan.GetScene(0).saveRange.start, 1.5, 1e-9);
  EXPECT_EQ(plan.GetScene(0).saveRange.end, kOpenEndTime);
  EXPECT_EQ(plan.GetScene(0).endUnset, 1);
  EXPECT_EQ(plan.GetScene(0).saveFrames.start, 1500);
  plan.SetCollectiveRange(kOpenStartTime, 300.0, 100, false, false);
  EXPECT_EQ(plan.GetScene(0).saveRange.start, kOpenStartTime);
  EXPECT_NEAR(plan.GetScene(0).saveRange.end, 3.0, 1e-9);
  // In seconds the values go through unchanged.
  plan.SetCollectiveRange(2.0, 4.0, 100, true, true);
  EXPECT_DOUBLE_EQ(plan.GetScene(0).saveRange.start, 2.0);
  double start = 0, end = 0;
  ASSERT_TRUE(plan.GetCollectiveRange(start, end));
  EXPECT_DOUBLE_EQ(end, 4.0);
}

}  // namespace
}  // namespace pelmora
